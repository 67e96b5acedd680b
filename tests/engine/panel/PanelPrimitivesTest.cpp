#include "engine/panel/panel_lcd.h"

#include <gtest/gtest.h>

#include <cstring>

// The display's widgets drawn on their own and read back pixel by pixel.
namespace
{
struct PanelPrimitives : ::testing::Test
{
    void SetUp() override { lcd_reset(); }

    static int px (int x, int y) { return lcd_shown_pixel (x, y); }

    // Rows y0..y1 of buffer 0 all set, as a background the widgets draw over.
    static void fill_rows (int y0, int y1)
    {
        lcd_select_buffer (0);
        for (int y = y0; y <= y1; ++y)
            lcd_draw_line (0, y, 127, y, 0, 0);
    }
    static bool rows_all_set (int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < LCD_WIDTH; ++x)
                if (! px (x, y))
                    return false;
        return true;
    }
};
} // namespace

TEST_F (PanelPrimitives, VerticalMeterHasAnInnerEdgeAndSliderHandleAShadow)
{
    // Meter (10, 10)-(20, 40) empty: the inner edge runs along row 11 and column 11.
    lcd_draw_vertical_meter (10, 10, 10, 30, 0.0f, "");
    EXPECT_EQ (px (15, 11), 1);
    EXPECT_EQ (px (11, 25), 1);
    EXPECT_EQ (px (15, 25), 0);

    // Slider at column 60, rows 10..50, half way: the handle (56, 28)-(65, 32) with its shadow on
    // row 33 and column 66.
    lcd_reset();
    lcd_draw_slider (60, 10, 40, 0.5f, 1, "A", "");
    EXPECT_EQ (px (66, 30), 1);
    EXPECT_EQ (px (60, 33), 1);
    EXPECT_EQ (px (56, 33), 0);   // the shadow starts one column in
    EXPECT_EQ (px (60, 30), 1);   // selected: the handle is filled
}

TEST_F (PanelPrimitives, WidgetCaptionsAreTransparentAndOnlyTheFooterIsOpaque)
{
    struct Case { const char* what; int y0, y1; void (*draw)(); };
    const Case cases[] = {
        { "knob", 43, 55, [] { lcd_draw_knob (63, 33, 9, 0.5f, 0, "LEVEL", "L", 0); } },
        { "ring knob", 45, 51, [] { lcd_draw_ring_knob (63, 35, 9, 1, 0, "PLAY"); } },
        { "horizontal slider", 38, 44, [] { lcd_draw_hslider (40, 30, 40, 0.5f, 0, "GAIN"); } },
        { "vertical slider", 52, 58, [] { lcd_draw_slider (60, 10, 40, 0.5f, 0, "BAND", ""); } },
        { "vertical meter", 43, 49, [] { lcd_draw_vertical_meter (58, 10, 10, 30, 0.5f, "IN"); } },
    };
    for (const Case& c : cases)
    {
        lcd_reset();
        fill_rows (c.y0, c.y1);
        c.draw();
        EXPECT_TRUE (rows_all_set (c.y0, c.y1)) << c.what;
    }
    // The footer writes its whole cells: the background between its letters is cleared.
    lcd_reset();
    fill_rows (58, 63);
    lcd_draw_centred_text ("TYPE");
    EXPECT_FALSE (rows_all_set (58, 63));
}

TEST_F (PanelPrimitives, TabBarWithoutASelectionClosesItsLeftEdge)
{
    static const char* const tabs[2] = { "PG1", "MIX" };
    lcd_draw_tab_bar (tabs, 2, -1);
    for (int y = 0; y <= 8; ++y)
        EXPECT_EQ (px (0, y), 1) << y;
    lcd_reset();
    lcd_draw_tab_bar (tabs, 2, 1);
    EXPECT_EQ (px (0, 4), 0);
    EXPECT_EQ (px (0, 8), 1);   // the rule along row 8
}

TEST_F (PanelPrimitives, ScrollingTabsHaveCornerNotchesAndTheOverflowTabToo)
{
    // Five tabs of four blanks (20 columns each, frames only) in 50 columns: tabs 0 and 1 from
    // column 67, then the overflow tab from 107.
    static const char* const texts[5] = { "    ", "    ", "    ", "    ", "    " };
    ASSERT_EQ (lcd_text_width (texts[0], 0), 16);
    lcd_strip strip { 5, 0, 0, 0, 50, texts };
    lcd_draw_scroll_list (&strip);
    EXPECT_EQ (strip.last_visible, 1);
    for (int x : { 67, 87, 107 })
    {
        EXPECT_EQ (px (x, 0), 0) << x;
        EXPECT_EQ (px (x, 1), 0) << x;
        EXPECT_EQ (px (x + 1, 0), 0) << x;
        EXPECT_EQ (px (x + 1, 1), 1) << x;
        EXPECT_EQ (px (x, 2), 1) << x;       // the outline below the notch
        EXPECT_EQ (px (x + 2, 0), 1) << x;   // and along the top beside it
    }
}

TEST_F (PanelPrimitives, ListRowsWrapPastTheLastItemAndEveryMarkerCellIsCleared)
{
    static const char* const labels[8] = { "A", "B", "C", "D", "E", "F", "G", "H" };
    // A window left at items 5..11 of a list of 8 follows the selection back to item 2: items
    // 2..7 and then the first again.
    lcd_list list { 8, 2, 5, 11, 40, 0, labels, nullptr, 0, 0, nullptr };
    lcd_draw_list (&list);
    EXPECT_EQ (list.first_visible, 2);
    EXPECT_EQ (list.last_visible, 8);
    lcd_display drawn = lcd;

    for (int r = 0; r < 7; ++r)
    {
        lcd_reset();
        lcd_select_buffer (1);
        lcd_draw_text (7, 13 + 7 * r, labels[(2 + r) % 8], 0, 0, 0);
        for (int y = 13 + 7 * r; y < 20 + 7 * r; ++y)
            for (int x = 7; x < 20; ++x)
                EXPECT_EQ ((int) ((drawn.frame[1][y >> 3][x] >> (y & 7)) & 1u), lcd_get_pixel (1, x, y))
                    << "row " << r << " at " << x << "," << y;
    }

    // A short list clears the marker column of all seven rows, drawn or not, and keeps its window
    // at the first item.
    lcd_reset();
    lcd_select_buffer (1);
    lcd_draw_line (0, 12, 0, 60, 0, 0);
    lcd_draw_line (5, 12, 5, 60, 0, 0);
    lcd_list small { 3, 2, 0, 0, 40, 0, labels, nullptr, 0, 0, nullptr };
    lcd_draw_list (&small);
    EXPECT_EQ (small.first_visible, 0);
    for (int y = 12; y <= 60; ++y)
    {
        EXPECT_EQ (lcd_get_pixel (1, 0, y), 0) << y;
        EXPECT_EQ (lcd_get_pixel (1, 5, y), 0) << y;
    }

    // A record whose window was never set opens on the first item when the selection moves down.
    lcd_reset();
    lcd_list fresh { 10, 1, 0, 0, 40, 0, labels, nullptr, 0, 0, nullptr };
    fresh.count = 8;
    lcd_draw_list (&fresh);
    EXPECT_EQ (fresh.first_visible, 0);
    EXPECT_EQ (fresh.last_visible, 6);
}
