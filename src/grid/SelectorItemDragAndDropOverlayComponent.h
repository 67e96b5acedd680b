#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SelectorComponent;
class GridSelectors;

/*  Covers one selector item and drives its drag: the first movement after a press starts it
    ("_SelectorItem_"), hides the item behind an opaque picture of it that moves along the bar's
    axis only, and hands every position to the bar, which moves the row or column one place per
    call. While the button stays down the last position is handed again every 100 ms, so the
    blocks keep stepping toward a resting mouse. The release ends the drag through the bar.

    The picture is a child of the bar rather than the framework's drag image, which cannot be
    held to one axis.                                                                          */
class SelectorItemDragAndDropOverlayComponent : public juce::Component,
                                                private juce::Timer
{
public:
    SelectorItemDragAndDropOverlayComponent (bool rowSelector, const juce::String& name);
    ~SelectorItemDragAndDropOverlayComponent() override;

    static constexpr const char* dragDescription = "_SelectorItem_";
    static constexpr int stepMs = 100;

    bool isDragging() const noexcept                 { return dragging; }
    juce::Point<int> getLastDragPosition() const noexcept   { return lastDragPosition; }
    // The opaque picture standing for the item during a drag (null outside one).
    juce::Component* getDragImage() const noexcept   { return dragImage.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;

    // One repeat of the last position (what the timer does every 100 ms).
    void repeatLastPosition();

private:
    void timerCallback() override   { repeatLastPosition(); }
    SelectorComponent* getItem() const;
    GridSelectors* getBar() const;
    void startDrag (SelectorComponent& item, GridSelectors& bar);
    void moveDragImage (juce::Point<int> positionInBar);
    void handToBar();

    juce::Component::SafePointer<SelectorComponent> draggedItem;
    juce::Point<int> lastDragPosition { -1, -1 };
    bool dragging = false;
    const bool rowSelector;
    std::unique_ptr<juce::ImageComponent> dragImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorItemDragAndDropOverlayComponent)
};
