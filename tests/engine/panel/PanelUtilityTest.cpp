#include "engine/panel/panel_lcd.h"
#include "engine/panel/ScriptedSource.h"
#include "engine/core/device_settings.h"
#include "engine/core/engine.h"
#include "engine/core/global_settings.h"
#include "engine/panel/panel_utility.h"
#include "engine/gen2/preset2_image.h"
#include "engine/panel/utility_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    uint64_t now_cycles = 0;
    uint64_t fake_clock() { return now_cycles; }

    std::vector<int> page_events;
    int recording_page (int event)
    {
        page_events.push_back (event);
        return 0;
    }

    int32_t key_word (int key) { return panel_event_word (PANEL_CLASS_KEY, key); }
    int32_t pedal_word (int pedal, int raw) { return panel_event_word (PANEL_CLASS_PEDAL1 + pedal, raw); }

    class PanelUtilityTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            device_settings_reset();
            global_settings_reset();
            engine_reset_for_tests();
            panel_reset();
            utility_page_reset();
            lcd_reset();
            page_events.clear();
            now_cycles = 1'000'000'000ull;
            device_set_cycle_clock (fake_clock);
        }
        void TearDown() override
        {
            device_set_cycle_clock (nullptr);
            panel_reset();
            utility_page_reset();
        }

        static void press (int key, uint64_t after_cycles = 200'000'000ull)
        {
            now_cycles += after_cycles;
            panel_event (key_word (key));
        }

        // The leftmost set pixel in rows y0..y1 (-1 when none).
        static int leftmost_pixel (int y0, int y1)
        {
            for (int x = 0; x < LCD_WIDTH; ++x)
                for (int y = y0; y <= y1; ++y)
                    if (lcd_shown_pixel (x, y))
                        return x;
            return -1;
        }
    };
}

TEST_F (PanelUtilityTest, KeyMapGivesThePageItsEvents)
{
    const struct { int key, event; } table[] = {
        { 56, 1 }, { 50, 2 }, { 52, 3 }, { 54, 4 }, { 44, 5 }, { 46, 6 }, { 43, 7 }, { 45, 8 }, { 13, 9 },
        { 27, 10 }, { 114, 11 }, { 115, 12 }, { 108, 13 }, { 101, 14 }, { 103, 15 }, { 116, 16 },
        { 61, 17 }, { 117, 18 }, { 105, 19 }, { 99, 20 },
    };
    panel_set_page (recording_page);
    std::vector<int> expected;
    for (const auto& row : table)
    {
        EXPECT_EQ (panel_key_event (row.key), row.event) << row.key;
        press (row.key);
        expected.push_back (row.event);
    }
    EXPECT_EQ (page_events, expected);
    EXPECT_EQ (panel_state().enter, 1);

    // Keys outside the map, and the three toggles, reach no page.
    page_events.clear();
    for (int key : { 0, 1, 57, 66, 98, 100, 255 })
        press (key);
    EXPECT_TRUE (page_events.empty());
    EXPECT_EQ (panel_state().flag, 1);
    EXPECT_TRUE (device_global_bypass());
    press (66);
    EXPECT_FALSE (device_global_bypass());

    // The repeat class maps the same way; classes above 5 are not the panel's.
    panel_event (panel_event_word (PANEL_CLASS_KEY_REPEAT, 43));
    panel_event (panel_event_word (6, 43));
    panel_event (panel_event_word (15, 43));
    EXPECT_EQ (page_events, std::vector<int> ({ 7 }));
}

TEST_F (PanelUtilityTest, RepeatedKeysAccelerateUpToTwenty)
{
    press (43);
    EXPECT_EQ (panel_acceleration, 0);
    for (int i = 1; i <= 30; ++i)
    {
        press (43, 50'000'000ull);   // within 1e8 cycles of the last press
        EXPECT_EQ (panel_acceleration, i < 20 ? i : 20) << i;
    }
    press (45, 50'000'000ull);       // another key
    EXPECT_EQ (panel_acceleration, 0);
    press (45, 50'000'000ull);
    EXPECT_EQ (panel_acceleration, 1);
    press (45, 100'000'000ull);      // too late
    EXPECT_EQ (panel_acceleration, 0);
}

TEST_F (PanelUtilityTest, TapKeyTapsTheTempoAndBypassKeyTogglesTheCellsBlock)
{
    press (61);
    press (61, 300'000'000ull);
    press (61, 300'000'000ull);
    EXPECT_EQ (block_find_by_id (BLOCK_ID_CONTROL)->params[30], 120);

    fx_block* comp = block_find_by_id (100);
    ASSERT_NE (comp, nullptr);
    engine_state.grid_cursor_cell = 5;
    grid_cells[5] = comp;
    engine2_set_changed (false);
    press (98);
    EXPECT_EQ (comp->bypassed, 1);
    EXPECT_TRUE (engine2_changed());
    press (98);
    EXPECT_EQ (comp->bypassed, 0);

    grid_cells[5] = getGen1EmptyBlock();   // an empty cell: nothing to toggle
    engine2_set_changed (false);
    press (98);
    EXPECT_FALSE (engine2_changed());
}

TEST_F (PanelUtilityTest, CountedMidiClockSetsTheTempo)
{
    fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    ASSERT_NE (control, nullptr);
    struct { double bpm; int expected; } cases[] = { { 100.0, 100 }, { 137.0, 137 }, { 300.0, 250 } };
    for (const auto& c : cases)
    {
        const uint64_t per_clock = (uint64_t) (600'000'000.0 * 60.0 / c.bpm / 24.0);
        now_cycles += 2'000'000'000ull;          // the clock was idle: a new measurement starts
        engine2_set_changed (false);
        for (int i = 0; i <= 24 * 3; ++i)        // three beats of clocks
        {
            panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xF8));
            now_cycles += per_clock;
        }
        EXPECT_EQ (control->params[30], c.expected) << c.bpm;
        EXPECT_TRUE (engine2_changed()) << c.bpm;
    }

    // A clock that stops for more than a second does not measure across the pause.
    now_cycles += 2'000'000'000ull;
    for (int i = 0; i < 12; ++i)
    {
        panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xF8));
        now_cycles += 15'000'000ull;
    }
    now_cycles += 1'000'000'000ull;
    for (int i = 0; i < 13; ++i)
    {
        panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xF8));
        now_cycles += 15'000'000ull;
    }
    EXPECT_EQ (control->params[30], 250);
}

TEST_F (PanelUtilityTest, StatusClockAndTick)
{
    panel_event (panel_event_word (PANEL_CLASS_STATUS, 1));
    EXPECT_EQ (panel_state().midi_output_ready, 1);
    EXPECT_EQ (panel_state().ready, 0);
    panel_event (panel_event_word (PANEL_CLASS_STATUS, 0));
    EXPECT_EQ (panel_state().ready, 1);

    for (int i = 0; i < 5; ++i)
    {
        now_cycles += 12'500'000ull;
        panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xF8));
    }
    panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xFA));   // activity, not a clock
    EXPECT_EQ (panel_state().clock_count, 5);
    EXPECT_EQ (panel_state().clock_active, 1);
    now_cycles += 700'000'000ull;                                // a pause of more than a second
    panel_event (panel_event_word (PANEL_CLASS_CLOCK, 0xF8));
    EXPECT_EQ (panel_state().clock_count, 1);

    // The clip flags are cleared on the ticks whose count has bit 1 set.
    const int expected_clips[4] = { 3, 0, 0, 3 };
    for (int tick = 1; tick <= 4; ++tick)
    {
        engine_state.runner.clip_bits = 3;
        panel_tick();
        EXPECT_EQ (engine_state.runner.clip_bits, expected_clips[tick - 1]) << tick;
        EXPECT_EQ (panel_state().clock_active, 0);
    }

    lcd_set_pixel (3, 3, 0);
    panel_clear_marks();
    EXPECT_EQ (lcd.dirty[0][3], 0);
}

TEST_F (PanelUtilityTest, PageTitleIsCentredOnColumn61)
{
    // x = 61 - trunc(w / 2 - 0.5) for the trimmed text with one blank in front, w its width in the
    // small font (the blank 4 columns, each 'M' 5); 'M' sets the leftmost pixel of its own cell.
    const struct { const char* text; int x; } table[] = {
        { "M", 57 }, { "  MM ", 55 }, { "MMMMMMMMMM", 35 }, { "", 61 },
    };
    ASSERT_EQ (lcd_text_width (" M", 0), 9);
    for (const auto& row : table)
    {
        lcd_reset();
        panel_page_title (row.text);
        EXPECT_EQ (leftmost_pixel (58, 63), row.text[0] == 0 ? -1 : row.x + 4) << '"' << row.text << '"';
    }
}

TEST_F (PanelUtilityTest, CalibrationStoresTheTravelOnEnterAndKeepsItOnExit)
{
    device_pedal_set (0, MODE_SET, 0.0f);   // CONTINUOUS
    scripted_source source;
    source.words = { pedal_word (0, 120), PANEL_SOURCE_EMPTY, pedal_word (0, 30), pedal_word (1, 0),
                     key_word (43), pedal_word (0, 250), pedal_word (0, 140), key_word (13),
                     pedal_word (0, 5) /* after Enter: not part of the calibration */ };
    panel_set_event_source (scripted_source::take, &source);

    pedal_calibrate (0);
    int low = -1, high = -1;
    pedal_calibration (0, &low, &high);
    EXPECT_EQ (low, 30);
    EXPECT_EQ (high, 250);
    EXPECT_EQ (source.next, 8u);
    EXPECT_EQ (panel_state().return_mode, PANEL_MODE_PEDAL_PAGE);

    // A short sweep still spans at least a quarter to three quarters of the travel.
    source = scripted_source { { pedal_word (0, 100), pedal_word (0, 150), key_word (13) } };
    pedal_calibrate (0);
    pedal_calibration (0, &low, &high);
    EXPECT_EQ (low, 63);
    EXPECT_EQ (high, 191);

    // Exit, or a source that runs dry, cancels.
    for (int32_t end : { key_word (27), (int32_t) PANEL_SOURCE_CLOSED })
    {
        source = scripted_source { { pedal_word (0, 0), pedal_word (0, 255), end } };
        pedal_calibrate (0);
        pedal_calibration (0, &low, &high);
        EXPECT_EQ (low, 63);
        EXPECT_EQ (high, 191);
    }

    // The box is centred on the display around its longest line, 4 columns of margin each side.
    int longest = 0;
    for (const char* line : { "MOVE PEDAL THROUGH", "RANGE OF MOTION.", "PRESS ENTER WHEN", "FINISHED.", "(EXIT TO CANCEL)" })
        longest = std::max (longest, lcd_text_width (line, 0));
    const int x0 = 64 - (longest + 8) / 2, x1 = x0 + longest + 8;
    EXPECT_EQ (lcd_get_pixel (0, x0, 32), 1);
    EXPECT_EQ (lcd_get_pixel (0, x1, 32), 1);
    EXPECT_EQ (lcd_get_pixel (0, x1 + 1, 32), 1);   // its shadow
    EXPECT_EQ (lcd_get_pixel (0, x0 - 1, 32), 0);
}

TEST_F (PanelUtilityTest, UtilityPageTabsStepAndExit)
{
    EXPECT_EQ (utility_io_page (5), 0);
    EXPECT_EQ (utility_page_tab(), 0);
    for (int i = 0; i < 7; ++i)
        utility_io_page (6);
    EXPECT_EQ (utility_page_tab(), UTILITY_TAB_LAST);
    utility_io_page (5);
    utility_io_page (5);
    utility_io_page (5);
    EXPECT_EQ (utility_page_tab(), UTILITY_TAB_IO);

    utility_io_page (2);
    utility_io_page (2);   // OUTPUT 1 MODE
    utility_io_page (7);
    EXPECT_EQ (device_io_value (2), 1);
    EXPECT_STREQ (device_io_text (2), "L+R SUM");
    utility_io_page (8);
    utility_io_page (8);
    EXPECT_EQ (device_io_value (2), 0);

    utility_io_page (5);   // INPUT SOURCE, clamped at 2
    for (int i = 0; i < 4; ++i)
        utility_io_page (7);
    EXPECT_EQ (engine_state.runner.input_source, 2);

    engine_state.panel_previous_mode = 3;
    panel_mode = 8;
    EXPECT_EQ (utility_io_page (10), 1);
    EXPECT_EQ (panel_mode, 3);
}

TEST_F (PanelUtilityTest, ControllerLearnTakesAControlChangeOrAPedal)
{
    for (int i = 0; i < UTILITY_TAB_CONTROLLERS; ++i)
        utility_io_page (6);
    for (int i = 0; i < ASSIGN_GLOBAL_BYPASS; ++i)
        utility_io_page (2);
    ASSERT_EQ (utility_page_selected(), ASSIGN_GLOBAL_BYPASS);
    const int before = device_controller_value (ASSIGN_GLOBAL_BYPASS);

    utility_io_page (9);
    EXPECT_TRUE (controller_learn_active());
    EXPECT_TRUE (controller_learn_text_shown());
    utility_io_page (UTILITY_EVENT_BLINK);
    EXPECT_FALSE (controller_learn_text_shown());
    utility_io_page (7);   // no stepping while learning
    utility_io_page (2);
    EXPECT_EQ (device_controller_value (ASSIGN_GLOBAL_BYPASS), before);
    EXPECT_EQ (utility_page_selected(), ASSIGN_GLOBAL_BYPASS);

    device_controller_message (0, 1);     // bank select is no controller to learn
    EXPECT_TRUE (controller_learn_active());
    device_controller_message (42, 100);
    EXPECT_FALSE (controller_learn_active());
    EXPECT_EQ (device_controller_value (ASSIGN_GLOBAL_BYPASS), 42);
    device_controller_message (43, 100);  // learning has ended
    EXPECT_EQ (device_controller_value (ASSIGN_GLOBAL_BYPASS), 42);

    // A pedal: small wobbles are not enough, a quarter of the travel and more is.
    device_pedal_set (1, MODE_SET, 0.0f);   // pedal 2 CONTINUOUS
    panel_event (pedal_word (1, 40));
    utility_io_page (9);
    panel_event (pedal_word (1, 90));
    EXPECT_TRUE (controller_learn_active());
    panel_event (pedal_word (1, 110));
    EXPECT_FALSE (controller_learn_active());
    EXPECT_EQ (device_controller_value (ASSIGN_GLOBAL_BYPASS), CONTROLLER_PEDAL2);
    EXPECT_STREQ (device_controller_text (ASSIGN_GLOBAL_BYPASS), "PEDAL2");

    // Exit cancels learning and stays on the page.
    utility_io_page (9);
    panel_mode = 8;
    EXPECT_EQ (utility_io_page (10), 0);
    EXPECT_FALSE (controller_learn_active());
    EXPECT_EQ (panel_mode, 8);
    device_controller_message (50, 1);
    EXPECT_EQ (device_controller_value (ASSIGN_GLOBAL_BYPASS), CONTROLLER_PEDAL2);
}

TEST_F (PanelUtilityTest, PedalPageCalibratesFromItsCalibrationRows)
{
    for (int i = 0; i < UTILITY_TAB_PEDALS; ++i)
        utility_io_page (6);
    for (int i = 0; i < 7; ++i)
        utility_io_page (2);
    ASSERT_EQ (utility_page_selected(), 7);   // PEDAL2 CAL
    scripted_source source { { pedal_word (1, 2), pedal_word (1, 240), key_word (13) } };
    panel_set_event_source (scripted_source::take, &source);
    utility_io_page (9);
    int low = -1, high = -1;
    pedal_calibration (1, &low, &high);
    EXPECT_EQ (low, 2);
    EXPECT_EQ (high, 240);
    EXPECT_EQ (source.next, 3u);
}
