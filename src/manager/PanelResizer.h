#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AssetManagerComponent;

/*  A splitter of an asset view: dragged between its limits, it moves and tells the view, which
    lays itself out again. Limits that come out equal (a view too narrow) lock it where it is. */
class PanelResizer : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit PanelResizer (AssetManagerComponent& ownerView);

    void setDragLimits (int minimum, int maximum);
    bool isLocked() const noexcept     { return locked; }
    int getMinimumX() const noexcept   { return minimumX; }
    int getMaximumX() const noexcept   { return maximumX; }

    void mouseMove (const juce::MouseEvent&) override   { repaint(); }
    void mouseExit (const juce::MouseEvent&) override   { repaint(); }
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    // The splitter's move for a pointer at x in the view: nothing outside the limits.
    void dragTo (int x);

private:
    AssetManagerComponent& owner;
    bool locked = false;
    int minimumX = 0, maximumX = 0;
    juce::Image gripper;
};
