#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

/*  The second generation's one message shape: F0, the maker's id 00 2D 49, model 03, the function
    byte, a payload of 7-bit bytes, the XOR checksum and F7. Integers travel in 7-bit groups,
    least significant first.                                                                      */
namespace KestrixSysexFrame2
{
    constexpr int headerSize = 6;
    constexpr int overhead = 8;                     // header, checksum, F7
    constexpr juce::uint8 manufacturerId[3] { 0x00, 0x2d, 0x49 };
    constexpr juce::uint8 model = 0x03;

    // Appends value in `groups` 7-bit groups, low group first (SysexBytes::appendGroups: a negative
    // value as its two's complement).
    void pack (std::vector<juce::uint8>& out, int value, int groups);
    void packByte (std::vector<juce::uint8>& out, int value);   // the low eight bits, unmasked

    // Reads `groups` 7-bit groups, low first.
    int unpack (const juce::uint8* data, int groups) noexcept;

    // XOR of the first `count` bytes AND 7F; a block ending in F7 leaves its last two bytes out,
    // so a whole received message gives the checksum it should carry.
    juce::uint8 computeChecksum (const juce::uint8* data, int count) noexcept;

    // The six header bytes for a function id (its low seven bits).
    std::vector<juce::uint8> makeHeader (int functionId);

    std::vector<juce::uint8> buildBytes (int functionId, const juce::uint8* payload, int length);
    juce::MidiMessage buildSysExMessage (int functionId, const juce::uint8* payload, int length);
    inline juce::MidiMessage buildSysExMessage (int functionId, const std::vector<juce::uint8>& payload)
    {
        return buildSysExMessage (functionId, payload.data(), (int) payload.size());
    }

    // True when the message's checksum byte matches the XOR of the bytes before it.
    bool checksumMatches (const juce::uint8* message, int size) noexcept;

    // Overwrites the id bytes of every frame in a block of back-to-back messages and, where they
    // changed, recomputes that frame's checksum, so that no frame goes out with a stale one.
    void rewriteManufacturerId (juce::uint8* block, int size, int sysexId) noexcept;
}
