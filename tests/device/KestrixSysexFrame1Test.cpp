#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include <gtest/gtest.h>

using namespace KestrixSysexFrame1;

namespace
{
Bytes hex (std::initializer_list<int> values)
{
    Bytes b;
    for (auto v : values)
        b.push_back ((juce::uint8) v);
    return b;
}
}

TEST (KestrixSysexFrame1Test, RequestsAreByteExact)
{
    struct Case { const char* what; Bytes actual; Bytes expected; };
    const Case cases[] = {
        { "param set 106/3/0", paramSet (11593, 1, 106, 3, 0, true),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x0A, 0x06, 0x03, 0x00, 0x00, 0x00, 0x01, 0xF7 }) },
        { "param set clamps 300 to 255", paramSet (11593, 1, 106, 3, 300, true),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x0A, 0x06, 0x03, 0x00, 0x0F, 0x0F, 0x01, 0xF7 }) },
        { "param query keeps the low 8 bits", paramSet (11593, 1, 106, 3, 300, false),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x0A, 0x06, 0x03, 0x00, 0x0C, 0x02, 0x00, 0xF7 }) },
        { "modifier set", modifierSet (11593, 0, 100, 2, 5, 17, true),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x07, 0x04, 0x06, 0x02, 0x00, 0x05, 0x00, 0x01, 0x01, 0x01, 0xF7 }) },
        { "place effect", placeEffect (11593, 1, 106, 13),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x05, 0x0A, 0x06, 0x0D, 0xF7 }) },
        { "connect effect", connectEffect (11593, 1, 4, 9, 1),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x06, 0x04, 0x09, 0x01, 0xF7 }) },
        { "query version", queryVersion (11593, 1),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x08, 0x00, 0x00, 0xF7 }) },
        { "query version, second generation form", queryVersionSecondGeneration(),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x08, 0x0A, 0x00, 0x00, 0x15, 0xF7 }) },
        { "preset 300 requested", patchDumpRequest (11593, 1, 0, 299),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x03, 0x00, 0x0B, 0x12, 0xF7 }) },
        { "bank 1 requested", patchDumpRequest (11593, 0, 3, 0),
          hex ({ 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x03, 0x03, 0x00, 0x00, 0xF7 }) },
        // An id byte that cannot stand in SysEx is cut to seven bits rather than sent as a status byte.
        { "id bytes stay 7-bit", queryVersion (0x80ff80, 1),
          hex ({ 0xF0, 0x00, 0x7F, 0x00, 0x01, 0x08, 0x00, 0x00, 0xF7 }) },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

TEST (KestrixSysexFrame1Test, GridAndNameMessages)
{
    std::array<std::pair<int, int>, 48> cells {};
    auto empty = setGrid (11593, 1, cells);
    ASSERT_EQ (empty.size(), 204u);
    EXPECT_EQ (empty[201], 0);
    EXPECT_EQ (empty[202], 0);
    EXPECT_EQ (empty[203], 0xF7);

    cells[5] = { 106, 3 };
    cells[6] = { 0x21, 0 };
    auto grid = setGrid (11593, 1, cells);
    EXPECT_EQ (grid[9 + 4 * 5], 0x0A);
    EXPECT_EQ (grid[10 + 4 * 5], 0x06);
    EXPECT_EQ (grid[11 + 4 * 5], 0x03);
    EXPECT_EQ (fromNibbles (grid[201], grid[202]), 106 ^ 3 ^ 0x21);

    auto name = setName (11593, 1, juce::String::fromUTF8 ("Crunchy Lead Tone With Extra   "));
    ASSERT_EQ (name.size(), 30u);
    EXPECT_EQ (juce::String ((const char*) name.data() + 6, 20), "Crunchy Lead Tone Wi");
    EXPECT_EQ (name[26], 0);
    EXPECT_EQ (name[29], 0xF7);

    auto shortName = nameField ("Clean  ");
    EXPECT_EQ (juce::String ((const char*) shortName.data(), 5), "Clean");
    EXPECT_EQ (shortName[5], 0);
}

TEST (KestrixSysexFrame1Test, DumpsAreBuiltAndChecked)
{
    std::vector<juce::uint32> words (1024, 0);
    auto zero = dump (11593, 1, 1, 5, words.data(), words.size());
    ASSERT_EQ ((int) zero.size(), presetDumpSize);
    EXPECT_EQ (Bytes (zero.begin() + 5, zero.begin() + 9), hex ({ 0x04, 0x01, 0x05, 0x00 }));
    EXPECT_EQ (zero[2057], 0);
    EXPECT_EQ (zero[2058], 0);
    EXPECT_EQ (zero[2059], 0xF7);
    EXPECT_EQ (checkDump (zero.data(), zero.size()), "");

    words[10] = 0xAB;
    auto one = dump (11593, 1, 0, 299, words.data(), words.size());
    EXPECT_EQ (one[9 + 20], 0x0B);
    EXPECT_EQ (one[10 + 20], 0x0A);
    EXPECT_EQ (one[2057], 0x0B);
    EXPECT_EQ (one[2058], 0x0A);
    EXPECT_EQ (one[7], 0x0B);    // number 299: bits 8 and above are lost
    EXPECT_EQ (one[8], 0x02);
    EXPECT_EQ (checkDump (one.data(), one.size()), "");

    auto corrupt = one;
    corrupt[100] ^= 0x01;
    EXPECT_EQ (checkDump (corrupt.data(), corrupt.size()), "bad checksum");

    auto cut = one;
    cut.pop_back();
    EXPECT_NE (checkDump (cut.data(), cut.size()), "");

    auto garbage = one;
    garbage[500] = 0xF0;
    EXPECT_NE (checkDump (garbage.data(), garbage.size()), "");

    EXPECT_TRUE (dump (11593, 1, 6, 0, words.data(), words.size()).empty());
    // A bank kind asks for a bank's worth of data, never a preset's.
    EXPECT_TRUE (dump (11593, 1, 2, 0, words.data(), words.size()).empty());

    std::vector<juce::uint32> bankWords (bankDataBytes, 0x11);
    auto bank = dump (11593, 0, 2, 0, bankWords.data(), bankWords.size());
    ASSERT_EQ ((int) bank.size(), bankDumpSize);
    EXPECT_EQ (checkDump (bank.data(), bank.size()), "");
}

TEST (KestrixSysexFrame1Test, FunctionNames)
{
    EXPECT_EQ (getKestrixSysexFunctionName (1), "PARAM_DUMP");
    EXPECT_EQ (getKestrixSysexFunctionName (4), "PATCH_RCV");
    EXPECT_EQ (getKestrixSysexFunctionName (12), "SET_GRID");
    EXPECT_EQ (getKestrixSysexFunctionName (19), "CANCELED");
    EXPECT_EQ (getKestrixSysexFunctionName (0), "_UNKNOWN_");
    EXPECT_EQ (getKestrixSysexFunctionName (20), "_UNKNOWN_");
    EXPECT_EQ (getKestrixSysexFunctionName (129), "_UNKNOWN_");
}

#include "device/protocol/KestrixDumpBuilder.h"
#include "config/SettingsGlobals.h"
#include "engine/core/engine.h"

TEST (KestrixDumpBuilderTest, TheCurrentPresetBecomesACheckedDump)
{
    engine_reset_for_tests();
    const int savedModel = DefaultProfile, savedId = sysexID;
    DefaultProfile = 1;
    sysexID = 11593;

    auto dumpBytes = KestrixDumpBuilder::buildFirstGenerationDump (1, 5);
    ASSERT_EQ ((int) dumpBytes.size(), presetDumpSize);
    EXPECT_EQ (Bytes (dumpBytes.begin() + 4, dumpBytes.begin() + 9), hex ({ 0x01, 0x04, 0x01, 0x05, 0x00 }));
    EXPECT_EQ (dumpBytes.back(), 0xF7);
    EXPECT_EQ (checkDump (dumpBytes.data(), dumpBytes.size()), "");

    // The engine reads the dump back as the same preset.
    int32_t image[PRESET_IMAGE_WORDS] {};
    preset_image_build_into (image, -1);
    for (int i = 0; i < PRESET_IMAGE_WORDS; ++i)
        ASSERT_EQ (fromNibbles (dumpBytes[(size_t) (9 + 2 * i)], dumpBytes[(size_t) (10 + 2 * i)]), image[i] & 0xff) << i;

    EXPECT_TRUE (KestrixDumpBuilder::buildFirstGenerationDump (6, 0).empty());
    EXPECT_TRUE (KestrixDumpBuilder::buildFirstGenerationDump (2, 0).empty());

    DefaultProfile = savedModel;
    sysexID = savedId;
}

#include "device/protocol/KestrixSysexImages2.h"

TEST (KestrixDumpBuilderTest, TheDeviceDumpFollowsTheModel)
{
    engine_reset_for_tests();
    const int savedModel = DefaultProfile;

    DefaultProfile = 1;
    EXPECT_EQ ((int) KestrixDumpBuilder::buildDeviceDumpSysEx (1, 5).size(), presetDumpSize);

    DefaultProfile = 3;
    auto quartz = KestrixDumpBuilder::buildDeviceDumpSysEx (1, 200);
    ASSERT_EQ ((int) quartz.size(), KestrixSysexImages2::presetDumpSize2);
    std::vector<juce::uint32> image (2048);
    EXPECT_TRUE (KestrixSysexImages2::decodePresetSysex (quartz.data(), (int) quartz.size(), image.data()));
    EXPECT_TRUE (KestrixDumpBuilder::buildDeviceDumpSysEx (1, 400).empty());
    EXPECT_EQ ((int) KestrixDumpBuilder::buildDeviceDumpSysEx (0, 0).size(), KestrixSysexImages2::presetDumpSize2);

    DefaultProfile = savedModel;
}

#include "engine/gen2/engine2_sync.h"
#include <future>
#include <thread>

namespace
{
    // One audio block of the engine on a thread of its own, held running until released.
    struct RunningAudioBlock
    {
        std::promise<void> release;
        std::atomic<bool> started { false }, ran { false };
        std::thread thread;

        RunningAudioBlock()
        {
            thread = std::thread ([this, done = release.get_future()]
            {
                ran = engine2_audio_begin();
                started = true;
                done.wait();
                if (ran)
                    engine2_audio_end();
            });
            while (! started)
                std::this_thread::yield();
        }

        void finish()
        {
            if (thread.joinable())
            {
                release.set_value();
                thread.join();
            }
        }

        ~RunningAudioBlock()   { finish(); }
    };

    // Whether an audio block could start now (asked while no other block runs).
    bool anAudioBlockRuns()
    {
        return std::async (std::launch::async, []
        {
            const bool runs = engine2_audio_begin();
            if (runs)
                engine2_audio_end();
            return runs;
        }).get();
    }
}

TEST (KestrixDumpBuilderTest, TheAudioThreadIsHeldOffWhileTheCurrentPresetIsRead)
{
    engine_reset_for_tests();
    const int savedModel = DefaultProfile;

    for (int model : { 1, 3 })
    {
        DefaultProfile = model;
        ASSERT_TRUE (anAudioBlockRuns());

        // A block already running is waited for before the preset is read: the build has set
        // the engine's busy marker and waits for the block to leave.
        RunningAudioBlock audio;
        ASSERT_TRUE (audio.ran);
        auto build = std::async (std::launch::async, [] { return KestrixDumpBuilder::buildDeviceDumpSysEx (1, 5); });
        EXPECT_EQ (build.wait_for (std::chrono::milliseconds (200)), std::future_status::timeout)
            << "model " << model << ": the preset was read while an audio block ran";

        audio.finish();
        const auto dump = build.get();
        EXPECT_EQ ((int) dump.size(), model == 3 ? KestrixSysexImages2::presetDumpSize2 : presetDumpSize) << model;
        EXPECT_TRUE (anAudioBlockRuns()) << "model " << model << ": the marker is cleared after the build";
    }

    // A refused request reads nothing and leaves the audio thread alone, even mid-block.
    DefaultProfile = 1;
    RunningAudioBlock audio;
    auto refused = std::async (std::launch::async, []
    {
        return KestrixDumpBuilder::buildFirstGenerationDump (6, 0).empty()
            && KestrixDumpBuilder::buildSecondGenerationDeviceDump (true, 400).empty();
    });
    const bool answered = refused.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    audio.finish();
    EXPECT_TRUE (answered);
    EXPECT_TRUE (refused.get());
    EXPECT_TRUE (anAudioBlockRuns());

    DefaultProfile = savedModel;
}
