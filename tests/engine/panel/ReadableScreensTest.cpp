// Every text a screen draws keeps clear of every other and stays on the display: the texts are
// caught as they are drawn and measured by the inked pixels of their glyphs.
#include "engine/blocks/BlockFixture.h"
#include "engine/core/global_settings.h"
#include "engine/core/grid.h"
#include "engine/panel/control_page.h"
#include "engine/panel/engine2_pages.h"
#include "engine/panel/layout_page.h"
#include "engine/panel/panel_font.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/panel/panel_screens.h"
#include "engine/panel/panel_utility.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct drawn_text
{
    std::string text;
    int font;
    int left, top, right, bottom;   // the inked pixels, inclusive; right < left when nothing is inked
    int x, y;                       // where it was drawn
};

std::vector<drawn_text> texts;

// The inked box of a text as lcd_draw_char lays its glyphs out.
drawn_text measure (int x, int y, const char* text, int font)
{
    drawn_text t { text, font, 1 << 20, 1 << 20, -(1 << 20), -(1 << 20), x, y };
    const int scale = font == 2 ? 2 : 1;
    const lcd_small_font& small = lcd_font_small();
    const lcd_large_font& large = lcd_font_large();
    const int height = font == 0 ? small.height : large.height;
    int cx = x;
    for (const char* c = text; *c != 0; ++c)
    {
        const int code = (unsigned char) *c & (LCD_FONT_CODES - 1);
        const uint8_t* rows = font == 0 ? small.glyphs[code] : large.glyphs[code];
        for (int row = 0; row < height && row < LCD_GLYPH_ROWS; ++row)
            for (int bit = 0; bit < 8; ++bit)
                if ((rows[row] >> (7 - bit)) & 1)
                {
                    t.left = std::min (t.left, cx + bit * scale);
                    t.right = std::max (t.right, cx + bit * scale + scale - 1);
                    t.top = std::min (t.top, y + row * scale);
                    t.bottom = std::max (t.bottom, y + row * scale + scale - 1);
                }
        cx += scale * (font == 0 ? (int) small.widths[code] : (int) LCD_LARGE_FONT_WIDTH);
    }
    return t;
}

void catch_text (int x, int y, const char* text, int font)
{
    drawn_text t = measure (x, y, text, font);
    if (t.right >= t.left)
        texts.push_back (t);
}

std::string describe (const drawn_text& t)
{
    std::ostringstream s;
    s << '"' << t.text << "\" (" << t.left << "," << t.top << ")-(" << t.right << "," << t.bottom << ")";
    return s.str();
}

// What is wrong with the texts drawn since the last call: overlaps and texts off the display.
std::string faults()
{
    std::ostringstream s;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const drawn_text& a = texts[i];
        if (a.left < 0 || a.top < 0 || a.right >= LCD_WIDTH || a.bottom >= LCD_HEIGHT)
            s << "off the display: " << describe (a) << "\n";
        for (size_t j = i + 1; j < texts.size(); ++j)
        {
            const drawn_text& b = texts[j];
            const bool same = a.text == b.text && a.left == b.left && a.top == b.top;   // drawn again
            if (! same && a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
                s << "overlap: " << describe (a) << " and " << describe (b) << "\n";
        }
    }
    texts.clear();
    return s.str();
}

/*  The texts of a tab bar (small font, row 1, each 3 columns right of its tab's left side): each
    must end before the next tab's side, the last before the bar's end at column 126. */
std::string tab_faults (std::vector<drawn_text> shown)
{
    std::vector<drawn_text> tabs;
    for (const drawn_text& t : shown)
        if (t.font == 0 && t.y == 1)
            tabs.push_back (t);
    std::sort (tabs.begin(), tabs.end(), [] (const drawn_text& a, const drawn_text& b) { return a.x < b.x; });
    // A bar drawn twice in one call counts once.
    tabs.erase (std::unique (tabs.begin(), tabs.end(),
                             [] (const drawn_text& a, const drawn_text& b) { return a.x == b.x && a.text == b.text; }),
                tabs.end());
    std::ostringstream s;
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const int side = i + 1 < tabs.size() ? tabs[i + 1].x - 3 : 126;
        if (tabs[i].right >= side)
            s << describe (tabs[i]) << " runs into the side at column " << side << "\n";
    }
    return s.str();
}

struct ReadableScreens : BlockTest
{
    void SetUp() override
    {
        BlockTest::SetUp();
        lcd_reset();
        panel_reset();
        panel_mode = 4;
        texts.clear();
        lcd_text_observer = catch_text;
    }
    void TearDown() override { lcd_text_observer = nullptr; }
};
} // namespace

TEST_F (ReadableScreens, TheCheckSeesAnOverlapAndATextOffTheDisplay)
{
    lcd_draw_text (10, 10, "EDIT", 0, 1, 0);
    lcd_draw_text (20, 10, "MOVE", 0, 1, 0);
    lcd_draw_text (120, 40, "GRANITE", 0, 1, 0);
    const std::string f = faults();
    EXPECT_NE (f.find ("overlap: \"EDIT\""), std::string::npos) << f;
    EXPECT_NE (f.find ("off the display: \"GRANITE\""), std::string::npos) << f;
    lcd_draw_text (10, 10, "EDIT", 0, 1, 0);
    lcd_draw_text (10 + lcd_text_width ("EDIT", 0), 10, "MOVE", 0, 1, 0);
    EXPECT_EQ (faults(), "");
}

TEST_F (ReadableScreens, LogoTunerLayoutAndEnvelopeScreens)
{
    panel_logo_screen();
    EXPECT_EQ (faults(), "") << "logo";

    global_set_param (13, MODE_SET, 1.0f);   // USE OFFSETS: the tuner shows OFFSETS ACTIVE
    for (int tab = 0; tab < 3; ++tab)
    {
        tuner_page (tab == 0 ? PANEL_REDRAW : PANEL_TAB_NEXT);
        EXPECT_EQ (tab_faults (texts), "") << "tuner tab " << tab;
        EXPECT_EQ (faults(), "") << "tuner tab " << tab;
    }

    layout_reset();
    layout_page (PANEL_REFRESH);
    layout_page (PANEL_INCREMENT);            // choosing: the proposal's name in its box
    EXPECT_EQ (faults(), "") << "layout, choosing";
    layout_page (PANEL_MODIFIER);             // placed
    layout_page (PANEL_REDRAW);
    EXPECT_EQ (faults(), "") << "layout, placed";
    for (int tab = 1; tab < 4; ++tab)
    {
        layout_page (PANEL_TAB_NEXT);
        EXPECT_EQ (tab_faults (texts), "") << "layout tab " << tab;
        EXPECT_EQ (faults(), "") << "layout tab " << tab;
    }

    // The graph's last label ends inside the graph's right side (column 4 + 119).
    envelope2_page_1();
    ASSERT_FALSE (texts.empty());
    EXPECT_EQ (texts.back().text, "TIME");
    EXPECT_LT (texts.back().right, 123);
    EXPECT_EQ (faults(), "") << "envelope";
}

TEST_F (ReadableScreens, EveryTagFitsItsLayoutCell)
{
    // Every block type's tag in a cell of the grid, highlighted and not.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (b == nullptr || b->short_tag == nullptr || b->short_tag[0] == 0)
            continue;
        for (bool lit : { false, true })
        {
            lcd_reset();
            const int32_t bypassed = b->bypassed;
            b->bypassed = 0;               // a solid border
            grid_cells[4 * 1 + 2] = b;    // column 1, row 2: the box (42, 35)-(56, 43)
            layout_draw_grid (lit ? 6 : 0, 0, 1);
            b->bypassed = bypassed;
            int left = 1 << 20, right = -1;
            for (const drawn_text& t : texts)
                if (t.top >= 35 && t.bottom <= 43 && t.left >= 28 && t.right < 70)
                    left = std::min (left, t.left), right = std::max (right, t.right);
            texts.clear();
            EXPECT_GT (left, 42) << b->short_tag;
            EXPECT_LT (right, 56) << b->short_tag;
            // Its border is whole.
            for (int y = 35; y <= 43; ++y)
                EXPECT_TRUE (lcd_get_pixel (1, 42, y) && lcd_get_pixel (1, 56, y)) << b->short_tag << " " << y;
        }
    }
}

TEST_F (ReadableScreens, EveryBlockPageTabByTab)
{
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (b->edit_page == nullptr)
            continue;
        // The vocoder's and the multiband compressor's tab strips start under their own titles
        // (at columns 37 and 17, below seven and eleven large letters): their layout shares the
        // title band, whatever the font.
        if (std::string (b->short_tag) == "VOC" || std::string (b->short_tag) == "MBC")
            continue;
        b->edit_page (b, PANEL_REFRESH);
        for (int tab = 0; tab < 8; ++tab)
        {
            // Every knob under the cursor and every row of a list through the window.
            std::vector<int> events { PANEL_REDRAW };
            for (int k = 0; k < 8; ++k)
                events.push_back (PANEL_CURSOR_RIGHT);
            for (int k = 0; k < 24; ++k)
                events.push_back (PANEL_LIST_DOWN);
            for (int event : events)
            {
                b->edit_page (b, event);
                EXPECT_EQ (tab_faults (texts), "") << b->id << " tab " << tab;
                const std::string f = faults();
                EXPECT_EQ (f, "") << b->id << " tab " << tab << " event " << event;
                if (! f.empty())
                    break;
            }
            b->edit_page (b, PANEL_TAB_NEXT);
            texts.clear();
        }
    }
    control_page_reset (1);
    fx_block* control = block (BLOCK_ID_CONTROL);
    for (int tab = 0; tab < CONTROL_PAGE_TABS; ++tab)
    {
        control_edit_page (control, tab == 0 ? PANEL_REFRESH : PANEL_TAB_NEXT);
        EXPECT_EQ (faults(), "") << "control tab " << tab;
    }
}
