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

void appendGroups (std::vector<uint8_t>& out, int32_t value, int groups)
{
    const auto at = out.size();
    out.resize (at + (size_t) groups);
    packGroups (out.data() + at, value, groups);
}

} // namespace SysexBytes
