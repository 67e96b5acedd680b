#pragma once

#include "widgets/GraphDescriptor.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

class KestrixGraph;

/*  The inside of a response graph: draws a descriptor's points as a curve over a dashed grid, with
    its marker and marker line, in the owning graph's colours. It maps values to pixels and
    computes nothing else; the descriptor outlives it and is never freed here.                 */
class KestrixGraphDisplay : public juce::Component
{
public:
    explicit KestrixGraphDisplay (KestrixGraph& owner);

    // Ignores null; otherwise keeps the descriptor, writes this display's size into it and repaints.
    void setGraphDescriptor (GraphDescriptor* descriptor);
    GraphDescriptor* getGraphDescriptor() const noexcept   { return descriptor; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Where everything of a descriptor lands, in display pixels; paint draws exactly this.
    struct Plot
    {
        bool drawn = false;                      // false: too small or nothing to draw
        float middleLineY = 0.0f;                // dashed, from x to x + width
        std::vector<int> gridLineX;              // dashed, from y to y + height
        bool hasCurve = false;
        juce::Point<int> start;
        std::vector<juce::Point<int>> curve;     // joined from start, one per column
        std::vector<int> pointIndex;             // the table entry each curve point shows
        bool hasMarker = false;
        juce::Rectangle<float> marker;           // the marker circle's bounds
        int markerLineX = 0;                     // 0: none
    };
    static Plot plot (const GraphDescriptor& descriptor, bool envelopeForm);

private:
    KestrixGraph& owner;
    GraphDescriptor* descriptor = nullptr;
    int penX = 0, penY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixGraphDisplay)
};
