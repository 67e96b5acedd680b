#pragma once

/*  Writes what a panel display shows (the OR of its two buffers) as a greyscale PNG, each pixel
    drawn as a 4 x 4 block, into "panel-screens/" under the folder the tests run in (the build's
    tests folder). Stored (uncompressed) deflate blocks keep the writer small and JUCE-free. */

#include "engine/panel/panel_lcd.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace panel_png
{
inline uint32_t crc32 (const uint8_t* data, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32 (std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back ((uint8_t) (v >> s));
}

inline void chunk (std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32 (out, (uint32_t) data.size());
    std::vector<uint8_t> body (type, type + 4);
    body.insert (body.end(), data.begin(), data.end());
    out.insert (out.end(), body.begin(), body.end());
    put32 (out, crc32 (body.data(), body.size()));
}

// Returns the file written ("" when it could not be written).
inline std::string write (const lcd_display& d, const std::string& name)
{
    enum { SCALE = 4, W = LCD_WIDTH * SCALE, H = LCD_HEIGHT * SCALE };
    std::vector<uint8_t> raw;
    for (int y = 0; y < H; ++y)
    {
        raw.push_back (0);   // no filter
        for (int x = 0; x < W; ++x)
        {
            const int px = x / SCALE, py = y / SCALE;
            const uint32_t bits = d.frame[0][py >> 3][px] | d.frame[1][py >> 3][px];
            raw.push_back (((bits >> (py & 7)) & 1u) ? 0x10 : 0xD8);   // dark pixels on a pale panel
        }
    }
    std::vector<uint8_t> z { 0x78, 0x01 };
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t pos = 0; pos < raw.size();)
    {
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back (pos + n == raw.size() ? 1 : 0);
        z.push_back ((uint8_t) (n & 0xFF));
        z.push_back ((uint8_t) (n >> 8));
        z.push_back ((uint8_t) (~n & 0xFF));
        z.push_back ((uint8_t) ((~n >> 8) & 0xFF));
        z.insert (z.end(), raw.begin() + (long) pos, raw.begin() + (long) (pos + n));
        pos += n;
    }
    put32 (z, (b << 16) | a);

    std::vector<uint8_t> png { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    std::vector<uint8_t> header;
    put32 (header, W);
    put32 (header, H);
    header.insert (header.end(), { 8, 0, 0, 0, 0 });   // 8-bit greyscale
    chunk (png, "IHDR", header);
    chunk (png, "IDAT", z);
    chunk (png, "IEND", {});

    ::mkdir ("panel-screens", 0755);
    const std::string path = "panel-screens/" + name + ".png";
    FILE* f = std::fopen (path.c_str(), "wb");
    if (f == nullptr)
        return "";
    const bool ok = std::fwrite (png.data(), 1, png.size(), f) == png.size();
    std::fclose (f);
    return ok ? path : "";
}
}
