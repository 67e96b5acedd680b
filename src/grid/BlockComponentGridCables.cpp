#include "grid/BlockComponentGrid.h"
#include "grid/BlockComponent.h"
#include "grid/CableComponent.h"
#include "grid/JackComponent.h"
#include "document/GridFilterGraph.h"

namespace
{
    // A press at (x, y) of the grid, as if the grid itself had been pressed there.
    juce::MouseEvent pressOn (juce::Component& component, float x, float y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> position (x, y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position, now, 1, false);
    }
}

void BlockComponentGrid::beginCableDrag (int knownEnd, int x, int y)
{
    cableDragActive = true;
    beginCableDragFromEvent (knownEnd, pressOn (*this, (float) x, (float) y));
}

void BlockComponentGrid::beginCableDragFromEvent (int knownEnd, const juce::MouseEvent& e)
{
    // A drag from a block starts as a cable into it; the flip in updateCableDrag turns it round.
    if (knownEnd == GridFilterGraph::gridInput)
        beginCableDragWithEnds (GridFilterGraph::gridInput, 0, 0, 0, e);
    else
        beginCableDragWithEnds (0, 0, knownEnd, 0, e);
}

void BlockComponentGrid::beginCableDragWithEnds (int srcBlock, int srcChannel, int dstBlock, int dstChannel,
                                                 const juce::MouseEvent& e)
{
    // A grabbed cable is drawn on as it is; any other start makes a new one.
    auto* grabbed = dynamic_cast<CableComponent*> (e.originalComponent);
    if (grabbed != nullptr && ! cables.contains (grabbed))
        grabbed = nullptr;
    if (draggedCable != nullptr && draggedCable != grabbed)
        deleteCable (draggedCable);

    draggedCable = grabbed != nullptr ? grabbed : makeCable();
    draggedCable->setSource (srcBlock, srcChannel);
    draggedCable->setDestination (dstBlock, dstChannel);
    draggedCable->setVisible (true);
    draggedCable->toFront (false);

    // While a cable is drawn the grid follows the mouse over the whole editor.
    listenToEditorMouse();
    updateCableDrag (e);
}

void BlockComponentGrid::updateCableDrag (const juce::MouseEvent& e)
{
    auto* cable = draggedCable;
    if (cable == nullptr)
        return;

    auto p = e.getEventRelativeTo (this).position;
    const int src = cable->getSourceBlock(), srcCh = cable->getSourceChannel();
    const int dst = cable->getDestinationBlock(), dstCh = cable->getDestinationChannel();

    // The free end is always the one the mouse pulls away from.
    auto* srcCell = src != 0 ? findBlockComponent (src) : nullptr;
    auto* dstCell = dst != 0 ? findBlockComponent (dst) : nullptr;
    if (srcCell != nullptr && p.x - (float) srcCell->getX() < (float) srcCell->getWidth() / 2.0f)
    {
        cable->setDestination (src, srcCh);
        cable->setSource (0, 0);
    }
    else if (dstCell != nullptr && p.x - (float) dstCell->getX() > (float) dstCell->getWidth() / 2.0f)
    {
        cable->setSource (dst, dstCh);
        cable->setDestination (0, 0);
    }

    // Snap onto a jack only where the model would take the link.
    if (auto* jack = findJackAt ((int) p.x, (int) p.y))
    {
        int trialSrc = cable->getSourceBlock(), trialDst = cable->getDestinationBlock();
        if (trialSrc == 0 && ! jack->isInput())
            trialSrc = jack->getBlockId();
        else if (trialDst == 0 && jack->isInput())
            trialDst = jack->getBlockId();

        if (graph != nullptr && graph->areInConnectableColumns (trialSrc, trialDst))
            if (auto* cell = jack->findParentComponentOfClass<BlockComponent>())
                p = { (float) (cell->getX() + jack->getX()) + (float) jack->getWidth() / 2.0f,
                      (float) (cell->getY() + jack->getY()) + (float) jack->getHeight() / 2.0f };
    }

    const int source = cable->getSourceBlock();
    if (source == 0 || source == GridFilterGraph::gridOutput)
        cable->setStartPoint (p.x, p.y);
    else
        cable->setEndPoint (p.x, p.y);
}

void BlockComponentGrid::endCableDrag (const juce::MouseEvent& e)
{
    cableDragActive = false;
    if (draggedCable == nullptr)
        return;

    const auto p = e.getEventRelativeTo (this).position;
    const int px = (int) p.x, py = (int) p.y;
    int src = draggedCable->getSourceBlock(), srcCh = draggedCable->getSourceChannel();
    int dst = draggedCable->getDestinationBlock(), dstCh = draggedCable->getDestinationChannel();
    deleteCable (draggedCable);

    auto* jack = findJackAt (px, py);
    auto* cell = findBlockAt (px, py);

    const int firstColumnX = blockOffsetX + blockWidth / 2;
    const int lastColumnX = getWidth() - blockOffsetX - blockWidth / 2;
    if (src == GridFilterGraph::gridInput)
        if (auto* first = findBlockAt (firstColumnX, py))
            src = first->getBlockId();
    if (dst == GridFilterGraph::gridOutput)
        if (auto* last = findBlockAt (lastColumnX, py))
            dst = last->getBlockId();

    // Released beside the cells: a first-column block joins the input, a last-column block the output.
    if (cell == nullptr && px < blockOffsetX)
    {
        cell = findBlockAt (firstColumnX, py);
        if (cell != nullptr && cell->getBlockId() == dst)
            src = GridFilterGraph::gridInput;
    }
    else if (cell == nullptr && px > getWidth() - blockOffsetX)
    {
        cell = findBlockAt (lastColumnX, py);
        if (cell != nullptr && cell->getBlockId() == src)
            dst = GridFilterGraph::gridOutput;
    }

    if (jack != nullptr)
    {
        if (src == 0)
        {
            src = jack->getBlockId();
            srcCh = jack->getChannel();
        }
        else
        {
            dst = jack->getBlockId();
            dstCh = jack->getChannel();
        }
    }
    else if (cell != nullptr)
    {
        if (src == 0)
        {
            src = cell->getBlockId();
            srcCh = 0;
        }
        else if (dst < GridFilterGraph::gridOutput)
        {
            dst = cell->getBlockId();
            dstCh = 0;
        }
    }
    else
    {
        return;   // released over nothing: the cable is gone, the model unchanged
    }

    if (graph != nullptr)
    {
        // The new cable is an edit of its own and ends with its undo state, as every edit does:
        // an undo of whatever follows (a move that drops it) brings it back, and an undo of it
        // takes it away. The newest state before it already is the grid as it stands, since the
        // edit before pushed its own, and after an undo the push drops only the redo range and
        // keeps the grid undone to. So connect records nothing itself, on any road: a state
        // recorded before the cable after an undo, or a cable across columns recording its own,
        // was a second step that Ctrl+Z spent on no change.
        const bool joined = graph->connect (src, dst, srcCh, dstCh, true);
        graph->normaliseConnections();
        if (joined)
            graph->pushUndoState();
    }
    refreshBlocks (true);
}
