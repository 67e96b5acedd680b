#pragma once

#include <atomic>
#include <cstdint>

/* The front panel's 128 x 64 one-bit display, as the block edit pages draw into it.
   Two frame buffers of 8 bands x 128 columns; the word of band b and column x holds rows
   8b .. 8b + 7 in bits 0..7. A dirty map (shared by both buffers) marks every word a pixel
   write touched. Nothing shows the buffers in this program: the pages are dormant, and the
   model exists so that they can be built and checked against a pixel image. */

enum { LCD_WIDTH = 128, LCD_HEIGHT = 64, LCD_BANDS = 8 };

struct lcd_display
{
    uint32_t frame[2][LCD_BANDS][LCD_WIDTH];
    int32_t dirty[LCD_BANDS][LCD_WIDTH];
    int32_t selected;
    int32_t cursor_x, cursor_y;
};

extern lcd_display lcd;    // the first generation's panel
extern lcd_display lcd2;   // the second generation's own pair of buffers, dirty map and cursor

/*  Which display the primitives draw into and read: 1 the first generation's (`lcd`, the start),
    2 the second's (`lcd2`). lcd_reset clears both and goes back to the first. */
void lcd_use_display (int generation);
lcd_display& lcd_current_display();

// Draws into one generation's display while it lives, then goes back to the one before.
struct lcd_display_scope
{
    explicit lcd_display_scope (int generation) : previous (&lcd_current_display() == &lcd2 ? 2 : 1)
    {
        lcd_use_display (generation);
    }
    ~lcd_display_scope() { lcd_use_display (previous); }
    lcd_display_scope (const lcd_display_scope&) = delete;
    lcd_display_scope& operator= (const lcd_display_scope&) = delete;
    int previous;
};

/* List record of lcd_draw_list: up to seven rows of label and value. */
struct lcd_list
{
    int32_t count;
    int32_t selected;
    int32_t first_visible;
    int32_t last_visible;
    int32_t value_x;
    int32_t scroll_x;          // 0 means column 123
    const char* const* labels;
    const char* values;        // base of the value texts, `value_stride` bytes apart
    int32_t value_stride;
    int32_t use_index_map;
    const int32_t* index_map;
};

/* Strip record of lcd_draw_scroll_list: a horizontally scrolling tab bar. */
struct lcd_strip
{
    int32_t count;
    int32_t selected;
    int32_t first_visible;
    int32_t last_visible;
    int32_t width;
    const char* const* texts;
};

/* Menu record of lcd_draw_menu_box: rows of 8 pixels, the selected one inverted. */
struct lcd_menu
{
    int32_t x, y, width;
    int32_t count;
    int32_t selected;
    const char* const* texts;
};

/* Graph record of lcd_draw_graph. */
struct lcd_graph
{
    int32_t x, y, width, height;
    const float* points;
    int32_t point_count;
    float minimum, maximum;
    int32_t grid_lines;
    const char* const* labels;
    int32_t label_count;
    int32_t marker_on;
    int32_t marker_x;
    float marker_value;
    int32_t changed;
};

void lcd_reset();                                  // both buffers, dirty map, cursor and selection cleared
void lcd_select_buffer (int n);
void lcd_clear();                                  // the selected buffer only; marks every word dirty
void lcd_clear_both();                             // both buffers, leaving buffer 0 selected
// Past the right or bottom edge a pixel is drawn on column 127 or row 63; left of or above the
// screen it is not drawn.
void lcd_set_pixel (int x, int y, int clear);
int  lcd_get_pixel (int buffer, int x, int y);    // 1 when the pixel of that buffer is set
int  lcd_shown_pixel (int x, int y);               // what the panel shows: the OR of both buffers

void lcd_draw_line (int x0, int y0, int x1, int y1, int gap, int clear);
void lcd_draw_rect (int x0, int y0, int x1, int y1, int gap, int style, int clear);
void lcd_draw_circle (int x, int y, int radius, int filled, int clear);
void lcd_set_text_cursor (int x, int y);
void lcd_draw_line_to (int x, int y, int pattern, int clear);
// The line and copies shifted one pixel across it, so that it reads two pixels thick.
void lcd_draw_thick_line (int x1, int y1, int x2, int y2, int gap, int clear);

enum { LCD_RECT_FILL = 1, LCD_RECT_SHADOW = 2, LCD_RECT_BEVEL = 4 };

/* Text. Font 0 is proportional, fonts 1 and 2 share a fixed 6-pixel glyph set; font 2 doubles it. */
void lcd_draw_char (int code, int font, int transparent, int inverse);
void lcd_draw_text (int x, int y, const char* text, int font, int transparent, int inverse);
int  lcd_text_length (const char* text);
/*  The columns a text advances in a font: the small font's own widths (each glyph's ink and one
    blank column), 6 per character in font 1 and 12 in font 2. Layouts size and centre texts by it. */
int  lcd_text_width (const char* text, int font);
// Half a small-font text's width, less half a pixel, truncated: a text drawn this far left of x is centred on x.
int  lcd_text_centre_offset (const char* text);

/*  Told of every text lcd_draw_text draws (position, text and font), for the checks that a screen's
    texts stay apart and on the screen. No observer in normal running. */
using lcd_text_observer_fn = void (*) (int x, int y, const char* text, int font);
inline std::atomic<lcd_text_observer_fn> lcd_text_observer { nullptr };
void lcd_draw_centred_text (const char* text);
/*  A small-font text whose ink must fit `room` columns (0: any): one that fits is drawn as
    lcd_draw_text draws it; a wider one drops as many of the blank columns between its letters as it
    must (spread along it; at most all, letters then touching) and keeps its light-on-dark box when
    inverse. Returns the columns of ink. */
int  lcd_draw_text_within (int x, int y, const char* text, int room, int transparent, int inverse);
// The columns of ink lcd_draw_text_within gives a text in `room`.
int  lcd_text_ink_within (const char* text, int room);
void lcd_draw_page_title (const char* text);
void lcd_draw_title_box (const char* text);
// Each character in the small font from the text cursor down, 6 rows apart.
void lcd_draw_text_vertical (const char* text);

/* Widgets. */
/*  caption_room, when not 0, is the most columns of ink a caption may take (a row of knobs passes
    its pitch less two, so that neighbouring captions stay apart): a wider caption is drawn condensed. */
void lcd_draw_knob (int x, int y, int radius, float position, int highlight,
                    const char* label1, const char* label2, int mark, int caption_room = 0);
void lcd_draw_ring_knob (int x, int y, int radius, int on, int highlight, const char* label);
void lcd_draw_modifier_marker (int x, int y, int mark);
void lcd_draw_meter_bar (int x, int y, int height, int width, float value, const char* caption);
void lcd_draw_vertical_meter (int x, int y, int width, int height, float fill, const char* label);
void lcd_draw_scroll_bar (int x, int y, int height, float position);
void lcd_draw_slider (int x, int y, int height, float position, int selected,
                      const char* label, const char* value_text);
void lcd_draw_tab_bar (const char* const* texts, int count, int selected);
void lcd_draw_scroll_list (lcd_strip* strip);
void lcd_draw_list (lcd_list* list);
void lcd_draw_graph (lcd_graph* graph);
void lcd_draw_menu_box (const lcd_menu* menu);
void lcd_draw_hslider (int x, int y, int length, float value, int selected, const char* caption);
void lcd_draw_hscroll_bar (int x, int y, int length, float position);
// A filled triangle between columns x1 and x2, its point on the right (or on the left).
void lcd_draw_triangle (int x1, int y1, int x2, int y2, int pointing_left);
void lcd_draw_value_popup (int x, int y, int width, const char* caption, float value);
void lcd_draw_label_box (const char* text, int x);
