#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

class GridFilterGraph;
class BlockComponentGrid;

/*  One connection point of a block cell: the input on its left edge, the output on its right.
    A press starts a cable from it (or ends the cable being drawn); drags and the release go to
    the block grid's cable drawing. Drawn as a disc half its size, lit under the mouse.         */
class JackComponent : public juce::Component,
                      public iSkinableComponent
{
public:
    JackComponent (GridFilterGraph* graph, int blockId, int channel, bool isInput);
    ~JackComponent() override;

    int getBlockId() const noexcept        { return blockId; }
    void setBlockId (int id) noexcept      { blockId = id; }
    int getChannel() const noexcept        { return channel; }
    bool isInput() const noexcept          { return input; }

    void setColours (juce::Colour pin, juce::Colour pinOver, juce::Colour pinEmpty, juce::Colour pinLineOver);
    juce::Colour getDiscColour() const;      // the colour paint fills the disc with
    bool isSkinLoaded() const noexcept     { return skinLoaded; }

    void readPinSkin();
    void applySkin() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    static constexpr int size = 16;

private:
    BlockComponentGrid* getGrid() const;

    int blockId;
    int channel;
    bool input;
    GridFilterGraph* graph;
    bool skinLoaded = false;
    juce::Colour pinColour, pinLineColourOver, pinColourOver, pinColourEmpty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackComponent)
};
