#include "engine/panel/panel_font.h"

namespace
{
/* Our own small glyph set: 3 x 5 pixels, one octal digit per row (4 = left pixel).
   Codes 32..95; lower case is drawn as upper case. */
const char* const glyph_rows[64] = {
    "00000", "22202", "55000", "57575", "36236", "51245", "25257", "22000",   //  !"#$%&'
    "12221", "42224", "05250", "02720", "00024", "00700", "00002", "11244",   // ()*+,-./
    "75557", "26227", "71747", "71717", "55711", "74717", "74757", "71111",   // 01234567
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202",   // 89:;<=>?
    "75741", "25755", "65656", "34443", "65556", "74647", "74644", "34553",   // @ABCDEFG
    "55755", "72227", "11153", "55655", "44447", "57755", "65555", "25552",   // HIJKLMNO
    "65644", "25563", "65655", "34216", "72222", "55557", "55552", "55775",   // PQRSTUVW
    "55255", "55222", "71247", "64446", "44211", "62226", "25000", "00007" }; // XYZ[\]^_

const char* rows_of (int code)
{
    if (code == 5 || code == 16)
        return "46764";
    if (code == 6 || code == 17)
        return "13731";
    if (code >= 'a' && code <= 'z')
        code -= 32;
    if (code < 32 || code > 95)
        return "00000";
    return glyph_rows[code - 32];
}

template <typename Font>
void fill (Font& font)
{
    for (int code = 0; code < LCD_FONT_CODES; ++code)
        for (int row = 0; row < 5; ++row)
            font.glyphs[code][row] = (uint8_t) ((rows_of (code)[row] - '0') << 5);
}

lcd_small_font make_small()
{
    lcd_small_font f {};
    f.height = 6;
    for (auto& w : f.widths)
        w = 4;
    fill (f);
    return f;
}

lcd_large_font make_large()
{
    lcd_large_font f {};
    f.height = 7;
    fill (f);
    return f;
}
}

const lcd_small_font& lcd_font_small()
{
    static const lcd_small_font font = make_small();
    return font;
}

const lcd_large_font& lcd_font_large()
{
    static const lcd_large_font font = make_large();
    return font;
}
