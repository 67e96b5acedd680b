// The source tree on its own: rows, keys, selection, a drag's start, and items deleted while the
// view still names them.
#include "manager/SourceTreeView.h"
#include <gtest/gtest.h>

namespace
{
    struct PlainTreeRow : SourceTreeViewItem
    {
        explicit PlainTreeRow (juce::String n, int height = 20) : name (std::move (n)), rowHeight (height) {}
        bool mightContainSubItems() override           { return getNumSubItems() > 0; }
        int getItemHeight() const override             { return rowHeight; }
        bool canBeSelected() const override            { return selectable; }
        juce::String getDragSourceDescription() override   { return name; }
        void itemOpennessChanged (bool open) override  { opennessCalls.add (open); SourceTreeViewItem::itemOpennessChanged (open); }

        juce::String name;
        int rowHeight;
        bool selectable = true;
        juce::Array<bool> opennessCalls;
    };

    struct WatchedTree : SourceTreeView
    {
        void startItemDrag (juce::DragAndDropContainer&, const juce::String& description, const juce::Image& image) override
        {
            dragged = description;
            dragImage = image;
        }
        juce::String dragged;
        juce::Image dragImage;
    };

    struct DragHolder : juce::Component, juce::DragAndDropContainer {};

    // A tree of ten top-level rows under an invisible root, 200 by 100 (five rows shown); row 2
    // holds three closed rows.
    struct TenRowTree
    {
        explicit TenRowTree (int rootHeight = 20) : root ("root", rootHeight)
        {
            holder.setSize (200, 100);
            holder.addAndMakeVisible (tree);
            tree.setBounds (0, 0, 200, 100);
            for (int i = 0; i < 10; ++i)
            {
                auto* row = new PlainTreeRow ("row " + juce::String (i));
                root.addSubItem (row);
                if (i == 2)
                    for (int j = 0; j < 3; ++j)
                        row->addSubItem (new PlainTreeRow ("row 2." + juce::String (j)));
            }
            tree.setRootItem (&root);
            tree.setRootItemVisible (false);
            tree.recalculateIfNeeded();
        }
        ~TenRowTree()   { tree.setRootItem (nullptr); }

        int selectedRow() const
        {
            auto* item = tree.getSelectedItem (0);
            return item != nullptr ? item->getRowNumberInTree() : -1;
        }

        juce::MouseEvent mouse (juce::Point<float> at, bool dragged = false, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            auto& content = *tree.getContentComponent();
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &content, &content, now, dragged ? juce::Point<float> (at.x, at.y - 8.0f) : at,
                                     now - juce::RelativeTime::milliseconds (200), 1, dragged);
        }

        DragHolder holder;
        PlainTreeRow root;
        WatchedTree tree;
    };
}

TEST (SourceTree, KeysMoveTheSelectionByRowsPagesAndEnds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct Case { int rootHeight; int startRow; int key; int expectedRow; };
    const Case cases[] = {
        { 20, -1, juce::KeyPress::homeKey, 0 },
        { 20, 0, juce::KeyPress::endKey, 9 },
        { 20, 0, juce::KeyPress::pageDownKey, 5 },      // 100 / 20 rows a page
        { 20, 7, juce::KeyPress::pageUpKey, 2 },
        { 20, 9, juce::KeyPress::downKey, 9 },          // held at the last row
        { 20, 3, juce::KeyPress::upKey, 2 },
        { 0, 0, juce::KeyPress::pageDownKey, 9 },       // a root of no height: a page is 100 rows, clamped
    };

    for (const auto& c : cases)
    {
        TenRowTree t (c.rootHeight);
        if (c.startRow >= 0)
            t.tree.getItemOnRow (c.startRow)->setSelected (true, true);
        EXPECT_TRUE (t.tree.keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (t.selectedRow(), c.expectedRow) << "root height " << c.rootHeight << ", from row " << c.startRow << ", key " << c.key;
    }

    TenRowTree t;
    EXPECT_FALSE (t.tree.keyPressed (juce::KeyPress ('x')));
}

TEST (SourceTree, AMovedSelectionTellsTheNewItemAndLeftRightOpenAndClose)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TenRowTree t;
    auto* row2 = static_cast<PlainTreeRow*> (t.tree.getItemOnRow (2));
    auto* row3 = static_cast<PlainTreeRow*> (t.tree.getItemOnRow (3));
    t.tree.getItemOnRow (3)->setSelected (true, true);

    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (t.tree.getSelectedItem (0), row2);
    EXPECT_EQ (row2->opennessCalls, juce::Array<bool> ({ false }));

    // Up on the first row changes nothing and tells nothing.
    t.tree.getItemOnRow (0)->setSelected (true, true);
    auto* row0 = static_cast<PlainTreeRow*> (t.tree.getItemOnRow (0));
    row0->opennessCalls.clear();
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_TRUE (row0->opennessCalls.isEmpty());

    // Right opens row 2, the next Right steps into it, Left goes back to it.
    row2->setSelected (true, true);
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (row2->isOpen());
    EXPECT_EQ (t.tree.getNumRowsInTree(), 13);
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (t.selectedRow(), 3);
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (t.tree.getSelectedItem (0), row2);
    // Left on a top-level row under the invisible root selects nothing else.
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_FALSE (row2->isOpen());
    t.tree.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (t.tree.getSelectedItem (0), row2);
    EXPECT_EQ (row3->getRowNumberInTree(), 3);
}

TEST (SourceTree, ClicksSelectOpenAndRecordWhatTheLayoutKeepsInView)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TenRowTree t;
    auto& content = *t.tree.getContentComponent();
    const int indent = t.tree.getIndentSize();   // 24: the button column of a top-level row is 0..24

    // The first pixel row of row 1 finds row 1.
    content.mouseDown (t.mouse ({ 60.0f, 20.0f }));
    EXPECT_EQ (t.selectedRow(), 1);

    // A press in row 2's button column opens it and keeps it in view, selecting nothing.
    content.mouseDown (t.mouse ({ (float) indent - 4.0f, 50.0f }));
    auto* row2 = t.tree.getItemOnRow (2);
    EXPECT_TRUE (row2->isOpen());
    EXPECT_EQ (t.tree.getKeepVisibleItem(), row2);
    EXPECT_EQ (t.selectedRow(), 1);

    // A later click on a body clears it; the previous selection is recorded with its row.
    content.mouseDown (t.mouse ({ 80.0f, 70.0f }));
    EXPECT_EQ (t.selectedRow(), 3);
    EXPECT_EQ (t.tree.getKeepVisibleItem(), nullptr);
    EXPECT_EQ (t.tree.getLastSelectedItem(), t.tree.getItemOnRow (3));
}

TEST (SourceTree, ADragStartsWithTheItemsDescriptionOnlyFromItsBody)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TenRowTree t;
    auto& content = *t.tree.getContentComponent();

    content.mouseDown (t.mouse ({ 60.0f, 30.0f }));
    content.mouseDrag (t.mouse ({ 70.0f, 38.0f }, true));
    EXPECT_EQ (t.tree.dragged, "row 1");
    EXPECT_EQ (t.tree.dragImage.getHeight(), 20);

    // From the button column nothing is dragged.
    t.tree.dragged = {};
    content.mouseDown (t.mouse ({ 4.0f, 90.0f }));
    content.mouseDrag (t.mouse ({ 10.0f, 98.0f }, true));
    EXPECT_TRUE (t.tree.dragged.isEmpty());
}

TEST (SourceTree, RowsRebuiltUnderTheSelectionLeaveNothingDangling)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TenRowTree t;
    auto* row2 = t.tree.getItemOnRow (2);
    row2->setOpen (true);
    auto* child = t.tree.getItemOnRow (4);
    t.tree.getItemOnRow (1)->setSelected (true, true);
    child->setSelected (true, true);                      // records the child as last selected

    auto& content = *t.tree.getContentComponent();
    content.mouseDown (t.mouse ({ 20.0f, 50.0f }));      // row 2's button: row 2 kept in view
    row2->setOpen (true);
    content.mouseDown (t.mouse ({ 44.0f, 90.0f }));      // row 4's button column keeps row 4 (a child)
    ASSERT_EQ (t.tree.getKeepVisibleItem(), child);

    // A listing rebuilds row 2's children: the view forgets the deleted ones.
    row2->clearSubItems();
    EXPECT_EQ (t.tree.getKeepVisibleItem(), nullptr);
    EXPECT_EQ (t.tree.getLastSelectedItem(), nullptr);
    t.tree.recalculateIfNeeded();
    auto image = t.tree.createComponentSnapshot (t.tree.getLocalBounds());
    EXPECT_TRUE (image.isValid());
    EXPECT_EQ (t.tree.getNumRowsInTree(), 10);
}
