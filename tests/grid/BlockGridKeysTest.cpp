#include "grid/BlockGridTestSupport.h"

/*  Keys and grid actions: each key runs its action on the selected cell, arrows keep to the grid's
    edges, and nothing runs without a selection.                                               */
using namespace grid_test;

namespace
{
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    struct KeyCase
    {
        const char* name;
        juce::KeyPress key;
        int expectedAction;   // 2 cable, 3 bypass, 4 shunt, 5 delete, 6 undo, 7 redo, 8 initialise
    };

    // What each action leaves behind, read from the model and the grid.
    struct ActionProbe
    {
        GridFilterGraph& model;
        BlockComponentGrid& grid;
        int blockId;
        int undoPosition;
        int initialised = 0;

        int actionSeen() const
        {
            const auto* record = model.getBlockById (blockId);
            if (initialised == blockId)                                 return 8;
            if (grid.isDrawingCable())                                  return 2;
            if (record != nullptr && record->isShunt())                 return 4;
            if (record != nullptr && record->isEmptyCell())             return 5;
            if (record != nullptr && record->bypass)                    return 3;
            if (model.getUndoPosition() > undoPosition)                 return 6;
            if (model.getUndoPosition() < undoPosition)                 return 7;
            return 0;
        }
    };
}

TEST_F (GridFixture, EachKeyRunsItsAction)
{
    const KeyCase cases[] = {
        { "Delete", juce::KeyPress (juce::KeyPress::deleteKey), 5 },
        { "Ctrl+B", juce::KeyPress ('B', ctrl, 0), 3 },
        { "Ctrl+b", juce::KeyPress ('b', ctrl, 0), 3 },
        { "Ctrl+U", juce::KeyPress ('U', ctrl, 0), 4 },
        { "Ctrl+L", juce::KeyPress ('l', ctrl, 0), 2 },
        { "Ctrl+I", juce::KeyPress ('I', ctrl, 0), 8 },
        { "Ctrl+Z", juce::KeyPress ('z', ctrl, 0), 6 },
        { "Ctrl+Y", juce::KeyPress ('Y', ctrl, 0), 7 },
        { "B alone", juce::KeyPress ('B'), 0 },
        { "Ctrl+C", juce::KeyPress ('C', ctrl, 0), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        buildGrid (model, { { 1, 2, 116 }, { 1, 3, 106 } });
        model.resetUndo();
        grid->rebuildBlocks();
        grid->refreshBlocks (false);
        // Two undo states, so that both undo and redo have somewhere to go.
        model.pushUndoState();
        model.pushUndoState();
        model.undo();
        select (1, 2);

        ActionProbe probe { model, *grid, blockIdAt (1, 2), model.getUndoPosition() };
        grid->onInitializeBlock = [&probe] (int blockId) { probe.initialised = blockId; };

        const bool handled = grid->keyPressed (c.key);
        EXPECT_EQ (handled, c.expectedAction != 0);
        EXPECT_EQ (probe.actionSeen(), c.expectedAction);
        if (grid->isDrawingCable())
            grid->endCableDrag (mouseAt (*grid, { 1.0f, 1.0f }));
    }
}

TEST_F (GridFixture, ArrowsMoveTheSelectionAndKeepToTheEdges)
{
    struct ArrowCase { int from; int key; int expected; };
    const ArrowCase cases[] = {
        { 11, juce::KeyPress::rightKey, 11 },   // last cell of row 0
        { 47, juce::KeyPress::downKey, 47 },    // row 3
        { 17, juce::KeyPress::upKey, 5 },       // column 5 of row 1 to row 0
        { 12, juce::KeyPress::leftKey, 12 },    // column 0
        { 5, juce::KeyPress::rightKey, 6 },
        { 30, juce::KeyPress::downKey, 42 },
        { 3, juce::KeyPress::upKey, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from);
        select (c.from / 12, c.from % 12);
        EXPECT_TRUE (grid->keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (model.getSelectedBlockId(), model.getBlockIdAt (c.expected));
    }

    // With nothing toggled the arrows start from the first cell.
    grid->mouseDown (mouseAt (*grid, { 1.0f, 1.0f }));
    grid->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (model.getSelectedBlockId(), model.getBlockIdAt (1));
}

TEST_F (GridFixture, WithoutASelectionNoActionRuns)
{
    model.pushUndoState();
    model.pushUndoState();
    const int position = model.getUndoPosition();
    grid->keyPressed (juce::KeyPress ('Z', ctrl, 0));
    EXPECT_EQ (model.getUndoPosition(), position);
    grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (model.getBlockById (blockIdAt (1, 2))->isEffect());

    // A pseudo-block selected: undo and initialise run, the cell actions do not.
    model.selectBlock (GridFilterGraph::controllersSelection, true);
    runMessageLoop();
    int initialised = 0;
    grid->onInitializeBlock = [&] (int blockId) { initialised = blockId; };
    grid->performAction (8);
    EXPECT_EQ (initialised, GridFilterGraph::controllersSelection);
    grid->performAction (6);
    EXPECT_NE (model.getUndoPosition(), position);
    grid->performAction (3);
    EXPECT_FALSE (model.getBlockById (blockIdAt (1, 2))->bypass);
}

TEST_F (GridFixture, TheControllersActionGoesToThePanel)
{
    model.selectBlock (GridFilterGraph::controllersSelection, true);
    runMessageLoop();
    int toggles = 0;
    grid->onToggleControllers = [&] { ++toggles; };
    grid->performAction (1);
    EXPECT_EQ (toggles, 1);
}

TEST_F (GridFixture, KeysFromOtherComponentsAreNotTheGrids)
{
    select (1, 2);
    juce::Component stranger;
    EXPECT_FALSE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &stranger));
    EXPECT_TRUE (model.getBlockById (blockIdAt (1, 2))->isEffect());
    EXPECT_TRUE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &panel));
    EXPECT_TRUE (model.getBlockById (blockIdAt (1, 2))->isEmptyCell());
}

TEST_F (GridFixture, CtrlUWithNoShuntFreeLeavesTheBlockAndItsBypassAlone)
{
    model.setBlockBypass (blockIdAt (1, 3), true, false);
    // Every free shunt id taken by empty cells made shunts.
    for (int i = 0; i < 48 && model.findFreeShuntId() >= 0; ++i)
        if (model.getBlock (i)->isEmptyCell())
            ASSERT_TRUE (model.makeShunt (model.getBlockIdAt (i), false));
    ASSERT_LT (model.findFreeShuntId(), 0);
    model.pushUndoState();
    const int snapshots = model.getNumUndoSnapshots();

    select (1, 3);
    EXPECT_TRUE (grid->keyPressed (juce::KeyPress ('U', ctrl, 0)));
    const auto* record = model.getBlockById (blockIdAt (1, 3));
    EXPECT_EQ (record->id, 106);
    EXPECT_TRUE (record->bypass);
    EXPECT_EQ (model.getNumUndoSnapshots(), snapshots);
}
