#include "AssetTestSupport.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "presets/PresetManager.h"
#include <gtest/gtest.h>

/*  The effect file an effect settings buffer becomes, read back by the library's own codec. */
namespace
{
    using Buffer = std::vector<int32_t>;
    Buffer blankEffectBuffer()   { return Buffer ((size_t) PresetManager::effectBufferWords, 0); }
}

TEST (EffectSysex, AnAllZeroBufferIsAFramedEffectWithAZeroChecksum)
{
    const auto buffer = blankEffectBuffer();
    const auto image = SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 3);
    ASSERT_EQ ((int) image.size(), 1687);
    const std::vector<uint8_t> header { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x12, 0x01, 0x00, 0x00 };
    EXPECT_TRUE (std::equal (header.begin(), header.end(), image.begin()));
    EXPECT_EQ (image[1684], 0);
    EXPECT_EQ (image[1685], 0);
    EXPECT_EQ (image[1686], 0xF7);
    EXPECT_EQ (SysexCodec::getSysexFormat (image.data(), (int) image.size()), SYX_EFFECT_GEN2);
}

TEST (EffectSysex, TheChecksumCoversTheFirst558GroupsOnly)
{
    auto buffer = blankEffectBuffer();
    buffer[0] = 0x1F5;    // groups 75 03 00: x = 0x75 | 3 << 7 = 0x1F5
    buffer[40] = 0x80;    // groups 00 01 00: x ^= 0x80
    const auto image = SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 3);
    EXPECT_EQ (image[1684], (0x1F5 ^ 0x80) & 0x0F);
    EXPECT_EQ (image[1685], ((0x1F5 ^ 0x80) >> 4) & 0x0F);

    // Word 558 starts at offset 1683, the last packed byte, outside the checksum.
    auto later = buffer;
    later[558] = 0x55;
    const auto other = SysexCodec::buildEffectSysex (later.data(), 0x002D49, 3);
    EXPECT_EQ (other[1683], 0x55);
    EXPECT_EQ (other[1684], image[1684]);
    EXPECT_EQ (other[1685], image[1685]);
}

TEST (EffectSysex, TheLayoutReadsBackAsAnEffectAssetOfTheModel)
{
    for (int model : { 1, 3 })
    {
        auto buffer = blankEffectBuffer();
        PresetManager::writeEffectName (buffer.data(), "Chorus_2");
        buffer[PresetManager::effectIdWord] = 116;
        buffer[PresetManager::effectCountWord] = 3;
        buffer[35] = 1000; buffer[36] = 0x1ABCDE; buffer[37] = 65535;
        buffer[PresetManager::effectModifierWord + 8] = 116;

        auto image = std::make_shared<std::vector<uint8_t>> (SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, model));
        const auto record = AssetRecord::fromImage (image, image->data(), (int) image->size());
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->type, ASSET_EFFECT);
        EXPECT_EQ (record->model, model);
        EXPECT_EQ (record->effectId, 116);
        EXPECT_EQ (record->name.trimEnd(), "Chorus_2");

        const auto* words = record->getDecodedImage();
        ASSERT_NE (words, nullptr);
        ASSERT_GE (record->getDecodedSize(), 558);
        for (int w : { 33, 34, 35, 36, 37, PresetManager::effectModifierWord + 8 })
            EXPECT_EQ (words[w], buffer[(size_t) w]) << "word " << w;
    }
}

TEST (EffectSysex, NamesAreSevenBitPaddedAndEndInZero)
{
    auto buffer = blankEffectBuffer();
    PresetManager::writeEffectName (buffer.data(), juce::String::fromUTF8 ("D\xc3\xa9lay ") + juce::String::repeatedString ("x", 40));
    EXPECT_EQ (buffer[0], 'D');
    EXPECT_EQ (buffer[1], 0xE9 & 0x7F);   // no locale: the character's low seven bits
    EXPECT_EQ (buffer[31], 0);
    for (int i = 0; i < 31; ++i)
        EXPECT_GE (buffer[(size_t) i], 0);

    PresetManager::writeEffectName (buffer.data(), "Amp");
    EXPECT_EQ (buffer[3], ' ');
    EXPECT_EQ (buffer[30], ' ');
    EXPECT_EQ (PresetManager::readEffectName (buffer.data()), "Amp");
}
