#include "engine/panel/panel_page.h"
#include "engine/core/engine.h"
#include "engine/panel/global_page.h"
#include "engine/core/global_settings.h"

#include <gtest/gtest.h>

namespace
{
struct GlobalPageTest : ::testing::Test
{
    void SetUp() override
    {
        global_settings_reset();
        engine_reset_for_tests();
        global_page_reset();
        lcd_reset();
        panel_mode = 4;
    }
};
}

TEST_F (GlobalPageTest, TabsClampAndRefreshRederivesFromTheStoredSteps)
{
    EXPECT_EQ (global_edit_page (PANEL_TAB_PREVIOUS), 0);
    EXPECT_EQ (global_page().tab, 0);
    for (int i = 0; i < 8; ++i)
        global_edit_page (PANEL_TAB_NEXT);
    EXPECT_EQ (global_page().tab, GLOBAL_TAB_SCALES);

    tuner_reference_hz = 1.0f;
    global_edit_page (PANEL_REFRESH);
    EXPECT_NEAR (tuner_reference_hz, 440.0f, 0.1f);
    EXPECT_NEAR (tuner_note_frequencies[48], 220.0f, 0.1f);

    EXPECT_EQ (global_edit_page (PANEL_LEAVE), 1);
    EXPECT_EQ (panel_mode, 2);
}

TEST_F (GlobalPageTest, EachKnobAndSliderStepsItsSettingOnly)
{
    struct
    {
        int tab, cursor, event, index;
    } const cases[] = {
        { GLOBAL_TAB_CONFIG, 0, PANEL_INCREMENT, 10 }, { GLOBAL_TAB_CONFIG, 1, PANEL_INCREMENT, 8 },
        { GLOBAL_TAB_CONFIG, 2, PANEL_DECREMENT, 23 }, { GLOBAL_TAB_CONFIG, 3, PANEL_INCREMENT, 12 },
        { GLOBAL_TAB_OUT1, 0, PANEL_INCREMENT, 24 },   { GLOBAL_TAB_OUT1, 7, PANEL_INCREMENT, 31 },
        { GLOBAL_TAB_OUT1, 8, PANEL_DECREMENT, 32 },   { GLOBAL_TAB_OUT2, 0, PANEL_INCREMENT, 33 },
        { GLOBAL_TAB_OUT2, 8, PANEL_INCREMENT, 41 },   { GLOBAL_TAB_MIX, 0, PANEL_INCREMENT, 6 },
        { GLOBAL_TAB_MIX, 1, PANEL_DECREMENT, 7 },
    };
    for (const auto& c : cases)
    {
        global_page_state& p = global_page();
        p.tab = c.tab;
        p.config_cursor = p.eq_cursor[0] = p.eq_cursor[1] = p.mix_cursor = c.cursor;
        int32_t before[GLOBAL_PARAM_COUNT];
        for (int i = 0; i < GLOBAL_PARAM_COUNT; ++i)
            before[i] = global_param_step (i);
        EXPECT_EQ (global_edit_page (c.event), 0);
        for (int i = 0; i < GLOBAL_PARAM_COUNT; ++i)
        {
            const int expected = i != c.index ? before[i] : before[i] + (c.event == PANEL_INCREMENT ? 1 : -1);
            EXPECT_EQ (global_param_step (i), expected) << "tab " << c.tab << " cursor " << c.cursor << " index " << i;
        }
    }
}

TEST_F (GlobalPageTest, EqCursorWrapsAndDefaultsZeroOneOutputOnly)
{
    for (int i = 24; i <= 32; ++i)
        global_set_param (i, MODE_SET, 6.0f);
    global_set_param (33, MODE_SET, 5.0f);
    global_page().tab = GLOBAL_TAB_OUT1;

    global_edit_page (PANEL_CURSOR_LEFT);
    EXPECT_EQ (global_page().eq_cursor[0], 8);
    global_edit_page (PANEL_CURSOR_RIGHT);
    EXPECT_EQ (global_page().eq_cursor[0], 0);

    global_edit_page (PANEL_LOAD_DEFAULTS);
    for (int i = 24; i <= 32; ++i)
        EXPECT_FLOAT_EQ (global_param_value (i), 0.0f) << i;
    EXPECT_FLOAT_EQ (global_output_gain (0), 1.0f);
    EXPECT_NEAR (global_param_value (33), 5.0f, 0.1f);
}

TEST_F (GlobalPageTest, ScalesRowsStepTheScaleNumberAndTheSelectedScalesCells)
{
    global_page_state& p = global_page();
    p.tab = GLOBAL_TAB_SCALES;
    global_edit_page (PANEL_DECREMENT);
    EXPECT_EQ (p.scale, 0);
    for (int i = 0; i < 40; ++i)
        global_edit_page (PANEL_INCREMENT);
    EXPECT_EQ (p.scale, 31);
    for (int i = 0; i < 29; ++i)
        global_edit_page (PANEL_DECREMENT);
    ASSERT_EQ (p.scale, 2);

    p.scales_list.selected = 3;   // 'B'
    global_edit_page (PANEL_INCREMENT);
    EXPECT_EQ (global_cell (2, 2), 128);
    EXPECT_EQ (global_cell_shift (2, 2), 1);
    EXPECT_EQ (global_cell (1, 2), 127);
    EXPECT_EQ (global_cell (2, 1), 127);
    EXPECT_EQ (p.scale, 2);
}

TEST_F (GlobalPageTest, EveryTabTakesEveryEditingEventAndStaysOpen)
{
    for (int tab = 0; tab < GLOBAL_PAGE_TABS; ++tab)
        for (int event : { 1, 2, 3, 4, 7, 8, 9, 21, 22, 26 })
        {
            global_page().tab = tab;
            EXPECT_EQ (global_edit_page (event), 0) << tab << " " << event;
            EXPECT_EQ (global_page().tab, tab);
            EXPECT_EQ (panel_mode, 4);
        }
}
