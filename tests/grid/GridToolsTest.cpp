#include "GridPanelFixture.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridToolComponent.h"
#include "grid/GridToolbar.h"
#include <gtest/gtest.h>

/*  The grid's tools in a panel: when each is enabled, what a click does (with its questions),
    what a block dropped on a tool does, which tools drag, and the help bubble's text.         */
namespace
{
    using F = GridToolbarItemFactory;

    const char* const toolSkin = R"(
<GridUnitSkin>
  <Grid positionX="100" positionY="30" width="800" height="200"
        blockWidth="50" blockHeight="30" blockSpacingX="10" blockSpacingY="12" blockOffsetX="6" blockOffsetY="4"/>
  <Tools positionX="4" positionY="6" width="30" height="240">
    <Tool name="Controllers" upImage="up.png" toolTip="Controllers"/>
    <Tool name="Bypass" upImage="up.png" toolTip="Bypass the selected block"/>
    <Tool name="Delete" upImage="up.png" toolTip=""/>
  </Tools>
</GridUnitSkin>)";

    // Counts the stores of the edit buffer.
    struct StoreCountingHost : QuietGridHost
    {
        void storeEditBuffer() override   { ++stores; }
        int stores = 0;
    };

    struct ToolsFixture : GridPanelFixture
    {
        ToolsFixture() : GridPanelFixture (toolSkin)
        {
            model().setHost (&host);
            PresetManager::getInstance()->setPresetEdited (false);
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question&) { return answer; });
            // The model is the program's one instance: no selection left from before.
            select (0);
        }

        ~ToolsFixture()
        {
            model().setHost (nullptr);
            PresetManager::getInstance()->setPresetEdited (false);
        }

        GridToolComponent& tool (int id)
        {
            auto& bar = *panel->getToolbar();
            for (int i = 0; i < bar.getNumItems(); ++i)
                if (bar.getItemId (i) == id)
                    return *dynamic_cast<GridToolComponent*> (bar.getItemComponent (i));
            throw std::runtime_error ("no tool");
        }

        // A selection as a click makes it: the model's message reaches the grid and the panel.
        void select (int blockId)
        {
            model().selectBlock (blockId, true);
            log.take();
        }

        BlockComponent& cell (int row, int column)
        {
            return *panel->getBlockGrid()->getBlockComponentAt (row * 12 + column);
        }

        void drop (GridToolComponent& target, BlockComponent& block)
        {
            target.itemDropped (juce::DragAndDropTarget::SourceDetails ("_BlockItem_", &block, { 5, 5 }));
        }

        StoreCountingHost host;
        int answer = 1;
    };
}

TEST (GridTools, EnabledFollowsTheModelsState)
{
    // Rows: a grid and a selection; the tools' enabled states.
    struct Case
    {
        const char* name;
        int effectAtOrigin;                    // the effect at (0, 0), 0 for an empty grid
        int selectRow, selectColumn, pseudo;   // pseudo: a grid id of a pseudo-block, or 0
        bool edited, controllersActive;
        std::map<int, bool> enabled;
    };
    const Case cases[] = {
        { "empty grid, nothing selected", 0, -1, -1, 0, false, false,
          { { F::controllers, true }, { F::cable, false }, { F::bypass, false }, { F::shunt, false },
            { F::trash, false }, { F::undo, false }, { F::redo, false }, { F::init, false } } },
        { "empty grid, edited", 0, -1, -1, 0, true, false, { { F::init, true }, { F::trash, false } } },
        // 100 is the first effect: a grid holding only it holds an effect block.
        { "only effect 100, selected", 100, 0, 0, 0, false, false,
          { { F::cable, true }, { F::bypass, true }, { F::shunt, true }, { F::trash, true }, { F::init, true } } },
        { "an empty cell selected", 116, 1, 1, 0, false, false,
          { { F::cable, true }, { F::bypass, true }, { F::shunt, true } } },
        { "the gate selected", 0, -1, -1, -1, false, false,
          { { F::cable, true }, { F::bypass, false }, { F::shunt, false }, { F::init, true } } },
        { "controllers active", 116, 0, 0, 0, false, true, { { F::cable, false }, { F::bypass, true } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ToolsFixture f;
        if (c.effectAtOrigin != 0)
            buildGrid (f.model(), { { 0, 0, c.effectAtOrigin } });
        else
            buildGrid (f.model(), {});
        f.panel->getBlockGrid()->rebuildBlocks();
        f.model().resetUndo();
        if (c.selectRow >= 0)
            f.select (blockIdAt (c.selectRow, c.selectColumn));
        if (c.pseudo != 0)
            f.select (c.pseudo);
        PresetManager::getInstance()->setPresetEdited (c.edited);
        f.panel->getToolbar()->setControllersActive (c.controllersActive);
        for (auto [id, expected] : c.enabled)
            EXPECT_EQ (f.tool (id).computeEnabled(), expected) << F::getItemName (id);
    }

    // Undo needs two snapshots beyond the position, redo a position above 0.
    ToolsFixture f;
    buildGrid (f.model(), { { 0, 0, 116 } });
    f.model().resetUndo();
    f.model().makeEmpty (blockIdAt (0, 0), false);
    f.model().pushUndoState();
    EXPECT_TRUE (f.tool (F::undo).computeEnabled());
    EXPECT_FALSE (f.tool (F::redo).computeEnabled());
    f.model().undo();
    EXPECT_FALSE (f.tool (F::undo).computeEnabled());
    EXPECT_TRUE (f.tool (F::redo).computeEnabled());
}

TEST (GridTools, TrashOnASelectedCellEmptiesItAndClearsItsBypassInOneUndoStep)
{
    ToolsFixture f;
    buildGrid (f.model(), { { 1, 3, 106 }, { 2, 0, 116 } });
    f.panel->getBlockGrid()->rebuildBlocks();
    f.model().resetUndo();
    const int cell = blockIdAt (1, 3);
    f.model().setBlockBypass (cell, true, false);
    f.select (cell);
    const int snapshots = f.model().getNumUndoSnapshots();

    f.tool (F::trash).applyClick (false);

    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
    EXPECT_TRUE (f.model().getBlockById (cell)->isEmptyCell());
    EXPECT_FALSE (f.model().getBlockById (cell)->bypass);
    EXPECT_EQ (f.model().getNumUndoSnapshots(), snapshots + 1);
    f.model().undo();
    EXPECT_EQ (f.model().getBlockById (cell)->id, 106);
}

TEST (GridTools, InitOnAPseudoBlockActsWithoutAsking)
{
    ToolsFixture f;
    buildGrid (f.model(), { { 0, 0, 116 } });
    for (auto [gridId, effectId] : { std::pair { -1, 139 }, std::pair { 1000, 140 }, std::pair { -2, 141 } })
    {
        SCOPED_TRACE (effectId);
        f.select (gridId);
        ASSERT_EQ (f.panel->getCurrentEffectId(), effectId);
        f.tool (F::init).applyClick (false);
        EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
        EXPECT_TRUE (f.log.take().contains ("Message_GridFilterSelected_" + juce::String (effectId)));
    }
}

TEST (GridTools, InitAndTrashAskBeforeActingOnEveryBlock)
{
    const juce::String twoLines = "There are no effect blocks selected...\n";
    struct Case
    {
        const char* name;
        int tool;
        bool popup;
        int selectRow, selectColumn;   // -1: nothing selected
        const char* title;
        juce::String message;
    };
    const Case cases[] = {
        { "init, nothing selected", F::init, false, -1, -1, "Initialize All Blocks...", twoLines + "Are you sure you want to initialize all blocks?" },
        { "init, right click on an effect", F::init, true, 0, 0, "Initialize All Blocks...", "Are you sure you want to initialize all blocks?" },
        { "init, a shunt selected", F::init, false, 0, 1, "Initialize All Blocks...", twoLines + "Are you sure you want to initialize all blocks?" },
        { "trash, nothing selected", F::trash, false, -1, -1, "Delete All Blocks...", twoLines + "Are you sure you want to delete all blocks?" },
        { "trash, right click on an effect", F::trash, true, 0, 0, "Delete All Blocks...", "Are you sure you want to delete all blocks?" },
    };

    for (const auto& c : cases)
    {
        for (int answer : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (c.name) + (answer == 1 ? ", OK" : ", Cancel"));
            ToolsFixture f;
            f.answer = answer;
            buildGrid (f.model(), { { 0, 0, 116 } });
            f.model().makeShunt (blockIdAt (0, 1), false);
            f.panel->getBlockGrid()->rebuildBlocks();
            f.model().resetUndo();
            if (c.selectRow >= 0)
                f.select (blockIdAt (c.selectRow, c.selectColumn));
            const int stores = f.host.stores;
            f.log.take();

            f.tool (c.tool).applyClick (c.popup);

            const auto asked = ModalRunner::takeAskedQuestions();
            ASSERT_EQ (asked.size(), 1);
            EXPECT_EQ (asked[0].title, c.title);
            EXPECT_EQ (asked[0].message, c.message);
            EXPECT_EQ (asked[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_TRUE (asked[0].cancelIsDefault) << "Return must not destroy the grid";

            const auto messages = f.log.take();
            const bool allDeleted = f.model().hasNoEffectBlocks() && f.model().getBlockById (blockIdAt (0, 1))->isEmptyCell();
            if (c.tool == F::trash)
            {
                EXPECT_EQ (allDeleted, answer == 1);
                EXPECT_EQ (f.host.stores, stores + answer);
            }
            else
            {
                EXPECT_FALSE (allDeleted);
                EXPECT_EQ (messages.joinIntoString (",").contains ("Message_GridFilterSelected_"), answer == 1);
            }
        }
    }
}

TEST (GridTools, DeletingAllBlocksNumbersFreshCellsKeepsOneUndoStepAndStores)
{
    ToolsFixture f;
    buildGrid (f.model(), { { 0, 0, 116 }, { 0, 1, 106 } });
    f.model().connect (blockIdAt (0, 0), blockIdAt (0, 1), 0, 0);
    f.model().normaliseConnections();
    f.model().resetUndo();

    f.model().deleteAllBlocks();

    ASSERT_EQ (f.model().getNumBlocks(), 48);
    for (int i = 0; i < 48; ++i)
    {
        EXPECT_EQ (f.model().getBlockIdAt (i), i + 1);
        EXPECT_TRUE (f.model().getBlock (i)->isEmptyCell());
    }
    EXPECT_EQ (f.model().getNumConnections(), 0);
    EXPECT_EQ (f.model().getNumUndoSnapshots(), 2);
    EXPECT_EQ (f.host.stores, 1);
    f.model().undo();
    EXPECT_EQ (f.model().getBlockById (blockIdAt (0, 1)) != nullptr ? f.model().getBlock (1)->id : 0, 106);
}

TEST (GridTools, ABlockDroppedOnAToolTakesItAsAClickWould)
{
    struct Case
    {
        int tool;
        int effectAfter;        // -1: unchanged (116)
        bool bypassAfter;
        int undoSteps;
    };
    const Case cases[] = {
        { F::controllers, -1, true, 0 },   // nothing: controllers has nothing to do to a block
        { F::shunt, GridFilterGraph::firstShuntId, false, 1 },
        { F::bypass, -1, false, 1 },
        { F::trash, 0, false, 1 },
        { F::undo, -1, true, 0 },
        { F::redo, -1, true, 0 },
        { F::init, -1, true, 0 },
        { F::cable, -1, true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (F::getItemName (c.tool));
        ToolsFixture f;
        buildGrid (f.model(), { { 0, 0, 116 }, { 2, 4, 106 } });
        f.panel->getBlockGrid()->rebuildBlocks();
        f.model().resetUndo();
        const int dropped = blockIdAt (0, 0);
        f.model().setBlockBypass (dropped, true, false);
        f.select (blockIdAt (2, 4));
        const int snapshots = f.model().getNumUndoSnapshots();

        f.drop (f.tool (c.tool), f.cell (0, 0));

        auto* record = f.model().getBlockById (dropped);
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->id, c.effectAfter < 0 ? 116 : c.effectAfter);
        EXPECT_EQ (record->bypass, c.bypassAfter);
        EXPECT_EQ (f.model().getNumUndoSnapshots(), snapshots + c.undoSteps);
        // The dropped block is acted on, not selected.
        EXPECT_EQ (f.model().getSelectedBlockId(), blockIdAt (2, 4));
        EXPECT_EQ (f.panel->getBlockGrid()->isDrawingCable(), c.tool == F::cable);
        if (c.tool == F::init)
            EXPECT_TRUE (f.log.take().contains ("Message_GridFilterSelected_116"));
    }
}

TEST (GridTools, OnlyBlocksDropOnToolsAndOnlyToolsActingOnABlockDrag)
{
    ToolsFixture f;
    buildGrid (f.model(), { { 0, 0, 116 } });
    f.panel->getBlockGrid()->rebuildBlocks();
    auto& bypass = f.tool (F::bypass);
    auto& cell = f.cell (0, 0);

    using D = juce::DragAndDropTarget::SourceDetails;
    EXPECT_TRUE (bypass.isInterestedInDragSource (D ("_BlockItem_", &cell, {})));
    for (auto other : { "_ToolItem_", "_SelectorItem_", "_toolbarItem_" })
        EXPECT_FALSE (bypass.isInterestedInDragSource (D (other, &cell, {}))) << other;
    EXPECT_FALSE (f.panel->getToolbar()->isInterestedInDragSource (D ("_ToolItem_", &bypass, {})));

    for (int id = F::controllers; id <= F::init; ++id)
        EXPECT_EQ (GridToolComponent::canBeDragged (id), id != F::controllers && id != F::undo && id != F::redo) << id;

    // A cell takes a tool, and the bypass tool dropped on it toggles its bypass in one undo step.
    EXPECT_TRUE (cell.isInterestedInDragSource (D ("_ToolItem_", &bypass, {})));
    f.model().resetUndo();
    f.select (0);
    cell.itemDropped (D ("_ToolItem_", &bypass, { 10, 10 }));
    EXPECT_TRUE (f.model().getBlockById (blockIdAt (0, 0))->bypass);
    EXPECT_EQ (f.model().getNumUndoSnapshots(), 2);
    EXPECT_EQ (f.model().getSelectedBlockId(), 0);   // acted on, not selected
}

TEST (GridTools, TheHelpBubbleShowsTheSkinsTextOnlyWhileTooltipsAreOn)
{
    ToolsFixture f;
    // Painting reads the skin.
    juce::Image image (juce::Image::ARGB, 30, 30, true);
    juce::Graphics g (image);
    for (int id : { F::bypass, F::trash })
        f.tool (id).paintButton (g, false, false);

    const auto saved = showTooltips.load();
    showTooltips = 0;
    EXPECT_EQ (f.tool (F::bypass).getHelpText(), "");
    showTooltips = 1;
    EXPECT_EQ (f.tool (F::bypass).getHelpText(), "Bypass the selected block");
    EXPECT_EQ (f.tool (F::trash).getHelpText(), "");   // an empty toolTip: no bubble
    // The framework's tooltip stays empty: the bubble takes its place.
    EXPECT_EQ (f.tool (F::bypass).getTooltip(), "");
    EXPECT_EQ (f.tool (F::bypass).getHelpBubble(), nullptr);
    showTooltips = saved;
}

TEST (GridTools, AnInitialisationSwallowsOnlyItsStoresEchoNotTheNextSelection)
{
    ToolsFixture f;
    buildGrid (f.model(), { { 0, 0, 116 }, { 0, 1, 106 } });
    f.panel->getBlockGrid()->rebuildBlocks();

    // A block dropped on the init tool: nothing is selected first.
    f.drop (f.tool (F::init), f.cell (0, 0));
    f.log.take();
    ASSERT_TRUE (f.panel->willSkipNextChange());

    // The next selection, a model message, is announced...
    f.model().selectBlock (blockIdAt (0, 1), true);
    EXPECT_EQ (f.log.take(), juce::StringArray ("Message_GridFilterSelected_SELECTED__106"));
    // ... and the store's echo, the preset manager's message, clears the flag.
    EXPECT_TRUE (f.panel->willSkipNextChange());
    f.panel->changeListenerCallback (PresetManager::getInstance());
    EXPECT_FALSE (f.panel->willSkipNextChange());
}
