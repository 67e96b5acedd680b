#include "grid/BlockGridTestSupport.h"

/*  The cells stand where the skin's geometry puts them, cables follow the model's connections,
    and the toggled cell follows the model's selection.                                         */
using namespace grid_test;

TEST_F (GridFixture, CellsStandOnTheirPitchGrownByOneJack)
{
    ASSERT_EQ (grid->getNumCells(), 48);
    for (int i = 0; i < 48; ++i)
    {
        auto* cell = grid->getBlockComponentAt (i);
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->getBounds(), cellBounds (i)) << "list index " << i;
        EXPECT_EQ (cell->getBlockId(), i + 1);
        EXPECT_EQ (cell->getRadioGroupId(), BlockComponentGrid::radioGroupId);
    }
    // Jacks on the left and right edges, centred.
    auto& cell = cellAt (1, 2);
    EXPECT_EQ (cell.getJack (true, 0)->getBounds(), juce::Rectangle<int> (0, 20, 16, 16));
    EXPECT_EQ (cell.getJack (false, 0)->getBounds(), juce::Rectangle<int> (blockW, 20, 16, 16));
    EXPECT_EQ (cellAt (0, 0).getLabel(), "block");
    EXPECT_EQ (cellAt (1, 2).getLabel(), "effect 116");
}

TEST_F (GridFixture, RefreshMakesOneCableForEachConnectionAndDropsGoneOnes)
{
    EXPECT_EQ (grid->getNumCables(), 0);
    model.connect (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
    model.normaliseConnections();
    const int connections = model.getNumConnections();
    ASSERT_GE (connections, 1);

    grid->refreshBlocks (false);
    grid->refreshBlocks (false);
    EXPECT_EQ (grid->getNumCables(), connections);
    const GridConnectionRecord link (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
    ASSERT_NE (grid->findCable (link), nullptr);

    model.disconnect (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
    model.normaliseConnections();
    grid->refreshBlocks (false);
    EXPECT_EQ (grid->findCable (link), nullptr);
    EXPECT_EQ (grid->getNumCables(), model.getNumConnections());
}

TEST_F (GridFixture, RefreshKeepsTheCableBeingDrawn)
{
    const auto start = jackCentre (1, 2, false);
    auto* jack = cellAt (1, 2).getJack (false, 0);
    grid->beginCableDragWithEnds (blockIdAt (1, 2), 0, 0, 0, mouseAtGridPoint (*jack, *grid, start));
    auto* drawn = grid->getDraggedCable();
    ASSERT_NE (drawn, nullptr);

    grid->refreshBlocks (false);
    EXPECT_EQ (grid->getDraggedCable(), drawn);
    EXPECT_EQ (grid->getNumCables(), 1);
}

TEST_F (GridFixture, ARefreshWithoutAnimationPlacesCellsAtOnce)
{
    grid->setBlockGeometry (blockW, blockH, spacingX, spacingY, offsetX + 5, offsetY);
    grid->refreshBlocks (true);
    grid->refreshBlocks (false);
    EXPECT_EQ (cellAt (3, 11).getBounds(), cellBounds (47).translated (5, 0));
}

TEST_F (GridFixture, CellsOfADraggedColumnStayWhereTheDragPutThem)
{
    cellAt (0, 4).setTopLeftPosition (3, 3);
    grid->setDraggedColumn (4, 10);
    grid->setBlockGeometry (blockW, blockH, spacingX, spacingY, offsetX + 5, offsetY);
    grid->refreshBlocks (false);
    EXPECT_EQ (cellAt (0, 4).getPosition(), juce::Point<int> (3, 3));
    EXPECT_EQ (cellAt (0, 5).getBounds(), cellBounds (5).translated (5, 0));
}

TEST_F (GridFixture, TheToggledCellFollowsTheModelsSelection)
{
    select (1, 3);
    EXPECT_EQ (grid->getSelectedBlockComponent(), &cellAt (1, 3));
    select (2, 0);
    EXPECT_EQ (grid->getSelectedBlockComponent(), &cellAt (2, 0));
    EXPECT_FALSE (cellAt (1, 3).getToggleState());

    // A pseudo-block (here the output) switches the cell off.
    model.selectBlock (GridFilterGraph::outputSelection, true);
    runMessageLoop();
    EXPECT_EQ (grid->getSelectedBlockComponent(), nullptr);
}

TEST_F (GridFixture, APressOnTheBackgroundSelectsNothing)
{
    select (1, 3);
    grid->mouseDown (mouseAt (*grid, { 2.0f, 2.0f }));
    EXPECT_EQ (grid->getSelectedBlockComponent(), nullptr);
    EXPECT_EQ (model.getSelectedBlockId(), 0);
}

TEST_F (GridFixture, TheGridTakesTheWindowsKeysOnlyWhileTheUserWorksInThePanel)
{
    grid->mouseDown (mouseAt (cellAt (1, 3), { 10.0f, 10.0f }));
    EXPECT_EQ (grid->getKeySource(), &window);

    juce::Component elsewhere;
    window.addAndMakeVisible (elsewhere);
    grid->mouseDown (mouseAt (elsewhere, { 1.0f, 1.0f }));
    EXPECT_EQ (grid->getKeySource(), nullptr);

    // Taken again, then the grid goes first: the window must outlive it without a dangling listener.
    grid->mouseDown (mouseAt (cellAt (0, 0), { 10.0f, 10.0f }));
    EXPECT_EQ (grid->getKeySource(), &window);
    grid.reset();
    window.removeChildComponent (&elsewhere);
}
