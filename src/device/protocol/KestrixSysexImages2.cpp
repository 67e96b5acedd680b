#include "device/protocol/KestrixSysexImages2.h"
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
void put (juce::uint8*& out, const std::vector<juce::uint8>& frame)
{
    std::memcpy (out, frame.data(), frame.size());
    out += frame.size();
}

juce::uint32 xorOf (const juce::uint32* image)
{
    juce::uint32 x = 0;
    for (int i = 0; i < imageWords; ++i)
        x ^= image[i];
    return x;
}

// The image in data frames of `count` words of `groups` groups each, then the end frame with
// the image's XOR in `groups` groups: the part that preset and cabinet transfers share.
void putImageFrames (juce::uint8*& out, const juce::uint32* image, int dataFunction, int endFunction, int count, int groups)
{
    using namespace KestrixSysexFrame2;
    std::vector<juce::uint8> p;
    for (int frame = 0; frame < imageWords / count; ++frame)
    {
        p.clear();
        pack (p, count, 2);
        for (int i = 0; i < count; ++i)
            pack (p, (int) image[frame * count + i], groups);
        put (out, buildBytes (dataFunction, p.data(), (int) p.size()));
    }

    p.clear();
    pack (p, (int) xorOf (image), groups);
    put (out, buildBytes (endFunction, p.data(), (int) p.size()));
}

// Reads `count` words of `groups` groups from a data frame; false when the frame is not that shape.
bool readDataFrame (const juce::uint8* frame, int frameSize, int function, int count, int groups, juce::uint32* words)
{
    if (frameSize != 6 + 2 + count * groups + 2 || frame[0] != 0xf0 || frame[5] != function || frame[frameSize - 1] != 0xf7)
        return false;
    if (KestrixSysexFrame2::unpack (frame + 6, 2) != count)
        return false;
    for (int i = 0; i < count; ++i)
        words[i] = (juce::uint32) KestrixSysexFrame2::unpack (frame + 8 + i * groups, groups);
    return true;
}
} // namespace

void buildPresetSysex (const juce::uint32* image, int index, bool toEditBuffer, juce::uint8* out)
{
    using namespace KestrixSysexFrame2;
    std::vector<juce::uint8> p;
    packByte (p, toEditBuffer ? 127 : index / 128);
    packByte (p, toEditBuffer ? 0 : index % 128);
    pack (p, imageWords, 2);
    put (out, buildBytes (SYSEX_PATCH_START, p.data(), (int) p.size()));
    putImageFrames (out, image, SYSEX_PATCH_DATA, SYSEX_PATCH_END, 64, 3);
}

void buildCabSysex (const juce::uint32* image, int slot, bool toEditBuffer, juce::uint8* out)
{
    using namespace KestrixSysexFrame2;
    std::vector<juce::uint8> p;
    packByte (p, toEditBuffer ? 127 : slot);
    pack (p, imageWords, 2);
    put (out, buildBytes (SYSEX_CABIR_START, p.data(), (int) p.size()));
    putImageFrames (out, image, SYSEX_CABIR_DATA, SYSEX_CABIR_END, 32, 5);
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
