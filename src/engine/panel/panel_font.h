#pragma once

#include <cstdint>

/*  The panel's two fonts. Byte r of a glyph is its row r, bit 7 the leftmost pixel. The small
    font is proportional (a width per code); the large font's glyphs are all 6 pixels wide and
    font 2 draws it doubled. Codes are ASCII; 5 and 6 are the right and left list markers, and
    the large font has right and left arrows at 16 and 17. */
enum { LCD_FONT_CODES = 128, LCD_GLYPH_ROWS = 8, LCD_LARGE_FONT_WIDTH = 6 };

struct lcd_small_font
{
    int32_t height;
    uint8_t widths[LCD_FONT_CODES];
    uint8_t glyphs[LCD_FONT_CODES][LCD_GLYPH_ROWS];
};

struct lcd_large_font
{
    int32_t height;
    uint8_t glyphs[LCD_FONT_CODES][LCD_GLYPH_ROWS];
};

const lcd_small_font& lcd_font_small();
const lcd_large_font& lcd_font_large();
