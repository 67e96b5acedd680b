/*  Makes the front panel's two fonts from outline fonts: every printable ASCII glyph rendered by
    FreeType to one bit per pixel (its own monochrome hinting), placed on a baseline in an 8 x 8
    cell, and the list markers drawn here. Writes panel_font_data.h, a constexpr table the engine
    includes, so the engine needs neither FreeType nor JUCE.

      orvo_panelfontgen <DejaVu font folder> <output folder> [--show]

    The small font (font 0, from DejaVuSans.ttf, condensed) is proportional: each glyph is as wide as its inked columns plus one
    blank column. The large font (fonts 1 and 2, from DejaVuSansMono.ttf) puts every glyph in a 6-pixel cell. The same font
    files give the same bytes on every run; --show prints the glyphs as text for a look.        */

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
constexpr int codes = 128, rows = 8;

struct font_table
{
    int height = 0;
    uint8_t widths[codes] = {};
    uint8_t glyphs[codes][rows] = {};
};

struct render_spec
{
    int pixel_width;  // FreeType pixel width of the em (narrower than its height condenses)
    int pixel_size;   // FreeType pixel height of the em
    int baseline;     // the row the glyphs stand on
    int height;       // rows the panel draws
    int cell_width;   // 0: proportional, else every glyph in this many columns
};

// The markers: a right-pointing and a left-pointing filled triangle, 3 columns by 5 rows.
void draw_markers (font_table& f, int right, int left, int top)
{
    static const uint8_t shape[5] = { 0x80, 0xC0, 0xE0, 0xC0, 0x80 };
    static const uint8_t mirrored[5] = { 0x20, 0x60, 0xE0, 0x60, 0x20 };
    for (int r = 0; r < 5 && top + r < rows; ++r)
    {
        f.glyphs[right][top + r] = shape[r];
        f.glyphs[left][top + r] = mirrored[r];
    }
    if (f.widths[right] == 0)
        f.widths[right] = 4;
    if (f.widths[left] == 0)
        f.widths[left] = 4;
}

bool render (FT_Library lib, const char* path, const render_spec& spec, font_table& out)
{
    FT_Face face = nullptr;
    if (FT_New_Face (lib, path, 0, &face) != 0)
    {
        std::cerr << "cannot open the font " << path << "\n";
        return false;
    }
    FT_Set_Pixel_Sizes (face, (FT_UInt) spec.pixel_width, (FT_UInt) spec.pixel_size);
    out.height = spec.height;
    for (int code = 32; code < 127; ++code)
    {
        if (FT_Load_Char (face, (FT_ULong) code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int ink_right = -1;
        for (int y = 0; y < (int) bm.rows; ++y)
            for (int x = 0; x < (int) bm.width; ++x)
            {
                const uint8_t byte = bm.buffer[y * bm.pitch + (x >> 3)];
                if (((byte >> (7 - (x & 7))) & 1) == 0)
                    continue;
                const int left = spec.cell_width > 0 ? (spec.cell_width - (int) bm.width) / 2 : 0;
                const int cx = (spec.cell_width > 0 ? left : 0) + x;
                const int cy = spec.baseline - g->bitmap_top + y;
                if (cx < 0 || cx > 7 || cy < 0 || cy >= spec.height)
                    continue;
                out.glyphs[code][cy] |= (uint8_t) (0x80 >> cx);
                ink_right = cx > ink_right ? cx : ink_right;
            }
        int width = spec.cell_width > 0 ? spec.cell_width : ink_right + 2;   // one blank column after the ink
        if (code == ' ')
            width = spec.cell_width > 0 ? spec.cell_width : 4;   // a blank as wide as a capital
        out.widths[code] = (uint8_t) (width > 8 ? 8 : width);
    }
    FT_Done_Face (face);
    return true;
}

void write_table (std::ostream& o, const char* type, const char* name, const font_table& f, bool with_widths)
{
    o << "inline constexpr " << type << " " << name << " {\n    " << f.height << ",\n";
    if (with_widths)
    {
        o << "    {";
        for (int c = 0; c < codes; ++c)
            o << (c % 16 == 0 ? "\n        " : " ") << (int) f.widths[c] << ",";
        o << "\n    },\n";
    }
    o << "    {";
    for (int c = 0; c < codes; ++c)
    {
        o << "\n        {";
        for (int r = 0; r < rows; ++r)
        {
            char hex[8];
            std::snprintf (hex, sizeof hex, "0x%02X", f.glyphs[c][r]);
            o << hex << (r + 1 < rows ? ", " : "");
        }
        o << "},";
        if (c >= 32 && c < 127)
            o << " // " << (c == '\\' ? std::string ("backslash") : std::string (1, (char) c));
    }
    o << "\n    }\n};\n\n";
}

void show (const font_table& f, const char* title)
{
    std::cout << title << "\n";
    for (int first = 32; first < 127; first += 16)
    {
        for (int r = 0; r < f.height; ++r)
        {
            for (int c = first; c < first + 16 && c < 127; ++c)
            {
                for (int x = 0; x < 8; ++x)
                    std::cout << (((f.glyphs[c][r] >> (7 - x)) & 1) ? '#' : (x < f.widths[c] ? '.' : ' '));
                std::cout << ' ';
            }
            std::cout << "\n";
        }
        std::cout << "\n";
    }
}
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: orvo_panelfontgen <DejaVu font folder> <output folder> [--show]\n";
        return 2;
    }
    const std::string fonts = argv[1], small_path = fonts + "/DejaVuSans.ttf", large_path = fonts + "/DejaVuSansMono.ttf";
    const std::string folder = argv[2];
    FT_Library lib = nullptr;
    if (FT_Init_FreeType (&lib) != 0)
    {
        std::cerr << "FreeType did not start\n";
        return 1;
    }
    font_table small, large;
    // Small: capitals five rows high on row 5, one descender row; large: capitals six rows high.
    const render_spec small_spec { 6, 7, 5, 7, 0 };
    const render_spec large_spec { 0, 9, 7, 8, 6 };
    const bool ok = render (lib, small_path.c_str(), small_spec, small) && render (lib, large_path.c_str(), large_spec, large);
    FT_Done_FreeType (lib);
    if (! ok)
        return 1;
    draw_markers (small, 5, 6, 1);
    draw_markers (large, 5, 6, 1);
    draw_markers (large, 16, 17, 1);

    if (argc > 3 && std::string (argv[3]) == "--show")
    {
        show (small, "font 0");
        show (large, "fonts 1 and 2");
    }

    std::ostringstream o;
    o << "// Generated by tools/panelfontgen from the DejaVu fonts (Debian fonts-dejavu-core): do not edit.\n"
         "#pragma once\n\n#include \"engine/panel/panel_font.h\"\n\n";
    write_table (o, "lcd_small_font", "panel_small_font_data", small, true);
    write_table (o, "lcd_large_font", "panel_large_font_data", large, false);

    std::error_code ec;
    std::filesystem::create_directories (folder, ec);
    const std::string path = folder + "/panel_font_data.h";
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file << o.str();
    file.close();
    if (! file)
    {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
