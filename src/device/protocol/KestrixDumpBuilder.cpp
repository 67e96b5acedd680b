#include "device/protocol/KestrixDumpBuilder.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/preset2_image.h"

namespace KestrixDumpBuilder
{

std::vector<juce::uint8> buildFirstGenerationDump (int kind, int number)
{
    if (kind != 0 && kind != 1)
        return {};

    int32_t image[PRESET_IMAGE_WORDS] {};
    {
        // The audio thread's modifiers write the preset's words: hold them off (and wait for a
        // block already running) while the image is read, so the dump is one consistent preset.
        Engine2AudioSuspension busy;
        if (preset_image_build_into (image, -1) != PRESET_OK)
            return {};
    }

    std::vector<juce::uint32> words (PRESET_IMAGE_WORDS);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (juce::uint32) image[i] & 0xffu;

    return KestrixSysexFrame1::dump (sysexID.load(), DefaultProfile.load(), kind, number, words.data(), words.size());
}

std::vector<juce::uint8> buildSecondGenerationDeviceDump (bool numbered, int number)
{
    if (numbered && (number < 0 || number >= 384))
        return {};

    {
        Engine2AudioSuspension busy;
        if (preset2_image_encode (-1) != PRESET2_ENCODE_OK)
            return {};
    }

    std::vector<juce::uint32> image ((size_t) KestrixSysexImages2::imageWords);
    const auto* words = preset2_image_buffer();
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) words[i];

    std::vector<juce::uint8> dump ((size_t) KestrixSysexImages2::presetDumpSize2);
    KestrixSysexImages2::buildPresetSysex (image.data(), numbered ? number : 0, ! numbered, dump.data());
    return dump;
}

std::vector<juce::uint8> buildDeviceDumpSysEx (int kind, int number)
{
    if (DefaultProfile.load() == 3)
        return buildSecondGenerationDeviceDump (kind != 0, number);
    return buildFirstGenerationDump (kind, number);
}

} // namespace KestrixDumpBuilder
