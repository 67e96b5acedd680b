#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <utility>
#include <vector>

/*  The first-generation SysEx frame: F0, manufacturer id (3 bytes), model, function, payload, F7.
    Values travel as 4-bit nibbles, low nibble first, and only their low 8 bits.
    Every builder returns the whole message, F0 to F7.                                          */
namespace KestrixSysexFrame1
{
    using Bytes = std::vector<juce::uint8>;

    constexpr int presetDumpSize = 2060;        // 9 + 2 x 1024 + 2 + 1
    constexpr int bankDumpSize = 262156;        // 9 + 2 x 131072 + 2 + 1
    constexpr int presetDataBytes = 1024;
    constexpr int bankDataBytes = 131072;
    constexpr int cabImageSize = 8204;
    constexpr int cabDataBytes = 4096;
    constexpr int nameFieldLength = 20;

    // The frame header for the configured manufacturer id and model. Bytes that do not fit in
    // seven bits cannot stand inside a SysEx message: they are reduced to their low seven bits.
    void writeHeader (juce::uint8* dest, int sysexId, int model, int function);

    inline juce::uint8 lowNibble (int value) noexcept    { return (juce::uint8) (value & 0x0f); }
    inline juce::uint8 highNibble (int value) noexcept   { return (juce::uint8) ((value >> 4) & 0x0f); }
    inline int fromNibbles (juce::uint8 low, juce::uint8 high) noexcept   { return (low & 0x0f) | ((high & 0x0f) << 4); }

    // XOR of the bytes rebuilt from count nibble pairs starting at data.
    int nibbleChecksum (const juce::uint8* nibblePairs, int count) noexcept;

    Bytes paramSet (int sysexId, int model, int effectId, int paramId, int value, bool set);
    Bytes modifierSet (int sysexId, int model, int effectId, int paramId, int modifierParam, int value, bool set);
    Bytes placeEffect (int sysexId, int model, int effectId, int cell);
    Bytes connectEffect (int sysexId, int model, int source, int destination, int mode);
    Bytes queryVersion (int sysexId, int model);
    Bytes queryVersionSecondGeneration();
    // cells: (effect id, input rows) of the 48 grid cells, index = column x 4 + row.
    Bytes setGrid (int sysexId, int model, const std::array<std::pair<int, int>, 48>& cells);
    Bytes setName (int sysexId, int model, const juce::String& name);
    Bytes patchDumpRequest (int sysexId, int model, int kind, int number);

    // The name field: trailing white space removed, 7-bit characters, zero-filled, 20 at most.
    std::array<juce::uint8, nameFieldLength> nameField (const juce::String& name);

    // A preset or bank dump (function 4) of the given data words (one byte value per word).
    // Kinds 0 and 1 take 1024 words, 2 to 5 take 131072; the result is empty for other kinds
    // or when the data does not have the kind's length.
    Bytes dump (int sysexId, int model, int kind, int number, const juce::uint32* words, size_t wordCount);

    // Checks a whole dump message: frame, function 4, a known kind, the length for that kind,
    // only 7-bit bytes inside, F7 at the end and the data checksum. Returns an empty string when
    // the dump is sound, else what is wrong with it.
    juce::String checkDump (const juce::uint8* message, size_t size);

    // The data checksum stored in a whole dump message equals the one computed over its data.
    bool dumpChecksumMatches (const juce::uint8* message, size_t size);
}
