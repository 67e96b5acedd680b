#include "config/PresetImageUtilities.h"

namespace PresetImageUtilities
{

size_t getNameOffset (const uint8_t* image, size_t length)
{
    const bool effectLength = length == firstGenerationEffectSize || length == firstGenerationLongEffectSize
                               || length == secondGenerationEffectSize;
    if (effectLength && image != nullptr && image[0] == 0xF0 && (image[5] == 17 || image[5] == 18))
        return 9;
    if (length == secondGenerationPresetSize)
        return 26;
    if (length == cabinetSize)
        return 19;
    return 13;
}

int getBytesPerValue (size_t length)
{
    switch (length)
    {
        case secondGenerationPresetSize:
        case secondGenerationBankSize:
        case secondGenerationEffectSize:    return 3;
        case firstGenerationPresetSize:
        case firstGenerationBankSize:
        case firstGenerationCabinetSize:
        case firstGenerationEffectSize:
        case firstGenerationLongEffectSize: return 2;
        case cabinetSize:                   return 5;
        default:                            return 0;
    }
}

juce::String getPresetNameFromSysex (const uint8_t* image, size_t length)
{
    const int n = getBytesPerValue (length);
    const size_t offset = getNameOffset (image, length);

    // The last character reads its byte and the one after it.
    if (image == nullptr || n == 0 || offset + (size_t) n * (nameLength - 1) + 2 > length)
        return {};

    char name[nameLength + 1] = {};
    for (int i = 0; i < nameLength - 1; ++i)
    {
        const auto* group = image + offset + (size_t) n * (size_t) i;
        int c = group[0] & 0x7F;
        if (n < 3)
            c |= (group[1] << 4) & 0x7F;

        if (c < 32 || c > 126)
            break;
        name[i] = (char) c;
    }
    return juce::String (name);
}

bool presetImagesDiffer (const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength)
{
    if (a == nullptr || b == nullptr)
        return (a == nullptr) != (b == nullptr);

    constexpr size_t first = 68, end = 2048;
    const size_t aEnd = std::min (aLength, end), bEnd = std::min (bLength, end);
    if (aEnd != bEnd)
        return true;

    for (size_t i = first; i < aEnd; ++i)
        if (a[i] != b[i])
            return true;
    return false;
}

}
