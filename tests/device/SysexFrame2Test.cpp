#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/KestrixMidiError.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "library/SysexCodec.h"
#include "config/SysexBytes.h"
#include <gtest/gtest.h>
#include <limits>

using Bytes = std::vector<juce::uint8>;
using namespace KestrixSysexFrame2;

static Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

TEST (SysexFrame2, BuildsFramesWithHeaderChecksumAndEnd)
{
    struct Case { int function; Bytes payload; Bytes expected; };
    const Case cases[] = {
        // An empty payload: the checksum covers the six header bytes only.
        { SYSEX_CPU, {}, { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x13, 0x04, 0xf7 } },
        // The internal checksum-query id goes out as function byte 00.
        { SYSEX_QUERY_CHECKSUM, {}, { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x00, 0x17, 0xf7 } },
        { SYSEX_QUERY_VERSION, { 0x0a, 0x00, 0x00 }, { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x08, 0x0a, 0x00, 0x00, 0x15, 0xf7 } },
    };

    for (auto& c : cases)
    {
        auto built = bytesOf (buildSysExMessage (c.function, c.payload));
        EXPECT_EQ (built, c.expected) << "function " << c.function;
        EXPECT_TRUE (checksumMatches (built.data(), (int) built.size()));
    }
}

TEST (SysexFrame2, PacksIntegersInSevenBitGroupsLowFirst)
{
    struct Case { int value; int groups; Bytes expected; };
    const Case cases[] = {
        { -1, 2, { 0x7f, 0x7f } },
        { 16384, 2, { 0x00, 0x00 } },       // bits above the last group are dropped
        { -1, 3, { 0x7f, 0x7f, 0x7f } },
        { 16384, 3, { 0x00, 0x00, 0x01 } },
        { 2048, 2, { 0x00, 0x10 } },
        { 106, 2, { 0x6a, 0x00 } },
        // Five groups hold 35 bits: a negative word fills the bits above 31 with its sign, as
        // its two's complement would.
        { (int) 0xdeadbeef, 5, { 0x6f, 0x7d, 0x36, 0x75, 0x7d } },
        { -1, 5, { 0x7f, 0x7f, 0x7f, 0x7f, 0x7f } },
        { std::numeric_limits<int>::min(), 5, { 0x00, 0x00, 0x00, 0x00, 0x78 } },
        { std::numeric_limits<int>::max(), 5, { 0x7f, 0x7f, 0x7f, 0x7f, 0x07 } },
        { -2, 5, { 0x7e, 0x7f, 0x7f, 0x7f, 0x7f } },
        { 0x12345, 3, { 0x45, 0x46, 0x04 } },
    };

    for (auto& c : cases)
    {
        Bytes out;
        pack (out, c.value, c.groups);
        EXPECT_EQ (out, c.expected) << c.value << " in " << c.groups;

        // The asset library packs with the same packer (its values of three bytes or more).
        if (c.groups >= 3)
        {
            const int32_t value = c.value;
            EXPECT_EQ (SysexCodec::packValues (&value, 1, c.groups), c.expected) << c.value << " in " << c.groups;
        }

        const auto mask = c.groups * 7 >= 32 ? 0xffffffffu : ((1u << (c.groups * 7)) - 1u);
        EXPECT_EQ ((juce::uint32) unpack (out.data(), c.groups), (juce::uint32) c.value & mask);
    }
}

TEST (SysexFrame2, ChecksumOfAWholeMessageSkipsItsChecksumAndEnd)
{
    const Bytes message { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x08, 0x0a, 0x00, 0x00, 0x15, 0xf7 };
    EXPECT_EQ (computeChecksum (message.data(), (int) message.size()), 0x15);
    EXPECT_EQ (computeChecksum (message.data(), 9), 0x15);
}

TEST (SysexFrame2, FunctionNames)
{
    const std::pair<int, const char*> names[] = {
        { 0, "SYSEX_INACTIVE" }, { 2, "SYSEX_PARAM_SET" }, { 8, "SYSEX_QUERY_VERSION" }, { 20, "SYSEX_PATCHNUM" },
        { 100, "SYSEX_STATUS_MSG" }, { 119, "SYSEX_PATCH_START" }, { 124, "SYSEX_CABIR_END" }, { 127, "SYSEX_FW_UPDATE_END" },
        { 256, "SYSEX_QUERY_CHECKSUM" },
        { 21, "_UNKNOWN_ 21" }, { 99, "_UNKNOWN_ 99" }, { 101, "_UNKNOWN_ 101" }, { 118, "_UNKNOWN_ 118" },
        { 128, "_UNKNOWN_ 128" }, { 255, "_UNKNOWN_ 255" }, { -3, "_UNKNOWN_ -3" },
    };
    for (auto& [id, name] : names)
        EXPECT_EQ (getKestrixFunction2Name (id), juce::String (name)) << id;
}

TEST (SysexFrame2, ErrorNames)
{
    const char* expected[] = {
        "OK", "MIDI_ERROR_BAD_CHKSUM", "MIDI_ERROR_WRONG_SYSEX_ID", "MIDI_ERROR_WRONG_MODEL_NUM", "MIDI_ERROR_BAD_ARGUMENT",
        "MIDI_ERROR_MSG_NOT_RECOGNIZED", "MIDI_ERROR_INVALID_FXID", "MIDI_ERROR_INVALID_PARAMID", "MIDI_ERROR_FX_NOT_IN_USE",
        "MIDI_ERROR_NO_MODIFIERS_LEFT", "MIDI_ERROR_WRONG_COUNT", "MIDI_ERROR_FX_NOT_ROUTABLE", "MIDI_ERROR_BAD_GRID_POS",
        "MIDI_ERROR_DSP_OVERLOAD", "MIDI_ERROR_FUNCTION_FAIL", "MIDI_ERROR_INVALID_PATCHNUM", "MIDI_ERROR_ILLEGAL_MSG",
        "MIDI_ERROR_BAD_MSG_LENGTH", "MIDI_ERROR_IMAGE_SIZE_INCORRECT", "MIDI_ERROR_BAD_IMAGE_CHKSUM",
        "MIDI_ERROR_NOT_RDY_FOR_FW_UPD", "MIDI_ERROR_BUFFER_OVERRUN", "MIDI_ERROR_INVALID_CABNUM",
    };
    for (int code = 0; code <= 22; ++code)
        EXPECT_EQ (getKestrixMidiErrorName (code), juce::String (expected[code])) << code;

    for (int code : { 23, 100, -1 })
        EXPECT_EQ (getKestrixMidiErrorName (code), "UNKNOWN_ERROR") << code;
}

TEST (SysexFrame2, ManufacturerIdRewriteKeepsEveryFrameChecksumRight)
{
    Bytes block;
    for (int f = 0; f < 3; ++f)
    {
        Bytes payload { 0x40, 0x00, (juce::uint8) f, 0x11 };
        auto frame = buildBytes (SYSEX_PATCH_DATA, payload.data(), (int) payload.size());
        block.insert (block.end(), frame.begin(), frame.end());
    }

    rewriteManufacturerId (block.data(), (int) block.size(), 0x001122);

    const int frameSize = 12;
    for (int f = 0; f < 3; ++f)
    {
        const auto* frame = block.data() + f * frameSize;
        EXPECT_EQ (frame[1], 0x00);
        EXPECT_EQ (frame[2], 0x11);
        EXPECT_EQ (frame[3], 0x22);
        EXPECT_TRUE (checksumMatches (frame, frameSize)) << "frame " << f;
    }

    // The maker's own id changes nothing.
    auto again = block;
    rewriteManufacturerId (again.data(), (int) again.size(), 0x001122);
    EXPECT_EQ (again, block);
}

TEST (SysexFrame2, PresetDumpAndCabinetTransferShapes)
{
    std::vector<juce::uint32> image (2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) (i * 977u) & 0x1fffffu;

    Bytes dump (KestrixSysexImages2::presetDumpSize2);
    KestrixSysexImages2::buildPresetSysex (image.data(), 261, false, dump.data());
    EXPECT_EQ (KestrixSysexImages2::presetDumpSize2, 12 + 32 * 202 + 11);
    EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 12),
               (Bytes { 0xf0, 0x00, 0x2d, 0x49, 0x03, 119, 2, 5, 0x00, 0x10, computeChecksum (dump.data(), 10), 0xf7 }));
    for (int k = 0; k < 32; ++k)
    {
        const auto* frame = dump.data() + 12 + k * 202;
        EXPECT_EQ (frame[5], SYSEX_PATCH_DATA);
        EXPECT_EQ (frame[6], 0x40);
        EXPECT_EQ (frame[201], 0xf7);
        EXPECT_TRUE (checksumMatches (frame, 202));
    }
    EXPECT_EQ (dump[6476 + 5], SYSEX_PATCH_END);
    EXPECT_EQ (dump.back(), 0xf7);

    std::vector<juce::uint32> decoded (2048);
    ASSERT_TRUE (KestrixSysexImages2::decodePresetSysex (dump.data(), (int) dump.size(), decoded.data()));
    EXPECT_EQ (decoded, image);
    EXPECT_FALSE (KestrixSysexImages2::decodePresetSysex (dump.data(), (int) dump.size() - 1, decoded.data()));

    std::vector<juce::uint32> impulse (2048);
    for (size_t i = 0; i < impulse.size(); ++i)
        impulse[i] = 0x80000000u + (juce::uint32) i * 65537u;

    Bytes cab (KestrixSysexImages2::cabTransferSize2);
    KestrixSysexImages2::buildCabSysex (impulse.data(), 7, false, cab.data());
    EXPECT_EQ (KestrixSysexImages2::cabTransferSize2, 11 + 64 * 170 + 13);
    EXPECT_EQ (cab[6], 7);
    EXPECT_EQ (cab[11 + 5], SYSEX_CABIR_DATA);
    EXPECT_EQ (cab[11 + 64 * 170 + 5], SYSEX_CABIR_END);
    ASSERT_TRUE (KestrixSysexImages2::decodeCabSysex (cab.data(), (int) cab.size(), decoded.data()));
    EXPECT_EQ (decoded, impulse);
}

TEST (SysexFrame2, SysexNameField)
{
    juce::uint8 field[32];
    KestrixSysexImages2::makeSysexName ("Crunch Lead   ", field);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) field), "Crunch Lead");

    KestrixSysexImages2::makeSysexName (juce::String::repeatedString ("x", 40), field);
    EXPECT_EQ (field[30], 'x');
    EXPECT_EQ (field[31], 0);
}

TEST (SysexFrame2, TheLibraryAndTheProtocolBuildTheSameCabinetAndPresetBytes)
{
    // Negative words, the two extremes and ordinary values.
    std::vector<int32_t> words (2048);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (int32_t) (i * 2654435761u);
    words[0] = -1;
    words[1] = std::numeric_limits<int32_t>::min();
    words[2] = std::numeric_limits<int32_t>::max();
    words[3] = -8388608;
    const auto* unsignedWords = reinterpret_cast<const juce::uint32*> (words.data());

    const auto library = SysexCodec::buildCabSysex (words.data(), 7, false);
    Bytes protocol (KestrixSysexImages2::cabTransferSize2);
    KestrixSysexImages2::buildCabSysex (unsignedWords, 7, false, protocol.data());
    ASSERT_EQ (library, protocol);

    // The first data frame: word count, then -1 as five groups of 7F and INT_MIN ending in 78.
    const auto* firstData = protocol.data() + 11;
    EXPECT_EQ (Bytes (firstData + 8, firstData + 18), (Bytes { 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x00, 0x00, 0x00, 0x00, 0x78 }));
    for (size_t i = 1; i + 1 < protocol.size(); ++i)
        if (protocol[i] != 0xf7 && protocol[i] != 0xf0)
            ASSERT_LT (protocol[i], 0x80) << i;

    std::vector<juce::uint32> decoded (2048);
    ASSERT_TRUE (KestrixSysexImages2::decodeCabSysex (protocol.data(), (int) protocol.size(), decoded.data()));
    EXPECT_EQ (SysexCodec::decodeCabSysex (library.data(), (int) library.size()), words);
    EXPECT_TRUE (std::equal (decoded.begin(), decoded.end(), unsignedWords));

    for (bool editBuffer : { false, true })
    {
        const auto libraryPreset = SysexCodec::buildPresetSysex (words.data(), 300, editBuffer);
        Bytes protocolPreset (KestrixSysexImages2::presetDumpSize2);
        KestrixSysexImages2::buildPresetSysex (unsignedWords, 300, editBuffer, protocolPreset.data());
        EXPECT_EQ (libraryPreset, protocolPreset) << editBuffer;
    }
}

TEST (SysexFrame2, EveryFrameOfEitherGenerationCarriesSevenBitIdAndModelBytes)
{
    // An id and a model whose bytes reach 80 and above: inside a SysEx message they would be
    // status bytes, so every writer keeps their low seven bits.
    const int id = 0xABCDEF, model = 0x81;
    const Bytes idAndModel { 0x2b, 0x4d, 0x6f, 0x01 };

    std::vector<juce::uint32> data (1024, 0x5a);
    struct Case { const char* what; Bytes frame; bool hasModel; };
    const Case cases[] = {
        { "first-generation version query", KestrixSysexFrame1::queryVersion (id, model), true },
        { "first-generation parameter", KestrixSysexFrame1::paramSet (id, model, 106, 3, 200, true), true },
        { "first-generation dump", KestrixSysexFrame1::dump (id, model, 1, 5, data.data(), data.size()), true },
        { "library's first-generation image", SysexCodec::createSysexImage (SYX_PRESET_GEN1, 5, "Name", id), false },
    };

    for (auto& c : cases)
    {
        ASSERT_GT (c.frame.size(), 5u) << c.what;
        EXPECT_EQ (Bytes (c.frame.begin() + 1, c.frame.begin() + 4), Bytes (idAndModel.begin(), idAndModel.begin() + 3)) << c.what;
        if (c.hasModel)
            EXPECT_EQ (c.frame[4], idAndModel[3]) << c.what;
        for (size_t i = 1; i + 1 < c.frame.size(); ++i)
            ASSERT_LT (c.frame[i], 0x80) << c.what << " byte " << i;
    }

    // A second-generation block whose id is rewritten for the processor.
    auto block = SysexCodec::buildPresetSysex (std::vector<int32_t> (2048, 0).data(), 0, false);
    rewriteManufacturerId (block.data(), (int) block.size(), id);
    EXPECT_EQ (Bytes (block.begin() + 1, block.begin() + 4), Bytes (idAndModel.begin(), idAndModel.begin() + 3));
    EXPECT_TRUE (checksumMatches (block.data(), 12));

    uint8_t start[5] {};
    SysexBytes::writeFrameStart (start, id, model);
    EXPECT_EQ (Bytes (start, start + 5), (Bytes { 0xf0, 0x2b, 0x4d, 0x6f, 0x01 }));
}
