#include "EffectSettingsTestSupport.h"
#include "BlockGridTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridToolComponent.h"
#include "grid/GridToolbar.h"
#include "mdi/MDICursorManager.h"
#include "document/EngineGridCells.h"
#include <gtest/gtest.h>

/*  Drags onto a cell: the cursor each one shows, and what the drops of cells, tools and effect
    assets from a list view's table do, on the shipped second-generation configuration.       */
using namespace effect_settings_test;

namespace
{
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;
    int cellId (int row, int column)   { return cellBlockId (row, column); }

    // A list view as far as a drop sees one: a table inside a host of a database's records.
    struct TableHost : juce::Component, iDBHost
    {
        TableHost()   { addAndMakeVisible (table); }
        AssetDB* getDB() override                       { return db.get(); }
        juce::Array<int>& getSelectedIndexes() override { return selection; }
        int getFirstSelectedIndex() override            { return db != nullptr && db->getNumAssets() > 0 ? 0 : -1; }

        void hold (const std::vector<uint8_t>& bytes)
        {
            auto image = std::make_shared<std::vector<uint8_t>> (bytes);
            db->insertAsset (AssetRecord::fromImage (image, image->data(), (int) image->size()).release(), -1);
        }

        AssetDB::Ptr db { new AssetDB() };
        juce::TableListBox table;
        juce::Array<int> selection;
    };

    struct DropRig : PanelRig
    {
        DropRig()
        {
            BlockComponent::setModifierKeysSource ([this] { return modifiers; });
        }
        ~DropRig()   { BlockComponent::setModifierKeysSource ({}); }

        int otherInstanceOf (int effectId)
        {
            const auto type = graph().getEffectInfo (effectId)->type;
            for (int j = 0; j < graph().getNumPoolEntries(); ++j)
                if (auto* e = graph().getPoolEntry (j); e->type == type && e->id != effectId)
                    return e->id;
            return -1;
        }

        // The effect file of an instance's present settings, as a model's file.
        std::vector<uint8_t> effectFile (int effectId, int model)
        {
            PresetManager::getInstance()->copyEffectToClipboard (effectId, false);
            return SysexCodec::buildEffectSysex (PresetManager::getEffectClipboard(), 0x002D49, model);
        }

        juce::ModifierKeys modifiers;
    };
}

TEST (CellDragDrop, EachDragShowsItsCursor)
{
    DropRig rig;
    rig.place (0, 1, chorusId);
    rig.place (0, 2, 112);
    const int free = rig.otherInstanceOf (chorusId);
    ASSERT_GT (free, 0);

    TableHost effects, otherModel, unknownEffect, preset, empty;
    effects.hold (rig.effectFile (chorusId, 3));
    otherModel.hold (rig.effectFile (chorusId, 1));
    auto unknown = rig.effectFile (chorusId, 3);
    unknown[108] = unknown[109] = 0x7F;   // word 33: an effect id no pool entry has
    unknownEffect.hold (unknown);
    preset.hold (assettest::gen2Preset (3, "Preset"));
    GridToolComponent tool (3, "bypass");
    juce::Component stranger;

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    struct Row { const char* what; juce::String description; juce::Component* source; juce::ModifierKeys mods; int kind; };
    const Row rows[] = {
        { "tool",                     "_ToolItem_",  &tool,                 {},   MDICursorManager::normal },
        { "cell",                     "_BlockItem_", &rig.cell (0, 1),      {},   MDICursorManager::move },
        { "cell with Alt",            "_BlockItem_", &rig.cell (0, 1),      alt,  MDICursorManager::swap },
        { "cell with Ctrl, free one", "_BlockItem_", &rig.cell (0, 1),      ctrl, MDICursorManager::copy },
        { "no cell",                  "_BlockItem_", &stranger,             {},   0 },
        { "effect of the model",      "",            &effects.table,        {},   MDICursorManager::copy },
        { "effect of another model",  "",            &otherModel.table,     {},   MDICursorManager::noop },
        { "effect the pool lacks",    "",            &unknownEffect.table,  {},   MDICursorManager::noop },
        { "a preset",                 "",            &preset.table,         {},   MDICursorManager::noop },
        { "nothing selected",         "",            &empty.table,          {},   MDICursorManager::normal },
    };
    auto& target = rig.cell (1, 5);
    for (const auto& row : rows)
        EXPECT_EQ (target.cursorKindFor (SourceDetails (row.description, row.source, {}), row.mods), row.kind) << row.what;

    // Both instances placed: a Ctrl-drag of one has nowhere to copy to.
    rig.place (0, 3, free);
    ASSERT_EQ (rig.graph().findFreeEffectIdOfType (rig.graph().getEffectInfo (chorusId)->type), -1);
    EXPECT_EQ (target.cursorKindFor (SourceDetails ("_BlockItem_", &rig.cell (0, 1), {}), ctrl), MDICursorManager::noop);
    EXPECT_FALSE (rig.cell (0, 1).isInterestedInDragSource (SourceDetails ("_BlockItem_", &rig.cell (0, 1), {})));
}

TEST (CellDragDrop, ACtrlDropOfACellCopiesItsSettingsIntoAFreeInstance)
{
    DropRig rig;
    rig.place (0, 1, chorusId);
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);
    const int free = rig.otherInstanceOf (chorusId);

    // What the clipboard folder held before, a folder inside it included.
    const juce::File clipboard (rig.workspace.location (CNP));
    clipboard.getChildFile ("old.syx").replaceWithText ("old");
    clipboard.getChildFile ("Kept").createDirectory();

    rig.graph().selectBlock (cellId (0, 1), true);
    ASSERT_TRUE (rig.cell (0, 1).copyToClipboardFolder());
    EXPECT_FALSE (clipboard.getChildFile ("old.syx").exists());
    EXPECT_TRUE (clipboard.getChildFile ("Kept").isDirectory());
    EXPECT_EQ (clipboard.findChildFiles (juce::File::findFiles, false, "*.syx").size(), 1);
    // The drop need not wait for the folder's scan.
    auto* db = rig.cell (0, 1).getDB();
    ASSERT_NE (db, nullptr);
    ASSERT_NE (db->getAssetUnchecked (0, ASSET_EFFECT), nullptr);

    rig.modifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const int undoBefore = rig.graph().getNumUndoSnapshots();
    rig.cell (1, 6).itemDropped (SourceDetails ("_BlockItem_", &rig.cell (0, 1), {}));
    const auto* record = rig.graph().getBlockById (cellId (1, 6));
    ASSERT_TRUE (record->isEffect());
    EXPECT_EQ (record->id, free);
    EXPECT_EQ (storedWords (3, free), settings);
    EXPECT_EQ (rig.graph().getBlockById (cellId (0, 1))->id, chorusId);
    EXPECT_GT (rig.graph().getNumUndoSnapshots(), undoBefore);
    EXPECT_TRUE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));
}

TEST (CellDragDrop, PlainAndAltDropsMoveAndSwap)
{
    DropRig rig;
    rig.place (0, 1, chorusId);
    rig.place (2, 4, 112);

    // Blocks keep their ids where they go: where an effect stands is its record's list index.
    auto indexOf = [&rig] (int effectId) { return rig.graph().indexOfBlockId (rig.graph().getBlockIdOfEffect (effectId)); };
    auto& from = rig.cell (0, 1);
    rig.cell (0, 7).itemDropped (SourceDetails ("_BlockItem_", &from, {}));
    EXPECT_EQ (indexOf (chorusId), 7);
    EXPECT_FALSE (rig.graph().getBlock (1)->isEffect());

    rig.modifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    auto* moved = rig.grid().getBlockComponentAt (7);
    rig.grid().getBlockComponentAt (2 * 12 + 4)->itemDropped (SourceDetails ("_BlockItem_", moved, {}));
    EXPECT_EQ (indexOf (chorusId), 2 * 12 + 4);
    EXPECT_EQ (indexOf (112), 7);
    // The cells stand where their blocks are.
    for (int i : { 1, 7, 2 * 12 + 4 })
        EXPECT_EQ (rig.grid().getBlockComponentAt (i)->getBlockId(), rig.graph().getBlockIdAt (i)) << i;
}

TEST (CellDragDrop, AnEffectAssetFromAListLoadsIntoTheCell)
{
    DropRig rig;
    rig.place (0, 1, chorusId);
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);
    TableHost list;
    list.hold (rig.effectFile (chorusId, 3));
    loadDefaults (3, chorusId);

    rig.cell (3, 3).itemDropped (SourceDetails ("", &list.table, {}));
    const auto* record = rig.graph().getBlockById (cellId (3, 3));
    ASSERT_TRUE (record->isEffect());
    EXPECT_EQ (storedWords (3, record->id), settings);
    // The processor gets the edit buffer a while later, as after a paste.
    EXPECT_TRUE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));

    // Every instance placed: the cell that holds one of the type takes it into that one.
    const int second = rig.graph().getBlockById (cellId (3, 3))->id;
    ASSERT_EQ (rig.graph().findFreeEffectIdOfType (record->type), -1);
    loadDefaults (3, second);
    rig.cell (3, 3).itemDropped (SourceDetails ("", &list.table, {}));
    EXPECT_EQ (rig.graph().getBlockById (cellId (3, 3))->id, second);
    EXPECT_EQ (storedWords (3, second), settings);
}

TEST (CellDragDrop, ToolsDroppedOnACellActOnIt)
{
    DropRig rig;
    rig.place (1, 1, chorusId);
    auto* toolbar = rig.f.panel->getToolbar();
    ASSERT_NE (toolbar, nullptr);
    GridToolComponent* trash = nullptr;
    GridToolComponent* bypass = nullptr;
    for (auto* child : toolbar->getChildren())
        if (auto* tool = dynamic_cast<GridToolComponent*> (child))
        {
            if (tool->getToolId() == 5) trash = tool;
            if (tool->getToolId() == 3) bypass = tool;
        }
    ASSERT_NE (trash, nullptr);
    ASSERT_NE (bypass, nullptr);

    rig.cell (1, 1).itemDropped (SourceDetails ("_ToolItem_", bypass, {}));
    EXPECT_TRUE (rig.graph().getBlockById (cellId (1, 1))->bypass);
    rig.cell (1, 1).itemDropped (SourceDetails ("_ToolItem_", trash, {}));
    EXPECT_TRUE (rig.graph().getBlockById (cellId (1, 1))->isEmptyCell());
    EXPECT_FALSE (rig.graph().getBlockById (cellId (1, 1))->bypass);
}

// A drop is the grid's own change: once it has reached the engine and the edit buffer has been
// stored, Ctrl+Z takes it back, and then the edit before it. A reload from the engine had
// emptied both stacks half a second after the drop.
TEST (CellDragDrop, ADropKeepsTheGridsUndoHistory)
{
    enum class Drop { ctrlCell, listAsset };
    for (const auto kind : { Drop::ctrlCell, Drop::listAsset })
    {
        const char* what = kind == Drop::ctrlCell ? "Ctrl-drop of a cell" : "effect asset from a list";
        DropRig rig;
        rig.place (0, 1, chorusId);
        rig.graph().pushUndoState();
        moveOffDefaults (3, chorusId);
        const auto settings = storedWords (3, chorusId);
        TableHost list;
        list.hold (rig.effectFile (chorusId, 3));
        // The edit before the drop, with its own undo step.
        rig.place (2, 4, 112);
        rig.graph().pushUndoState();
        const int stepsBefore = rig.graph().getNumUndoSnapshots();

        if (kind == Drop::ctrlCell)
        {
            rig.graph().selectBlock (cellId (0, 1), true);
            ASSERT_TRUE (rig.cell (0, 1).copyToClipboardFolder()) << what;
            rig.modifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
            rig.cell (1, 6).itemDropped (SourceDetails ("_BlockItem_", &rig.cell (0, 1), {}));
        }
        else
        {
            rig.cell (1, 6).itemDropped (SourceDetails ("", &list.table, {}));
        }
        ASSERT_TRUE (rig.graph().getBlockById (cellId (1, 6))->isEffect()) << what;
        const int copied = rig.graph().getBlockById (cellId (1, 6))->id;

        // The messages of the drop, then the store the grid's timer makes half a second later,
        // driven here by hand.
        ASSERT_TRUE (hand_timers::hold (rig.grid(), BlockComponentGrid::pasteStoreTimer)) << what;
        deliverQueuedMessages();
        rig.grid().timerCallback (BlockComponentGrid::pasteStoreTimer);
        deliverQueuedMessages();

        EXPECT_EQ (storedWords (3, copied), settings) << what;
        EXPECT_EQ (rig.graph().getNumUndoSnapshots(), stepsBefore + 1) << what;

        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        rig.grid().keyPressed (juce::KeyPress ('z', ctrl, 0));
        EXPECT_FALSE (rig.graph().getBlockById (cellId (1, 6))->isEffect()) << what << ": the drop was not undone";
        EXPECT_EQ (rig.graph().getBlockById (cellId (2, 4))->id, 112) << what;
        rig.grid().keyPressed (juce::KeyPress ('z', ctrl, 0));
        EXPECT_FALSE (rig.graph().getBlockById (cellId (2, 4))->isEffect()) << what << ": the earlier edit was not undone";
        EXPECT_EQ (rig.graph().getBlockById (cellId (0, 1))->id, chorusId) << what;
    }
}

// The cells stand apart, as the skin lays them out in the window: the test rig's skin gives them
// no size, so every jack would lie on the same point and no drawn cable could end on one.
static void layCellsApart (BlockComponentGrid& grid)
{
    grid.setBlockGeometry (grid_test::blockW, grid_test::blockH, grid_test::spacingX, grid_test::spacingY,
                           grid_test::offsetX, grid_test::offsetY);
    grid.setBounds (0, 0, grid_test::gridW, grid_test::gridH);
    grid.refreshBlocks (false);
}

TEST (CellDragDrop, UndoOfAMoveBringsBackTheCableDrawnBeforeItAndRedoTakesItAway)
{
    // AMP 1 at (0, 0) and DELAY 1 at (0, 1), each placed as one edit; a cable drawn from the
    // amp's output jack to the delay's input jack; the delay dropped on (0, 3), which drops the
    // cable. The engine's bytes tell: the delay's input mask in its processor cell.
    constexpr int ampId = 106, delayId = 112;
    DropRig rig;
    auto& graph = rig.graph();
    auto& grid = rig.grid();
    layCellsApart (grid);
    rig.place (0, 0, ampId);
    graph.pushUndoState();
    rig.place (0, 1, delayId);
    graph.pushUndoState();

    const EngineGridCells engine (3);
    auto delayMaskAt = [&] (int column)
    {
        deliverQueuedMessages();
        const auto cell = engine.readCell (column * 4);
        EXPECT_EQ (cell.effectId, delayId) << "column " << column;
        return cell.inputMask;
    };
    auto jackPoint = [&grid] (BlockComponent& cell, bool input)
    {
        auto* jack = cell.getJack (input, 0);
        return grid.getLocalPoint (jack, jack->getLocalBounds().getCentre()).toFloat();
    };
    auto isCabled = [&] { return graph.isConnected (cellId (0, 0), cellId (0, 1), 0, 0); };

    auto* out = rig.cell (0, 0).getJack (false, 0);
    ASSERT_NE (out, nullptr);
    const auto to = jackPoint (rig.cell (0, 1), true);
    out->mouseDown (grid_test::mouseAtGridPoint (*out, grid, jackPoint (rig.cell (0, 0), false)));
    out->mouseDrag (grid_test::mouseAtGridPoint (*out, grid, to, true));
    out->mouseUp (grid_test::mouseAtGridPoint (*out, grid, to, true));
    ASSERT_TRUE (isCabled());
    ASSERT_EQ (delayMaskAt (1), 1);

    rig.cell (0, 3).itemDropped (SourceDetails ("_BlockItem_", &rig.cell (0, 1), {}));
    ASSERT_EQ (graph.getBlockIdAt (3), cellId (0, 1));
    ASSERT_EQ (delayMaskAt (3), 0);

    struct Step { const char* key; int delayIndex; bool cabled; int mask; };
    const Step steps[] = {
        { "undo of the move", 1, true, 1 },
        { "undo of the cable", 1, false, 0 },
        { "redo of the cable", 1, true, 1 },
        { "redo of the move", 3, false, 0 },
    };
    // The keys act on the selected cell.
    graph.selectBlock (cellId (0, 0), true);
    deliverQueuedMessages();
    for (auto& step : steps)
    {
        const bool undo = juce::String (step.key).startsWith ("undo");
        rig.grid().keyPressed (juce::KeyPress (undo ? 'z' : 'y', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0));
        EXPECT_EQ (graph.indexOfBlockId (cellId (0, 1)), step.delayIndex) << step.key;
        EXPECT_EQ (isCabled(), step.cabled) << step.key;
        EXPECT_EQ (delayMaskAt (step.delayIndex), step.mask) << step.key;
    }
}

// A cable drawn by hand is one step of the grid's undo on every road: drawn after an undo (the
// redo range goes), and drawn across columns, where shunts carry it through the cells between.
// One Ctrl+Z gives the grid as it was before the cable, the next one the edit before that, and
// Ctrl+Y twice comes back to the cable.
TEST (CellDragDrop, ACableDrawnOnAnyRoadIsOneUndoStep)
{
    constexpr int ampId = 106, delayId = 112;
    struct Case { const char* what; int delayColumn; bool afterAnUndo; };
    const Case cases[] = {
        { "next column, drawn after an undo", 1, true },
        { "three columns on, through two shunts", 3, false },
    };
    for (const auto& c : cases)
    {
        DropRig rig;
        auto& graph = rig.graph();
        auto& grid = rig.grid();
        layCellsApart (grid);

        // Row 0 and its cables, as the user sees them.
        auto grid0 = [&]
        {
            juce::StringArray shown;
            for (int column = 0; column < 4; ++column)
            {
                const auto* record = graph.getBlockById (cellId (0, column));
                shown.add (record->isEffect() ? juce::String (record->id) : record->isShunt() ? "shunt" : "-");
            }
            for (int i = 0; i < graph.getNumConnections(); ++i)
                shown.add (juce::String (graph.getConnection (i)->srcBlock) + ">" + juce::String (graph.getConnection (i)->dstBlock));
            return shown.joinIntoString (" ");
        };

        rig.place (0, 0, ampId);
        graph.pushUndoState();
        const auto ampOnly = grid0();
        rig.place (0, c.delayColumn, delayId);
        graph.pushUndoState();
        const auto beforeCable = grid0();
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        graph.selectBlock (cellId (0, 0), true);
        if (c.afterAnUndo)
        {
            // An edit taken back: the cable drawn next replaces it as the newest step.
            rig.place (1, 5, chorusId);
            graph.pushUndoState();
            grid.keyPressed (juce::KeyPress ('z', ctrl, 0));
            ASSERT_EQ (grid0(), beforeCable) << c.what;
            ASSERT_FALSE (graph.getBlockById (cellId (1, 5))->isEffect()) << c.what;
        }

        auto jackPoint = [&grid] (BlockComponent& cell, bool input)
        {
            auto* jack = cell.getJack (input, 0);
            return grid.getLocalPoint (jack, jack->getLocalBounds().getCentre()).toFloat();
        };
        auto* out = rig.cell (0, 0).getJack (false, 0);
        ASSERT_NE (out, nullptr) << c.what;
        const auto to = jackPoint (rig.cell (0, c.delayColumn), true);
        out->mouseDown (grid_test::mouseAtGridPoint (*out, grid, jackPoint (rig.cell (0, 0), false)));
        out->mouseDrag (grid_test::mouseAtGridPoint (*out, grid, to, true));
        out->mouseUp (grid_test::mouseAtGridPoint (*out, grid, to, true));
        const auto cabled = grid0();
        ASSERT_NE (cabled, beforeCable) << c.what << ": no cable was drawn";

        struct Step { const char* name; juce::juce_wchar key; juce::String expected; };
        const Step steps[] = {
            { "undo of the cable", 'z', beforeCable },
            { "undo of the delay", 'z', ampOnly },
            { "redo of the delay", 'y', beforeCable },
            { "redo of the cable", 'y', cabled },
        };
        for (const auto& step : steps)
        {
            grid.keyPressed (juce::KeyPress (step.key, ctrl, 0));
            EXPECT_EQ (grid0(), step.expected) << c.what << ": " << step.name;
        }
        EXPECT_FALSE (graph.getBlockById (cellId (1, 5))->isEffect()) << c.what << ": the undone edit came back";
    }
}
