#include "grid/CableComponent.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "document/GridFilterGraph.h"
#include <cmath>

CableComponent::CableComponent (GridFilterGraph* graphToUse)
    : graph (graphToUse)
{
    setName ("CableComponent");
    setAlwaysOnTop (true);
}

CableComponent::~CableComponent() = default;

BlockComponentGrid* CableComponent::getGrid() const
{
    return findParentComponentOfClass<BlockComponentGrid>();
}

void CableComponent::setSource (int blockId, int channel)
{
    if (blockId == srcBlock && channel == srcChannel)
        return;
    srcBlock = blockId;
    srcChannel = channel;
    updatePath();
}

void CableComponent::setDestination (int blockId, int channel)
{
    if (blockId == dstBlock && channel == dstChannel)
        return;
    dstBlock = blockId;
    dstChannel = channel;
    updatePath();
}

void CableComponent::setStartPoint (float x, float y)
{
    startPoint = { x, y };
    updateBounds();
}

void CableComponent::setEndPoint (float x, float y)
{
    endPoint = { x, y };
    updateBounds();
}

void CableComponent::getEndPoints (float& x1, float& y1, float& x2, float& y2) const
{
    x1 = startPoint.x;
    y1 = startPoint.y;
    x2 = endPoint.x;
    y2 = endPoint.y;

    auto* grid = getGrid();
    if (grid == nullptr)
        return;

    if (srcBlock == GridFilterGraph::gridInput)
    {
        // A cable from the grid's input runs level into its destination.
        if (auto* cell = grid->findBlockComponent (dstBlock))
            cell->getJackCentre (srcChannel, false, x2, y2);
        x1 = edgeInset;
        y1 = y2;
    }
    else if (auto* cell = grid->findBlockComponent (srcBlock))
    {
        cell->getJackCentre (srcChannel, false, x1, y1);
    }

    if (dstBlock == GridFilterGraph::gridOutput)
    {
        x2 = (float) grid->getWidth() - edgeInset;
        y2 = y1;
    }
    else if (auto* cell = grid->findBlockComponent (dstBlock))
    {
        cell->getJackCentre (dstChannel, true, x2, y2);
    }
}

void CableComponent::getDistancesToEnds (int x, int y, double& toStart, double& toEnd) const
{
    float x1, y1, x2, y2;
    getEndPoints (x1, y1, x2, y2);
    const juce::Point<double> p ((double) x, (double) y);
    const juce::Point<double> origin ((double) getX(), (double) getY());
    toStart = p.getDistanceFrom (juce::Point<double> (x1, y1) - origin);
    toEnd = p.getDistanceFrom (juce::Point<double> (x2, y2) - origin);
}

void CableComponent::updateBounds()
{
    float x1, y1, x2, y2;
    getEndPoints (x1, y1, x2, y2);
    const juce::Rectangle<int> box ((int) (juce::jmin (x1, x2) - (float) boundsMargin),
                                    (int) (juce::jmin (y1, y2) - (float) boundsMargin),
                                    (int) (std::abs (x1 - x2) + 2.0f * (float) boundsMargin),
                                    (int) (std::abs (y1 - y2) + 2.0f * (float) boundsMargin));

    // A move that keeps the size gets no resized() from the framework, but the shape is drawn
    // relative to the cable's own position and must follow.
    const bool sameSize = box.getWidth() == getWidth() && box.getHeight() == getHeight();
    if (box != getBounds())
        setBounds (box);
    if (sameSize)
        resized();
    repaint();
}

void CableComponent::updatePath()
{
    float x1, y1, x2, y2;
    getEndPoints (x1, y1, x2, y2);
    if (x1 == startPoint.x && y1 == startPoint.y && x2 == endPoint.x && y2 == endPoint.y)
        return;
    updateBounds();
}

void CableComponent::resized()
{
    float sx, sy, ex, ey;
    getEndPoints (sx, sy, ex, ey);
    startPoint = { sx, sy };
    endPoint = { ex, ey };

    sx -= (float) getX();  ex -= (float) getX();
    sy -= (float) getY();  ey -= (float) getY();

    // Leaves and enters level, turning in the middle.
    juce::Path curve;
    curve.startNewSubPath (sx, sy);
    curve.cubicTo (sx + (ex - sx) / 2.0f, sy, ex - (ex - sx) / 2.0f, ey, ex, ey);

    hitShape.clear();
    juce::PathStrokeType (hitWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (hitShape, curve);
    shape.clear();
    juce::PathStrokeType ((float) thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (shape, curve);

    marker.clear();
    const float midX = (sx + ex) / 2.0f, midY = (sy + ey) / 2.0f;
    if (markerKind == bulletMarker)
    {
        marker.addEllipse (-4.0f, -4.0f, 8.0f, 8.0f);
        marker.applyTransform (juce::AffineTransform::translation (midX, midY));
    }
    else if (markerKind == arrowMarker)
    {
        marker.addTriangle (-4.0f, 4.0f, -4.0f, -4.0f, 4.0f, 0.0f);
        marker.applyTransform (juce::AffineTransform::rotation (std::atan2 (ey - sy, ex - sx)).translated (midX, midY));
    }

    shape.addPath (marker);
    shape.setUsingNonZeroWinding (true);
}

void CableComponent::setLook (juce::Colour newColour, double newThickness, int newMarkerKind)
{
    colour = newColour;
    thickness = newThickness;
    markerKind = newMarkerKind;
    skinLoaded = true;
    resized();
    repaint();
}

void CableComponent::readCableSkin()
{
    if (const auto skin = BlockComponentGrid::findSkin (*this))
    {
        const auto look = skin->readCableLook();
        setLook (look.cableColor, (double) look.cableThickness, look.cableHandle);
    }
}

void CableComponent::applySkin()
{
    readCableSkin();
    resized();
    repaint();
}

void CableComponent::paint (juce::Graphics& g)
{
    if (! skinLoaded)
        readCableSkin();
    g.setColour (colour);
    g.fillPath (shape);
}

bool CableComponent::hitTest (int x, int y)
{
    const juce::Point<float> p ((float) x, (float) y);
    if (! hitShape.contains (p, 1.0f) && ! marker.contains (p, 1.0f))
        return false;

    // Presses near an end belong to the jack or cell below.
    double toStart = 0.0, toEnd = 0.0;
    getDistancesToEnds (x, y, toStart, toEnd);
    return toStart > deadZone && toEnd > deadZone;
}

void CableComponent::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
}

void CableComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* grid = getGrid();
    if (grid == nullptr)
        return;

    if (dragging)
    {
        grid->updateCableDrag (e);
        return;
    }
    // A press and release without movement leaves the cable in the model.
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    dragging = true;
    if (graph != nullptr)
        graph->disconnect (srcBlock, dstBlock, srcChannel, dstChannel);

    // The end nearer the mouse comes loose; a tie loosens the destination.
    double toStart = 0.0, toEnd = 0.0;
    const auto local = e.getEventRelativeTo (this).getPosition();
    getDistancesToEnds (local.x, local.y, toStart, toEnd);
    if (toEnd > toStart)
        grid->beginCableDragWithEnds (0, srcChannel, dstBlock, dstChannel, e);
    else
        grid->beginCableDragWithEnds (srcBlock, srcChannel, 0, dstChannel, e);
}

void CableComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // The grid connects or discards this very cable: nothing may touch it afterwards.
    if (auto* grid = getGrid())
        grid->endCableDrag (e);
}
