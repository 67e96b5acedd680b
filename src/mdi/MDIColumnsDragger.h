#pragma once

#include "mdi/MDIDnDTarget.h"

/*  One column boundary of a docked panel: 6 pixels wide, draggable between its limits unless it
    is an outer edge, and a drop zone for windows (moving or docking a document at its gap).   */
class MDIColumnsDragger : public MDIDnDTarget,
                          public juce::Component,
                          public juce::ChangeBroadcaster
{
public:
    MDIColumnsDragger() = default;

    static constexpr int width = 6;

    // Equal limits fix the splitter in place.
    void setLimits (int lowestX, int highestX);
    void setIndex (int newGapIndex)        { gapIndex = newGapIndex; }
    int getIndex() const noexcept          { return gapIndex; }
    bool isFixed() const noexcept          { return fixed; }
    int getMinX() const noexcept           { return minX; }
    int getMaxX() const noexcept           { return maxX; }

    // Moves the splitter as a drag to column-component x would (inside the limits only).
    void dragTo (int x);

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override   { return true; }

    void mouseMove (const juce::MouseEvent&) override   { repaint(); }
    void mouseExit (const juce::MouseEvent&) override   { repaint(); }
    void mouseDown (const juce::MouseEvent&) override   {}
    void mouseDrag (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    bool fixed = false;
    int minX = 0, maxX = 0;
    int gapIndex = 0;
};
