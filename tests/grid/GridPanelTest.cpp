#include "GridPanelFixture.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridSelectors.h"
#include "grid/GridToolbar.h"
#include "grid/GridToolComponent.h"
#include <gtest/gtest.h>

namespace
{
    const char* const panelSkin = R"(
<GridUnitSkin background="wide.png">
  <Grid positionX="100" positionY="30" width="800" height="200" rowSelectorsX="-24" rowSelectorsY="0"
        columnSelectorsX="0" columnSelectorsY="-24"
        blockWidth="50" blockHeight="30" blockSpacingX="10" blockSpacingY="12" blockOffsetX="6" blockOffsetY="4"
        rowSelectorsUp="up.png" columnSelectorsUp="wide.png"/>
  <Tools positionX="4" positionY="6" width="30" height="240" toolButtonSpacingY="3">
    <Tool name="Controllers" upImage="up.png"/>
  </Tools>
  <GridInput icon="wide.png" offsetX="-60" offsetY="50"/>
  <GridOutput icon="wide.png" offsetX="8" offsetY="50"/>
</GridUnitSkin>
<GridUnitSkinCollapsed>
  <Grid positionX="150" positionY="4" width="600" height="56" effectButtonsX="800" effectButtonsY="4"
        effectButtonUpUp="up.png" effectButtonDownUp="down.png"/>
  <GridInput imageOff="wide.png" offsetX="4" offsetY="4"/>
  <GridOutput imageOff="wide.png" offsetX="-4" offsetY="4"/>
  TOOLS
</GridUnitSkinCollapsed>)";

    juce::String skinWithCollapsedTools (const juce::String& tools)
    {
        return juce::String (panelSkin).replace ("TOOLS", tools);
    }

    // A bar item of a fixed length, for the bar's layout rule.
    struct FixedItem : GridBarItem
    {
        explicit FixedItem (int length) : GridBarItem (1, "fixed"), size (length) {}
        bool getToolbarItemSizes (int, bool, int& p, int& mn, int& mx) override   { p = mn = mx = size; return true; }
        void paintButton (juce::Graphics&, bool, bool) override {}
        int size;
    };

    struct FixedFactory : GridBarItemFactory
    {
        std::vector<int> lengths;
        size_t next = 0;
        void getAllToolbarItemIds (juce::Array<int>& ids) override   { ids = { 1 }; }
        void getDefaultItemSet (juce::Array<int>& ids) override      { next = 0; for (size_t i = 0; i < lengths.size(); ++i) ids.add (1); }
        GridBarItem* createItem (int) override                       { return new FixedItem (lengths[next++]); }
    };
}

TEST (GridPanel, BuildsItsChildrenFromTheSkin)
{
    GridPanelFixture f (skinWithCollapsedTools (R"(<Tools positionX="900" positionY="10"><Tool name="Controllers" upImage="up.png" downImage="down.png"/></Tools>)"));
    auto& panel = *f.panel;

    EXPECT_EQ (panel.getName(), "GridEditor");
    EXPECT_EQ (panel.getWidth(), 1024);
    EXPECT_EQ (panel.getHeight(), 256);
    EXPECT_EQ (f.model().getNumRows(), 4);
    EXPECT_EQ (f.model().getNumColumns(), 12);
    EXPECT_EQ (f.model().getNumBlocks(), 48);
    EXPECT_EQ (f.document->getGridModel(), &f.model());

    // Selector bars: 12 column items and 4 row items, all of item id 1, starting at the first
    // cell's offset and leaving the cell gap minus 3 between them.
    auto& columns = *panel.getColumnSelectors();
    auto& rows = *panel.getRowSelectors();
    ASSERT_EQ (columns.getNumItems(), 12);
    ASSERT_EQ (rows.getNumItems(), 4);
    EXPECT_EQ (columns.getBounds(), juce::Rectangle<int> (100, 6, 810, 22));
    EXPECT_EQ (rows.getBounds(), juce::Rectangle<int> (76, 30, 22, 214));
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (columns.getItemId (i), 1);
        EXPECT_EQ (columns.getItemComponent (i)->getX(), 6 + i * (53 + 7)) << i;
        EXPECT_EQ (columns.getItemComponent (i)->getWidth(), 53);
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rows.getItemComponent (i)->getY(), 4 + i * (33 + 9)) << i;
        EXPECT_EQ (rows.getItemComponent (i)->getHeight(), 33);
    }
    EXPECT_TRUE (columns.getItemComponent (0)->getName().contains ("_column_"));
    EXPECT_TRUE (rows.getItemComponent (0)->getName().contains ("_row_"));

    // A second skin reading refills the bars instead of adding to them.
    panel.applySkin();
    EXPECT_EQ (columns.getNumItems(), 12);

    // Tools: controllers, cable, shunt, bypass, init, trash, undo, redo, each as tall as the
    // "Controllers" up picture, with the skin's gap.
    auto& tools = *panel.getToolbar();
    const int order[] = { 1, 2, 4, 3, 8, 5, 6, 7 };
    const char* names[] = { "controllers", "cable", "shunt", "bypass", "init", "trash", "undo", "redo" };
    ASSERT_EQ (tools.getNumItems(), 8);
    EXPECT_EQ (tools.getBounds(), juce::Rectangle<int> (4, 6, 30, 240));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (tools.getItemId (i), order[i]);
        EXPECT_EQ (tools.getItemComponent (i)->getName(), names[i]);
        EXPECT_EQ (tools.getItemComponent (i)->getBounds(), juce::Rectangle<int> (0, i * (25 + 3), 30, 25)) << i;
    }

    // The named buttons, the end buttons beside the grid.
    for (auto name : { "gateButton", "outputButton", "gateButtonCollapsed", "outputButtonCollapsed",
                       "effectsDisplayDownButtonCollapsed", "effectsDisplayUpButtonCollapsed",
                       "effectsDisplayDropdownButton", "controllersButtonCollapsed", "BlockComponentGrid" })
    {
        bool found = false;
        for (auto* c : panel.getChildren())
            found |= c->getName() == name;
        EXPECT_TRUE (found) << name;
    }
    EXPECT_EQ (panel.getGateButton()->getBounds(), juce::Rectangle<int> (40, 80, 40, 20));
    EXPECT_EQ (panel.getOutputButton()->getPosition(), juce::Point<int> (908, 80));
    EXPECT_TRUE (panel.getGateButton()->isVisible());
    EXPECT_FALSE (panel.getControllersButton()->isVisible());

    // Collapsed: 64 tall, the collapsed set shown, the step buttons stacked (the lower one 4
    // pixels into the upper's height).
    panel.setCollapsed (true);
    EXPECT_EQ (panel.getHeight(), 64);
    EXPECT_FALSE (panel.getGateButton()->isVisible());
    EXPECT_TRUE (panel.getControllersButton()->isVisible());
    EXPECT_EQ (panel.getControllersButton()->getPosition(), juce::Point<int> (900, 10));
    EXPECT_EQ (panel.getEffectsDownButton()->getPosition(), juce::Point<int> (800, 4));
    EXPECT_EQ (panel.getEffectsUpButton()->getPosition(), juce::Point<int> (800, 4 + 25 - 4));
    EXPECT_EQ (panel.getOutputButtonCollapsed()->getPosition(), juce::Point<int> (150 + 600 - 40 - 4, 8));
    EXPECT_EQ (panel.getEffectsDropdownButton()->getBounds(), juce::Rectangle<int> (150 + 40 + 10, 8, 600 - 80 - 20, 50));
}

TEST (GridPanel, WithoutACollapsedControllersToolThereIsNoControllersButton)
{
    GridPanelFixture f (skinWithCollapsedTools (R"(<Tools><Tool name="Cable" upImage="up.png"/></Tools>)"));
    EXPECT_EQ (f.panel->getControllersButton(), nullptr);
    f.panel->setCollapsed (true);
    EXPECT_TRUE (f.panel->getEffectsUpButton()->isVisible());
}

TEST (GridItemBarLayout, ItemsKeepTheGapAndShowWhileTheyEndWithinTenPixels)
{
    // Bar 100 long; items 30 long with a gap of 5 from offset 2: they start at 2, 37, 72, 107.
    // The third ends (with its gap) at 107, within 10 of 100; the fourth at 142, beyond.
    struct Case { int gap, offset; std::vector<int> starts; std::vector<bool> visible; };
    const Case cases[] = {
        { 5, 2, { 2, 37, 72, 107 }, { true, true, true, false } },
        { 5, 5, { 5, 40, 75, 110 }, { true, true, true, false } },    // 75 + 30 + 5 = 110: exactly 10 over
        { 5, 6, { 6, 41, 76, 111 }, { true, true, false, false } },   // 111: 11 over
        { -5, 0, { 0, 25, 50, 75 }, { true, true, true, true } },     // a negative gap overlaps
    };
    for (const auto& c : cases)
    {
        GridItemBar bar;
        bar.setVertical (false);
        bar.setBounds (0, 0, 100, 20);
        bar.setItemGap (c.gap);
        bar.setLeadingOffset (c.offset);
        FixedFactory factory;
        factory.lengths = { 30, 30, 30, 30 };
        bar.fillWithDefaultItems (factory, false);
        ASSERT_EQ (bar.getNumItems(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (bar.getItemComponent (i)->getX(), c.starts[(size_t) i]) << "gap " << c.gap << " item " << i;
            EXPECT_EQ (bar.getItemComponent (i)->isVisible(), c.visible[(size_t) i]) << "gap " << c.gap << " item " << i;
        }
    }

    // An item being dragged is hidden, and a vertical bar stacks downward.
    GridItemBar bar;
    bar.setVertical (true);
    bar.setBounds (0, 0, 20, 100);
    FixedFactory factory;
    factory.lengths = { 10, 20 };
    bar.fillWithDefaultItems (factory, false);
    bar.getItemComponent (0)->setBeingDragged (true);
    bar.updateAllItemPositions (false);
    EXPECT_FALSE (bar.getItemComponent (0)->isVisible());
    EXPECT_EQ (bar.getItemComponent (1)->getBounds(), juce::Rectangle<int> (0, 10, 20, 20));
}
