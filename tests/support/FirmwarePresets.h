#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <utility>
#include <vector>

/*  Whole preset images as a processor stores them, made by the firmware model (src/engine): a
    preset with its name and the given blocks placed, every block the preset holds at its type's
    defaults, in the firmware's own form (every block in use recorded, the modifier rows, zeros
    after). A processor never stores less: an image with a block placed and not recorded loads
    differently on the processor and in the editor.

    The engine's state is shared with the editor in the same process: the images are made on the
    calling thread, with the editor's preset built aside first and loaded back after, and the
    engine started when nothing has started it yet. The second generation records each block with
    the parameter count of the profile installed in the engine when the image is made.        */
namespace FirmwarePresets
{
    // (cell, effect id): cell = column x 4 + row; the input rows of each cell are none.
    using Cells = std::vector<std::pair<int, int>>;

    // The layout both generations share: the name's words from word 2, the grid's cells (two
    // words each) from word 34, the records from word 130; and each generation's image size.
    constexpr int nameWords = 32, gridWord = 34, recordsWord = 130;
    constexpr int firstGenerationWords = 1024, secondGenerationWords = 2048;

    // 1,024 words, in the format version the engine writes for the processor it knows of.
    std::vector<juce::uint32> firstGeneration (const juce::String& name, const Cells& cells);
    // 2,048 words.
    std::array<juce::uint32, 2048> secondGeneration (const juce::String& name, const Cells& cells);

    // Writes a preset name into an image of either generation (words 2-33, a character a word,
    // zeros after).
    template <class Words>
    void writeName (Words& words, const juce::String& name)
    {
        for (int k = 0; k < nameWords; ++k)
            words[(size_t) (2 + k)] = k < name.length() ? (juce::uint32) (juce::uint8) (name[k] & 0x7f) : 0u;
    }
}
