#include "library/SysexCodec.h"
#include "config/SysexBytes.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2_tables.h"
#include <algorithm>
#include <cstring>

namespace SysexCodec
{

namespace
{
    constexpr uint8_t manufacturer[3] = { 0x00, 0x2D, 0x49 };
    constexpr uint8_t secondGenModel = 3;

    constexpr int presetStartLength = 12;
    constexpr int presetDataLength  = 202;
    constexpr int presetMessages    = 32;
    constexpr int presetWordsPerMsg = 64;
    constexpr int cabStartLength    = 11;
    constexpr int cabDataLength     = 170;
    constexpr int cabMessages       = 64;
    constexpr int cabWordsPerMsg    = 32;

    // The dump writers below fill exactly these many bytes: start, data messages, end.
    static_assert (presetStartLength + presetMessages * presetDataLength + 8 + 3 == SysexSize::presetGen2);
    static_assert (cabStartLength + cabMessages * cabDataLength + 8 + 5 == SysexSize::cabGen2);
    static_assert (presetDataLength == 8 + presetWordsPerMsg * 3 + 2 && cabDataLength == 8 + cabWordsPerMsg * 5 + 2);

    bool isPresetFunction (int f) noexcept   { return f == 3 || f == 4 || f == 119; }
    bool isCabFunction (int f) noexcept      { return f == 10 || f == 122; }
    bool isEffectFunction (int f) noexcept   { return f == 17 || f == 18; }

    // Framing: at least the nine-byte header, F0 first, F7 last.
    bool hasFrame (const uint8_t* image, int length) noexcept
    {
        return image != nullptr && length >= SysexSize::headerLength
                && image[0] == 0xF0 && image[length - 1] == 0xF7;
    }

    // The data length a first-generation checksum covers, 0 when the image has none.
    int firstGenChecksumLength (int format, int length) noexcept
    {
        switch (format)
        {
            case SYX_BANK_GEN1:   return 262144;
            case SYX_PRESET_GEN1: return 2048;
            case SYX_CAB_GEN1:    return 8192;
            case SYX_EFFECT_GEN1: return length == SysexSize::effectGen1 ? 651 : 677;
            default:              return 0;
        }
    }

    void putNibbles (uint8_t* at, int value) noexcept
    {
        at[0] = (uint8_t) (value & 0x0F);
        at[1] = (uint8_t) ((value >> 4) & 0x0F);
    }

    using SysexBytes::readGroups;

    void putGroups (uint8_t* at, int32_t value, int groups) noexcept
    {
        SysexBytes::packGroups (at, value, groups);
    }

    // F0 00 2D 49 03, the function, the payload, the checksum and F7 from `at` on; returns the
    // byte after the message.
    uint8_t* writeMessage (uint8_t* at, uint8_t function, const uint8_t* payload, int payloadLength) noexcept
    {
        uint8_t* const start = at;
        *at++ = 0xF0;
        for (auto b : manufacturer)
            *at++ = b;
        *at++ = secondGenModel;
        *at++ = function;
        std::memcpy (at, payload, (size_t) payloadLength);
        at += payloadLength;
        *at = messageChecksum (start, (int) (at - start));
        at[1] = 0xF7;
        return at + 2;
    }

    // A whole dump (start message, data messages, end message carrying the XOR of every word)
    // written straight into its place: a preset dump is built for every preset a bank sends.
    template <int groups>
    void writeDump (uint8_t* out, const int32_t* words, uint8_t startFunction, uint8_t dataFunction,
                    uint8_t endFunction, const uint8_t* startPayload, int startPayloadLength,
                    int messages, int wordsPerMessage) noexcept
    {
        uint8_t* at = writeMessage (out, startFunction, startPayload, startPayloadLength);
        int32_t xorOfWords = 0;

        for (int m = 0; m < messages; ++m)
        {
            uint8_t* const message = at;
            const uint8_t header[8] = { 0xF0, manufacturer[0], manufacturer[1], manufacturer[2], secondGenModel,
                                        dataFunction, (uint8_t) (wordsPerMessage & 0x7F),
                                        (uint8_t) ((wordsPerMessage >> 7) & 0x7F) };
            std::memcpy (at, header, sizeof (header));
            at += sizeof (header);

            const int32_t* messageWords = words + m * wordsPerMessage;
            for (int w = 0; w < wordsPerMessage; ++w, at += groups)
            {
                xorOfWords ^= messageWords[w];
                putGroups (at, messageWords[w], groups);
            }

            *at = messageChecksum (message, (int) (at - message));
            at[1] = 0xF7;
            at += 2;
        }

        uint8_t end[groups] {};
        putGroups (end, xorOfWords, groups);
        writeMessage (at, endFunction, end, groups);
    }

    void presetStartPayload (uint8_t (&start)[4], int number, bool editBuffer) noexcept
    {
        start[0] = editBuffer ? 0x7F : (uint8_t) ((number / 128) & 0x7F);
        start[1] = editBuffer ? 0 : (uint8_t) ((number % 128) & 0x7F);
        start[2] = 0x00;
        start[3] = 0x10;
    }
}

//==============================================================================
SysexFormat getSysexFormat (const uint8_t* image, int length) noexcept
{
    if (! hasFrame (image, length))
        return SYX_UNKNOWN;

    const int function = image[5];

    if (isPresetFunction (function))
    {
        if (length == SysexSize::presetGen2)                                  return SYX_PRESET_GEN2;
        if (length == SysexSize::bankGen2 && image[4] == secondGenModel)      return SYX_BANK_GEN2;
        if (image[6] > 1 && length == SysexSize::bankGen1)                    return SYX_BANK_GEN1;
        if (image[6] < 2 && length == SysexSize::presetGen1)                  return SYX_PRESET_GEN1;
        return SYX_UNKNOWN;
    }

    if (isCabFunction (function))
    {
        if (length == SysexSize::cabGen1)  return SYX_CAB_GEN1;
        if (length == SysexSize::cabGen2)  return SYX_CAB_GEN2;
        return SYX_UNKNOWN;
    }

    if (isEffectFunction (function))
    {
        if (length == SysexSize::effectGen1 || length == SysexSize::effectGen1Long)  return SYX_EFFECT_GEN1;
        if (length == SysexSize::effectGen2)                                          return SYX_EFFECT_GEN2;
    }

    return SYX_UNKNOWN;
}

AssetType assetTypeOfFormat (int format) noexcept
{
    switch (format)
    {
        case SYX_BANK_GEN1:   case SYX_BANK_GEN2:   return ASSET_BANK;
        case SYX_PRESET_GEN1: case SYX_PRESET_GEN2: return ASSET_PRESET;
        case SYX_EFFECT_GEN1: case SYX_EFFECT_GEN2: return ASSET_EFFECT;
        case SYX_CAB_GEN1:    case SYX_CAB_GEN2:    return ASSET_CAB;
        default:                                    return ASSET_FILE;
    }
}

AssetType getAssetType (const uint8_t* image, int length) noexcept
{
    return assetTypeOfFormat (getSysexFormat (image, length));
}

int getExpectedFileSize (int format) noexcept
{
    switch (format)
    {
        case SYX_BANK_GEN1:   return SysexSize::bankGen1;
        case SYX_PRESET_GEN1: return SysexSize::presetGen1;
        case SYX_EFFECT_GEN1: return SysexSize::effectGen1;
        case SYX_CAB_GEN1:    return SysexSize::cabGen1;
        case SYX_PRESET_GEN2: return SysexSize::presetGen2;
        case SYX_CAB_GEN2:    return SysexSize::cabGen2;
        case SYX_EFFECT_GEN2: return SysexSize::effectGen2;
        case SYX_BANK_GEN2:   return SysexSize::bankGen2;
        default:              return 0;
    }
}

int getSysExModelByte (const uint8_t* image, int length) noexcept
{
    return (image != nullptr && length > 4) ? image[4] : -1;
}

int getNameOffset (const uint8_t* image, int length) noexcept
{
    if (getAssetType (image, length) == ASSET_EFFECT)  return 9;
    if (length == SysexSize::presetGen2)               return 26;
    if (length == SysexSize::cabGen2)                  return 19;
    return 13;
}

int getSysexNumber (const uint8_t* image, int length) noexcept
{
    switch (getAssetType (image, length))
    {
        case ASSET_CAB:    return image[6];
        case ASSET_BANK:   return length == SysexSize::bankGen2 ? image[6] : image[6] - 2;
        case ASSET_PRESET: return length == SysexSize::presetGen2 ? image[6] * 128 + image[7]
                                                                  : (image[7] | (image[8] << 4));
        case ASSET_EFFECT: return image[7] | (image[8] << 4);
        default:           return -1;
    }
}

int payloadLengthOf (const uint8_t* image, int length) noexcept
{
    if (! hasFrame (image, length))
        return 0;

    const int function = image[5];
    const bool secondGen = image[4] == secondGenModel;

    if (isPresetFunction (function))
    {
        if (length == SysexSize::presetGen2 && secondGen)    return 2048;
        if (length == SysexSize::bankGen2 && secondGen)      return 262144;
        if (length == SysexSize::bankGen1 && ! secondGen)    return 262144;
        if (length == SysexSize::presetGen1 && ! secondGen)  return 2048;
        return 0;
    }

    if (isCabFunction (function))
        return (length == SysexSize::cabGen1 && function == 10) ? 8192 : 0;

    if (isEffectFunction (function))
    {
        if (length == SysexSize::effectGen1)      return 651;
        if (length == SysexSize::effectGen1Long)  return 677;
        if (length == SysexSize::effectGen2)      return 1675;
    }

    return 0;
}

int bytesPerValueOf (const uint8_t* image, int length) noexcept
{
    switch (getSysexFormat (image, length))
    {
        case SYX_BANK_GEN1: case SYX_PRESET_GEN1: case SYX_EFFECT_GEN1: case SYX_CAB_GEN1:  return 2;
        case SYX_PRESET_GEN2: case SYX_EFFECT_GEN2: case SYX_BANK_GEN2:                     return 3;
        case SYX_CAB_GEN2:                                                                   return 5;
        default:                                                                             return 0;
    }
}

static void normaliseEffectFunction (uint8_t* image, int length) noexcept
{
    if (hasFrame (image, length) && image[5] == 17)
        image[5] = 18;
}

int getPayloadLength (uint8_t* image, int length) noexcept
{
    normaliseEffectFunction (image, length);
    return payloadLengthOf (image, length);
}

int getBytesPerValue (uint8_t* image, int length) noexcept
{
    normaliseEffectFunction (image, length);
    return bytesPerValueOf (image, length);
}

//==============================================================================
Words unpackSysexValues (const uint8_t* image, int length)
{
    const auto format = getSysexFormat (image, length);

    if (format == SYX_UNKNOWN || format == SYX_PRESET_GEN2 || format == SYX_CAB_GEN2 || format == SYX_BANK_GEN2)
        return {};

    const int payload = payloadLengthOf (image, length);
    const int bpv = bytesPerValueOf (image, length);

    if (payload <= 0 || bpv <= 0 || SysexSize::headerLength + payload > length)
        return {};

    const int count = payload / bpv;
    Words values ((size_t) count);
    const uint8_t* p = image + SysexSize::headerLength;

    // One loop per width, so the nibble form (every first-generation image) runs unbranched.
    if (bpv == 2)
        for (int i = 0; i < count; ++i)
            values[(size_t) i] = p[2 * i] | (p[2 * i + 1] << 4);
    else
        for (int i = 0; i < count; ++i, p += bpv)
            values[(size_t) i] = readGroups (p, bpv);

    return values;
}

Bytes packValues (const int32_t* values, int count, int bytesPerValue)
{
    const int bpv = bytesPerValue < 3 ? 2 : bytesPerValue;
    Bytes out ((size_t) std::max (0, count) * (size_t) bpv);

    for (int i = 0; i < count; ++i)
    {
        if (bpv == 2)
            putNibbles (out.data() + i * 2, values[i]);
        else
            putGroups (out.data() + i * bpv, values[i], bpv);
    }

    return out;
}

//==============================================================================
std::array<uint8_t, 32> makeSysexName (const juce::String& name)
{
    std::array<uint8_t, 32> field {};
    auto t = name.getCharPointer();

    for (int i = 0; i < 31 && ! t.isEmpty(); ++i)
        field[(size_t) i] = (uint8_t) (((uint32_t) t.getAndAdvance()) & 0x7F);

    field[31] = 0;
    return field;
}

void setSysexName (const juce::String& name, uint8_t* image, int length)
{
    const auto format = getSysexFormat (image, length);

    if (format == SYX_UNKNOWN || format == SYX_CAB_GEN2 || format == SYX_BANK_GEN2)
        return;   // no name field of its own

    const auto field = makeSysexName (name);
    const int offset = getNameOffset (image, length);
    const int bpv = (format == SYX_PRESET_GEN2 || format == SYX_EFFECT_GEN2) ? 3 : 2;

    if (offset + 32 * bpv > length - 1)
        return;

    for (int i = 0; i < 32; ++i)
    {
        uint8_t* at = image + offset + i * bpv;
        if (bpv == 3)
            putGroups (at, field[(size_t) i], 3);
        else
            putNibbles (at, field[(size_t) i]);
    }

    updateSysexChecksum (image, length);
}

//==============================================================================
uint8_t messageChecksum (const uint8_t* bytes, int count) noexcept
{
    uint8_t x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return (uint8_t) (x & 0x7F);
}

void appendSysexMessage (Bytes& out, uint8_t function, const uint8_t* payload, int payloadLength)
{
    const auto start = out.size();
    out.resize (start + (size_t) payloadLength + 8);
    writeMessage (out.data() + start, function, payload, payloadLength);
}

void writePresetSysex (const int32_t* words, int number, bool editBuffer, uint8_t* out) noexcept
{
    uint8_t start[4];
    presetStartPayload (start, number, editBuffer);
    writeDump<3> (out, words, 0x77, 0x78, 0x79, start, 4, presetMessages, presetWordsPerMsg);
}

void writeCabSysex (const int32_t* words, int number, bool editBuffer, uint8_t* out) noexcept
{
    const uint8_t start[3] = { (uint8_t) (editBuffer ? 0x7F : (number & 0x7F)), 0x00, 0x10 };
    writeDump<5> (out, words, 0x7A, 0x7B, 0x7C, start, 3, cabMessages, cabWordsPerMsg);
}

Bytes buildPresetSysex (const int32_t* words, int number, bool editBuffer)
{
    Bytes out ((size_t) SysexSize::presetGen2);
    writePresetSysex (words, number, editBuffer, out.data());
    return out;
}

Bytes buildCabSysex (const int32_t* words, int number, bool editBuffer)
{
    Bytes out ((size_t) SysexSize::cabGen2);
    writeCabSysex (words, number, editBuffer, out.data());
    return out;
}

Words decodePresetSysex (const uint8_t* image, int length)
{
    if (image == nullptr || length < SysexSize::presetGen2)
        return {};

    Words words ((size_t) SysexSize::presetWords, 0);
    decodePresetWords (image, length, words.data(), SysexSize::presetWords);
    return words;
}

int decodePresetWords (const uint8_t* image, int length, int32_t* out, int maxWords) noexcept
{
    maxWords = juce::jlimit (0, SysexSize::presetWords, maxWords);
    std::fill (out, out + maxWords, 0);

    if (image == nullptr || length < SysexSize::presetGen2)
        return 0;

    const int end = SysexSize::presetGen2;
    int pos = presetStartLength;
    int written = 0;

    for (int m = 0; m < presetMessages && written < maxWords; ++m)
    {
        if (pos + 8 > end)
            break;

        const int count = image[pos + 6] | (image[pos + 7] << 7);
        int p = pos + 8;

        for (int w = 0; w < count && written < maxWords && p + 3 <= end; ++w, p += 3)
            out[written++] = readGroups (image + p, 3);

        pos = p + 2;   // checksum and F7
    }

    return written;
}

Words decodeCabSysex (const uint8_t* image, int length)
{
    if (image == nullptr || length < SysexSize::cabGen2)
        return {};

    Words words ((size_t) SysexSize::presetWords, 0);
    int pos = cabStartLength;

    for (int m = 0; m < cabMessages; ++m, pos += cabDataLength)
        for (int w = 0; w < cabWordsPerMsg; ++w)
            words[(size_t) (m * cabWordsPerMsg + w)] = readGroups (image + pos + 8 + w * 5, 5);

    return words;
}

//==============================================================================
void updateSysexChecksum (uint8_t* image, int length)
{
    const auto format = getSysexFormat (image, length);

    switch (format)
    {
        case SYX_PRESET_GEN2:
        {
            const auto words = decodePresetSysex (image, length);
            const auto rebuilt = buildPresetSysex (words.data(), getSysexNumber (image, length), false);
            std::memcpy (image, rebuilt.data(), rebuilt.size());
            return;
        }

        case SYX_CAB_GEN2:
        {
            const auto words = decodeCabSysex (image, length);
            const auto rebuilt = buildCabSysex (words.data(), image[6], false);
            std::memcpy (image, rebuilt.data(), rebuilt.size());
            return;
        }

        case SYX_BANK_GEN2:
            // A bank has no checksum of its own: each of its preset dumps is repaired.
            for (int j = 0; j < SysexSize::presetsPerBank; ++j)
                updateSysexChecksum (image + j * SysexSize::presetGen2, SysexSize::presetGen2);
            return;

        case SYX_EFFECT_GEN2:
        {
            int x = 0;
            for (int i = 0; i < 558; ++i)
            {
                const uint8_t* v = image + 9 + i * 3;
                x ^= v[0] | ((v[1] & 1) << 7);
            }
            image[1684] = (uint8_t) (x & 0x0F);
            image[1685] = (uint8_t) ((x >> 4) & 0x0F);
            return;
        }

        case SYX_BANK_GEN1: case SYX_PRESET_GEN1: case SYX_CAB_GEN1: case SYX_EFFECT_GEN1:
        {
            const int dataLength = firstGenChecksumLength (format, length);
            int x = 0;
            for (int i = 0; i < dataLength / 2; ++i)
                x ^= image[9 + 2 * i] | (image[10 + 2 * i] << 4);
            image[9 + dataLength]  = (uint8_t) (x & 0x0F);
            image[10 + dataLength] = (uint8_t) ((x >> 4) & 0x0F);
            return;
        }

        default:
            return;
    }
}

void setDumpSlotNumber (int number, uint8_t* image, int length, bool editBuffer)
{
    const auto type = getAssetType (image, length);

    if (type == ASSET_PRESET && length == SysexSize::presetGen2)
    {
        image[6] = editBuffer ? 127 : (uint8_t) ((number / 128) & 0x7F);
        image[7] = editBuffer ? 0   : (uint8_t) ((number % 128) & 0x7F);
    }
    else if (type == ASSET_CAB)
    {
        if (length == SysexSize::cabGen2)
            image[6] = editBuffer ? 127 : (uint8_t) (number & 0x7F);
        else
            image[6] = editBuffer ? 0 : (uint8_t) ((number + 1) & 0x7F);
    }
    else if (type == ASSET_BANK)
    {
        if (length == SysexSize::bankGen2)
        {
            // Every preset of a bank carries the bank; the bank's number is that of its first.
            for (int j = 0; j < SysexSize::presetsPerBank; ++j)
                image[j * SysexSize::presetGen2 + 6] = (uint8_t) (number & 0x7F);
        }
        else
        {
            image[6] = (uint8_t) ((number + 2) & 0x7F);
        }
    }
    else if (type == ASSET_PRESET || type == ASSET_EFFECT)
    {
        // Nibbles, so that no byte inside the message reaches 0x80; read back as b7 | b8 << 4.
        image[7] = (uint8_t) (number & 0x0F);
        image[8] = (uint8_t) ((number >> 4) & 0x7F);
    }
    else
    {
        return;
    }

    updateSysexChecksum (image, length);
}

//==============================================================================
Bytes createSysexImage (int format, int number, const juce::String& name, int sysexId)
{
    const int length = getExpectedFileSize (format);
    if (length == 0)
        return {};

    Bytes image ((size_t) length, 0);
    const Words zeros ((size_t) SysexSize::presetWords, 0);

    // A blank second-generation preset holds no block but the CONTROL record at the processor's
    // defaults: without it the preset's tempo reads 0, which the processor takes as its floor of
    // 30 BPM. (Before the engine is set up the defaults are not known and the record is left out.)
    auto blank = zeros;
    if (const int32_t* controls = controllers2_default_words())
    {
        constexpr int firstRecordWord = 130;
        blank[(size_t) firstRecordWord] = BLOCK2_ID_CONTROL;
        blank[(size_t) firstRecordWord + 1] = CONTROL2_PARAM_COUNT;
        std::copy (controls, controls + CONTROL2_PARAM_COUNT, blank.begin() + firstRecordWord + 2);
    }

    if (format == SYX_PRESET_GEN2)
    {
        image = buildPresetSysex (blank.data(), number, false);
    }
    else if (format == SYX_CAB_GEN2)
    {
        image = buildCabSysex (zeros.data(), number, false);
    }
    else if (format == SYX_BANK_GEN2)
    {
        for (int j = 0; j < SysexSize::presetsPerBank; ++j)
        {
            const auto dump = buildPresetSysex (blank.data(), number * 128 + j, false);
            std::copy (dump.begin(), dump.end(), image.begin() + j * SysexSize::presetGen2);
        }
        return image;
    }
    else
    {
        SysexBytes::writeFrameStart (image.data(), sysexId, 1);

        // A blank effect is framed as an effect, so that it reads back as one.
        image[5] = format == SYX_CAB_GEN1 ? 10
                 : (format == SYX_EFFECT_GEN1 || format == SYX_EFFECT_GEN2) ? 18 : 4;
        if (format == SYX_EFFECT_GEN2)
            image[4] = secondGenModel;

        image[6] = format == SYX_BANK_GEN1 ? (uint8_t) ((number + 2) & 0x7F)
                 : format == SYX_CAB_GEN1  ? (uint8_t) (number & 0x7F) : 0;
        image[(size_t) length - 1] = 0xF7;
    }

    setDumpSlotNumber (number, image.data(), length, false);

    if (format != SYX_BANK_GEN1 && format != SYX_CAB_GEN1 && format != SYX_CAB_GEN2)
        setSysexName (name, image.data(), length);

    return image;
}

int getSysexVersion (const uint8_t* image, int length) noexcept
{
    if (image == nullptr || length < 23)
        return 0;

    if (image[4] != secondGenModel)
        return image[9] | (image[10] << 4);

    return readGroups (image + 20, 3);
}

int getSysexEffectId (const uint8_t* image, int length) noexcept
{
    if (getSysexFormat (image, length) == SYX_EFFECT_GEN2)
        return readGroups (image + 108, 3);

    if (image == nullptr || length < 77)
        return 0;

    return image[75] | (image[76] << 4);
}

Bytes buildEffectSysex (const int32_t* buffer, int sysexId, int model)
{
    Bytes image ((size_t) SysexSize::effectGen2, 0);
    SysexBytes::writeFrameStart (image.data(), sysexId, model);
    image[5] = 0x12;
    image[6] = 0x01;

    constexpr int payload = SysexSize::effectGen2 - SysexSize::headerLength - 3;
    if (buffer != nullptr)
    {
        const auto packed = packValues (buffer, effectBufferPackedWords, 3);
        std::copy (packed.begin(), packed.begin() + payload, image.begin() + SysexSize::headerLength);
    }

    image[(size_t) SysexSize::effectGen2 - 1] = 0xF7;
    updateSysexChecksum (image.data(), (int) image.size());
    return image;
}

} // namespace SysexCodec
