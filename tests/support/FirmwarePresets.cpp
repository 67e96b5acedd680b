#include "support/FirmwarePresets.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/preset2_image.h"

namespace
{
    // The engine runs from its start-up (the editor's document's, or this one) to its shut-down,
    // which releases the buffers the start-up made.
    void startEngine()
    {
        if (engine_state.filter_buffers.document_buffer == nullptr || findEngineBlockById (140) == nullptr)
            engine_startup();
    }

    template <class Words>
    void seed (Words& words, int version, const juce::String& name, const FirmwarePresets::Cells& cells)
    {
        std::fill (std::begin (words), std::end (words), 0);
        words[0] = version;
        FirmwarePresets::writeName (words, name);
        for (auto [cell, id] : cells)
            if (juce::isPositiveAndBelow (cell, 48))
                words[(size_t) (FirmwarePresets::gridWord + 2 * cell)] = id;
    }
}

std::vector<juce::uint32> FirmwarePresets::firstGeneration (const juce::String& name, const Cells& cells)
{
    startEngine();
    Engine2AudioSuspension busy;

    // The editor's preset, aside.
    std::vector<int32_t> editors ((size_t) PRESET_IMAGE_WORDS);
    preset_image_build_into (editors.data(), -1);
    const auto program = engine_state.current_program;
    const auto changed = engine_state.preset_changed;
    std::vector<int32_t> image ((size_t) PRESET_IMAGE_WORDS);
    seed (image, preset_format_version(), name, cells);
    std::vector<juce::uint32> words ((size_t) PRESET_IMAGE_WORDS);
    if (preset_image_decode_from (image.data(), -1) == PRESET_OK)
    {
        preset_image_build_into (image.data(), -1);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = (juce::uint32) image[i] & 0xffu;     // what a dump carries of each word
    }
    jassert (words[FirmwarePresets::recordsWord] != 0);

    preset_image_decode_from (editors.data(), -1);
    engine_state.current_program = program;
    engine_state.preset_changed = changed;
    return words;
}

std::array<juce::uint32, 2048> FirmwarePresets::secondGeneration (const juce::String& name, const Cells& cells)
{
    startEngine();
    Engine2AudioSuspension busy;
    constexpr size_t words2 = 2048;
    int32_t* buffer = preset2_image_buffer();

    preset2_image_encode (-1);
    const std::vector<int32_t> editors (buffer, buffer + words2);
    const bool changed = engine2_changed();

    std::vector<int32_t> seeded (words2);
    seed (seeded, preset2_image_version(), name, cells);
    std::copy (seeded.begin(), seeded.end(), buffer);
    preset2_image_apply (-1);
    preset2_image_encode (-1);
    std::array<juce::uint32, 2048> image {};
    for (size_t i = 0; i < words2; ++i)
        image[i] = (juce::uint32) buffer[i];

    std::copy (editors.begin(), editors.end(), buffer);
    preset2_image_apply (-1);
    engine2_set_changed (changed);
    return image;
}
