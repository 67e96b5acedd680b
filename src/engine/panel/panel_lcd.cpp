#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_font.h"

#include <cmath>
#include <cstring>

lcd_display lcd;
lcd_display lcd2;

namespace
{
lcd_display* target = &lcd;   // the display every primitive draws into
}

namespace
{
int centre_offset (const char* text)
{
    return lcd_text_centre_offset (text);
}

void plot_line_points (int x0, int y0, int x1, int y1, int gap, int clear)
{
    const int step = gap + 1;
    if (x0 == x1)
    {
        const int a = y0 < y1 ? y0 : y1, b = y0 < y1 ? y1 : y0;
        for (int y = a; y <= b; y += step)
            lcd_set_pixel (x0, y, clear);
        return;
    }
    if (y0 == y1)
    {
        const int a = x0 < x1 ? x0 : x1, b = x0 < x1 ? x1 : x0;
        for (int x = a; x <= b; x += step)
            lcd_set_pixel (x, y0, clear);
        return;
    }
    const float m = (float) (y1 - y0) / (float) (x1 - x0);
    const float o = (float) y0 - m * (float) x0;
    if (std::abs (y1 - y0) >= std::abs (x1 - x0))
    {
        const int a = y0 < y1 ? y0 : y1, b = y0 < y1 ? y1 : y0;
        for (int y = a; y <= b; y += step)
            lcd_set_pixel ((int) (((float) y - o) / m + 0.5f), y, clear);
    }
    else
    {
        const int a = x0 < x1 ? x0 : x1, b = x0 < x1 ? x1 : x0;
        for (int x = a; x <= b; x += step)
            lcd_set_pixel (x, (int) (m * (float) x + o + 0.5f), clear);
    }
}

bool on_screen (int x, int y) { return x >= 0 && x < LCD_WIDTH && y >= 0 && y < LCD_HEIGHT; }
} // namespace

void lcd_reset()
{
    std::memset (&lcd, 0, sizeof (lcd));
    std::memset (&lcd2, 0, sizeof (lcd2));
    target = &lcd;
}

void lcd_use_display (int generation)
{
    target = generation == 2 ? &lcd2 : &lcd;
}

lcd_display& lcd_current_display()
{
    return *target;
}

void lcd_select_buffer (int n)
{
    target->selected = n == 1 ? 1 : 0;
}

void lcd_clear()
{
    std::memset (target->frame[target->selected], 0, sizeof (target->frame[0]));
    for (auto& band : target->dirty)
        for (auto& word : band)
            word = 1;
}

void lcd_clear_both()
{
    lcd_select_buffer (1);
    lcd_clear();
    lcd_select_buffer (0);
    lcd_clear();
}

void lcd_set_pixel (int x, int y, int clear)
{
    // Past the right or bottom edge a pixel lands on the last column or row, as the pages expect;
    // left of or above the screen (a tab bar with many tabs reaches there) it is not drawn.
    if (x < 0 || y < 0)
        return;
    x = x > LCD_WIDTH - 1 ? LCD_WIDTH - 1 : x;
    y = y > LCD_HEIGHT - 1 ? LCD_HEIGHT - 1 : y;
    uint32_t& word = target->frame[target->selected][y >> 3][x];
    const uint32_t bit = 1u << (y & 7);
    word = clear ? (word & ~bit) : (word | bit);
    target->dirty[y >> 3][x] = 1;
}

int lcd_get_pixel (int buffer, int x, int y)
{
    if (! on_screen (x, y) || buffer < 0 || buffer > 1)
        return 0;
    return (int) ((target->frame[buffer][y >> 3][x] >> (y & 7)) & 1u);
}

int lcd_shown_pixel (int x, int y)
{
    return lcd_get_pixel (0, x, y) | lcd_get_pixel (1, x, y);
}

void lcd_draw_line (int x0, int y0, int x1, int y1, int gap, int clear)
{
    if (! on_screen (x0, y0) || ! on_screen (x1, y1))
        return;
    plot_line_points (x0, y0, x1, y1, gap < 0 ? 0 : gap, clear);
}

void lcd_draw_rect (int x0, int y0, int x1, int y1, int gap, int style, int clear)
{
    lcd_draw_line (x0, y0, x1, y0, gap, clear);
    lcd_draw_line (x0, y0, x0, y1, gap, clear);
    lcd_draw_line (x1, y1, x1, y0, gap, clear);
    lcd_draw_line (x1, y1, x0, y1, gap, clear);
    if (style == 0)
        return;
    const int left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
    const int top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
    if (style & LCD_RECT_FILL)
        for (int y = top + 1; y <= bottom - 1; ++y)
            lcd_draw_line (left + 1, y, right - 1, y, 0, clear);
    if (style & LCD_RECT_SHADOW)
    {
        lcd_draw_line (left + 1, bottom + 1, right + 1, bottom + 1, 0, clear);
        lcd_draw_line (right + 1, top + 1, right + 1, bottom + 1, 0, clear);
    }
    if (style & LCD_RECT_BEVEL)
    {
        lcd_draw_line (left + 1, top + 1, right - 1, top + 1, 0, clear);
        lcd_draw_line (left + 1, top + 1, left + 1, bottom - 1, 0, clear);
    }
}

void lcd_draw_circle (int x, int y, int radius, int filled, int clear)
{
    for (int i = filled ? 0 : radius - 1; i <= radius - 1; ++i)
        for (int j = 0; j < 360; ++j)
        {
            const double theta = j * 0.017453292520533334;
            const float c = (float) std::cos (theta), s = (float) std::sin (theta);
            lcd_set_pixel (x + (int) (c * (float) i + 0.5f), y + (int) (s * (float) i + 0.5f), clear);
        }
}

void lcd_set_text_cursor (int x, int y)
{
    target->cursor_x = x;
    target->cursor_y = y;
}

void lcd_draw_line_to (int x, int y, int pattern, int clear)
{
    lcd_draw_line (target->cursor_x, target->cursor_y, x, y, pattern, clear);
    lcd_set_text_cursor (x, y);
}

void lcd_draw_char (int code, int font, int transparent, int inverse)
{
    const int scale = font == 2 ? 2 : 1;
    const lcd_small_font& small = lcd_font_small();
    const lcd_large_font& large = lcd_font_large();
    code &= LCD_FONT_CODES - 1;
    const int height = font == 0 ? small.height : large.height;
    const int width = font == 0 ? (int) small.widths[code] : (int) LCD_LARGE_FONT_WIDTH;
    const uint8_t* rows = font == 0 ? small.glyphs[code] : large.glyphs[code];
    const int invert = inverse ? 1 : 0;
    for (int row = 0; row < height && row < LCD_GLYPH_ROWS; ++row)
        for (int sy = 0; sy < scale; ++sy)
        {
            const int y = target->cursor_y + row * scale + sy;
            if (y >= LCD_HEIGHT)
                continue;
            for (int bit = 0; bit < 8; ++bit)
            {
                const int on = (rows[row] >> (7 - bit)) & 1;
                for (int sx = 0; sx < scale; ++sx)
                {
                    const int x = target->cursor_x + bit * scale + sx;
                    if (transparent)
                    {
                        if (on)
                            lcd_set_pixel (x, y, invert);
                    }
                    else
                        lcd_set_pixel (x, y, (on ^ invert) ? 0 : 1);
                }
            }
        }
    target->cursor_x += width * scale;
}

int lcd_text_length (const char* text)
{
    return text == nullptr ? 0 : (int) std::strlen (text);
}

int lcd_text_width (const char* text, int font)
{
    if (text == nullptr)
        return 0;
    if (font != 0)
        return (font == 2 ? 2 : 1) * LCD_LARGE_FONT_WIDTH * lcd_text_length (text);
    const lcd_small_font& small = lcd_font_small();
    int width = 0;
    for (const char* c = text; *c != 0; ++c)
        width += small.widths[(unsigned char) *c & (LCD_FONT_CODES - 1)];
    return width;
}

int lcd_text_centre_offset (const char* text)
{
    return (int) ((float) lcd_text_width (text, 0) / 2.0f - 0.5f);
}

void lcd_draw_text (int x, int y, const char* text, int font, int transparent, int inverse)
{
    lcd_set_text_cursor (x, y);
    if (text == nullptr)
        return;
    if (*text != 0)
        if (auto observer = lcd_text_observer.load (std::memory_order_relaxed))
            observer (x, y, text, font);
    if (font == 0 && (inverse & 1))
    {
        // The dark box runs one column past the text on both sides.
        const int width = lcd_text_width (text, 0);
        lcd_draw_rect (x - 1, y, x + (int) ((float) width - 0.5f), y + 6, 0, LCD_RECT_FILL, 0);
        for (const char* c = text; *c != 0; ++c)
            lcd_draw_char ((unsigned char) *c, font, 1, 1);
        return;
    }
    for (const char* c = text; *c != 0; ++c)
        lcd_draw_char ((unsigned char) *c, font, transparent, inverse);
}

int lcd_text_ink_within (const char* text, int room)
{
    const int n = lcd_text_length (text);
    if (n == 0)
        return 0;
    const int ink = lcd_text_width (text, 0) - 1;
    if (room <= 0 || ink <= room)
        return ink;
    const int tightest = ink - (n - 1);
    return tightest > room ? tightest : room;
}

int lcd_draw_text_within (int x, int y, const char* text, int room, int transparent, int inverse)
{
    const int n = lcd_text_length (text);
    const int ink = lcd_text_width (text, 0) - 1;
    if (n == 0 || room <= 0 || ink <= room)
    {
        lcd_draw_text (x, y, text, 0, transparent, inverse);
        return n == 0 ? 0 : ink;
    }
    // As few blank columns dropped as make it fit, spread along the text.
    const int fitted = lcd_text_ink_within (text, room);
    const int drop = ink - fitted;
    if (inverse & 1)
        lcd_draw_rect (x - 1, y, x + fitted, y + 6, 0, LCD_RECT_FILL, 0);
    const lcd_small_font& small = lcd_font_small();
    int cx = x;
    for (int k = 0; k < n; ++k)
    {
        const int code = (unsigned char) text[k] & (LCD_FONT_CODES - 1);
        const char letter[2] = { text[k], 0 };
        if (auto observer = lcd_text_observer.load (std::memory_order_relaxed))
            observer (cx, y, letter, 0);
        lcd_set_text_cursor (cx, y);
        lcd_draw_char (code, 0, (inverse & 1) ? 1 : transparent, inverse);
        const bool tight = n > 1 && (k + 1) * drop / (n - 1) > k * drop / (n - 1);
        cx += small.widths[code] - (tight ? 1 : 0);
    }
    return fitted;
}

void lcd_draw_centred_text (const char* text)
{
    char trimmed[64] = " ";
    if (text != nullptr)
    {
        while (*text == ' ')
            ++text;
        int length = lcd_text_length (text);
        while (length > 0 && text[length - 1] == ' ')
            --length;
        if (length > 61)
            length = 61;
        std::memcpy (trimmed + 1, text, (size_t) length);
        trimmed[length + 1] = 0;
    }
    lcd_draw_text (61 - centre_offset (trimmed), 58, trimmed, 0, 0, 0);
}

void lcd_draw_page_title (const char* text)
{
    lcd_draw_text (0, 0, text, 1, 1, 0);
    lcd_draw_line (0, 9, 127, 9, 0, 0);
}

void lcd_draw_title_box (const char* text)
{
    lcd_draw_rect (37, 13, 89, 22, 0, LCD_RECT_BEVEL, 0);
    lcd_draw_text (63 - centre_offset (text), 15, text, 0, 1, 0);
    lcd_draw_line (8, 18, 35, 18, 0, 0);
    lcd_draw_line (91, 18, 120, 18, 0, 0);
}

void lcd_draw_modifier_marker (int x, int y, int mark)
{
    if (mark == 0)
        return;
    lcd_draw_rect (x - 4, y, x + 4, y + 4, 0, 0, 0);
    lcd_draw_line (x, y, x, y + 4, 0, 1);
    lcd_draw_line (x - 6, y + 2, x - 4, y + 2, 0, 0);
    lcd_draw_line (x + 4, y + 2, x + 6, y + 2, 0, 0);
    if (mark > 1)
        lcd_draw_line (x - 6, y + 2, x + 6, y + 2, 0, 0);
}

void lcd_draw_knob (int x, int y, int radius, float position, int highlight,
                    const char* label1, const char* label2, int mark, int caption_room)
{
    if (x + radius >= LCD_WIDTH || x - radius < 0 || y + radius >= LCD_HEIGHT || y - radius < 0)
        return;
    lcd_draw_circle (x, y, radius, 1, 0);
    const float theta = (float) ((position * 270.0f + 135.0f) * 0.017453292520533334);
    lcd_draw_line (x, y, x + (int) ((float) radius * std::cos (theta)),
                   y + (int) ((float) radius * std::sin (theta)), 0, 1);
    int row = y + radius + 1;
    auto caption = [&] (const char* text, int at)
    {
        const int ink = lcd_text_ink_within (text, caption_room);
        lcd_draw_text_within (x - (int) ((float) (ink + 1) / 2.0f - 0.5f), at, text, caption_room, 1, highlight);
    };
    caption (label1, row);
    if (label2 != nullptr && *label2 != 0)
    {
        row += 6;
        caption (label2, row);
    }
    lcd_draw_modifier_marker (x, row + 8, mark);
}

void lcd_draw_ring_knob (int x, int y, int radius, int on, int highlight, const char* label)
{
    if (x + radius >= LCD_WIDTH || x - radius < 0 || y + radius >= LCD_HEIGHT || y - radius < 0)
        return;
    lcd_draw_circle (x, y, radius, 0, 0);
    lcd_draw_circle (x, y, radius - 3, on ? 1 : 0, 0);
    lcd_draw_text (x - centre_offset (label), y + radius + 1, label, 0, 1, highlight);
}

void lcd_draw_meter_bar (int x, int y, int height, int width, float value, const char* caption)
{
    lcd_draw_rect (x, y, x + width, y + height, 0, LCD_RECT_BEVEL, 0);
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    lcd_draw_rect (x + 3, y + 3, x + 3 + (int) (value * (float) (width - 5)), y + height - 2, 0, LCD_RECT_FILL, 0);
    lcd_draw_text (x - lcd_text_width (caption, 0) - 1, y + 1, caption, 0, 1, 0);
}

void lcd_draw_vertical_meter (int x, int y, int width, int height, float fill, const char* label)
{
    lcd_draw_rect (x, y, x + width, y + height, 0, LCD_RECT_BEVEL, 0);
    fill = fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
    lcd_draw_rect (x + 3, y + height - (int) (fill * (float) (height - 5)) - 2, x + width - 2, y + height - 2,
                   0, LCD_RECT_FILL, 0);
    lcd_draw_text (x + width / 2 - centre_offset (label), y + height + 3, label, 0, 1, 0);
}

void lcd_draw_scroll_bar (int x, int y, int height, float position)
{
    lcd_draw_rect (x, y, x + 2, y + height, 0, LCD_RECT_FILL, 1);
    lcd_draw_rect (x, y, x + 2, y + height, 0, 0, 0);
    const int thumb = y + (int) ((float) (height - 8) * position);
    lcd_draw_line (x + 1, thumb, x + 1, thumb + 8, 0, 0);
}

void lcd_draw_slider (int x, int y, int height, float position, int selected,
                      const char* label, const char* value_text)
{
    lcd_draw_rect (x, y, x + 1, y + height, 0, 0, 0);
    lcd_draw_line (x - 2, y + height / 2, x + 3, y + height / 2, 0, 0);
    position = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
    const int e = y + (int) ((1.0f - position) * (float) (height - 4));
    lcd_draw_rect (x - 4, e, x + 5, e + 4, 0, LCD_RECT_FILL | LCD_RECT_SHADOW, 0);
    if (! selected)
        lcd_draw_rect (x - 3, e + 1, x + 4, e + 3, 0, LCD_RECT_FILL, 1);
    lcd_draw_text (x - centre_offset (label), y + height + 2, label, 0, 1, selected);
    if (selected)
    {
        // Centred over the handle, but never off the display (the outer sliders of a row).
        const int width = lcd_text_width (value_text, 0);
        int tx = x - centre_offset (value_text);
        tx = tx + width - 1 > LCD_WIDTH ? LCD_WIDTH + 1 - width : tx;
        tx = tx < 0 ? 0 : tx;
        lcd_draw_text (tx, y - 7, value_text, 0, 1, 0);
    }
}

namespace
{
// The cut top-left corner of a tab whose outline starts at column x.
void tab_corner_notch (int x)
{
    lcd_set_pixel (x, 0, 1);
    lcd_set_pixel (x, 1, 1);
    lcd_set_pixel (x + 1, 0, 1);
    lcd_set_pixel (x + 1, 1, 0);
}
} // namespace

void lcd_draw_tab_bar (const char* const* texts, int count, int selected)
{
    lcd_select_buffer (0);
    lcd_draw_line (0, 8, 127, 8, 0, 0);
    if (count <= 0)
        return;
    // Each tab as wide as its text and four columns more, so that no text runs into the next tab.
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += lcd_text_width (texts[i], 0) + 4;
    int x = 126 - total;
    for (int i = 0; i < count; ++i)
    {
        const int w = lcd_text_width (texts[i], 0) + 4;
        lcd_draw_rect (x, 0, x + w, 8, 0, 0, 0);
        tab_corner_notch (x);
        lcd_draw_text (x + 3, 1, texts[i], 0, 1, 0);
        if (i == selected)
        {
            lcd_draw_line (x + 1, 8, x + w - 1, 8, 0, 1);
            lcd_draw_line (x + 1, 9, x + w - 1, 9, 0, 1);
            lcd_draw_line (x + w, 0, x + w, 8, 0, 0);
        }
        x += w;
    }
    if (selected < 0 || selected >= count)
        lcd_draw_line (0, 8, 0, 0, 0, 0);   // nothing opens into the page: the bar's left edge closes it
}

void lcd_draw_scroll_list (lcd_strip* strip)
{
    lcd_select_buffer (0);
    lcd_draw_line (0, 8, 127, 8, 0, 0);
    if (strip == nullptr || strip->count <= 0)
        return;
    auto width_of = [strip] (int i) { return lcd_text_width (strip->texts[i], 0) + 4; };
    const int sel = strip->selected < 0 ? 0 : (strip->selected >= strip->count ? strip->count - 1 : strip->selected);
    if (sel < strip->first_visible)
        strip->first_visible = sel;
    if (sel > strip->last_visible)
        strip->last_visible = sel;
    if (strip->last_visible >= strip->count)
        strip->last_visible = strip->count - 1;
    if (sel == strip->first_visible)
    {
        int sum = 0, i = sel;
        for (; i < strip->count; ++i)
        {
            sum += width_of (i);
            if (sum > strip->width)
                break;
        }
        strip->last_visible = i > sel ? i - 1 : sel;
    }
    if (sel == strip->last_visible)
    {
        int sum = 0, i = sel;
        for (; i >= 0; --i)
        {
            sum += width_of (i);
            if (sum > strip->width)
                break;
        }
        const int first = i < sel ? i + 1 : sel;
        strip->first_visible = first > strip->first_visible ? first : strip->first_visible;
    }
    int x = 117 - strip->width;
    for (int i = strip->first_visible; i <= strip->last_visible; ++i)
    {
        const int w = width_of (i);
        lcd_draw_rect (x, 0, x + w, 8, 0, 0, 0);
        tab_corner_notch (x);
        lcd_draw_text (x + 3, 1, strip->texts[i], 0, 1, 0);
        if (i == sel)
        {
            lcd_draw_line (x + 1, 8, x + w - 1, 8, 0, 1);
            lcd_draw_line (x + 1, 9, x + w - 1, 9, 0, 1);
            lcd_draw_line (x + w, 0, x + w, 8, 0, 0);
        }
        x += w;
    }
    if (strip->last_visible < strip->count - 1 && x < 127)
    {
        lcd_draw_rect (x, 0, 127, 8, 0, 0, 0);
        tab_corner_notch (x);
        // The next tab's text as far as it shows: the marker box below covers columns 118..127,
        // so only the letters that end before it are drawn.
        char shown[64] = {};
        const char* next = strip->texts[strip->last_visible + 1];
        int end = x + 3;
        for (int k = 0; next != nullptr && next[k] != 0 && k < 63; ++k)
        {
            const char letter[2] = { next[k], 0 };
            end += lcd_text_width (letter, 0);
            if (end - 2 >= 118)
                break;
            shown[k] = next[k];
        }
        lcd_draw_text (x + 3, 1, shown, 0, 1, 0);
    }
    lcd_draw_rect (118, 0, 127, 6, 0, LCD_RECT_FILL, 1);
    lcd_set_text_cursor (120, 1);
    lcd_draw_char (strip->first_visible > 0 ? 6 : ' ', 0, 0, 0);
    if (strip->last_visible < strip->count - 1)
        lcd_draw_char (5, 0, 0, 0);
}

void lcd_draw_list (lcd_list* list)
{
    lcd_select_buffer (1);
    if (list == nullptr || list->count <= 0)
        return;
    const int count = list->count;
    const int rows = count < 7 ? count : 7;
    const int sel = list->selected < 0 ? 0 : (list->selected >= count ? count - 1 : list->selected);
    list->selected = sel;
    // The window spans seven items and follows the selection; it may run past the last item, and
    // the rows then go on from the first (a record whose window starts at 0..6 never does).
    if (list->last_visible < sel)
    {
        list->last_visible = sel;
        list->first_visible = sel - 6;
    }
    if (list->first_visible > sel)
    {
        list->first_visible = sel;
        list->last_visible = sel + 6;
    }
    // The window never starts before the first item: a record whose window was never set (all 0)
    // would otherwise open on the list's tail as soon as the selection moves down. A list shorter
    // than the window shows all its rows from the first, so the marker stays on a drawn row.
    if (list->first_visible < 0 || count < 7)
        list->first_visible = 0;
    list->last_visible = list->first_visible + rows - 1;

    for (int r = 0; r < 7; ++r)
    {
        lcd_set_text_cursor (0, 7 * r + 12);
        lcd_draw_char (' ', 0, 0, 0);
    }
    for (int r = 0; r < rows; ++r)
    {
        int item = (list->first_visible + r) % count;
        item = item < 0 ? item + count : item;
        const int entry = (list->use_index_map && list->index_map != nullptr) ? list->index_map[item] : item;
        // A label ends at least a column short of the value column.
        if (list->labels != nullptr && list->labels[entry] != nullptr)
            lcd_draw_text_within (7, 7 * r + 13, list->labels[entry], list->values != nullptr ? list->value_x - 9 : 0, 0, 0);
        if (list->values != nullptr)
            lcd_draw_text (list->value_x, 7 * r + 13, list->values + (long) list->value_stride * entry, 0, 0, 0);
    }
    lcd_set_text_cursor (2, 7 * (sel - list->first_visible) + 13);
    lcd_draw_char (5, 0, 1, 0);
    if (count >= 8)
        lcd_draw_scroll_bar (list->scroll_x == 0 ? 123 : list->scroll_x, 12, 49, (float) sel / (float) (count - 1));
}

void lcd_draw_graph (lcd_graph* graph)
{
    if (graph == nullptr)
        return;
    const int x = graph->x, y = graph->y, w = graph->width, h = graph->height;
    const float range = graph->maximum - graph->minimum;
    const float f = range != 0.0f ? 1.0f / range : 0.0f;
    auto scaled = [&] (float v)
    {
        float u = (v - graph->minimum) * f;
        return u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    };
    lcd_draw_rect (x, y, x + w, y + h, 0, LCD_RECT_BEVEL, 0);
    lcd_draw_line (x, y + h / 2 + 1, x + w, y + h / 2 + 1, 1, 0);
    for (int i = 0; i < graph->label_count; ++i)
    {
        const char* label = graph->labels[i];
        int lx = graph->label_count > 1 ? x + (int) ((float) i / (float) (graph->label_count - 1) * (float) w) : x;
        if (i == graph->label_count - 1 && i > 0)
            lx -= lcd_text_width (label, 0) - 1;   // its last inked column just inside the right edge
        else if (i > 0)
            lx -= centre_offset (label);
        lcd_draw_text (lx, y + h + 1, label, 0, 1, 0);
    }
    for (int i = 1; i <= graph->grid_lines; ++i)
    {
        const int gx = x + 2 + (int) ((float) i / (float) (graph->grid_lines + 1) * (float) (w - 2));
        lcd_draw_line (gx, y, gx, y + h, 2, 0);
    }
    if (graph->points != nullptr && graph->point_count > 0 && w > 4)
    {
        lcd_set_text_cursor (x + 2, y + 2 + (int) ((1.0f - scaled (graph->points[0])) * (float) (h - 3)));
        for (int j = 1; j <= w - 3; ++j)
        {
            int index = (int) ((float) j * (float) graph->point_count / (float) (w - 2));
            if (index >= graph->point_count)
                index = graph->point_count - 1;
            lcd_draw_line_to (x + j + 2, y + 1 + (int) ((1.0f - scaled (graph->points[index])) * ((float) h - 1.0f + 0.5f)),
                              0, 0);
        }
    }
    if (graph->marker_on)
    {
        int mx = x + 1 + graph->marker_x;
        mx = mx < x + 2 ? x + 2 : (mx > x + w - 2 ? x + w - 2 : mx);
        int my = y + 2 + (int) ((1.0f - scaled (graph->marker_value)) * ((float) h - 3.0f + 0.5f));
        my = my < y + 2 ? y + 2 : (my > y + h - 3 ? y + h - 3 : my);
        lcd_draw_circle (mx, my, 4, 1, 0);
    }
    graph->changed = 0;
}

void lcd_draw_thick_line (int x1, int y1, int x2, int y2, int gap, int clear)
{
    const float pi = 3.1415927f;
    float phi = (float) std::atan2 ((double) (y2 - y1), (double) (x2 - x1)) + 1.570796326848f;
    phi = std::fmod (phi, pi);
    if (phi < 0.0f)
        phi += pi;
    const int dx = (int) (std::fabs ((float) std::cos ((double) phi)) + 0.5f);
    const int dy = (int) (std::fabs ((float) std::sin ((double) phi)) + 0.5f);
    lcd_draw_line (x1, y1, x2, y2, gap, clear);
    lcd_draw_line (x1 + dx, y1, x2 + dx, y2, gap, clear);
    lcd_draw_line (x1, y1 + dy, x2, y2 + dy, gap, clear);
    lcd_draw_line (x1 + dx, y1 + dy, x2 + dx, y2 + dy, gap, clear);
}

void lcd_draw_text_vertical (const char* text)
{
    if (text == nullptr)
        return;
    for (const char* c = text; *c != 0; ++c)
    {
        const int x = target->cursor_x, y = target->cursor_y;
        lcd_draw_char ((unsigned char) *c, 0, 1, 0);
        lcd_set_text_cursor (x, y + 6);
    }
}

void lcd_draw_menu_box (const lcd_menu* menu)
{
    if (menu == nullptr)
        return;
    const int x = menu->x, y = menu->y;
    lcd_draw_rect (x, y, x + menu->width, y + 8 * menu->count, 0, LCD_RECT_SHADOW, 0);
    for (int i = 1; i < menu->count; ++i)
        lcd_draw_line (x, y + 8 * i, x + menu->width, y + 8 * i, 0, 0);
    if (menu->selected >= 0 && menu->selected < menu->count)
        lcd_draw_rect (x, y + 8 * menu->selected, x + menu->width, y + 8 * menu->selected + 8, 0, LCD_RECT_FILL, 0);
    for (int i = 0; i < menu->count; ++i)
        lcd_draw_text (x + 3, y + 8 * i + 1, menu->texts != nullptr ? menu->texts[i] : nullptr, 0, 1,
                       i == menu->selected ? 1 : 0);
}

void lcd_draw_hslider (int x, int y, int length, float value, int selected, const char* caption)
{
    lcd_draw_rect (x, y, x + length, y + 1, 0, 0, 0);
    lcd_draw_line (x + length / 2, y - 2, x + length / 2, y + 3, 0, 0);
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    const int hx = x + (int) (value * (float) (length - 4));
    lcd_draw_rect (hx, y - 4, hx + 4, y + 5, 0, LCD_RECT_FILL | LCD_RECT_SHADOW, 0);
    if (! selected)
        lcd_draw_rect (hx + 1, y - 3, hx + 3, y + 4, 0, LCD_RECT_FILL, 1);
    lcd_draw_text (x + length / 2 - centre_offset (caption), y + 8, caption, 0, 1, selected);
}

void lcd_draw_hscroll_bar (int x, int y, int length, float position)
{
    lcd_draw_rect (x, y, x + length, y + 3, 0, LCD_RECT_FILL, 1);
    lcd_draw_rect (x, y, x + length, y + 3, 0, 0, 0);
    const int thumb = x + (int) ((float) (length - 13) * position);
    lcd_draw_rect (thumb + 1, y + 1, thumb + 13, y + 2, 0, LCD_RECT_FILL, 0);
}

void lcd_draw_triangle (int x1, int y1, int x2, int y2, int pointing_left)
{
    const int columns = x2 - x1;
    if (columns <= 0)
        return;
    const float slope = ((float) (y2 - y1) / 2.0f) / (float) columns;
    for (int i = 0; i < columns; ++i)
    {
        const int e = (int) ((float) i * slope);
        const int x = pointing_left ? x2 - i : x1 + i;
        lcd_draw_line (x, y1 + e, x, y2 - e, 0, 0);
    }
}

void lcd_draw_value_popup (int x, int y, int width, const char* caption, float value)
{
    lcd_draw_rect (x - 2, y - 2, x + width + 3, y + 35, 0, LCD_RECT_FILL, 1);
    lcd_draw_rect (x, y, x + width, y + 32, 0, LCD_RECT_SHADOW, 0);
    lcd_draw_text (x + 3, y + 4, caption, 0, 1, 0);
    lcd_draw_rect (x + 4, y + 20, x + width - 8, y + 28, 0, LCD_RECT_BEVEL, 0);
    int fill = (int) ((float) (width - 18) * value);
    fill = fill < 1 ? 1 : fill;
    lcd_draw_rect (x + 7, y + 23, x + 7 + fill, y + 26, 0, LCD_RECT_FILL, 0);
}

void lcd_draw_label_box (const char* text, int x)
{
    lcd_draw_rect (x, 8, x + 48, 17, 0, LCD_RECT_BEVEL, 0);
    lcd_draw_text (x + 24 - centre_offset (text), 10, text, 0, 1, 0);
}
