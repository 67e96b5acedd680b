#pragma once

#include "mdi/MDIDnDTarget.h"

/*  The thin drop zone in a gap of a tab bar: a tab dropped here moves to this gap, a window
    dropped here is docked at this gap.                                                      */
class MDITabDragTarget : public juce::Component,
                         public MDIDnDTarget
{
public:
    MDITabDragTarget() = default;

    void setIndex (int newGapIndex)    { gapIndex = newGapIndex; }
    int getIndex() const noexcept      { return gapIndex; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override   { return false; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override   { repaint(); }
    void mouseExit (const juce::MouseEvent&) override   { repaint(); }
    void resized() override                             { repaint(); }

private:
    int gapIndex = 0;
};
