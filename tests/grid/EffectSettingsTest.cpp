#include "EffectSettingsTestSupport.h"
#include "config/ProfileManager.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/modifier_gen2.h"
#include <gtest/gtest.h>

/*  Capture of an effect's settings from the engine into a buffer and their application to an
    instance, on both generations, with the shipped configuration and profiles.               */
using namespace effect_settings_test;

namespace
{
    struct SettingsGeneration { int model; const char* name; };
    void PrintTo (const SettingsGeneration& g, std::ostream* os)   { *os << g.name; }

    class EffectSettings : public ::testing::TestWithParam<SettingsGeneration>
    {
    protected:
        void SetUp() override
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
            fixture = std::make_unique<GridPanelFixture> ("", GetParam().model, true);
            ASSERT_TRUE (fixture->configLoaded);
            presets = PresetManager::getInstance();
        }

        void TearDown() override   { fixture.reset(); }

        std::unique_ptr<GridPanelFixture> fixture;
        PresetManager* presets = nullptr;
    };
}

TEST_P (EffectSettings, CaptureAndApplyRoundTrip)
{
    const int model = GetParam().model;
    placeInEngine (model, chorusId);
    moveOffDefaults (model, chorusId);
    const auto edited = storedWords (model, chorusId);
    ASSERT_FALSE (edited.empty());

    presets->copyEffectToClipboard (chorusId, false);
    const auto* b = PresetManager::getEffectClipboard();
    EXPECT_EQ (b[PresetManager::effectIdWord], chorusId);
    ASSERT_EQ (b[PresetManager::effectCountWord], (int) edited.size());
    EXPECT_EQ (std::vector<int32_t> (b + 35, b + 35 + edited.size()), edited);

    loadDefaults (model, chorusId);
    ASSERT_NE (storedWords (model, chorusId), edited);
    EXPECT_TRUE (presets->pasteEffectFromClipboard (chorusId, false, -1));
    EXPECT_EQ (storedWords (model, chorusId), edited);
}

TEST_P (EffectSettings, AnEffectTheEngineDoesNotHoldLeavesTheBufferClear)
{
    const int model = GetParam().model;
    auto* b = PresetManager::getEffectClipboard();
    b[PresetManager::effectIdWord] = 999;
    b[PresetManager::effectCountWord] = 5;

    presets->copyEffectToClipboard (chorusId, false);   // not placed: not in the preset image
    EXPECT_EQ (b[PresetManager::effectIdWord], 0);
    EXPECT_EQ (b[PresetManager::effectCountWord], 0);

    placeInEngine (model, chorusId);
    moveOffDefaults (model, chorusId);
    loadDefaults (model, chorusId);
    const auto defaults = storedWords (model, chorusId);
    moveOffDefaults (model, chorusId);
    presets->pasteEffectFromClipboard (chorusId, false, -1);
    EXPECT_EQ (storedWords (model, chorusId), defaults);   // the defaults, nothing copied over them
}

TEST_P (EffectSettings, AHostileCountStaysInsideTheBlock)
{
    const int model = GetParam().model;
    placeInEngine (model, chorusId);
    std::vector<int32_t> before;
    if (model == 3)
        before.assign (engine2_state(), engine2_state() + ENGINE2_STATE_WORDS);
    else
        before.assign (preset_words, preset_words + PRESET_WORD_COUNT);

    // A decoded file claiming 500 values, every word of it 7.
    std::vector<int32_t> file ((size_t) PresetManager::effectBufferWords, 7);
    file[PresetManager::effectIdWord] = chorusId;
    file[PresetManager::effectCountWord] = 500;
    PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), file.data(), (int) (file.size() * sizeof (int32_t)));
    ASSERT_TRUE (presets->pasteEffectFromClipboard (chorusId, true, model));

    std::vector<int32_t> after;
    int first = 0, end = 0;
    if (model == 3)
    {
        after.assign (engine2_state(), engine2_state() + ENGINE2_STATE_WORDS);
        auto* block = findEngineBlockById (chorusId);
        first = block->state_offset;
        end = first + (block->common_param_index + 1) * engine2_type_stride (block->type);
    }
    else
    {
        after.assign (preset_words, preset_words + PRESET_WORD_COUNT);
        auto* block = block_find_by_id (chorusId);
        first = (int) (block->params - preset_words);
        end = first + block->param_count;
    }
    for (int w = 0; w < (int) after.size(); ++w)
        if (w < first || w >= end)
            ASSERT_EQ (after[(size_t) w], before[(size_t) w]) << "word " << w << " outside the block";
    if (model == 3)
        EXPECT_EQ (storedWords (model, chorusId)[0], 7);
}

INSTANTIATE_TEST_SUITE_P (BothGenerations, EffectSettings,
                          ::testing::Values (SettingsGeneration { 1, "Granite" }, SettingsGeneration { 3, "Quartz" }));

//==============================================================================
TEST (EffectSettingsBuffers, OnlyTheFirst2155BytesOfAFileCount)
{
    std::vector<uint8_t> file (2232, 0xFF);
    auto* b = PresetManager::getCustomEffectBuffer();
    PresetManager::loadEffectSettings (b, file.data(), (int) file.size());
    EXPECT_EQ (b[537], -1);
    EXPECT_EQ ((uint32_t) b[538], 0x00FFFFFFu);   // the low three bytes of word 538
    for (int w = 539; w < PresetManager::effectBufferWords; ++w)
        ASSERT_EQ (b[w], 0) << "word " << w;
}

TEST (EffectSettingsBuffers, FirstGenerationLevelsSpreadOnTheSecond)
{
    engine_reset_for_tests();
    engine2_reset_for_tests();
    GridPanelFixture f ("", 3, true);
    ASSERT_TRUE (f.configLoaded);
    placeInEngine (3, chorusId);
    auto* block = findEngineBlockById (chorusId);
    ASSERT_NE (block, nullptr);

    // The first two level parameters of the type, and one the settings leave out.
    std::vector<int> levels;
    for (int r = 0; r < block->param_count && levels.size() < 2; ++r)
    {
        ParameterInfo info;
        if (ProfileManager::getInstance()->getParameterInfo (block->type, r, info) && (info.paramType == "LIN" || info.paramType == "LOG"))
            levels.push_back (r);
    }
    ASSERT_EQ (levels.size(), 2u);
    const int n = levels[1] + 1;
    ASSERT_LT (n, block->param_count);

    std::vector<int32_t> file ((size_t) PresetManager::effectBufferWords, 0);
    file[PresetManager::effectIdWord] = chorusId;
    file[PresetManager::effectCountWord] = n;
    file[(size_t) (35 + levels[0])] = 128;
    file[(size_t) (35 + levels[1])] = 255;
    PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), file.data(), (int) (file.size() * 4));
    engine2_set_param_by_id (chorusId, n, (float) engine2_param_default (chorusId, n) + 1.0f);

    ASSERT_TRUE (PresetManager::getInstance()->pasteEffectFromClipboard (chorusId, true, 1));
    const auto words = storedWords (3, chorusId);
    EXPECT_EQ (words[(size_t) levels[0]], 32896);
    EXPECT_EQ (words[(size_t) levels[1]], 65535);
    EXPECT_EQ (words[(size_t) n], (int32_t) engine2_param_default (chorusId, n));
}

TEST (EffectSettingsBuffers, ModifiersFollowTheSettingsToAnotherInstanceOfTheType)
{
    engine_reset_for_tests();
    engine2_reset_for_tests();
    GridPanelFixture f ("", 3, true);
    ASSERT_TRUE (f.configLoaded);
    const auto* entry = f.model().getEffectInfo (chorusId);
    ASSERT_NE (entry, nullptr);
    int other = -1;
    for (int j = 0; j < f.model().getNumPoolEntries(); ++j)
        if (auto* e = f.model().getPoolEntry (j); e->type == entry->type && e->id != chorusId)
            other = e->id;
    ASSERT_GT (other, 0);
    placeInEngine (3, other);

    std::vector<int32_t> file ((size_t) PresetManager::effectBufferWords, 0);
    file[PresetManager::effectIdWord] = chorusId;
    const int at = PresetManager::effectModifierWord;
    file[(size_t) at] = 1;           // a source
    file[(size_t) at + 8] = chorusId;   // owned by the captured instance
    file[(size_t) at + 9] = 0;
    file[(size_t) at + 13 + 8] = 150;   // a record of another effect ends the list
    PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), file.data(), (int) (file.size() * 4));

    ASSERT_TRUE (PresetManager::getInstance()->pasteEffectFromClipboard (other, true, 3));
    int owned = 0;
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        if (engine2_load (modifier2_table()[i].block_id) == other)
            ++owned;
    EXPECT_EQ (owned, 1);
}
