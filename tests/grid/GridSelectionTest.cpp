#include "GridPanelFixture.h"
#include <gtest/gtest.h>

namespace
{
    struct SelectionFixture : GridPanelFixture
    {
        SelectionFixture() : GridPanelFixture ("")
        {
            model().setHost (&host);
            buildGrid (model(), { { 0, 1, 105 }, { 2, 4, 120 }, { 1, 3, 0 } });
            model().makeShunt (blockIdAt (3, 0), false);
            log.take();
        }

        ~SelectionFixture()   { model().setHost (nullptr); }

        juce::StringArray select (int blockId)
        {
            model().selectBlock (blockId, true);
            return log.take();
        }

        QuietGridHost host;
    };

    juce::StringArray one (const char* message)   { return juce::StringArray (message); }
}

TEST (GridSelection, AnnouncesTheModelsSelectionAsWritten)
{
    SelectionFixture f;

    struct Case { int blockId; const char* message; };
    const Case cases[] = {
        { blockIdAt (0, 1), "Message_GridFilterSelected_SELECTED__105" },
        { blockIdAt (0, 1), "Message_GridFilterSelected_SELECTED__105" },   // the same block again
        { blockIdAt (2, 4), "Message_GridFilterSelected_SELECTED__120" },
        { -1, "Message_GridFilterSelected_139" },
        { 1000, "Message_GridFilterSelected_140" },
        { -2, "Message_GridFilterSelected_141" },
        { blockIdAt (1, 3), "Message_GridFilterSelected_0" },                // an empty cell
        { blockIdAt (3, 0), "Message_GridFilterSelected_0" },                // a shunt
        { 0, "Message_GridFilterSelected_0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (f.select (c.blockId), one (c.message)) << c.blockId;

    EXPECT_TRUE (f.select (999).isEmpty());                                  // names no block
    EXPECT_TRUE (f.select (-3).isEmpty());
}

TEST (GridSelection, EditsAnnounceOnlyANewlySelectedEffect)
{
    SelectionFixture f;
    const int cell = blockIdAt (0, 1);
    EXPECT_EQ (f.select (cell), one ("Message_GridFilterSelected_SELECTED__105"));
    EXPECT_EQ (f.panel->getCurrentEffectId(), 105);

    // An edit that leaves the announced effect selected says nothing...
    f.model().markChanged();
    EXPECT_TRUE (f.log.take().isEmpty());

    // ... one that puts another effect under the selection says "_NEW_".
    f.model().applyEffectToBlock (cell, GridBlockRecord (&f.model(), "CHORUS 1", 0, GridBlockRecord::effectKind, 0, 116, "Chorus", false, -1), true);
    f.model().markChanged();
    EXPECT_EQ (f.log.take(), one ("Message_GridFilterSelected_NEW__116"));
    EXPECT_EQ (f.panel->getLastEffectId(), 116);
    EXPECT_TRUE (PresetManager::getInstance()->isPresetEdited());

    // The pseudo-blocks are quiet on an edit too, once announced.
    EXPECT_EQ (f.select (-1), one ("Message_GridFilterSelected_139"));
    f.model().markChanged();
    EXPECT_TRUE (f.log.take().isEmpty());
}

TEST (GridSelection, CollapsedDisplayStepsThroughTheGridsEffectsAndWraps)
{
    SelectionFixture f;
    auto& panel = *f.panel;
    f.select (blockIdAt (2, 4));
    panel.setCollapsed (true);
    EXPECT_EQ (panel.getCurrentEffectId(), 120);
    EXPECT_EQ (panel.getEffectName(), "effect");

    struct Step { bool up; int expected; };
    const Step steps[] = { { true, 105 }, { true, 120 }, { false, 105 }, { false, 120 }, { false, 105 } };
    for (const auto& s : steps)
    {
        panel.buttonClicked (s.up ? panel.getEffectsUpButton() : panel.getEffectsDownButton());
        EXPECT_EQ (panel.getCurrentEffectId(), s.expected);
        EXPECT_EQ (f.model().getSelectedBlockId(), f.model().getBlockIdOfEffect (s.expected));
        EXPECT_TRUE (f.log.take().contains ("Message_GridFilterSelected_Effect_" + juce::String (s.expected)));
    }

    // The gate and controllers buttons select their pseudo-blocks; controllers again returns.
    panel.buttonClicked (panel.getGateButtonCollapsed());
    EXPECT_EQ (panel.getCurrentEffectId(), 139);
    EXPECT_EQ (f.model().getSelectedBlockId(), -1);
    EXPECT_EQ (panel.getEffectName(), "NoiseGate");
}

TEST (GridSelection, CollapsedPanelIgnoresModelChangesAndExpandingRefreshes)
{
    SelectionFixture f;
    f.panel->setCollapsed (true);
    f.log.take();
    f.model().selectBlock (blockIdAt (0, 1), true);
    EXPECT_TRUE (f.log.take().isEmpty());

    f.panel->setCollapsed (false);
    EXPECT_TRUE (f.panel->isTimerRunning (1));
    EXPECT_EQ (f.panel->getHeight(), 256);
}
