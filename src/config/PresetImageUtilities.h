#pragma once

#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>

/*  Reading a preset image's name and comparing two images: what the preset manager and the
    asset library both need of a SysEx preset image.                                          */
namespace PresetImageUtilities
{
    constexpr size_t firstGenerationPresetSize = 2060;
    constexpr size_t secondGenerationPresetSize = 6487;
    constexpr size_t firstGenerationBankSize = 262156;
    constexpr size_t secondGenerationBankSize = 830336;
    constexpr size_t cabinetSize = 10904;
    constexpr int nameLength = 32;

    // Where the name starts and how many bytes carry one value, by the image's exact size;
    // 0 bytes per value for an image that is none of the known kinds.
    size_t getNameOffset (size_t length);
    int getBytesPerValue (size_t length);

    // The name in a preset image: at most 31 characters, ending at the first character that is
    // not printable. Empty for an image too short to hold the whole name field.
    juce::String getPresetNameFromSysex (const uint8_t* image, size_t length);

    // True when bytes 68-2047 differ, or when exactly one image is missing.
    bool presetImagesDiffer (const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength);
}
