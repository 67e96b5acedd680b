#include "device/protocol/KestrixDumpBuilder.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "config/SettingsGlobals.h"
#include "engine/core/engine.h"

namespace KestrixDumpBuilder
{

std::vector<juce::uint8> buildFirstGenerationDump (int kind, int number)
{
    if (kind != 0 && kind != 1)
        return {};

    int32_t image[PRESET_IMAGE_WORDS] {};
    preset_image_build_into (image, -1);

    std::vector<juce::uint32> words (PRESET_IMAGE_WORDS);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (juce::uint32) image[i] & 0xffu;

    return KestrixSysexFrame1::dump (sysexID.load(), DefaultProfile.load(), kind, number, words.data(), words.size());
}

} // namespace KestrixDumpBuilder
