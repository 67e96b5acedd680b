#include "GridPanelFixture.h"
#include "grid/BlockGridTestSupport.h"
#include "grid/GridSelectors.h"
#include "grid/SelectorComponent.h"
#include <gtest/gtest.h>

/*  Row and column drags through a selector item's overlay, with the mouse events a hand gives
    and the overlay's 100 ms step called by hand in place of its timer.                        */
namespace
{
    // Cells 50 x 30 with gaps 10 and 12 from (6, 4): rows every 42 pixels, columns every 60.
    const char* const selectorSkin = R"(
<GridUnitSkin>
  <Grid positionX="100" positionY="30" width="800" height="200" rowSelectorsX="-24" rowSelectorsY="0"
        columnSelectorsX="0" columnSelectorsY="-24"
        blockWidth="50" blockHeight="30" blockSpacingX="10" blockSpacingY="12" blockOffsetX="6" blockOffsetY="4"
        rowSelectorsUp="up.png" columnSelectorsUp="wide.png"/>
</GridUnitSkin>)";

    constexpr int rowPitch = 42, columnPitch = 60;

    struct ChangeCount : juce::ChangeListener
    {
        explicit ChangeCount (GridFilterGraph& m) : model (m)   { model.addChangeListener (this); }
        ~ChangeCount() override                                 { model.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++heard; }
        GridFilterGraph& model;
        int heard = 0;
    };

    struct SelectorFixture : GridPanelFixture
    {
        SelectorFixture() : GridPanelFixture (selectorSkin)
        {
            model().setHost (&host);
            buildGrid (model(), { { 0, 3, 116 }, { 1, 3, 106 }, { 0, 5, 112 } });
            panel->getBlockGrid()->rebuildBlocks();
            panel->getBlockGrid()->refreshBlocks (false);
            model().resetUndo();
            grid_test::runMessageLoop();
        }

        ~SelectorFixture()   { model().setHost (nullptr); }

        SelectorComponent& item (GridSelectors& bar, int index)
        {
            return *dynamic_cast<SelectorComponent*> (bar.getItemComponent (index));
        }

        // A mouse event on the item's overlay at a point of the bar.
        juce::MouseEvent at (SelectorComponent& it, GridSelectors& bar, juce::Point<int> barPoint, bool dragged)
        {
            auto& overlay = *it.getOverlay();
            return grid_test::mouseAt (overlay, overlay.getLocalPoint (&bar, barPoint).toFloat(),
                                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), dragged);
        }

        QuietGridHost host;
    };
}

TEST (GridSelectorDrag, DraggingRowZeroBelowRowOneSwapsThemAsOneChangeAndOneUndoStep)
{
    SelectorFixture f;
    auto& bar = *f.panel->getRowSelectors();
    ASSERT_EQ (bar.getNumItems(), 4);
    auto& row0 = f.item (bar, 0);
    ASSERT_NE (row0.getOverlay(), nullptr);
    auto& overlay = *row0.getOverlay();
    const int snapshots = f.model().getNumUndoSnapshots();
    ChangeCount changes (f.model());

    const auto press = row0.getBounds().getCentre();
    overlay.mouseDown (f.at (row0, bar, press, false));
    // Down by a row and a bit: the first event moves the item in the bar, the next step the row.
    const auto below = press + juce::Point<int> (0, rowPitch + 5);
    overlay.mouseDrag (f.at (row0, bar, below, true));
    EXPECT_TRUE (overlay.isDragging());
    EXPECT_EQ (f.model().getBlockIdAt (3), blockIdAt (0, 3));
    overlay.repeatLastPosition();
    overlay.repeatLastPosition();
    grid_test::runMessageLoop();

    EXPECT_EQ (f.model().getBlock (15)->id, 116);   // list index 3 is now 15
    EXPECT_EQ (f.model().getBlock (3)->id, 106);
    EXPECT_EQ (f.model().getBlock (5)->id, 0);
    EXPECT_EQ (f.model().getBlock (17)->id, 112);
    EXPECT_EQ (changes.heard, 0);                      // held while the drag runs
    EXPECT_EQ (f.model().getNumUndoSnapshots(), snapshots);
    // The cells of the dragged row are under the mouse: the grab point kept.
    auto& dragged = *f.panel->getBlockGrid()->getBlockComponentAt (15);
    EXPECT_TRUE (row0.isBeingDragged());
    EXPECT_FALSE (row0.isVisible());

    overlay.mouseUp (f.at (row0, bar, below, true));
    grid_test::runMessageLoop();
    EXPECT_EQ (changes.heard, 1);
    EXPECT_EQ (f.model().getNumUndoSnapshots(), snapshots + 1);
    EXPECT_FALSE (f.panel->getBlockGrid()->isDraggingRow());
    EXPECT_TRUE (row0.isVisible());
    EXPECT_EQ (overlay.getDragImage(), nullptr);
    EXPECT_EQ (dragged.getLabel(), "effect 116");
}

TEST (GridSelectorDrag, AFarDragMovesOnePlacePerStep)
{
    SelectorFixture f;
    auto& bar = *f.panel->getRowSelectors();
    auto& row0 = f.item (bar, 0);
    auto& overlay = *row0.getOverlay();

    const auto press = row0.getBounds().getCentre();
    overlay.mouseDown (f.at (row0, bar, press, false));
    overlay.mouseDrag (f.at (row0, bar, press + juce::Point<int> (0, 3 * rowPitch), true));
    // Each step moves the effect one row further, until it reaches the mouse's row.
    for (int expectedRow : { 1, 2, 3, 3 })
    {
        overlay.repeatLastPosition();
        EXPECT_EQ (f.model().getBlock (expectedRow * 12 + 3)->id, 116) << expectedRow;
    }
    overlay.mouseUp (f.at (row0, bar, press + juce::Point<int> (0, 3 * rowPitch), true));
}

TEST (GridSelectorDrag, TheDragImageStaysOnTheBarsAxis)
{
    SelectorFixture f;
    auto& bar = *f.panel->getColumnSelectors();
    auto& column3 = f.item (bar, 3);
    auto& overlay = *column3.getOverlay();

    const auto press = column3.getBounds().getCentre();
    const auto start = column3.getPosition();
    overlay.mouseDown (f.at (column3, bar, press, false));
    // Right by two columns and well off the bar across it.
    overlay.mouseDrag (f.at (column3, bar, press + juce::Point<int> (2 * columnPitch, 37), true));
    auto* image = overlay.getDragImage();
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getY(), start.y);
    EXPECT_EQ (image->getX(), start.x + 2 * columnPitch);

    overlay.repeatLastPosition();
    overlay.repeatLastPosition();
    EXPECT_EQ (f.model().getBlock (5)->id, 116);   // column 3 went right twice
    EXPECT_EQ (f.model().getBlock (4)->id, 112);

    // The cells of the dragged column follow the mouse across, not down.
    auto& cell = *f.panel->getBlockGrid()->getBlockComponentAt (5);
    const int top = cell.getY();
    overlay.mouseDrag (f.at (column3, bar, press + juce::Point<int> (2 * columnPitch + 7, 50), true));
    EXPECT_EQ (cell.getY(), top);
    overlay.mouseUp (f.at (column3, bar, press, true));
}

TEST (GridSelectorDrag, AStillPressStillEndsInOneChangeAndOneUndoState)
{
    SelectorFixture f;
    auto& bar = *f.panel->getRowSelectors();
    auto& row1 = f.item (bar, 1);
    auto& overlay = *row1.getOverlay();
    const int snapshots = f.model().getNumUndoSnapshots();
    ChangeCount changes (f.model());

    const auto press = row1.getBounds().getCentre();
    overlay.mouseDown (f.at (row1, bar, press, false));
    overlay.mouseUp (f.at (row1, bar, press, false));
    grid_test::runMessageLoop();

    EXPECT_FALSE (overlay.isDragging());
    EXPECT_EQ (changes.heard, 1);
    EXPECT_EQ (f.model().getNumUndoSnapshots(), snapshots + 1);
    EXPECT_EQ (f.model().getBlock (15)->id, 106);
}
