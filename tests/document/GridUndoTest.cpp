// The signal-chain model's undo history, its device timers and its loads.
#include "document/GridTestSupport.h"
#include "document/EngineGridCells.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"

namespace
{
    int countShunts (const GridFilterGraph& graph)
    {
        int n = 0;
        for (int k = 0; k < graph.getNumBlocks(); ++k)
            n += graph.getBlock (k)->isShunt() ? 1 : 0;
        return n;
    }
}

TEST_F (GridModelTest, UndoDepthFollowsTheSetting)
{
    gridUndoLevels = 10;
    graph.resetUndo();
    for (int k = 0; k < 12; ++k)
    {
        graph.makeShunt (blockAt (0, k), false);
        graph.pushUndoState();
    }
    EXPECT_EQ (graph.getNumUndoSnapshots(), 10);

    // Nine steps back reach the oldest kept grid (three shunts); a tenth does nothing.
    for (int k = 0; k < 9; ++k)
        graph.undo();
    EXPECT_EQ (countShunts (graph), 3);
    EXPECT_EQ (graph.getUndoPosition(), 9);
    graph.undo();
    EXPECT_EQ (countShunts (graph), 3);
    graph.redo();
    EXPECT_EQ (countShunts (graph), 4);

    // A lower depth drops the oldest snapshots at the next push.
    gridUndoLevels = 3;
    graph.pushUndoState();
    EXPECT_EQ (graph.getNumUndoSnapshots(), 3);
    graph.undo();
    graph.undo();
    graph.undo();
    EXPECT_EQ (graph.getUndoPosition(), 2);
}

TEST_F (GridModelTest, APushAfterUndoDiscardsTheNewerSnapshots)
{
    for (int k = 0; k < 3; ++k)
    {
        graph.makeShunt (blockAt (1, k), false);
        graph.pushUndoState();
    }
    ASSERT_EQ (graph.getNumUndoSnapshots(), 4);
    graph.undo();
    graph.undo();
    EXPECT_EQ (countShunts (graph), 1);

    graph.makeShunt (blockAt (2, 5), false);
    graph.pushUndoState();
    EXPECT_EQ (graph.getNumUndoSnapshots(), 3);
    graph.redo();
    EXPECT_EQ (countShunts (graph), 2);
    graph.undo();
    EXPECT_EQ (countShunts (graph), 1);
    EXPECT_TRUE (recordAt (1, 0).isShunt());
}

TEST_F (GridModelTest, UndoOfABypassSendsOnlyThatBypass)
{
    place (0, 0, 106);
    graph.pushUndoState();
    graph.toggleBlockBypass (blockAt (0, 0));
    graph.pushUndoState();
    protocol.calls.clear();

    graph.undo();
    EXPECT_FALSE (recordAt (0, 0).bypass);
    EXPECT_TRUE (graph.isTimerRunning (GridFilterGraph::sendBypassTimer));
    EXPECT_FALSE (graph.isTimerRunning (GridFilterGraph::storeEditBufferTimer));
    EXPECT_EQ (graph.getRememberedBypassId(), 106);

    graph.timerCallback (GridFilterGraph::sendBypassTimer);
    EXPECT_EQ (protocol.calls, (std::vector<RecordingProtocol::Call> { { "setParameter", 106, 255, 0 } }));
    EXPECT_EQ (host.storedEditBuffers, 0);
    EXPECT_FALSE (graph.isTimerRunning (GridFilterGraph::sendBypassTimer));
}

TEST_F (GridModelTest, UndoAndRedoOfAPlacementStoreTheEditBuffer)
{
    graph.stopTimer (GridFilterGraph::sendBypassTimer);
    place (0, 0, 106);
    graph.stopTimer (GridFilterGraph::sendBypassTimer);
    graph.pushUndoState();

    // The grid before held nothing that the grid now lacks, but it lacks the new effect.
    graph.undo();
    EXPECT_FALSE (graph.containsEffectId (106));
    EXPECT_TRUE (graph.isTimerRunning (GridFilterGraph::storeEditBufferTimer));
    EXPECT_FALSE (graph.isTimerRunning (GridFilterGraph::sendBypassTimer));
    graph.timerCallback (GridFilterGraph::storeEditBufferTimer);
    EXPECT_EQ (host.storedEditBuffers, 1);
    EXPECT_TRUE (protocol.calls.empty());

    graph.redo();
    EXPECT_TRUE (graph.containsEffectId (106));
    EXPECT_EQ (graph.getTimerInterval (GridFilterGraph::storeEditBufferTimer), 1000);

    // Offline, the tick does nothing.
    protocol.online = false;
    graph.timerCallback (GridFilterGraph::storeEditBufferTimer);
    EXPECT_EQ (host.storedEditBuffers, 1);
    EXPECT_FALSE (graph.isTimerRunning (GridFilterGraph::storeEditBufferTimer));
}

TEST_F (GridModelTest, APlacedEffectSchedulesItsDeviceUpdate)
{
    struct Case { const char* what; bool firstCellHoldsEffect, inHistory, force; int timer, interval; };
    const Case cases[] = {
        { "new effect, first cell empty", false, false, false, GridFilterGraph::sendBypassTimer, 2333 },
        { "new effect, first cell holds one", true, false, false, GridFilterGraph::sendBypassTimer, 3333 },
        { "effect in the history", false, true, false, GridFilterGraph::storeEditBufferTimer, 1333 },
        { "forced", false, false, true, GridFilterGraph::storeEditBufferTimer, 1333 },
    };
    for (auto& c : cases)
    {
        SetUp();
        if (c.firstCellHoldsEffect)
            place (0, 0, 107);
        if (c.inHistory)
        {
            place (2, 2, 110);
            graph.pushUndoState();
            graph.makeEmpty (blockAt (2, 2), false);
        }
        graph.stopTimer (GridFilterGraph::sendBypassTimer);
        graph.stopTimer (GridFilterGraph::storeEditBufferTimer);

        graph.applyEffectToBlock (blockAt (1, 4), *graph.getEffectInfo (110), c.force);
        EXPECT_TRUE (graph.isTimerRunning (c.timer)) << c.what;
        EXPECT_FALSE (graph.isTimerRunning (1 - c.timer)) << c.what;
        EXPECT_EQ (graph.getTimerInterval (c.timer), c.interval) << c.what;
        EXPECT_EQ (recordAt (1, 4).id, 110) << c.what;
        EXPECT_EQ (recordAt (1, 4).name, "Delay 1") << c.what;
    }
    graph.stopTimer (GridFilterGraph::sendBypassTimer);
    graph.stopTimer (GridFilterGraph::storeEditBufferTimer);
}

// --- loading from the engine -------------------------------------------------------------------

namespace
{
    // Puts an engine block into a processor cell of the generation, with its input slots.
    void putEngineBlock (int model, int cell, int id, std::vector<int> inputs = {}, bool bypassed = false)
    {
        const EngineGridCells engine (model);
        ASSERT_TRUE (engine.placeBlock (cell, id)) << id;
        for (int m = 0; m < (int) inputs.size(); ++m)
            engine.setInput (cell, m, inputs[(size_t) m]);
        if (model == 3)
            findEngineBlockById (id)->bypassed = bypassed ? 1 : 0;
        else
            block_find_by_id (id)->bypassed = bypassed ? 1 : 0;
    }
}

TEST_F (GridModelTest, LoadFromTheEngineOfEitherGeneration)
{
    for (int model : { 0, 3 })
    {
        SetUp();
        host.model = model;
        const int unknown = 120;   // an effect the pool does not offer
        ASSERT_EQ (graph.getEffectInfo (unknown), nullptr);

        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (0, 0)), 106, {}, true);
        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (0, 1)), 108, { 106 });
        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (1, 1)), 110, { 106 });
        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (0, 2)), unknown, { 108, 110 });
        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (0, 3)), 111, { unknown });
        putEngineBlock (model, GridFilterGraph::processorCellOfIndex (cellIndex (2, 0)), 201);
        graph.makeShunt (blockAt (3, 3), false);
        graph.markChanged();

        graph.loadFromEngineGrid();

        EXPECT_EQ (graph.getNumBlocks(), 48) << model;
        for (int k = 0; k < 48; ++k)
            EXPECT_EQ (graph.getBlockIdAt (k), k + 1);
        EXPECT_EQ (recordAt (0, 0).name, "Amp 1");
        EXPECT_EQ (recordAt (0, 0).type, "Amp");
        EXPECT_TRUE (recordAt (0, 0).bypass);
        EXPECT_EQ (recordAt (0, 0).bypassModifier, 4);
        EXPECT_EQ (recordAt (0, 1).bypassModifier, -1);
        EXPECT_TRUE (recordAt (2, 0).isShunt());
        EXPECT_EQ (recordAt (2, 0).id, 201);
        EXPECT_TRUE (recordAt (3, 3).isEmptyCell());

        // The effect the configuration lacks stands as a shunt with an id of the engine's, and
        // its engine block was reset; the signal still passes through the cell.
        EXPECT_TRUE (recordAt (0, 2).isShunt()) << model;
        EXPECT_EQ (recordAt (0, 2).id, 200) << model;
        const auto engineCell = EngineGridCells (model).readCell (GridFilterGraph::processorCellOfIndex (cellIndex (0, 2)));
        EXPECT_EQ (engineCell.inputMask, 0) << model;

        EXPECT_EQ (cables(), (std::set<Cable> { { -1, 0 }, { -1, 24 }, { 0, 1 }, { 0, 13 }, { 1, 2 }, { 13, 2 }, { 2, 3 } }))
            << model;
        EXPECT_FALSE (graph.hasChanged());
        EXPECT_EQ (graph.getNumUndoSnapshots(), 1);
        EXPECT_EQ (graph.getUndoPosition(), 0);
    }
}

TEST_F (GridModelTest, AnEmptyPresetLoadsAnEmptyGrid)
{
    place (0, 0, 106);
    putEngineBlock (0, 0, 106);
    host.presetEmpty = true;
    graph.loadFromEngineGrid();

    EXPECT_EQ (graph.getNumBlocks(), 48);
    for (int k = 0; k < 48; ++k)
        EXPECT_TRUE (graph.getBlock (k)->isEmptyCell());
    EXPECT_EQ (graph.getNumConnections(), 0);
    EXPECT_FALSE (graph.hasChanged());
    EXPECT_EQ (graph.getNumUndoSnapshots(), 1);
}

TEST_F (GridModelTest, UndoingADeleteBringsBackTheBlocksModifiersAndRedoTakesThemAway)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        host.model = model;
        const EngineGridCells engine (model);
        graph.clearAll();
        graph.fillEmptyGrid();

        // An amp and a chorus standing in their engine cells, each driven by a modifier.
        place (0, 0, 106);
        place (0, 1, 116);
        for (int column : { 0, 1 })
        {
            engine.clearCell (GridFilterGraph::processorCellOfIndex (cellIndex (0, column)));
            engine.placeBlock (GridFilterGraph::processorCellOfIndex (cellIndex (0, column)), column == 0 ? 106 : 116);
        }
        auto drive = [model] (int modifier, int effectId)
        {
            if (model == 3)
                modifier2_set_param (MODIFIER2_FIRST_ID + modifier, 8, MODE_SET, (float) effectId);
            else
                modifier_set_param (modifier, 6, MODE_SET, (float) effectId);
        };
        drive (0, 106);
        drive (1, 116);
        engine.setModifierSource (0, 5);
        engine.setModifierSource (1, 3);
        graph.resetUndo();

        // Delete turns the amp's modifier off with the cell; the chorus keeps its own.
        graph.makeEmpty (blockAt (0, 0), true);
        graph.pushUndoState();
        EXPECT_EQ (engine.readModifierLinks()[0].source, 0);
        EXPECT_EQ (engine.readModifierLinks()[1].source, 3);

        graph.undo();
        ASSERT_TRUE (graph.containsEffectId (106));
        EXPECT_EQ (engine.readModifierLinks()[0], (EngineGridCells::ModifierLink { 106, 5 }));
        EXPECT_EQ (engine.readModifierLinks()[1].source, 3);

        graph.redo();
        EXPECT_FALSE (graph.containsEffectId (106));
        EXPECT_EQ (engine.readModifierLinks()[0].source, 0);
        EXPECT_EQ (engine.readModifierLinks()[1].source, 3);
        graph.stopTimer (GridFilterGraph::storeEditBufferTimer);
        graph.stopTimer (GridFilterGraph::sendBypassTimer);
    }
}
