#pragma once

#include <juce_core/juce_core.h>

/*  Building and reading the processor's SysEx images. Every routine writes into the caller's
    buffer and checks the size of what it reads, so that threads never share a work buffer.     */
namespace KestrixSysexImages2
{
    constexpr int presetDumpSize2 = 6487;     // PATCH_START 12, 32 x PATCH_DATA 202, PATCH_END 11
    constexpr int cabTransferSize2 = 10904;   // CABIR_START 11, 64 x CABIR_DATA 170, CABIR_END 13
    constexpr int imageWords = 2048;

    // The 32-byte name field: trailing white space removed, each character cut to 7 bits, zero-filled,
    // the last byte always zero.
    void makeSysexName (const juce::String& name, juce::uint8 (&field)[32]);

    // The builders are the asset library's (SysexCodec), in the protocol's form: a dump sent to
    // the processor and the same dump saved as a file are byte for byte the same.
    // A preset dump of the 2048-word image to a 0-based preset index (bank 127 for the edit buffer).
    void buildPresetSysex (const juce::uint32* image, int presetIndex, bool toEditBuffer, juce::uint8* out6487);
    // A cabinet transfer of the 2048-word impulse response to a slot (127 for the edit buffer).
    void buildCabSysex (const juce::uint32* image, int slot, bool toEditBuffer, juce::uint8* out10904);

    // Decode the words of a preset dump / cabinet transfer. False, with the image zeroed, when the
    // data is not a whole transfer of the expected shape.
    bool decodePresetSysex (const juce::uint8* dump, int size, juce::uint32* image2048);
    bool decodeCabSysex (const juce::uint8* data, int size, juce::uint32* image2048);
}
