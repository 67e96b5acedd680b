#include "mdi/MDICursorManager.h"
#include "mdi/MDICustomTabBarButton.h"
#include "mdi/MDITabbedComponent.h"
#include <gtest/gtest.h>

TEST (MDITabs, BestLengthLeavesRoomForTheCloseButton)
{
    EXPECT_EQ (MDICustomTabBarButton::bestLengthFor (0.0f, 30, 22, 150), 68);     // 20 + 26 + 22
    EXPECT_EQ (MDICustomTabBarButton::bestLengthFor (83.0f, 30, 22, 150), 150);
    EXPECT_EQ (MDICustomTabBarButton::bestLengthFor (40.0f, 30, 22, 150), 108);
    EXPECT_EQ (MDICustomTabBarButton::bestLengthFor (0.0f, 30, 22, 50), 50);      // below 2 x depth
    EXPECT_EQ (MDICustomTabBarButton::bestLengthFor (0.0f, 30, 0, 150), 60);      // never shorter than 2 x depth
}

TEST (MDITabs, MovingATabChangesOnlyItsDisplayPosition)
{
    struct Case { int tab, gap; juce::Array<int> order; };
    const Case cases[] = {
        { 0, 2, { 1, 0, 2, 3 } },   // A onto the gap between B and C: B A C D
        { 3, 1, { 0, 3, 1, 2 } },   // D onto the gap between A and B: A D B C
        { 1, 1, { 0, 1, 2, 3 } },   // the gap in front of the tab itself
        { 1, 2, { 0, 1, 2, 3 } },   // the gap behind it
        { 0, 4, { 1, 2, 3, 0 } },   // behind the last tab
    };

    for (const auto& c : cases)
    {
        juce::OwnedArray<juce::Component> contents;   // outlives the tabs that show them
        MDITabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
        tabs.setSize (800, 300);
        for (auto name : { "A", "B", "C", "D" })
            tabs.addTab (name, juce::Colours::grey, contents.add (new juce::Component (name)), false);

        auto& bar = tabs.getTabbedButtonBar();
        EXPECT_EQ (bar.getNumGapTargets(), 5);
        bar.moveTab (c.tab, c.gap);
        EXPECT_EQ (bar.getDisplayOrder(), c.order) << c.tab << " to " << c.gap;

        // Indices and contents stay as they were.
        EXPECT_EQ (tabs.getTabContentComponent (c.tab)->getName(), juce::StringArray ({ "A", "B", "C", "D" })[c.tab]);

        // Laid out in display order, with a gap zone between every two tabs.
        auto* first = bar.getTabButton (c.order[0]);
        auto* second = bar.getTabButton (c.order[1]);
        EXPECT_LT (first->getX(), second->getX());
        EXPECT_EQ (bar.getGapTarget (1)->getX(), first->getRight());
        EXPECT_EQ (bar.getGapTarget (1)->getIndex(), 1);
    }
}

TEST (MDITabs, RemovingTabsKeepsOrderAndGapsInStep)
{
    juce::OwnedArray<juce::Component> contents;
    MDITabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setSize (800, 300);
    for (auto name : { "A", "B", "C" })
        tabs.addTab (name, juce::Colours::grey, contents.add (new juce::Component (name)), false);

    auto& bar = tabs.getTabbedButtonBar();
    bar.moveTab (2, 0);                       // C A B
    tabs.removeTab (0);                       // A goes: tabs B (0) and C (1)
    EXPECT_EQ (bar.getDisplayOrder(), juce::Array<int> ({ 1, 0 }));
    EXPECT_EQ (bar.getNumGapTargets(), 3);
    EXPECT_EQ (tabs.getTabContentComponent (1)->getName(), "C");

    tabs.clearTabs();
    EXPECT_EQ (bar.getNumGapTargets(), 1);
    EXPECT_TRUE (bar.getDisplayOrder().isEmpty());
}

TEST (MDICursorManager, ModifierKeysChooseTheCursorKind)
{
    using K = MDICursorManager;
    using M = juce::ModifierKeys;
    struct Case { int modifiers; K::Kind kind; };
    const Case cases[] = {
        { 0,                                   K::normal },
        { M::shiftModifier,                    K::swap },
        { M::shiftModifier | M::altModifier,   K::normal },
        { M::shiftModifier | M::ctrlModifier,  K::copy },
        { M::altModifier | M::ctrlModifier,    K::copy },
        { M::altModifier,                      K::normal },
    };
    for (const auto& c : cases)
        EXPECT_EQ (K::kindForModifiers (M (c.modifiers)), c.kind) << c.modifiers;
}

TEST (MDICursorManager, SetCursorByKind)
{
    auto* cursors = MDICursorManager::getInstance();
    ASSERT_NE (cursors, nullptr);
    juce::Component target;

    cursors->resetCursor (nullptr);
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::normal));

    cursors->setCursor (&target, MDICursorManager::copy);
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::copy));

    cursors->setCursor (&target, MDICursorManager::current);
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::copy));

    cursors->setCursor (&target, 7);
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::normal));

    cursors->updateCursorForModifiers (&target, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::swap));

    // A skin change makes every cursor anew; the current one is the new normal cursor.
    cursors->applySkin();
    EXPECT_EQ (cursors->getCurrentCursorPointer(), cursors->cursorOfKind (MDICursorManager::normal));
}

TEST (MDITabs, TabsThatDoNotFitAreReachedThroughTheExtraTabsButton)
{
    juce::OwnedArray<juce::Component> contents;
    MDITabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setSize (2000, 300);
    const juce::StringArray names { "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel" };
    for (auto& name : names)
        tabs.addTab (name, juce::Colours::grey, contents.add (new juce::Component (name)), false);

    auto& bar = tabs.getTabbedButtonBar();
    bar.moveTab (7, 0);   // Hotel first: the hidden ones follow the display order, not the indices

    // Wide: everything shows and there is no button.
    EXPECT_EQ (bar.getExtraTabsButton(), nullptr);
    EXPECT_EQ (bar.getNumVisibleTabs(), names.size());

    // Narrow: the button sits at the bar's end, clear of every visible tab.
    tabs.setSize (200, 300);
    auto* extra = bar.getExtraTabsButton();
    ASSERT_NE (extra, nullptr);
    EXPECT_TRUE (extra->isVisible());
    EXPECT_EQ (extra->getRight(), bar.getWidth() - 1 + (extra->getWidth() % 2));
    const auto hidden = bar.getHiddenTabs();
    ASSERT_FALSE (hidden.isEmpty());
    EXPECT_EQ (bar.getNumVisibleTabs() + hidden.size(), names.size());
    EXPECT_EQ (bar.getTabButton (7)->isVisible(), true);
    for (int i = 0; i < bar.getNumVisibleTabs(); ++i)
        EXPECT_LE (bar.getTabButton (bar.getDisplayOrder()[i])->getRight(), extra->getX());
    for (auto t : hidden)
        EXPECT_FALSE (bar.getTabButton (t)->isVisible()) << t;
    EXPECT_EQ (hidden.getLast(), 6);

    // The menu lists exactly the hidden tabs; choosing one makes it the current tab.
    const auto menu = bar.createExtraTabsMenu();
    juce::StringArray listed;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        listed.add (it.getItem().text);
    juce::StringArray expected;
    for (auto t : hidden)
        expected.add (names[t]);
    EXPECT_EQ (listed, expected);

    bar.chooseFromExtraTabsMenu (hidden.getLast() + 1);
    EXPECT_EQ (tabs.getCurrentTabIndex(), hidden.getLast());
    EXPECT_EQ (tabs.getCurrentContentComponent()->getName(), names[hidden.getLast()]);
    bar.chooseFromExtraTabsMenu (0);   // menu dismissed
    EXPECT_EQ (tabs.getCurrentTabIndex(), hidden.getLast());

    // Wide again: the button goes.
    tabs.setSize (2000, 300);
    EXPECT_EQ (bar.getExtraTabsButton(), nullptr);
    EXPECT_TRUE (bar.getHiddenTabs().isEmpty());
}
