#include "GridPanelFixture.h"
#include "support/QueuedMessages.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "document/EngineGridCells.h"
#include <gtest/gtest.h>

namespace
{
    void pumpMessagesFor (int milliseconds)
    {
        deliverQueuedMessages();   // what is queued arrives however long each delivery takes
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // A rebuild deletes every cell: a held cell that goes away tells that one happened.
    juce::Component::SafePointer<BlockComponent> firstCellOf (GridComponent& panel)
    {
        return panel.getBlockGrid()->getBlockComponentAt (0);
    }
}

// The preset manager re-announces its edited state for many reasons (an amp's page that opens
// refreshes the amp names, a plain store, a patch-dump reply). Rebuilding the cells on those made
// a loop with the effect panel, which reopened the amp's page on every rebuild, and the cells
// never finished their animation.
TEST (GridReload, OnlyAMessageThatBringsAPresetRebuildsTheCells)
{
    GridPanelFixture f ("", 1, true);
    ASSERT_TRUE (f.configLoaded);
    auto* presets = PresetManager::getInstance();

    presets->setPresetEditedAndNotify (false, true);
    pumpMessagesFor (100);
    auto cell = firstCellOf (*f.panel);
    ASSERT_NE (cell.getComponent(), nullptr);

    presets->refreshAmpNames (-1);
    pumpMessagesFor (200);
    presets->setPresetEditedAndNotify (true, false);
    pumpMessagesFor (1000);
    EXPECT_NE (cell.getComponent(), nullptr) << "a re-announcement rebuilt the cells";

    // Change messages are merged until delivered: a load followed at once by a re-announcement
    // still rebuilds, exactly once.
    presets->setPresetEditedAndNotify (false, true);
    presets->refreshAmpNames (-1);
    pumpMessagesFor (100);
    EXPECT_EQ (cell.getComponent(), nullptr) << "the load was missed";
    auto rebuilt = firstCellOf (*f.panel);
    ASSERT_NE (rebuilt.getComponent(), nullptr);
    pumpMessagesFor (1000);
    EXPECT_NE (rebuilt.getComponent(), nullptr);
}

// The preset manager marks a preset empty through recalls only: a library preset or an effect
// asset loaded into the engine leaves the mark as it was. A reload shows the engine's blocks all
// the same; only with nothing in the engine does the grid load as an empty preset.
TEST (GridReload, AnEmptyPresetLoadsEmptyButNeverHidesTheEnginesBlocks)
{
    GridPanelFixture f ("", 1, true);
    ASSERT_TRUE (f.configLoaded);
    auto* presets = PresetManager::getInstance();
    const int savedSource = presets->getSourceType();
    presets->setSourceType (PresetManager::bankFileSource);   // a single preset file is never empty
    ASSERT_TRUE (presets->isCurrentPresetEmpty()) << "this program recalled no preset";
    const EngineGridCells engine (1);
    for (int cell = 0; cell < EngineGridCells::numCells; ++cell)
        engine.clearCell (cell);

    EXPECT_TRUE (f.model().getHost().isCurrentPresetEmpty());

    engine.placeBlock (0, 106);
    EXPECT_FALSE (f.model().getHost().isCurrentPresetEmpty());
    presets->setPresetEditedAndNotify (true, true);
    pumpMessagesFor (100);
    ASSERT_NE (f.model().getBlock (0), nullptr);
    EXPECT_EQ (f.model().getBlock (0)->id, 106);
    engine.clearCell (0);
    presets->setSourceType (savedSource);
}
