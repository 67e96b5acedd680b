// The panel's primitives at their edges, its screens and the layout page, checked by their pixels
// and by the grid tables; a few screens are also written as pictures into the build folder.
#include "engine/blocks/BlockFixture.h"
#include "engine/core/global_settings.h"
#include "engine/core/grid.h"
#include "engine/panel/layout_page.h"
#include "engine/panel/panel_font.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/panel/panel_screens.h"
#include "engine/panel/panel_utility.h"
#include "engine/panel/PanelPng.h"
#include "engine/panel/ScriptedSource.h"

#include <cmath>
#include <vector>

namespace
{
struct ScreenTest : BlockTest
{
    void SetUp() override
    {
        BlockTest::SetUp();
        lcd_reset();
        panel_reset();
        panel_mode = 4;
    }
    void TearDown() override { panel_set_event_source (nullptr, nullptr); }

    static int pixels (int buffer, int x0 = 0, int y0 = 0, int x1 = LCD_WIDTH - 1, int y1 = LCD_HEIGHT - 1)
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                n += lcd_get_pixel (buffer, x, y);
        return n;
    }
    static void snapshot (const char* name)
    {
        EXPECT_NE (panel_png::write (lcd_current_display(), name), "") << name;
    }
};

int32_t key (int code) { return panel_event_word (PANEL_CLASS_KEY, code); }
}

TEST_F (ScreenTest, PixelsOffTheLeftOrTopAreNotDrawnAndLinesWithAnEndOffScreenDrawNothing)
{
    struct Case { int x, y; int shown_x, shown_y; };
    const Case cases[] = { { 200, 70, 127, 63 }, { 130, 5, 127, 5 }, { -3, 5, -1, -1 }, { 5, -1, -1, -1 } };
    for (const Case& c : cases)
    {
        lcd_reset();
        lcd_set_pixel (c.x, c.y, 0);
        EXPECT_EQ (pixels (0), c.shown_x < 0 ? 0 : 1) << c.x << "," << c.y;
        if (c.shown_x >= 0)
            EXPECT_EQ (lcd_get_pixel (0, c.shown_x, c.shown_y), 1) << c.x << "," << c.y;
    }
    lcd_reset();
    for (auto l : { std::vector<int> { -1, 10, 20, 10 }, { 10, 10, 10, 64 }, { 0, 0, 128, 0 }, { 5, -2, 5, 9 } })
        lcd_draw_line (l[0], l[1], l[2], l[3], 0, 0);
    EXPECT_EQ (pixels (0), 0);
}

TEST_F (ScreenTest, KnobBoundsPointerAnglesAndTheSmallestCircle)
{
    lcd_draw_knob (119, 30, 9, 0.5f, 0, "A", "", 0);   // x + r = 128
    EXPECT_EQ (pixels (0), 0);
    lcd_draw_knob (118, 30, 9, 0.5f, 0, "", "", 0);    // x + r = 127
    EXPECT_GT (pixels (0), 0);

    // Value 0 points down-left (135 degrees), value 1 down-right (45): the pointer is erased
    // from the disc on its side only.
    lcd_reset();
    lcd_draw_knob (60, 30, 9, 0.0f, 0, "", "", 0);
    EXPECT_EQ (lcd_get_pixel (0, 57, 33), 0);
    EXPECT_EQ (lcd_get_pixel (0, 63, 33), 1);
    lcd_reset();
    lcd_draw_knob (60, 30, 9, 1.0f, 0, "", "", 0);
    EXPECT_EQ (lcd_get_pixel (0, 63, 33), 0);
    EXPECT_EQ (lcd_get_pixel (0, 57, 33), 1);

    lcd_reset();
    lcd_draw_circle (40, 20, 1, 0, 0);
    EXPECT_EQ (pixels (0), 1);
    EXPECT_EQ (lcd_get_pixel (0, 40, 20), 1);
}

TEST_F (ScreenTest, AnOpaqueNarrowGlyphStillCoversEightColumns)
{
    const lcd_small_font& font = lcd_font_small();
    int code = -1;
    for (int c = 33; c < 127 && code < 0; ++c)
        if (font.widths[c] == 4)
            code = c;
    ASSERT_GE (code, 0) << "the small font has a glyph 4 pixels wide";
    lcd_draw_rect (20, 20, 40, 30, 0, LCD_RECT_FILL, 0);
    lcd_set_text_cursor (22, 22);
    lcd_draw_char (code, 0, 0, 0);
    EXPECT_EQ (lcd_current_display().cursor_x, 26);
    // Columns 4..7 of the cell hold no glyph bits: the opaque cell clears them; column 8 is left.
    EXPECT_EQ (pixels (0, 26, 22, 29, 22 + font.height - 1), 0);
    EXPECT_EQ (pixels (0, 30, 22, 30, 22 + font.height - 1), font.height);
}

TEST_F (ScreenTest, InverseTextBoxAndATabBarWithManyTabsStayOnScreen)
{
    lcd_draw_text (20, 30, "ABC", 0, 0, 1);
    const int w = lcd_text_width ("ABC", 0);
    for (int y = 30; y <= 36; ++y)
    {
        EXPECT_EQ (lcd_get_pixel (0, 19, y), 1) << y;          // the box's left edge, x - 1
        EXPECT_EQ (lcd_get_pixel (0, 20 + w, y), 0) << y;      // nothing past x + width - 1
    }
    EXPECT_EQ (lcd_get_pixel (0, 20 + w - 1, 36), 1);

    lcd_reset();
    // Ten tabs of 20 pixels (blank texts, so only their frames and notches draw) start at x = -74:
    // the first four lie left of the screen, and nothing of them lands on column 0.
    static const char* const tabs[10] = { "    ", "    ", "    ", "    ", "    ", "    ", "    ", "    ", "    ", "    " };
    lcd_draw_tab_bar (tabs, 10, 9);
    EXPECT_EQ (pixels (0, 0, 0, 0, 7), 0);
    EXPECT_EQ (lcd_get_pixel (0, 0, 8), 1);
    EXPECT_GT (pixels (0, 100, 0, 127, 7), 0);
}

TEST_F (ScreenTest, NewWidgetsDrawWhereTheyAreMeant)
{
    lcd_draw_thick_line (10, 10, 20, 10, 0, 0);     // horizontal: a copy one row down
    EXPECT_EQ (pixels (0, 10, 10, 20, 11), 22);
    lcd_reset();
    lcd_draw_triangle (70, 28, 89, 40, 0);          // point on the right
    EXPECT_EQ (pixels (0, 70, 0, 70, 63), 13);
    EXPECT_EQ (pixels (0, 88, 0, 88, 63), 3);      // e = trunc(18 x 6 / 19) = 5: rows 33..35
    lcd_reset();
    lcd_draw_hscroll_bar (2, 58, 123, 1.0f);        // thumb at the right end
    EXPECT_EQ (lcd_get_pixel (0, 124, 59), 1);
    EXPECT_EQ (lcd_get_pixel (0, 10, 59), 0);
    lcd_reset();
    static const char* const items[3] = { "A", "B", "C" };
    const lcd_menu menu { 10, 10, 40, 3, 1, items };
    lcd_draw_menu_box (&menu);
    EXPECT_EQ (lcd_get_pixel (0, 45, 22), 1);       // the selected row is filled
    EXPECT_EQ (lcd_get_pixel (0, 45, 14), 0);
}

TEST_F (ScreenTest, TheSecondGenerationDrawsOnItsOwnDisplay)
{
    {
        lcd_display_scope scope (2);
        lcd_draw_rect (0, 0, 10, 10, 0, LCD_RECT_FILL, 0);
        EXPECT_EQ (lcd_get_pixel (0, 5, 5), 1);
    }
    EXPECT_EQ (pixels (0), 0);
    EXPECT_EQ (lcd2.frame[0][0][5] & 0x20u, 0x20u);
}

TEST_F (ScreenTest, EventQueueIsARing)
{
    panel_queue q;
    panel_queue_reset (&q);
    EXPECT_EQ (panel_queue_pop (&q), -1);
    for (int v : { 9, 10, 21 })
        panel_queue_push (&q, v);
    EXPECT_EQ (panel_queue_pop (&q), 9);
    EXPECT_EQ (panel_queue_pop (&q), 10);
    EXPECT_EQ (panel_queue_pop (&q), 21);
    EXPECT_EQ (panel_queue_pop (&q), -1);
    for (int i = 0; i < PANEL_QUEUE_SLOTS; ++i)
        panel_queue_push (&q, i);
    EXPECT_EQ (panel_queue_pop (&q), -1);   // 256 pushes without a pop look empty
}

TEST_F (ScreenTest, GridOverviewHighlightsAWholeColumn)
{
    grid_place_block (106, 8);   // an effect in column 2, row 0
    panel_grid_overview (9, OVERVIEW_COLUMN);
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (lcd_get_pixel (1, 28, 10 * row + 27), 1) << row;   // inside column 2's cells: filled
        EXPECT_EQ (lcd_get_pixel (1, 18, 10 * row + 27), 0) << row;   // column 1 is not
    }
    EXPECT_EQ (lcd_get_pixel (1, 32, 31), 1);   // the effect's shadow
    snapshot ("grid-overview");
}

TEST_F (ScreenTest, GridOverviewKeepsAnEmptyCellsOutlineDottedWhenHighlighted)
{
    // Cell 5 (column 1, row 1) is empty: its rectangle (15, 34)-(21, 40) keeps every other pixel
    // of its outline, lit or not; lit, its inside is filled. Both generations draw it alike.
    for (int generation : { 1, 2 })
        for (bool lit : { true, false })
        {
            lcd_reset();
            lcd_display_scope scope (generation);
            if (generation == 1)
                panel_grid_overview (lit ? 5 : 6, OVERVIEW_CELL);
            else
                panel2_grid_overview (lit ? 5 : 6, OVERVIEW_CELL);
            const auto what = std::to_string (generation) + (lit ? " lit" : " unlit");
            for (int x = 15; x <= 21; ++x)
            {
                const int dot = (x - 15) % 2 == 0 ? 1 : 0;
                EXPECT_EQ (lcd_get_pixel (1, x, 34), dot) << what << " top edge, x " << x;
                EXPECT_EQ (lcd_get_pixel (1, x, 40), dot) << what << " bottom edge, x " << x;
            }
            for (int y = 34; y <= 40; ++y)
            {
                const int dot = (y - 34) % 2 == 0 ? 1 : 0;
                EXPECT_EQ (lcd_get_pixel (1, 15, y), dot) << what << " left edge, y " << y;
                EXPECT_EQ (lcd_get_pixel (1, 21, y), dot) << what << " right edge, y " << y;
            }
            EXPECT_EQ (lcd_get_pixel (1, 18, 37), lit ? 1 : 0) << what << " inside";
            if (generation == 1 && lit)
                snapshot ("grid-overview-empty-cell");
        }
}

TEST_F (ScreenTest, CommonPageThreeKnobVariantKeepsItsCursorAndOpensBypassModeModifier)
{
    fx_block* b = block (131);
    EXPECT_EQ (block_mix_page (b, PANEL_REFRESH, MIX_LAYOUT_2WAY), 0);
    EXPECT_EQ (block_mix_page_cursor(), 1);
    block_mix_page (b, PANEL_CURSOR_LEFT, MIX_LAYOUT_2WAY);
    EXPECT_EQ (block_mix_page_cursor(), 1);
    for (int i = 0; i < 5; ++i)
        block_mix_page (b, PANEL_CURSOR_RIGHT, MIX_LAYOUT_2WAY);
    EXPECT_EQ (block_mix_page_cursor(), 3);
    EXPECT_GT (pixels (0, 86, 24, 104, 42), 0);   // the third knob at x = 95
    EXPECT_EQ (block_mix_page (b, PANEL_MODIFIER, MIX_LAYOUT_2WAY), 1);
    EXPECT_EQ (panel_mode, 6);
    EXPECT_EQ (modifier_target, 255);

    // GLBL MIX (the fifth knob) has no modifier: Enter there does nothing.
    panel_mode = 4;
    for (int i = 0; i < 4; ++i)
        block_mix_page (b, PANEL_CURSOR_RIGHT, MIX_LAYOUT_5WAY);
    EXPECT_EQ (block_mix_page_cursor(), 4);
    EXPECT_EQ (block_mix_page (b, PANEL_MODIFIER, MIX_LAYOUT_5WAY), 0);
    EXPECT_EQ (panel_mode, 4);
}

TEST_F (ScreenTest, ConfirmationWaitsForEnterOrExit)
{
    struct Case { std::vector<int32_t> words; int result; };
    const Case cases[] = { { { key (50), key (13) }, 1 }, { { key (43), key (27) }, 0 }, { { key (50) }, 0 } };
    for (const Case& c : cases)
    {
        scripted_source source { c.words };
        panel_set_event_source (&scripted_source::take, &source);
        EXPECT_EQ (panel_confirm_dialog ("SAVE?"), c.result);
    }
    EXPECT_EQ (lcd_get_pixel (0, 105, 30), 1);   // the dialog's shadow
    snapshot ("confirm-dialog");
}

TEST_F (ScreenTest, GlobalBypassEngagesEveryPlacedBlock)
{
    grid_place_block (106, 4);
    fx_block* amp = block (106);
    amp->bypassed = 1;
    panel_bypass_all (1);
    EXPECT_EQ (amp->bypassed, 0);
}

TEST_F (ScreenTest, TunerShowsTheTrianglesOfItsDeviation)
{
    tuner_reset_deviation();
    tuner_note_index = 40;
    tuner_input_frequency = tuner_note_frequencies[40];
    tuner_page (PANEL_REDRAW);
    EXPECT_GT (pixels (0, 70, 28, 89, 40), 0);
    EXPECT_GT (pixels (0, 94, 28, 113, 40), 0);
    snapshot ("tuner");

    tuner_input_frequency = (float) (tuner_note_frequencies[40] * std::pow (2.0, 3.0 / 1200.0));
    for (int i = 0; i < 80; ++i)
        tuner_display();
    EXPECT_NEAR (tuner_shown_deviation(), 3.0f, 0.05f);
    lcd_reset();
    tuner_display();
    EXPECT_EQ (pixels (0, 70, 28, 89, 40), 0);
    EXPECT_GT (pixels (0, 94, 28, 113, 40), 0);
    EXPECT_EQ (tuner_page (PANEL_LEAVE), 1);
}

TEST_F (ScreenTest, LogoAndPageFrame)
{
    panel_logo_screen();
    EXPECT_EQ (lcd_get_pixel (0, 32, 38), 1);
    snapshot ("logo");
    panel_page_frame();
    EXPECT_EQ (pixels (0), 55 + 128 + 55 - 2);
    EXPECT_EQ (pixels (1), 0);
}

TEST_F (ScreenTest, MeterLevelsLightTheirLedsOnZero)
{
    engine_state.runner.input_peaks[0] = 0.6f;    // over every threshold
    engine_state.runner.input_peaks[1] = 0.01f;   // over 0.005 and 0.0005
    const panel_meter_words& w = panel_meter_levels();
    EXPECT_EQ (w.leds_inputs_12, 0xA00 + (~(0x0F | (0x03 << 4)) & 0xFF));
    EXPECT_EQ (w.leds_inputs_34, 0xBFF);
    EXPECT_NEAR (w.db[1], -40.0f, 1e-3f);
}

// --- the layout page -----------------------------------------------------------------------------

namespace
{
struct LayoutTest : ScreenTest
{
    void SetUp() override
    {
        ScreenTest::SetUp();
        layout_reset();
        layout_page (PANEL_REFRESH);
    }
    static void press (int event, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            layout_page (event);
    }
    static void cursor_to (int cell)
    {
        layout_state.cursor = cell;
        layout_page (PANEL_REDRAW);
    }
};
}

TEST_F (LayoutTest, PlacedMovedAndConnectedBlocksReachTheRouting)
{
    // EDIT: cycle cell 4 to the first AMP (empty, shunt, amp) and place it.
    cursor_to (4);
    press (PANEL_INCREMENT, 2);
    ASSERT_EQ (layout_state.edit_state, LAYOUT_CHOOSING);
    fx_block* amp = layout_state.proposal[4];
    ASSERT_EQ (amp->type, BLOCK_TYPE_AMP);
    press (PANEL_MODIFIER);
    EXPECT_EQ (grid_cells[4], amp);
    EXPECT_EQ (grid_cell_id (4), amp->id);
    EXPECT_EQ (panel_preset_changed, 1);

    // MOVE: MOVE EFF LEFT takes it into column 0, fed from the input.
    press (PANEL_TAB_NEXT);
    press (PANEL_MODIFIER);
    EXPECT_EQ (grid_cells[0], amp);
    EXPECT_EQ (grid_cell_id (0), amp->id);
    EXPECT_EQ (grid_cell_id (4), 0);
    EXPECT_EQ (amp->inputs[0], block_find_by_id (BLOCK_ID_NOISEGATE));
    EXPECT_EQ (layout_state.cursor, 0);

    // EDIT: Enter on cell 0 starts a connection and moves right; Enter on the empty cell 4 puts a
    // free shunt there and connects it.
    press (PANEL_TAB_PREVIOUS);
    press (PANEL_MODIFIER);
    EXPECT_EQ (layout_state.edit_state, LAYOUT_CONNECTING);
    EXPECT_EQ (layout_state.cursor, 4);
    press (PANEL_MODIFIER);
    fx_block* shunt = grid_cells[4];
    ASSERT_EQ (shunt->type, BLOCK_TYPE_SHUNT);
    EXPECT_EQ (grid_cell_mask (4) & 1, 1);
    EXPECT_EQ (shunt->inputs[0], amp);
    snapshot ("layout-edit");
}

TEST_F (LayoutTest, EnterPastTheProcessingBudgetEmptiesTheCell)
{
    engine_state.grid_load_percent = 98.5f;
    cursor_to (8);
    press (PANEL_INCREMENT, 2);
    ASSERT_GT (layout_state.proposal[8]->cpu_percent, 0.5f);
    press (PANEL_MODIFIER);
    EXPECT_EQ (grid_cells[8]->type, BLOCK_TYPE_EMPTY);
    EXPECT_EQ (grid_cell_id (8), 0);
    EXPECT_STREQ (grid_last_panel_message(), "INSUFFICIENT CPU%");
}

TEST_F (LayoutTest, EdgesOfTheGridAndTheVisibleWindow)
{
    cursor_to (44);
    press (PANEL_MODIFIER);                        // Enter in the last column while idle
    EXPECT_EQ (layout_state.edit_state, LAYOUT_IDLE);
    EXPECT_EQ (layout_state.first_column, 8);
    layout_reset();
    cursor_to (12);
    EXPECT_EQ (layout_state.first_column, 0);
    press (PANEL_CURSOR_RIGHT);                    // column 3 -> 4 with first 0
    EXPECT_EQ (layout_state.first_column, 1);
    EXPECT_EQ (grid_connect (0, 4, GRID_CONNECT_SET), 0);   // both cells empty: nothing
}

TEST_F (LayoutTest, ExitProposesAShuntAndAWithdrawnProposalGivesItBack)
{
    auto free_shunts = [] {
        int n = 0;
        for (fx_block* b : block_table)
            n += b != nullptr && b->type == BLOCK_TYPE_SHUNT && ! b->in_use ? 1 : 0;
        return n;
    };
    grid_place_block (106, 4);
    layout_page (PANEL_REFRESH);
    const int before = free_shunts();
    // The page itself leaves on Exit; its EDIT tab takes Exit as "thin the cell out".
    cursor_to (4);
    layout_edit_tab (PANEL_LEAVE);               // Exit on an effect: a shunt is proposed
    ASSERT_EQ (layout_state.edit_state, LAYOUT_CHOOSING);
    EXPECT_EQ (layout_state.proposal[4]->type, BLOCK_TYPE_SHUNT);
    EXPECT_EQ (free_shunts(), before - 1);
    press (PANEL_LIST_DOWN);                     // moving away withdraws the proposal
    EXPECT_EQ (free_shunts(), before);
    EXPECT_EQ (grid_cells[4]->id, 106);

    cursor_to (4);
    layout_edit_tab (PANEL_LEAVE);
    press (PANEL_MODIFIER);                      // Enter confirms: the shunt replaces the amp
    EXPECT_EQ (grid_cells[4]->type, BLOCK_TYPE_SHUNT);
    EXPECT_EQ (free_shunts(), before - 1);
    EXPECT_EQ (block (106)->in_use, 0);
}

// --- the empty sentinel goes into the cell it is placed in ---------------------------------------

TEST_F (ScreenTest, PlacingTheEmptySentinelEmptiesOnlyItsOwnCell)
{
    grid_place_block (106, 5);
    engine_state.grid_cursor_cell = 5;
    grid_cells[2] = grid_place_cell_block (getGen1EmptyBlock(), 2);
    EXPECT_EQ (grid_cell_id (5), 106);
    EXPECT_EQ (grid_cell_id (2), 0);
}
