#pragma once

#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>

/*  Reading an image's name and comparing two preset images: what the preset manager and the
    asset library both need of a SysEx image. The one name reader of the program.               */
namespace PresetImageUtilities
{
    constexpr size_t firstGenerationPresetSize = 2060;
    constexpr size_t secondGenerationPresetSize = 6487;
    constexpr size_t firstGenerationBankSize = 262156;
    constexpr size_t secondGenerationBankSize = 830336;
    constexpr size_t cabinetSize = 10904;
    constexpr size_t firstGenerationCabinetSize = 8204;
    constexpr size_t firstGenerationEffectSize = 663;
    constexpr size_t firstGenerationLongEffectSize = 689;
    constexpr size_t secondGenerationEffectSize = 1687;
    constexpr int nameLength = 32;

    // Where the name starts: 9 in an effect (an image of an effect's length whose function byte
    // is 17 or 18), 26 in a second-generation preset, 19 in a cabinet, else 13.
    size_t getNameOffset (const uint8_t* image, size_t length);

    // How many bytes carry one value, by the image's exact size; 0 for an image that is none of
    // the known kinds.
    int getBytesPerValue (size_t length);

    // The name in an image of any kind (preset, bank, effect, cabinet), also in a preset cut out
    // of a bank: at most 31 characters, ending at the first character that is not printable.
    // Empty for an image of no known size or too short to hold the whole name field.
    juce::String getPresetNameFromSysex (const uint8_t* image, size_t length);

    // True when bytes 68-2047 differ, or when exactly one image is missing.
    bool presetImagesDiffer (const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength);
}
