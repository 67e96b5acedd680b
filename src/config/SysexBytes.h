#pragma once

#include <cstdint>
#include <vector>

/*  The byte rules every SysEx frame of both generations follows, whoever writes it (the device
    protocols, the asset library's images, the dump builders).

    Inside a SysEx message only 7-bit bytes may stand: a byte of 80 or more is a status byte and
    would end or break the frame. So the manufacturer id, the model and every packed value are
    written as 7-bit data bytes.

    Integers travel in 7-bit groups, lowest first. A negative value travels as its two's
    complement, so -1 fills every group with 7F whatever the number of groups.                  */
namespace SysexBytes
{
    constexpr uint8_t dataByte (int value) noexcept   { return (uint8_t) (value & 0x7F); }

    // The three manufacturer id bytes (bits 16-23, 8-15, 0-7 of sysexId) from dest on.
    void writeId (uint8_t* dest, int sysexId) noexcept;

    // F0, the manufacturer id and the model: the first five bytes of a frame.
    void writeFrameStart (uint8_t* dest, int sysexId, int model) noexcept;

    // value in `groups` 7-bit groups (1 to 5), lowest first. Widened and shifted arithmetically,
    // so the groups above bit 31 repeat the sign. Inline, as the next one: the dump builders and
    // readers call them for every word of a dump.
    inline void packGroups (uint8_t* dest, int32_t value, int groups) noexcept
    {
        const int64_t v = value;
        for (int g = 0; g < groups; ++g)
            dest[g] = dataByte ((int) (v >> (7 * g)));
    }

    void appendGroups (std::vector<uint8_t>& out, int32_t value, int groups);

    // The value of `groups` 7-bit groups, lowest first; the top bit of each byte is ignored.
    inline int32_t readGroups (const uint8_t* src, int groups) noexcept
    {
        uint32_t v = 0;
        for (int g = 0; g < groups; ++g)
            v |= (uint32_t) (src[g] & 0x7F) << (7 * g);
        return (int32_t) v;
    }
}
