#pragma once

#include "mdi/MDIDnDTarget.h"

/*  Covers a whole panel behind its other children and takes windows dropped on the empty area. */
class MDIPanelDragTarget : public juce::Component,
                           public MDIDnDTarget
{
public:
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override   { return false; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override   { repaint(); }
    void mouseDrag (const juce::MouseEvent&) override   { repaint(); }
    void mouseExit (const juce::MouseEvent&) override   { repaint(); }
    void resized() override                             { repaint(); }
};
