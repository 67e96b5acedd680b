#include "AssetTestSupport.h"
#include "library/AssetUtilities.h"
#include "engine/core/engine_prepare.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/preset2_image.h"
#include <gtest/gtest.h>

using namespace assettest;
namespace sc = SysexCodec;

namespace
{
    struct FormatCase
    {
        const char* what;
        int length, function, model, byte6;
        SysexFormat format;
        AssetType type;
    };

    // Every message of a second-generation dump ends in the XOR of its bytes and F7.
    void expectMessagesValid (const Bytes& dump, const std::vector<int>& lengths)
    {
        size_t pos = 0;
        for (int length : lengths)
        {
            ASSERT_LE (pos + (size_t) length, dump.size());
            EXPECT_EQ (dump[pos], 0xF0);
            EXPECT_EQ (dump[pos + (size_t) length - 1], 0xF7);
            EXPECT_EQ (dump[pos + (size_t) length - 2], sc::messageChecksum (dump.data() + pos, length - 2));
            pos += (size_t) length;
        }
        EXPECT_EQ (pos, dump.size());
    }

    std::vector<int> presetMessageLengths()
    {
        std::vector<int> l { 12 };
        l.insert (l.end(), 32, 202);
        l.push_back (11);
        return l;
    }

    std::vector<int> cabMessageLengths()
    {
        std::vector<int> l { 11 };
        l.insert (l.end(), 64, 170);
        l.push_back (13);
        return l;
    }
}

TEST (SysexCodec, ClassifiesByFramingFunctionAndExactLength)
{
    const FormatCase cases[] =
    {
        { "gen2 preset, model byte not checked", 6487, 3, 1, 0, SYX_PRESET_GEN2, ASSET_PRESET },
        { "one byte more than a gen2 preset",    6488, 3, 1, 0, SYX_UNKNOWN, ASSET_FILE },
        { "gen2 bank with model 0",              830336, 4, 0, 0, SYX_UNKNOWN, ASSET_FILE },
        { "gen2 bank with model 3",              830336, 4, 3, 0, SYX_BANK_GEN2, ASSET_BANK },
        { "gen1 preset with byte 6 = 2",         2060, 4, 1, 2, SYX_UNKNOWN, ASSET_FILE },
        { "gen1 preset",                         2060, 119, 1, 1, SYX_PRESET_GEN1, ASSET_PRESET },
        { "gen1 bank with byte 6 = 1",           262156, 4, 1, 1, SYX_UNKNOWN, ASSET_FILE },
        { "gen1 bank",                           262156, 4, 1, 3, SYX_BANK_GEN1, ASSET_BANK },
        { "gen1 cab with function 122",          8204, 122, 1, 1, SYX_CAB_GEN1, ASSET_CAB },
        { "gen2 cab with function 10",           10904, 10, 3, 0, SYX_CAB_GEN2, ASSET_CAB },
        { "gen1 effect, short",                  663, 17, 1, 0, SYX_EFFECT_GEN1, ASSET_EFFECT },
        { "gen1 effect, long",                   689, 18, 1, 0, SYX_EFFECT_GEN1, ASSET_EFFECT },
        { "gen2 effect",                         1687, 18, 3, 0, SYX_EFFECT_GEN2, ASSET_EFFECT },
        { "preset length with cab function",     6487, 10, 3, 0, SYX_UNKNOWN, ASSET_FILE },
        { "unknown function",                    6487, 5, 3, 0, SYX_UNKNOWN, ASSET_FILE },
    };

    for (const auto& c : cases)
    {
        const auto b = frame (c.length, c.function, c.model, c.byte6);
        EXPECT_EQ (sc::getSysexFormat (b.data(), c.length), c.format) << c.what;
        EXPECT_EQ (sc::getAssetType (b.data(), c.length), c.type) << c.what;
    }
}

TEST (SysexCodec, ShortEmptyAndUnframedImagesAreUnknown)
{
    auto preset = frame (6487, 3, 3);
    preset.back() = 0x00;
    EXPECT_EQ (sc::getSysexFormat (preset.data(), 6487), SYX_UNKNOWN);

    preset = frame (6487, 3, 3);
    preset.front() = 0x00;
    EXPECT_EQ (sc::getSysexFormat (preset.data(), 6487), SYX_UNKNOWN);

    // Shorter than the header: nothing beyond the buffer is read (checked under ASan).
    for (int length : { 0, 1, 2, 5, 6, 8 })
    {
        auto* b = new uint8_t[(size_t) juce::jmax (1, length)];
        if (length > 0) { b[0] = 0xF0; b[length - 1] = 0xF7; }
        EXPECT_EQ (sc::getSysexFormat (b, length), SYX_UNKNOWN) << length;
        EXPECT_EQ (sc::getSysexNumber (b, length), -1) << length;
        EXPECT_EQ (sc::bytesPerValueOf (b, length), 0) << length;
        EXPECT_TRUE (PresetImageUtilities::getPresetNameFromSysex (b, (size_t) length).isEmpty());
        delete[] b;
    }

    EXPECT_EQ (sc::getSysexFormat (nullptr, 100), SYX_UNKNOWN);
    EXPECT_EQ (sc::getSysExModelByte (nullptr, 0), -1);
}

TEST (SysexCodec, ExpectedSizesAndPayloadTable)
{
    const std::pair<int, int> sizes[] = { { SYX_BANK_GEN1, 262156 }, { SYX_PRESET_GEN1, 2060 }, { SYX_EFFECT_GEN1, 663 },
                                          { SYX_CAB_GEN1, 8204 }, { SYX_PRESET_GEN2, 6487 }, { SYX_CAB_GEN2, 10904 },
                                          { SYX_EFFECT_GEN2, 1687 }, { SYX_BANK_GEN2, 830336 }, { SYX_UNKNOWN, 0 }, { 3, 0 } };
    for (auto [format, size] : sizes)
        EXPECT_EQ (sc::getExpectedFileSize (format), size) << format;

    struct { int length, function, model, byte6, payload, bpv; } rows[] =
    {
        { 2060, 4, 1, 0, 2048, 2 }, { 262156, 4, 0, 2, 262144, 2 }, { 663, 18, 1, 0, 651, 2 },
        { 689, 18, 1, 0, 677, 2 }, { 8204, 10, 1, 1, 8192, 2 }, { 8204, 122, 1, 1, 0, 2 },
        { 6487, 119, 3, 0, 2048, 3 }, { 10904, 122, 3, 0, 0, 5 }, { 1687, 18, 3, 0, 1675, 3 },
        { 830336, 119, 3, 0, 262144, 3 },
    };

    for (const auto& r : rows)
    {
        auto b = frame (r.length, r.function, r.model, r.byte6);
        EXPECT_EQ (sc::getPayloadLength (b.data(), r.length), r.payload) << r.length << "/" << r.function;
        EXPECT_EQ (sc::getBytesPerValue (b.data(), r.length), r.bpv) << r.length << "/" << r.function;
    }
}

TEST (SysexCodec, ReadingAnEffectsLayoutSetsItsFunctionTo18)
{
    auto effect = frame (663, 17, 1);
    EXPECT_EQ (sc::getBytesPerValue (effect.data(), 663), 2);
    EXPECT_EQ (effect[5], 18);

    auto other = frame (663, 17, 1);
    EXPECT_EQ (sc::bytesPerValueOf (other.data(), 663), 2);
    EXPECT_EQ (other[5], 17) << "the const form leaves the image alone";
}

TEST (SysexCodec, PresetDumpOfNumber200)
{
    const std::vector<int32_t> zeros (2048, 0);
    const auto dump = sc::buildPresetSysex (zeros.data(), 200, false);

    ASSERT_EQ (dump.size(), 6487u);
    EXPECT_EQ (dump[5], 0x77);
    EXPECT_EQ (dump[6], 1);    // bank
    EXPECT_EQ (dump[7], 72);   // preset within the bank
    EXPECT_EQ (dump[8], 0x00);
    EXPECT_EQ (dump[9], 0x10);
    expectMessagesValid (dump, presetMessageLengths());
    EXPECT_EQ (dump[6476 + 5], 0x79);
    EXPECT_EQ (dump[6476 + 6], 0); EXPECT_EQ (dump[6476 + 7], 0); EXPECT_EQ (dump[6476 + 8], 0);
    EXPECT_EQ (sc::getSysexFormat (dump.data(), 6487), SYX_PRESET_GEN2);
    EXPECT_EQ (sc::getSysexNumber (dump.data(), 6487), 200);

    const auto editBuffer = sc::buildPresetSysex (zeros.data(), 200, true);
    EXPECT_EQ (editBuffer[6], 0x7F);
    EXPECT_EQ (editBuffer[7], 0);
}

TEST (SysexCodec, PresetAndCabinetDumpsRoundTrip)
{
    std::vector<int32_t> words (2048);
    juce::Random rng (42);
    for (auto& w : words)
        w = rng.nextInt (1 << 21);

    const auto preset = sc::buildPresetSysex (words.data(), 300, false);
    EXPECT_EQ (sc::decodePresetSysex (preset.data(), (int) preset.size()), words);

    int32_t x = 0;
    for (auto w : words) x ^= w;
    EXPECT_EQ (preset[6476 + 6] | (preset[6476 + 7] << 7) | (preset[6476 + 8] << 14), x);

    std::vector<int32_t> cabWords (2048);
    for (auto& w : cabWords)
        w = rng.nextInt();
    cabWords[0] = -1;
    cabWords[1] = std::numeric_limits<int32_t>::min();

    const auto cab = sc::buildCabSysex (cabWords.data(), 7, false);
    ASSERT_EQ (cab.size(), 10904u);
    expectMessagesValid (cab, cabMessageLengths());
    EXPECT_EQ (sc::getSysexFormat (cab.data(), 10904), SYX_CAB_GEN2);
    EXPECT_EQ (sc::getSysexNumber (cab.data(), 10904), 7);

    // Word -1 is five groups of 7F and comes back as -1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (cab[11 + 8 + i], 0x7F);

    EXPECT_EQ (sc::decodeCabSysex (cab.data(), (int) cab.size()), cabWords);
    EXPECT_TRUE (sc::decodeCabSysex (cab.data(), 10000).empty()) << "a short image decodes to nothing";
}

TEST (SysexCodec, DecoderStopsAtTheEndWhenCountsLie)
{
    const std::vector<int32_t> zeros (2048, 0);
    auto dump = sc::buildPresetSysex (zeros.data(), 0, false);
    dump[12 + 6] = 0x7F;   // first data message claims 16,383 words
    dump[12 + 7] = 0x7F;
    const auto words = sc::decodePresetSysex (dump.data(), (int) dump.size());
    EXPECT_EQ (words.size(), 2048u);
}

TEST (SysexCodec, NamesAreCutTo31SevenBitCharacters)
{
    const auto field = sc::makeSysexName ("0123456789012345678901234567890123456789");
    EXPECT_EQ (field[30], '0');
    EXPECT_EQ (field[31], 0);

    const auto high = sc::makeSysexName (juce::String::charToString ((juce::juce_wchar) 0xC1) + "B");
    EXPECT_EQ (high[0], 0xC1 & 0x7F);
    EXPECT_EQ (high[1], 'B');

    const std::vector<int32_t> zeros (2048, 0);
    auto preset = sc::buildPresetSysex (zeros.data(), 5, false);
    sc::setSysexName ("Crunch Lead", preset.data(), (int) preset.size());
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (preset.data(), preset.size()), "Crunch Lead");
    expectMessagesValid (preset, presetMessageLengths());
    EXPECT_EQ (sc::decodePresetSysex (preset.data(), (int) preset.size())[2], 'C');

    // A second-generation cabinet has no name field: nothing changes, checksums stay valid.
    auto cab = sc::buildCabSysex (zeros.data(), 3, false);
    const auto before = cab;
    sc::setSysexName ("Anything", cab.data(), (int) cab.size());
    EXPECT_EQ (cab, before);
    expectMessagesValid (cab, cabMessageLengths());
}

TEST (SysexCodec, BlankImagesOfEveryForm)
{
    const int id = 0x002D49;

    auto p1 = sc::createSysexImage (SYX_PRESET_GEN1, 5, "(unknown)", id);
    ASSERT_EQ (p1.size(), 2060u);
    const Bytes head { 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x04, 0x00 };
    EXPECT_TRUE (std::equal (head.begin(), head.end(), p1.begin()));
    EXPECT_EQ (sc::getSysexFormat (p1.data(), 2060), SYX_PRESET_GEN1);
    EXPECT_EQ (sc::getSysexNumber (p1.data(), 2060), 5);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (p1.data(), 2060), "(unknown)");
    EXPECT_EQ (p1.back(), 0xF7);

    // The checksum: XOR of the 1,024 nibble pairs, as two nibbles before F7.
    int x = 0;
    for (int i = 0; i < 1024; ++i) x ^= p1[(size_t) (9 + 2 * i)] | (p1[(size_t) (10 + 2 * i)] << 4);
    EXPECT_EQ (p1[2057], x & 0x0F);
    EXPECT_EQ (p1[2058], (x >> 4) & 0x0F);

    auto bank2 = sc::createSysexImage (SYX_BANK_GEN2, 2, "ignored", id);
    ASSERT_EQ (bank2.size(), 830336u);
    EXPECT_EQ (sc::getSysexFormat (bank2.data(), 830336), SYX_BANK_GEN2);
    for (int j = 0; j < 128; ++j)
    {
        EXPECT_EQ (bank2[(size_t) (j * 6487 + 6)], 2);
        EXPECT_EQ (bank2[(size_t) (j * 6487 + 7)], j);
    }

    auto bank1 = sc::createSysexImage (SYX_BANK_GEN1, 1, "", id);
    EXPECT_EQ (sc::getSysexFormat (bank1.data(), (int) bank1.size()), SYX_BANK_GEN1);
    EXPECT_EQ (sc::getSysexNumber (bank1.data(), (int) bank1.size()), 1);

    auto c1 = sc::createSysexImage (SYX_CAB_GEN1, 4, "", id);
    EXPECT_EQ (sc::getSysexFormat (c1.data(), (int) c1.size()), SYX_CAB_GEN1);
    EXPECT_EQ (sc::getSysexNumber (c1.data(), (int) c1.size()), 5) << "a first-generation cabinet stores slot + 1";

    auto c2 = sc::createSysexImage (SYX_CAB_GEN2, 4, "", id);
    EXPECT_EQ (sc::getSysexNumber (c2.data(), (int) c2.size()), 4);
    expectMessagesValid (c2, cabMessageLengths());

    auto p2 = sc::createSysexImage (SYX_PRESET_GEN2, 130, "(unknown)", id);
    EXPECT_EQ (sc::getSysexNumber (p2.data(), (int) p2.size()), 130);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (p2.data(), p2.size()), "(unknown)");

    // Blank effects are framed as effects, so that they read back as what they are.
    for (int format : { SYX_EFFECT_GEN1, SYX_EFFECT_GEN2 })
    {
        auto e = sc::createSysexImage (format, 9, "Wah", id);
        EXPECT_EQ (sc::getSysexFormat (e.data(), (int) e.size()), format);
        EXPECT_EQ (sc::getSysexNumber (e.data(), (int) e.size()), 9);
        EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (e.data(), e.size()), "Wah");
    }

    EXPECT_TRUE (sc::createSysexImage (SYX_UNKNOWN, 0, "", id).empty());
}

TEST (SysexCodec, FirstGenerationNumbersStaySevenBitClean)
{
    // Numbers 128..255 written as a whole low byte would put a byte >= 0x80 inside the message.
    for (int n : { 0, 15, 16, 127, 128, 200, 255, 383 })
    {
        auto p = sc::createSysexImage (SYX_PRESET_GEN1, 0, "x", 0x002D49);
        sc::setDumpSlotNumber (n, p.data(), (int) p.size(), false);
        for (size_t i = 1; i + 1 < p.size(); ++i)
            ASSERT_LT (p[i], 0x80) << "number " << n << " byte " << i;
        EXPECT_EQ (sc::getSysexNumber (p.data(), (int) p.size()), n);
    }
}

TEST (SysexCodec, SlotNumbersByKind)
{
    const std::vector<int32_t> zeros (2048, 0);
    auto p = sc::buildPresetSysex (zeros.data(), 0, false);
    sc::setDumpSlotNumber (300, p.data(), (int) p.size(), false);
    EXPECT_EQ (p[6], 2); EXPECT_EQ (p[7], 44);
    sc::setDumpSlotNumber (300, p.data(), (int) p.size(), true);
    EXPECT_EQ (p[6], 127); EXPECT_EQ (p[7], 0);
    EXPECT_EQ (sc::decodePresetSysex (p.data(), (int) p.size()), zeros);

    auto c = sc::buildCabSysex (zeros.data(), 0, false);
    sc::setDumpSlotNumber (9, c.data(), (int) c.size(), true);
    EXPECT_EQ (c[6], 127);

    auto c1 = sc::createSysexImage (SYX_CAB_GEN1, 0, "", 0x002D49);
    sc::setDumpSlotNumber (3, c1.data(), (int) c1.size(), true);
    EXPECT_EQ (c1[6], 0) << "edit buffer of a first-generation cabinet";
}

TEST (SysexCodec, UnpackAndPackRoundTrip)
{
    auto p1 = sc::createSysexImage (SYX_PRESET_GEN1, 7, "Round Trip", 0x002D49);
    const auto values = sc::unpackSysexValues (p1.data(), (int) p1.size());
    ASSERT_EQ (values.size(), 1024u);
    EXPECT_EQ (values[2], 'R');

    const auto packed = sc::packValues (values.data(), (int) values.size(), 2);
    ASSERT_EQ (packed.size(), 2048u);
    EXPECT_TRUE (std::equal (packed.begin(), packed.end(), p1.begin() + 9));

    auto e2 = sc::createSysexImage (SYX_EFFECT_GEN2, 1, "Verb", 0x002D49);
    const auto effectValues = sc::unpackSysexValues (e2.data(), (int) e2.size());
    EXPECT_EQ (effectValues.size(), 558u);
    EXPECT_EQ (effectValues[0], 'V');
    const auto repacked = sc::packValues (effectValues.data(), 558, 3);
    EXPECT_TRUE (std::equal (repacked.begin(), repacked.end(), e2.begin() + 9));

    // Dumps of the message forms are never unpacked flat.
    const std::vector<int32_t> zeros (2048, 0);
    const auto preset = sc::buildPresetSysex (zeros.data(), 0, false);
    EXPECT_TRUE (sc::unpackSysexValues (preset.data(), (int) preset.size()).empty());
}

TEST (SysexCodec, ChecksumRepairOfEffectsAndBanks)
{
    auto e = frame (1687, 18, 3);
    e[9] = 0x41; e[10] = 0x01;   // value 0: low 8 bits 0xC1
    e[12] = 0x22;                // value 1
    sc::updateSysexChecksum (e.data(), 1687);
    EXPECT_EQ (e[1684], (0xC1 ^ 0x22) & 0x0F);
    EXPECT_EQ (e[1685], ((0xC1 ^ 0x22) >> 4) & 0x0F);

    auto bank = sc::createSysexImage (SYX_BANK_GEN2, 0, "", 0x002D49);
    bank[6487 * 5 + 20] = 0x11;   // corrupt a word of preset 5: its checksums no longer match
    sc::updateSysexChecksum (bank.data(), (int) bank.size());
    const Bytes preset5 (bank.begin() + 6487 * 5, bank.begin() + 6487 * 6);
    expectMessagesValid (preset5, presetMessageLengths());

    auto unknown = frame (100, 4, 1);
    const auto before = unknown;
    sc::updateSysexChecksum (unknown.data(), 100);
    sc::setSysexName ("x", unknown.data(), 100);
    EXPECT_EQ (unknown, before);
}

TEST (SysexCodec, VersionEffectIdAndNameOffsets)
{
    auto words = presetWords ("V", 301);
    const auto preset = sc::buildPresetSysex (words.data(), 0, false);
    EXPECT_EQ (sc::getSysexVersion (preset.data(), (int) preset.size()), 301);
    EXPECT_EQ (sc::getNameOffset (preset.data(), (int) preset.size()), 26);

    auto e2 = frame (1687, 18, 3);
    e2[108] = 0x1E; e2[109] = 0x01;   // 30 + 128
    EXPECT_EQ (sc::getSysexEffectId (e2.data(), 1687), 158);
    EXPECT_EQ (sc::getNameOffset (e2.data(), 1687), 9);

    auto e1 = frame (689, 18, 1);
    e1[75] = 0x6; e1[76] = 0x6;
    EXPECT_EQ (sc::getSysexEffectId (e1.data(), 689), 0x66);

    auto cab = frame (10904, 122, 3);
    EXPECT_EQ (sc::getNameOffset (cab.data(), 10904), 19);
    EXPECT_EQ (sc::getNameOffset (frame (2060, 4, 1).data(), 2060), 13);
}

TEST (SysexCodec, ABlankSecondGenerationPresetCarriesTheProcessorsDefaultTempo)
{
    // As the processor document sets the engine up.
    engine_startup();
    ASSERT_NE (controllers2_default_words(), nullptr);

    const auto blank = sc::createSysexImage (SYX_PRESET_GEN2, 3, "empty", 0x002D49);
    const auto words = sc::decodePresetSysex (blank.data(), (int) blank.size());
    ASSERT_GE (words.size(), (size_t) 2048);
    EXPECT_EQ (words[130], 141) << "the CONTROL record";
    EXPECT_EQ (words[131], CONTROL2_PARAM_COUNT);

    // Recalled, the blank preset runs at the processor's default tempo, not at the floor that a
    // tempo of 0 gives.
    auto recall = [] (const std::vector<int32_t>& image)
    {
        preset2_parse_image (1, -1, image.data(), image.size());
        return controllers2_tempo();
    };
    EXPECT_EQ (recall (std::vector<int32_t> (words.begin(), words.end())), 120.0f);
    auto withoutRecord = std::vector<int32_t> (words.begin(), words.end());
    std::fill (withoutRecord.begin() + 130, withoutRecord.end(), 0);
    EXPECT_EQ (recall (withoutRecord), 30.0f);
    EXPECT_EQ (recall (std::vector<int32_t> (words.begin(), words.end())), 120.0f);
    engine_shutdown();
}
