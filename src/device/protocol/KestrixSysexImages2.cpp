#include "device/protocol/KestrixSysexImages2.h"
#include "library/SysexCodec.h"
#include "config/SysexBytes.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"

namespace KestrixSysexImages2
{
void makeSysexName (const juce::String& name, juce::uint8 (&field)[32])
{
    std::fill (std::begin (field), std::end (field), (juce::uint8) 0);
    const auto trimmed = name.trimEnd();
    auto utf8 = trimmed.toRawUTF8();
    for (int i = 0; i < 31 && utf8[i] != 0; ++i)
        field[i] = (juce::uint8) (utf8[i] & 0x7f);
}

namespace
{
// Reads `count` words of `groups` groups from a data frame; false when the frame is not that shape.
bool readDataFrame (const juce::uint8* frame, int frameSize, int function, int count, int groups, juce::uint32* words)
{
    if (frameSize != 6 + 2 + count * groups + 2 || frame[0] != 0xf0 || frame[5] != function || frame[frameSize - 1] != 0xf7)
        return false;
    if (KestrixSysexFrame2::unpack (frame + 6, 2) != count)
        return false;
    for (int i = 0; i < count; ++i)
        words[i] = (juce::uint32) SysexBytes::readGroups (frame + 8 + i * groups, groups);
    return true;
}
} // namespace

// The library's builders make the bytes, so that a dump sent and a dump saved are the same.
void buildPresetSysex (const juce::uint32* image, int index, bool toEditBuffer, juce::uint8* out)
{
    SysexCodec::writePresetSysex (reinterpret_cast<const int32_t*> (image), index, toEditBuffer, out);
}

void buildCabSysex (const juce::uint32* image, int slot, bool toEditBuffer, juce::uint8* out)
{
    SysexCodec::writeCabSysex (reinterpret_cast<const int32_t*> (image), slot, toEditBuffer, out);
}

bool decodePresetSysex (const juce::uint8* dump, int size, juce::uint32* image)
{
    std::fill (image, image + imageWords, 0u);
    if (dump == nullptr || size != presetDumpSize2)
        return false;

    for (int frame = 0; frame < 32; ++frame)
    {
        if (! readDataFrame (dump + 12 + frame * 202, 202, SYSEX_PATCH_DATA, 64, 3, image + frame * 64))
        {
            std::fill (image, image + imageWords, 0u);
            return false;
        }
    }
    return true;
}

bool decodeCabSysex (const juce::uint8* data, int size, juce::uint32* image)
{
    std::fill (image, image + imageWords, 0u);
    if (data == nullptr || size != cabTransferSize2)
        return false;

    for (int frame = 0; frame < 64; ++frame)
    {
        if (! readDataFrame (data + 11 + frame * 170, 170, SYSEX_CABIR_DATA, 32, 5, image + frame * 32))
        {
            std::fill (image, image + imageWords, 0u);
            return false;
        }
    }
    return true;
}
} // namespace KestrixSysexImages2
