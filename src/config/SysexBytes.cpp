#include "config/SysexBytes.h"

namespace SysexBytes
{

void writeId (uint8_t* dest, int sysexId) noexcept
{
    dest[0] = dataByte (sysexId >> 16);
    dest[1] = dataByte (sysexId >> 8);
    dest[2] = dataByte (sysexId);
}

void writeFrameStart (uint8_t* dest, int sysexId, int model) noexcept
{
    dest[0] = 0xF0;
    writeId (dest + 1, sysexId);
    dest[4] = dataByte (model);
}

void packGroups (uint8_t* dest, int32_t value, int groups) noexcept
{
    // Widened and shifted arithmetically, so the groups above bit 31 repeat the sign.
    const int64_t v = value;
    for (int g = 0; g < groups; ++g)
        dest[g] = dataByte ((int) (v >> (7 * g)));
}

void appendGroups (std::vector<uint8_t>& out, int32_t value, int groups)
{
    const auto at = out.size();
    out.resize (at + (size_t) groups);
    packGroups (out.data() + at, value, groups);
}

int32_t readGroups (const uint8_t* src, int groups) noexcept
{
    uint32_t v = 0;
    for (int g = 0; g < groups; ++g)
        v |= (uint32_t) (src[g] & 0x7F) << (7 * g);
    return (int32_t) v;
}

} // namespace SysexBytes
