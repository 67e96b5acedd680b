#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

class GridFilterGraph;
class BlockComponentGrid;

/*  One cable of the signal chain: an S-curve from the output jack of its source cell to the
    input jack of its destination cell (or to the grid's input or output edge, or to a free point
    while it is being drawn), with an optional marker at the middle of its chord. Its bounds are
    the box of its two end points grown by 4 pixels; it hits only on the stroked curve and away
    from its ends, so presses near a jack reach the jack below.                                   */
class CableComponent : public juce::Component,
                       public iSkinableComponent
{
public:
    enum MarkerKind { noMarker = 0, bulletMarker = 1, arrowMarker = 2 };

    explicit CableComponent (GridFilterGraph* graph);
    ~CableComponent() override;

    // A changed end lays the cable out again.
    void setSource (int blockId, int channel);
    void setDestination (int blockId, int channel);
    int getSourceBlock() const noexcept          { return srcBlock; }
    int getSourceChannel() const noexcept        { return srcChannel; }
    int getDestinationBlock() const noexcept     { return dstBlock; }
    int getDestinationChannel() const noexcept   { return dstChannel; }

    // Free positions in the grid's coordinates, for an end that follows the mouse.
    void setStartPoint (float x, float y);
    void setEndPoint (float x, float y);
    juce::Point<float> getStartPoint() const noexcept   { return startPoint; }
    juce::Point<float> getEndPoint() const noexcept     { return endPoint; }

    // The end points in the grid's coordinates: jack centres where the ends are attached, the
    // grid's edges (13 pixels in) for its input and output, else the free points.
    void getEndPoints (float& x1, float& y1, float& x2, float& y2) const;
    // From (x, y) in the cable's own coordinates to the start and to the end.
    void getDistancesToEnds (int x, int y, double& toStart, double& toEnd) const;

    void updateBounds();
    void updatePath();

    void setLook (juce::Colour colour, double thickness, int markerKind);
    juce::Colour getColour() const noexcept     { return colour; }
    double getThickness() const noexcept        { return thickness; }
    int getMarkerKind() const noexcept          { return markerKind; }
    bool isDragging() const noexcept            { return dragging; }

    const juce::Path& getShape() const noexcept      { return shape; }
    const juce::Path& getHitShape() const noexcept   { return hitShape; }
    const juce::Path& getMarker() const noexcept     { return marker; }

    void readCableSkin();
    void applySkin() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr float hitWidth = 8.0f;
    static constexpr double deadZone = 7.0;
    static constexpr float edgeInset = 13.0f;
    static constexpr int boundsMargin = 4;

private:
    BlockComponentGrid* getGrid() const;

    int srcBlock = 0, dstBlock = 0;
    int srcChannel = 0, dstChannel = 0;
    GridFilterGraph* graph;
    juce::Point<float> startPoint, endPoint;
    juce::Path shape, hitShape, marker;
    bool dragging = false;
    bool skinLoaded = false;
    juce::Colour colour;
    int markerKind = noMarker;
    double thickness = 2.5;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableComponent)
};
