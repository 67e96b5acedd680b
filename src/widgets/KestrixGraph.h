#pragma once

#include "widgets/KestrixGraphDisplay.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  A response graph: a skinned background with a display child that draws a descriptor's curve
    inside the grid rectangle (the filter and EQ responses, the controllers' envelopes, the modifier
    curves). The owner picks the descriptor and hands it over again whenever the points changed.

    The first graph made installs the envelope refresh on the second-generation engine: when an
    envelope parameter changes, the envelope is sampled again and every graph showing the
    controllers descriptor redraws.                                                           */
class KestrixGraph : public juce::Component
{
public:
    KestrixGraph (const juce::String& imageName, juce::Colour curveColour, float curveThickness,
                  juce::Colour gridColour, juce::Rectangle<int> gridRectangle);
    ~KestrixGraph() override;

    // Stores the descriptor (not owned) and hands it to the display.
    void setGraphDescriptor (GraphDescriptor* descriptor);
    GraphDescriptor* getGraphDescriptor() const noexcept   { return descriptor; }

    // Places the display elsewhere inside the graph.
    void setDisplayBounds (juce::Rectangle<int> bounds);

    KestrixGraphDisplay& getDisplay() noexcept             { return *display; }
    juce::Colour getCurveColour() const noexcept           { return curveColour; }
    juce::Colour getGridColour() const noexcept            { return gridColour; }
    float getCurveThickness() const noexcept               { return curveThickness; }
    juce::Rectangle<int> getGridRectangle() const noexcept { return gridRectangle; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // The engine's envelope hook: samples envelope 0 or 1 of the second generation into the
    // controllers table and redraws the graphs that show it. Returns the number of points.
    static int refreshEnvelopeGraphs (int envelope);

private:
    juce::Image background;
    GraphDescriptor* descriptor = nullptr;
    juce::Colour curveColour, gridColour;
    float curveThickness = 1.0f;
    juce::Rectangle<int> gridRectangle;
    std::unique_ptr<KestrixGraphDisplay> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixGraph)
};
