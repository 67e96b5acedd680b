#include "mdi/MDIColumnsComponent.h"
#include "mdi/MDIManagerTabbedComponent.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"
#include <gtest/gtest.h>

namespace
{
    juce::Component* makeDocument (const juce::String& name, int w = 200, int h = 100)
    {
        auto* c = new juce::Component (name);
        c->setSize (w, h);
        return c;
    }

    juce::Array<MDIPanelWindow*> framesOf (MDIPanel& panel)
    {
        juce::Array<MDIPanelWindow*> result;
        for (auto* c : panel.getChildren())
            if (auto* w = dynamic_cast<MDIPanelWindow*> (c))
                result.add (w);
        return result;
    }

    struct FloatingPanel : ::testing::Test
    {
        MDIPanel panel;
        void SetUp() override
        {
            panel.setSize (800, 600);
            panel.setLayoutMode (MDIPanel::Floating);
        }
    };
}

TEST_F (FloatingPanel, NewFramesAlternateBetweenOriginAndOffset)
{
    panel.addWindow (makeDocument ("one"), juce::Colours::red, true);
    panel.addWindow (makeDocument ("two"), juce::Colours::red, true);
    panel.addWindow (makeDocument ("three"), juce::Colours::red, true);

    auto frames = framesOf (panel);
    ASSERT_EQ (frames.size(), 3);
    EXPECT_EQ (frames[0]->getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (frames[1]->getPosition(), juce::Point<int> (16, 16));
    EXPECT_EQ (frames[2]->getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (frames[0]->getContentComponent()->getName(), "one");
}

TEST_F (FloatingPanel, TileAndCascadeAndDistributeFollowTheFrameOrder)
{
    for (auto name : { "a", "b", "c" })
        panel.addWindow (makeDocument (name), juce::Colours::grey, true);
    auto frames = framesOf (panel);   // bottom first: c is the topmost

    panel.arrangeWindows (MDIPanel::Tile);
    EXPECT_EQ (frames[2]->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (frames[1]->getBounds(), juce::Rectangle<int> (0, 300, 400, 300));
    EXPECT_EQ (frames[0]->getBounds(), juce::Rectangle<int> (400, 0, 400, 300));

    for (auto* f : frames)
        f->setTitleBarHeight (24);
    panel.arrangeWindows (MDIPanel::Cascade);
    EXPECT_EQ (frames[0]->getBounds(), juce::Rectangle<int> (0, 0, 752, 552));
    EXPECT_EQ (frames[1]->getBounds(), juce::Rectangle<int> (24, 24, 752, 552));
    EXPECT_EQ (frames[2]->getBounds(), juce::Rectangle<int> (48, 48, 752, 552));

    panel.arrangeWindows (MDIPanel::Distribute);
    EXPECT_EQ (frames[2]->getBounds(), juce::Rectangle<int> (0, 0, 266, 600));
    EXPECT_EQ (frames[0]->getBounds(), juce::Rectangle<int> (532, 0, 266, 600));
}

TEST_F (FloatingPanel, ModeChangesKeepDocumentsAndRememberFloatingPlaces)
{
    auto* doc = makeDocument ("doc");
    panel.addWindow (doc, juce::Colours::grey, true);
    framesOf (panel)[0]->setBounds (40, 50, 300, 200);

    panel.setLayoutMode (MDIPanel::Docked);
    EXPECT_EQ (panel.getLayoutMode(), MDIPanel::Docked);
    EXPECT_EQ (panel.getNumDocuments(), 1);
    EXPECT_EQ (doc->getProperties()[MDIPanel::positionKey].toString(), "40 50 300 200");
    ASSERT_NE (panel.getColumns(), nullptr);

    panel.setLayoutMode (MDIPanel::Tabbed);
    ASSERT_NE (panel.getTabs(), nullptr);
    EXPECT_EQ (panel.getTabs()->getNumTabs(), 1);

    panel.setLayoutMode (MDIPanel::Floating);
    ASSERT_EQ (framesOf (panel).size(), 1);
    EXPECT_EQ (framesOf (panel)[0]->getBounds(), juce::Rectangle<int> (40, 50, 300, 200));

    // Setting the current mode again rebuilds nothing.
    auto* frame = framesOf (panel)[0];
    panel.setLayoutMode (MDIPanel::Floating);
    EXPECT_EQ (framesOf (panel)[0], frame);

    // Arranging in tab mode does nothing.
    panel.setLayoutMode (MDIPanel::Tabbed);
    panel.arrangeWindows (MDIPanel::Tile);
    EXPECT_EQ (panel.getNumDocuments(), 1);
}

TEST_F (FloatingPanel, RemovalDeletesOnlyDocumentsThePanelOwns)
{
    auto* owned = makeDocument ("owned");
    auto kept = std::unique_ptr<juce::Component> (makeDocument ("kept"));
    juce::Component::SafePointer<juce::Component> ownedWatch (owned);

    panel.addWindow (owned, juce::Colours::grey, true);
    panel.addWindow (kept.get(), juce::Colours::grey, false);
    EXPECT_TRUE (panel.removeWindow (owned, true));
    EXPECT_TRUE (panel.removeWindow (kept.get(), true));
    EXPECT_EQ (ownedWatch.getComponent(), nullptr);
    EXPECT_EQ (panel.getNumDocuments(), 0);
    EXPECT_TRUE (framesOf (panel).isEmpty());
    EXPECT_EQ (kept->getParentComponent(), nullptr);
}

TEST_F (FloatingPanel, AWindowDockedAgainBeforeItsTearOffIsForgottenIsListedOnce)
{
    auto* doc = makeDocument ("doc");
    panel.addWindow (doc, juce::Colours::grey, true);
    panel.setLayoutMode (MDIPanel::Tabbed);
    panel.setLayoutMode (MDIPanel::Floating);

    // Torn off: the frame leaves the panel while its document stays listed.
    auto* frame = framesOf (panel)[0];
    panel.removeChildComponent (frame);
    EXPECT_EQ (panel.getNumDocuments(), 1);

    panel.acceptWindow (frame, -1);   // takes the content and deletes the empty frame
    EXPECT_EQ (panel.getNumDocuments(), 1);
    EXPECT_EQ (framesOf (panel).size(), 1);
}

TEST (MDIPanelTabs, TabComponentComesAndGoesWithTheDocuments)
{
    MDIPanel panel;
    panel.setSize (600, 400);
    EXPECT_EQ (panel.getLayoutMode(), MDIPanel::Tabbed);

    auto* a = makeDocument ("a");
    auto* b = makeDocument ("b");
    panel.addWindow (a, juce::Colours::red, true);
    ASSERT_NE (panel.getTabs(), nullptr);
    panel.addWindow (b, juce::Colours::blue, true);
    EXPECT_EQ (panel.getTabs()->getNumTabs(), 2);
    EXPECT_EQ (panel.getTabs()->getTabbedButtonBar().getNumGapTargets(), 3);
    EXPECT_EQ (panel.getTabs()->getTabBackgroundColour (1), juce::Colours::blue);

    // Docking at gap 0 puts the document first in the list and its tab first on the bar.
    auto* c = makeDocument ("c");
    auto* frame = new MDIPanelWindow (juce::Colours::grey);
    frame->setContentNonOwned (c, true);
    panel.acceptWindow (frame, 0);
    EXPECT_EQ (panel.getDocument (0), c);
    EXPECT_EQ (panel.getTabs()->getTabbedButtonBar().getDisplayOrder(), juce::Array<int> ({ 2, 0, 1 }));

    panel.removeWindow (a, true);
    panel.removeWindow (b, true);
    panel.removeWindow (c, true);
    EXPECT_EQ (panel.getTabs(), nullptr);

    panel.addWindow (makeDocument ("d"), juce::Colours::red, true);
    EXPECT_NE (panel.getTabs(), nullptr);
}

TEST (MDIColumns, SplittersForThreeDocumentsIn906Pixels)
{
    MDIPanel panel;
    panel.setSize (906, 500);
    for (auto name : { "a", "b", "c" })
        panel.addWindow (makeDocument (name), juce::Colours::grey, true);
    panel.setLayoutMode (MDIPanel::Docked);

    auto* columns = panel.getColumns();
    ASSERT_NE (columns, nullptr);
    ASSERT_EQ (columns->getNumSplitters(), 4);
    const int expected[] = { 0, 300, 600, 900 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (columns->getSplitter (i)->getX(), expected[i]) << i;

    EXPECT_TRUE (columns->getSplitter (0)->isFixed());
    EXPECT_TRUE (columns->getSplitter (3)->isFixed());
    EXPECT_FALSE (columns->getSplitter (1)->isFixed());

    for (int j = 0; j < 3; ++j)
    {
        auto* frame = MDIPanelWindow::findEnclosing (panel.getDocument (j));
        ASSERT_NE (frame, nullptr);
        EXPECT_EQ (frame->getX(), 2 + 300 * j) << j;
        EXPECT_EQ (frame->getWidth(), 300) << j;
    }

    // An inner splitter stays 33 pixels from its neighbours; outer ones never move.
    auto* inner = columns->getSplitter (1);
    EXPECT_EQ (inner->getMinX(), 33);
    EXPECT_EQ (inner->getMaxX(), 567);
    inner->dragTo (20);
    EXPECT_EQ (inner->getX(), 300);
    inner->dragTo (400);
    EXPECT_EQ (inner->getX(), 400);
    columns->getSplitter (0)->dragTo (50);
    EXPECT_EQ (columns->getSplitter (0)->getX(), 0);
    EXPECT_EQ (columns->getSplitter (0)->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // A layout that finds fewer splitters than columns leaves the columns without them alone.
    columns->clearColumns();
    columns->layoutColumns();
    EXPECT_EQ (columns->getNumColumns(), 3);
}

TEST (MDIColumns, EmptyPanelHasOneFixedSplitter)
{
    MDIPanel panel;
    panel.setSize (500, 300);
    panel.setLayoutMode (MDIPanel::Docked);
    ASSERT_NE (panel.getColumns(), nullptr);
    ASSERT_EQ (panel.getColumns()->getNumSplitters(), 1);
    EXPECT_EQ (panel.getColumns()->getSplitter (0)->getX(), 0);
    EXPECT_TRUE (panel.getColumns()->getSplitter (0)->isFixed());
}
