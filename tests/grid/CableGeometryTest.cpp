#include "grid/BlockGridTestSupport.h"

/*  Cable geometry (end points, bounds, curve, hit shape) and cable drawing (snap, release,
    grab), on the fixture grid: effects at (1, 2), (1, 3), (2, 0) and (2, 11).                */
using namespace grid_test;

namespace
{
    juce::Point<float> bezier (juce::Point<float> s, juce::Point<float> c1, juce::Point<float> c2, juce::Point<float> e, float t)
    {
        const float u = 1.0f - t;
        return s * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + e * (t * t * t);
    }

    struct CableFixture : GridFixture
    {
        CableComponent& connectAndFind (int src, int dst)
        {
            if (! model.isConnected (src, dst, 0, 0))
                EXPECT_TRUE (model.connect (src, dst, 0, 0));
            model.normaliseConnections();
            grid->refreshBlocks (false);
            auto* cable = grid->findCable (GridConnectionRecord (src, dst, 0, 0));
            EXPECT_NE (cable, nullptr);
            return *cable;
        }

        juce::Point<float> startOf (CableComponent& c)   { float x1, y1, x2, y2; c.getEndPoints (x1, y1, x2, y2); return { x1, y1 }; }
        juce::Point<float> endOf (CableComponent& c)     { float x1, y1, x2, y2; c.getEndPoints (x1, y1, x2, y2); return { x2, y2 }; }

        // A press on a cell's output jack, drawn to a grid point and released there.
        void drawFromOutputJack (int row, int column, juce::Point<float> releaseAt)
        {
            auto* jack = cellAt (row, column).getJack (false, 0);
            jack->mouseDown (mouseAtGridPoint (*jack, *grid, jackCentre (row, column, false)));
            jack->mouseDrag (mouseAtGridPoint (*jack, *grid, releaseAt, true));
            jack->mouseUp (mouseAtGridPoint (*jack, *grid, releaseAt, true));
        }
    };
}

TEST_F (CableFixture, EndsSitOnTheJacksAndTheBoundsHoldBothEnds)
{
    auto& cable = connectAndFind (blockIdAt (1, 2), blockIdAt (1, 3));
    const auto s = jackCentre (1, 2, false), e = jackCentre (1, 3, true);
    EXPECT_EQ (startOf (cable), s);
    EXPECT_EQ (endOf (cable), e);
    EXPECT_EQ (cable.getBounds(), juce::Rectangle<int> ((int) (s.x - 4), (int) (s.y - 4),
                                                        (int) (e.x - s.x + 8), 8));

    // The grid's input and output: 13 pixels in from the edges, level with the other end.
    auto& in = connectAndFind (GridFilterGraph::gridInput, blockIdAt (2, 0));
    EXPECT_EQ (startOf (in), juce::Point<float> (13.0f, jackCentre (2, 0, true).y));
    EXPECT_EQ (endOf (in), jackCentre (2, 0, true));
    auto& out = connectAndFind (blockIdAt (2, 11), GridFilterGraph::gridOutput);
    EXPECT_EQ (endOf (out), juce::Point<float> ((float) gridW - 13.0f, jackCentre (2, 11, false).y));
}

TEST_F (CableFixture, TheCurveLeavesAndEntersLevelAndHitsOnlyAwayFromItsEnds)
{
    // A cable being drawn between two free points, 200 across and 100 down: an S-curve.
    CableComponent cable (&model);
    grid->addAndMakeVisible (cable);
    cable.setStartPoint (100.0f, 50.0f);
    cable.setEndPoint (300.0f, 150.0f);
    EXPECT_EQ (cable.getBounds(), juce::Rectangle<int> (96, 46, 208, 108));

    const auto origin = cable.getPosition().toFloat();
    const auto s = juce::Point<float> (100.0f, 50.0f) - origin, e = juce::Point<float> (300.0f, 150.0f) - origin;
    const juce::Point<float> c1 (s.x + (e.x - s.x) / 2.0f, s.y), c2 (e.x - (e.x - s.x) / 2.0f, e.y);

    for (float t : { 0.2f, 0.35f, 0.5f, 0.65f, 0.8f })
    {
        const auto p = bezier (s, c1, c2, e, t);
        EXPECT_TRUE (cable.hitTest ((int) std::round (p.x), (int) std::round (p.y))) << t;
        // 8 pixels wide: 8 pixels above or below the curve is off it.
        EXPECT_FALSE (cable.getHitShape().contains (p.translated (0.0f, -8.0f), 1.0f)) << t;
        EXPECT_FALSE (cable.getHitShape().contains (p.translated (0.0f, 8.0f), 1.0f)) << t;
    }
    // Point-symmetric about the middle of the chord, which is not the curve elsewhere.
    EXPECT_TRUE (cable.getHitShape().contains ((s + e) / 2.0f, 1.0f));
    EXPECT_FALSE (cable.getHitShape().contains (s + (e - s) * 0.2f, 1.0f));

    // Dead zone: on the curve within 7 pixels of an end the press falls through to the jack.
    EXPECT_FALSE (cable.hitTest ((int) s.x + 5, (int) s.y));
    EXPECT_TRUE (cable.hitTest ((int) s.x + 9, (int) s.y));
    EXPECT_FALSE (cable.hitTest ((int) e.x - 6, (int) e.y));
    EXPECT_TRUE (cable.hitTest ((int) e.x - 9, (int) e.y));
}

TEST_F (CableFixture, MarkersSitAtTheMiddleOfTheChord)
{
    auto& cable = connectAndFind (blockIdAt (1, 2), blockIdAt (1, 3));
    const auto mid = (startOf (cable) + endOf (cable)) / 2.0f - cable.getPosition().toFloat();

    cable.setLook (juce::Colours::white, 2.5, CableComponent::bulletMarker);
    EXPECT_EQ (cable.getMarker().getBounds(), juce::Rectangle<float> (mid.x - 4.0f, mid.y - 4.0f, 8.0f, 8.0f));

    // Left to right: the arrow's tip points right.
    cable.setLook (juce::Colours::white, 2.5, CableComponent::arrowMarker);
    EXPECT_TRUE (cable.getMarker().contains (mid.translated (3.0f, 0.0f), 0.1f));
    EXPECT_TRUE (cable.getMarker().contains (mid.translated (-3.0f, 3.0f), 0.1f));
    EXPECT_FALSE (cable.getMarker().contains (mid.translated (3.0f, 3.0f), 0.1f));

    cable.setLook (juce::Colours::white, 2.5, CableComponent::noMarker);
    EXPECT_TRUE (cable.getMarker().isEmpty());
}

TEST_F (CableFixture, AGrabLoosensTheNearerEndAndTheMiddleLoosensTheDestination)
{
    struct GrabCase { float along; bool startLoose; };
    for (const auto& c : { GrabCase { 0.5f, false }, GrabCase { 0.25f, true }, GrabCase { 0.75f, false } })
    {
        SCOPED_TRACE (c.along);
        auto& cable = connectAndFind (blockIdAt (1, 2), blockIdAt (1, 3));
        const auto s = startOf (cable), e = endOf (cable);
        const auto grabAt = s + (e - s) * c.along;

        cable.mouseDown (mouseAtGridPoint (cable, *grid, grabAt));
        EXPECT_TRUE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));   // a press alone changes nothing
        cable.mouseDrag (mouseAtGridPoint (cable, *grid, grabAt, true));

        EXPECT_FALSE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));
        EXPECT_EQ (grid->getDraggedCable(), &cable);
        EXPECT_EQ (cable.getSourceBlock(), c.startLoose ? 0 : blockIdAt (1, 2));
        EXPECT_EQ (cable.getDestinationBlock(), c.startLoose ? blockIdAt (1, 3) : 0);

        // Dropped back on its jack it is connected again.
        const auto dropAt = c.startLoose ? jackCentre (1, 2, false) : jackCentre (1, 3, true);
        cable.mouseUp (mouseAtGridPoint (*grid, *grid, dropAt, true));
        EXPECT_EQ (grid->getDraggedCable(), nullptr);
        EXPECT_TRUE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));
    }
}

TEST_F (CableFixture, TheFreeEndSnapsOnlyToAJackTheModelWouldTake)
{
    auto* jack = cellAt (1, 2).getJack (false, 0);
    jack->mouseDown (mouseAtGridPoint (*jack, *grid, jackCentre (1, 2, false)));
    auto* drawn = grid->getDraggedCable();
    ASSERT_NE (drawn, nullptr);

    // The next column's input jack: the end jumps to its centre.
    const auto nextColumn = jackCentre (1, 3, true);
    jack->mouseDrag (mouseAtGridPoint (*jack, *grid, nextColumn.translated (3.0f, 2.0f), true));
    EXPECT_EQ (drawn->getEndPoint(), nextColumn);

    // Two columns away the end stays under the mouse.
    const auto twoAway = jackCentre (1, 4, true).translated (3.0f, 2.0f);
    jack->mouseDrag (mouseAtGridPoint (*jack, *grid, twoAway, true));
    EXPECT_EQ (drawn->getEndPoint(), twoAway);
    jack->mouseUp (mouseAtGridPoint (*jack, *grid, { 1.0f, 1.0f }, true));
}

TEST_F (CableFixture, ReleasesConnectJacksCellsAndTheGridsEnds)
{
    const int connectionsBefore = model.getNumConnections();

    // Released over nothing: no cable, no change.
    drawFromOutputJack (1, 2, { (float) cellBounds (14).getX() + 5.0f, (float) gridH - 2.0f });
    EXPECT_EQ (model.getNumConnections(), connectionsBefore);
    EXPECT_EQ (grid->getDraggedCable(), nullptr);
    EXPECT_EQ (grid->getNumCables(), 0);

    // Released on the next column's cell.
    drawFromOutputJack (1, 2, cellBounds (15).getCentre().toFloat());
    EXPECT_TRUE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));
    EXPECT_EQ (grid->getNumCables(), model.getNumConnections());

    // A last-column block pulled right of the cells goes to the output.
    drawFromOutputJack (2, 11, { (float) gridW - 4.0f, jackCentre (2, 11, false).y });
    EXPECT_TRUE (model.isConnected (blockIdAt (2, 11), GridFilterGraph::gridOutput, 0, 0));

    // A first-column block pulled from its input jack left of the cells comes from the input.
    auto* input = cellAt (2, 0).getJack (true, 0);
    input->mouseDown (mouseAtGridPoint (*input, *grid, jackCentre (2, 0, true)));
    const juce::Point<float> leftEdge (4.0f, jackCentre (2, 0, true).y);
    input->mouseDrag (mouseAtGridPoint (*input, *grid, leftEdge, true));
    input->mouseUp (mouseAtGridPoint (*input, *grid, leftEdge, true));
    EXPECT_TRUE (model.isConnected (GridFilterGraph::gridInput, blockIdAt (2, 0), 0, 0));
}

TEST_F (CableFixture, ACableStartedByTheActionRunsUntilTheNextPress)
{
    select (1, 2);
    grid->performAction (2);
    ASSERT_TRUE (grid->isDrawingCable());
    auto* drawn = grid->getDraggedCable();
    ASSERT_NE (drawn, nullptr);

    // Moving right of the block's middle makes it a cable out of the block.
    grid->mouseMove (mouseAt (*grid, cellBounds (14).getCentre().toFloat().translated (20.0f, 0.0f)));
    EXPECT_EQ (drawn->getSourceBlock(), blockIdAt (1, 2));
    EXPECT_EQ (drawn->getDestinationBlock(), 0);

    // A press on a jack ends the drag there and starts no new one.
    auto* target = cellAt (1, 3).getJack (true, 0);
    target->mouseDown (mouseAtGridPoint (*target, *grid, jackCentre (1, 3, true)));
    EXPECT_FALSE (grid->isDrawingCable());
    EXPECT_EQ (grid->getDraggedCable(), nullptr);
    EXPECT_TRUE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));
}

TEST_F (CableFixture, JacksOfEmptyCellsAndJacksUnderTheMouseHaveTheirOwnColours)
{
    const auto pin = juce::Colours::red, over = juce::Colours::green, empty = juce::Colours::grey, line = juce::Colours::white;
    auto* effectJack = cellAt (1, 2).getJack (true, 0);
    auto* emptyJack = cellAt (0, 0).getJack (true, 0);
    effectJack->setColours (pin, over, empty, line);
    emptyJack->setColours (pin, over, empty, line);
    EXPECT_EQ (effectJack->getDiscColour(), pin);
    EXPECT_EQ (emptyJack->getDiscColour(), empty);

    // The empty cell receives an effect: after the refresh its jack is drawn as an effect's.
    const GridBlockRecord effect = *model.getBlockById (blockIdAt (1, 2));
    model.applyEffectToBlock (blockIdAt (0, 0), effect, true);
    grid->refreshBlocks (false);
    EXPECT_EQ (emptyJack->getDiscColour(), pin);
}

TEST_F (CableFixture, ACableEndedByAPressOnACellIsHeardAsAnEditBeforeTheSelection)
{
    // What the document and the panel hear: whether each change message is an edit.
    struct Listener : juce::ChangeListener
    {
        GridFilterGraph& model;
        std::vector<bool> heard;
        explicit Listener (GridFilterGraph& m) : model (m)   { model.addChangeListener (this); }
        ~Listener() override                                 { model.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { heard.push_back (model.hasChanged()); }
    } listener (model);

    select (1, 2);
    grid->performAction (2);
    grid->mouseMove (mouseAt (*grid, cellBounds (15).getCentre().toFloat()));
    listener.heard.clear();

    // The press ends the cable on the cell and selects that cell.
    auto& target = cellAt (1, 3);
    target.mouseDown (mouseAt (target, target.getLocalBounds().getCentre().toFloat()));
    target.mouseUp (mouseAt (target, target.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys()));
    runMessageLoop();

    EXPECT_TRUE (model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0));
    ASSERT_FALSE (listener.heard.empty());
    EXPECT_TRUE (listener.heard.front());
    // The selection follows as a selection.
    EXPECT_FALSE (listener.heard.back());
    EXPECT_EQ (model.getSelectedBlockId(), blockIdAt (1, 3));
}
