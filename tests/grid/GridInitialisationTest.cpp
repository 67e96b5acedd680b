#include "GridPanelFixture.h"
#include "config/ProfileManager.h"
#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include <gtest/gtest.h>

namespace
{
    struct Generation { int model; const char* name; };
    void PrintTo (const Generation& g, std::ostream* os)   { *os << g.name; }

    // The engine's values of an effect's parameters, as the document reads them.
    std::vector<double> engineValues (int model, int effectId, int count)
    {
        std::vector<double> values;
        for (int k = 0; k < count; ++k)
        {
            if (model == 3)
                values.push_back (block2_get_param_value (effectId, k));
            else if (fx_block* block = block_find_by_id (effectId))
                values.push_back (k < block->param_count ? block->params[k] : 0);
        }
        return values;
    }

    // Moves parameter k of an effect away from its default.
    void disturb (int model, int effectId, int k)
    {
        if (model == 3)
            engine2_set_param_by_id (effectId, k, (float) block2_get_param_value (effectId, k) + 1.0f);
        else if (fx_block* block = block_find_by_id (effectId))
            block->params[k] += 1;
    }

    class GridInitialisation : public ::testing::TestWithParam<Generation>
    {
    protected:
        // Every test starts from the engine's defaults.
        void SetUp() override
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
        }
    };
}

TEST_P (GridInitialisation, ResetsTheGivenBlockNotTheSelectedOne)
{
    const int model = GetParam().model;
    GridPanelFixture f ("", model, true);
    ASSERT_TRUE (f.configLoaded);
    auto& graph = f.model();

    const int chorus = 116, delay = 112;
    buildGrid (graph, { { 0, 0, chorus }, { 0, 1, delay } });
    graph.selectBlock (blockIdAt (0, 1), false);   // the delay is selected

    auto* entry = graph.getEffectInfo (chorus);
    ASSERT_NE (entry, nullptr);
    const int count = ProfileManager::getInstance()->countVariantParameters (entry->type, 0);
    ASSERT_GT (count, 2);

    const auto chorusDefaults = engineValues (model, chorus, count);
    const auto delayDefaults = engineValues (model, delay, count);
    disturb (model, chorus, 1);
    disturb (model, delay, 1);
    const auto delayDisturbed = engineValues (model, delay, count);
    ASSERT_NE (engineValues (model, chorus, count), chorusDefaults);
    ASSERT_NE (delayDisturbed, delayDefaults);

    f.log.take();
    f.panel->initializeBlock (blockIdAt (0, 0));

    EXPECT_EQ (engineValues (model, chorus, count), chorusDefaults);
    EXPECT_EQ (engineValues (model, delay, count), delayDisturbed);   // the selected block is left alone
    EXPECT_EQ (graph.getSelectedBlockId(), blockIdAt (0, 1));
    EXPECT_TRUE (f.log.take().contains ("Message_GridFilterSelected_116"));
    EXPECT_TRUE (PresetManager::getInstance()->isPresetEdited());

    // The next change message after the reset is its own echo: swallowed once.
    EXPECT_TRUE (f.panel->willSkipNextChange());
    f.panel->changeListenerCallback (PresetManager::getInstance());
    EXPECT_FALSE (f.panel->willSkipNextChange());
}

TEST_P (GridInitialisation, PseudoBlocksCountByTheirPoolInstancesType)
{
    const int model = GetParam().model;
    GridPanelFixture f ("", model, true);
    ASSERT_TRUE (f.configLoaded);
    auto& graph = f.model();

    for (const auto& [gridId, effectId] : { std::pair { -1, 139 }, std::pair { 1000, 140 }, std::pair { -2, 141 } })
    {
        SCOPED_TRACE (effectId);
        auto* entry = graph.getEffectInfo (effectId);
        ASSERT_NE (entry, nullptr);
        EXPECT_GT (ProfileManager::getInstance()->countVariantParameters (entry->type, 0), 0) << entry->type;

        f.log.take();
        f.panel->initializeBlock (gridId);
        EXPECT_EQ (f.log.take(), juce::StringArray ("Message_GridFilterSelected_" + juce::String (effectId)));
    }
}

TEST_P (GridInitialisation, InitialisingAllCoversTheGenerationsEffectRange)
{
    const int model = GetParam().model;
    GridPanelFixture f ("", model, true);
    ASSERT_TRUE (f.configLoaded);
    auto& graph = f.model();
    buildGrid (graph, { { 0, 0, 116 } });

    const int last = model == 3 ? 169 : 168;
    EXPECT_EQ (PresetManager::getLastEffectId(), last);

    // Disturb the first and the last effect of the range that the pool holds.
    std::vector<std::pair<int, std::vector<double>>> saved;
    for (int e : { 100, last })
    {
        auto* entry = graph.getEffectInfo (e);
        ASSERT_NE (entry, nullptr) << e;
        const int count = ProfileManager::getInstance()->countVariantParameters (entry->type, 0);
        ASSERT_GT (count, 1) << e;
        saved.push_back ({ e, engineValues (model, e, count) });
        disturb (model, e, 1);
        ASSERT_NE (engineValues (model, e, count), saved.back().second) << e;
    }

    f.log.take();
    f.panel->initializeAllBlocks (0);
    for (auto& [e, values] : saved)
        EXPECT_EQ (engineValues (model, e, (int) values.size()), values) << e;
    EXPECT_EQ (f.log.take(), juce::StringArray ("Message_GridFilterSelected_0"));
}

TEST_P (GridInitialisation, TheResetGoesToTheProcessorsEditBuffer)
{
    // After Ctrl+I a processor must hold the defaults the page shows: the edit buffer is sent.
    const int model = GetParam().model;
    GridPanelFixture f ("", model, true);
    ASSERT_TRUE (f.configLoaded);
    buildGrid (f.model(), { { 0, 0, 116 } });

    auto* presets = PresetManager::getInstance();
    auto& services = presets->getServices();
    const auto saved = services;
    std::vector<std::pair<int, bool>> sent;
    services.sendPreset = [&sent] (int number, const uint8_t*, int, bool stored) { sent.push_back ({ number, stored }); };
    services.hasTransferOwner = [] { return false; };
    services.isSendingSysEx = [] { return false; };
    presets->setPresetEdited (false);

    f.panel->initializeBlock (blockIdAt (0, 0));
    services = saved;

    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].first, presets->getCurrentPresetNumber());
    EXPECT_FALSE (sent[0].second);   // the edit buffer, not a stored preset
    EXPECT_TRUE (presets->isPresetEdited());
}

INSTANTIATE_TEST_SUITE_P (BothGenerations, GridInitialisation,
                          ::testing::Values (Generation { 1, "Granite" }, Generation { 3, "Quartz" }));
