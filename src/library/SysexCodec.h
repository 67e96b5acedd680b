#pragma once

#include "library/AssetTypes.h"
#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>
#include <vector>

/*  The byte rules of every SysEx image the library reads or writes: classification by framing,
    function byte and exact length; numbers, names, checksums; value packing of both generations;
    the second-generation preset and cabinet dumps.

    Every function works on the caller's bytes and hands its result back by value, so the
    message thread, a scan thread and the MIDI input thread may all use it at once.
    Every read is checked against the length the caller passed.                               */
namespace SysexCodec
{
    using Bytes = std::vector<uint8_t>;
    using Words = std::vector<int32_t>;

    // Classification.
    SysexFormat getSysexFormat (const uint8_t* image, int length) noexcept;
    AssetType   getAssetType (const uint8_t* image, int length) noexcept;
    AssetType   assetTypeOfFormat (int format) noexcept;
    int         getExpectedFileSize (int format) noexcept;

    // Model byte (byte 4); -1 for no image or one too short to have it.
    int getSysExModelByte (const uint8_t* image, int length) noexcept;

    int getNameOffset (const uint8_t* image, int length) noexcept;
    int getSysexNumber (const uint8_t* image, int length) noexcept;

    // Payload length and bytes per value. An effect image whose function byte is 17 is
    // rewritten to 18 in place, as the processor expects of an effect it is sent.
    int getPayloadLength (uint8_t* image, int length) noexcept;
    int getBytesPerValue (uint8_t* image, int length) noexcept;

    // The same without touching the image.
    int payloadLengthOf (const uint8_t* image, int length) noexcept;
    int bytesPerValueOf (const uint8_t* image, int length) noexcept;

    // The flat payload of a first-generation image or a second-generation effect as values;
    // empty for every other form.
    Words unpackSysexValues (const uint8_t* image, int length);

    // Two nibbles per value for fewer than 3 bytes per value, else 7-bit groups lowest first.
    Bytes packValues (const int32_t* values, int count, int bytesPerValue);

    // The 32-character name field: at most 31 characters masked to 7 bits, then zeros.
    std::array<uint8_t, 32> makeSysexName (const juce::String& name);

    // Writes the name at the image's name offset and repairs its checksums.
    void setSysexName (const juce::String& name, uint8_t* image, int length);

    // Recomputes every checksum of the image in place; an unknown image stays as it is.
    void updateSysexChecksum (uint8_t* image, int length);

    // Writes a slot number by the image's kind and repairs the checksums.
    void setDumpSlotNumber (int number, uint8_t* image, int length, bool editBuffer);

    // One second-generation message: F0 00 2D 49 03, function, payload, checksum, F7.
    uint8_t messageChecksum (const uint8_t* bytes, int count) noexcept;
    void appendSysexMessage (Bytes& out, uint8_t function, const uint8_t* payload, int payloadLength);

    // Second-generation dumps of 2,048 words.
    Bytes buildPresetSysex (const int32_t* words, int number, bool editBuffer);
    Bytes buildCabSysex (const int32_t* words, int number, bool editBuffer);

    // The same dumps written into the caller's buffer of SysexSize::presetGen2 or
    // SysexSize::cabGen2 bytes.
    void writePresetSysex (const int32_t* words, int number, bool editBuffer, uint8_t* out) noexcept;
    void writeCabSysex (const int32_t* words, int number, bool editBuffer, uint8_t* out) noexcept;

    // The 2,048 words of a dump; empty when the image is shorter than its form.
    Words decodePresetSysex (const uint8_t* image, int length);
    // The same, only the first maxWords words, into out (zeros where the image has none).
    // Returns how many words the image gave.
    int decodePresetWords (const uint8_t* image, int length, int32_t* out, int maxWords) noexcept;
    Words decodeCabSysex (const uint8_t* image, int length);

    // A blank image of the form, carrying the number and (where the form has one) the name.
    // sysexId is the manufacturer id written into first-generation images, highest byte first.
    Bytes createSysexImage (int format, int number, const juce::String& name, int sysexId);

    int getSysexVersion (const uint8_t* image, int length) noexcept;
    int getSysexEffectId (const uint8_t* image, int length) noexcept;

    // The effect file (1,687 bytes) of an effect settings buffer: F0, the manufacturer id, the
    // model, 12 01 00 00, the buffer's first 715 words packed three bytes each and cut to 1,675
    // bytes, the two checksum nibbles, F7.
    constexpr int effectBufferPackedWords = 715;
    Bytes buildEffectSysex (const int32_t* buffer, int sysexId, int model);
}
