#include "engine/blocks/BlockFixture.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/blocks/graphic_eq.h"
#include "engine/blocks/filter.h"

namespace
{
struct PanelTest : BlockTest
{
    void SetUp() override
    {
        BlockTest::SetUp();
        lcd_reset();
    }
    static int pixels_set (int buffer)
    {
        int n = 0;
        for (int x = 0; x < LCD_WIDTH; ++x)
            for (int y = 0; y < LCD_HEIGHT; ++y)
                n += lcd_get_pixel (buffer, x, y);
        return n;
    }
};
}

TEST_F (PanelTest, PixelsClampToTheScreenAndMarkTheirWord)
{
    lcd_set_pixel (200, 100, 0);
    EXPECT_EQ (lcd_get_pixel (0, 127, 63), 1);
    EXPECT_EQ (lcd.frame[0][7][127], 1u << 7);
    lcd_set_pixel (10, 20, 0);
    lcd_set_pixel (10, 20, 1);
    EXPECT_EQ (lcd.frame[0][2][10], 0u);
    EXPECT_EQ (lcd.dirty[2][10], 1);
    EXPECT_EQ (pixels_set (1), 0);   // the other buffer is untouched
}

TEST_F (PanelTest, LinesOffScreenDrawNothingAndRectsFill)
{
    lcd_draw_line (0, 0, 130, 10, 0, 0);
    EXPECT_EQ (pixels_set (0), 0);
    lcd_draw_line (0, 5, 9, 5, 1, 0);     // every second pixel
    EXPECT_EQ (pixels_set (0), 5);
    lcd_clear();
    lcd_draw_rect (10, 10, 14, 13, 0, LCD_RECT_FILL, 0);
    EXPECT_EQ (pixels_set (0), 5 * 4);
}

TEST_F (PanelTest, InverseFontZeroTextSitsOnADarkBox)
{
    lcd_draw_text (20, 30, "ABC", 0, 0, 1);
    // The box runs from x - 1 to x + the text's width - 1 over rows y .. y + 6.
    const int w = lcd_text_width ("ABC", 0);
    EXPECT_EQ (lcd_get_pixel (0, 19, 30), 1);
    EXPECT_EQ (lcd_get_pixel (0, 20 + w - 1, 36), 1);
    EXPECT_EQ (lcd_get_pixel (0, 20 + w, 33), 0);
}

TEST_F (PanelTest, ListWindowFollowsTheSelectionAndScrolls)
{
    static const char* const labels[8] = { "A", "B", "C", "D", "E", "F", "G", "H" };
    lcd_list list { 8, 7, 0, 6, 40, 0, labels, nullptr, 0, 0, nullptr };
    lcd_draw_list (&list);
    EXPECT_EQ (list.first_visible, 1);
    EXPECT_EQ (list.last_visible, 7);
    // The thumb sits at the bottom of the bar in column 124: rows 53..61.
    EXPECT_EQ (lcd_get_pixel (1, 124, 61), 1);
    EXPECT_EQ (lcd_get_pixel (1, 124, 52), 0);

    lcd_reset();
    lcd_list small { 3, 0, 0, 6, 40, 0, labels, nullptr, 0, 0, nullptr };
    lcd_draw_list (&small);
    EXPECT_EQ (small.last_visible, 2);
    for (int y = 12; y <= 61; ++y)
        EXPECT_EQ (lcd_get_pixel (1, 123, y), 0) << y;
}

TEST_F (PanelTest, TabAndCursorSteppers)
{
    int32_t tab = 2;
    panel_mode = 0;
    EXPECT_EQ (edit_page_select_tab (PANEL_TAB_NEXT, &tab, 2), 0);
    EXPECT_EQ (tab, 2);
    EXPECT_EQ (edit_page_select_tab (PANEL_LEAVE, &tab, 2), 1);
    EXPECT_EQ (panel_mode, 2);
    lcd_list list { 5, 0, 0, 4, 40, 0, nullptr, nullptr, 0, 0, nullptr };
    menu_cursor_step (&list, PANEL_LIST_UP);
    EXPECT_EQ (list.selected, 0);
    EXPECT_EQ (value_wrap_step (PANEL_CURSOR_LEFT, 0, 4), 4);
}

TEST_F (PanelTest, GraphicEqSliderHandleFollowsTheGain)
{
    fx_block* g = block (102);
    set (g, 0, MODE_SET, 12);
    set (g, 1, MODE_SET, -12);
    panel_mode = 4;
    EXPECT_EQ (g->edit_page (g, PANEL_REDRAW), 0);
    // Band 0's handle at the top of its track (rows 17..21), band 1's at the bottom (49..53).
    EXPECT_EQ (lcd_get_pixel (0, 14, 17), 1);
    EXPECT_EQ (lcd_get_pixel (0, 28, 53), 1);
    EXPECT_EQ (lcd_get_pixel (0, 28, 17), 1);   // the track itself
    EXPECT_EQ (g->edit_page (g, PANEL_LEAVE), 1);
}

TEST_F (PanelTest, PagesOpenTheModifierPageForTargets)
{
    fx_block* f = block (131);
    panel_mode = 4;
    f->edit_page (f, PANEL_REFRESH);
    f->edit_page (f, PANEL_LIST_DOWN);        // FREQ, target 200
    EXPECT_EQ (f->edit_page (f, PANEL_MODIFIER), 1);
    EXPECT_EQ (panel_mode, 6);
    EXPECT_EQ (modifier_target, 200);
    EXPECT_EQ (modifier_return_mode, 4);
}

TEST_F (PanelTest, EveryInstalledPageDrawsAndLeaves)
{
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (b->edit_page == nullptr)
            continue;
        lcd_reset();
        for (int event : { PANEL_REFRESH, PANEL_CURSOR_RIGHT, PANEL_INCREMENT, PANEL_TAB_NEXT, PANEL_LIST_DOWN,
                           PANEL_DECREMENT, PANEL_TAB_NEXT, PANEL_TAB_NEXT, PANEL_REDRAW })
            EXPECT_EQ (b->edit_page (b, event), 0) << b->id << " " << event;
        EXPECT_GT (pixels_set (0) + pixels_set (1), 0) << b->id;
        EXPECT_EQ (b->edit_page (b, PANEL_LEAVE), 1) << b->id;
    }
}
