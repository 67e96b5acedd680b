#pragma once

#include "widgets/AccessibilityColourFilter.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  Shows one component (the editor) at a scale factor. The content stays laid out at its own
    size and is this component's child with a scaling transform, so the framework draws,
    hit-tests, maps mouse positions and repaint areas through the factor; the content never
    learns that it is scaled. While the accessibility adjustments are active and the factor is
    not exactly 1 the whole view is drawn through the accessibility colour filter.            */
class Wyn_MagnifierComponent : public juce::Component,
                               private juce::Timer
{
public:
    // The content is owned when deleteContent is set.
    Wyn_MagnifierComponent (juce::Component* content, juce::Component* hostWindow, bool deleteContent);
    ~Wyn_MagnifierComponent() override;

    double getScaleFactor() const noexcept   { return scaleFactor; }
    // Limited to 0.125 ... 1000; the same factor again changes nothing.
    void setScaleFactor (double newFactor);

    juce::Component* getContent() const noexcept      { return content.getComponent(); }
    juce::Component* getHostWindow() const noexcept   { return hostWindow.getComponent(); }
    bool isFilterApplied() const noexcept             { return getComponentEffect() != nullptr; }

    // Looks whether the accessibility values have moved since the last look; when they have,
    // the filter is set or removed and the view redrawn. A timer calls it.
    void followAccessibilitySettings();

    void childBoundsChanged (juce::Component* child) override;

    static constexpr double minimumScale = 0.125;
    static constexpr double maximumScale = 1000.0;

private:
    void timerCallback() override;
    // Sets or removes the colour filter as the accessibility values and the factor now say.
    void updateFilter();

    juce::Component::SafePointer<juce::Component> content, hostWindow;
    double scaleFactor = 0.0;
    bool deleteContent = false;
    AccessibilityColourFilter filter;
    int seenAccessibilityChange = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wyn_MagnifierComponent)
};
