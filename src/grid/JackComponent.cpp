#include "grid/JackComponent.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "document/GridFilterGraph.h"

JackComponent::JackComponent (GridFilterGraph* graphToUse, int blockIdToUse, int channelToUse, bool isInput)
    : blockId (blockIdToUse), channel (channelToUse), input (isInput), graph (graphToUse)
{
    setName ("JackComponent");
    setSize (size, size);
}

JackComponent::~JackComponent() = default;

BlockComponentGrid* JackComponent::getGrid() const
{
    return findParentComponentOfClass<BlockComponentGrid>();
}

void JackComponent::setColours (juce::Colour pin, juce::Colour pinOver, juce::Colour pinEmpty, juce::Colour pinLineOver)
{
    pinColour = pin;
    pinColourOver = pinOver;
    pinColourEmpty = pinEmpty;
    pinLineColourOver = pinLineOver;
    skinLoaded = true;
    repaint();
}

void JackComponent::readPinSkin()
{
    if (const auto skin = BlockComponentGrid::findSkin (*this))
    {
        const auto look = skin->readJackLook();
        setColours (look.pinColor, look.pinColorOver, look.pinColorEmpty, look.pinLineColorOver);
    }
}

void JackComponent::applySkin()
{
    readPinSkin();
    resized();
    repaint();
}

juce::Colour JackComponent::getDiscColour() const
{
    if (isMouseOver (false))
        return pinColourOver;

    // A jack whose block the model no longer holds is drawn as an empty cell's.
    const GridBlockRecord* record = graph != nullptr ? graph->getBlockById (blockId) : nullptr;
    return record == nullptr || record->isEmptyCell() ? pinColourEmpty : pinColour;
}

void JackComponent::paint (juce::Graphics& g)
{
    if (! skinLoaded)
        readPinSkin();

    const float w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> disc (w * 0.25f, h * 0.25f, w * 0.5f, h * 0.5f);

    g.setColour (getDiscColour());
    g.fillEllipse (disc);
    if (isMouseOver (false))
    {
        g.setColour (pinLineColourOver);
        g.drawEllipse (disc, 2.0f);
    }
}

void JackComponent::mouseMove (const juce::MouseEvent& e)
{
    // Moving over a jack counts as moving over its cell and over the grid.
    if (auto* grid = getGrid())
        grid->mouseMove (e);
    if (auto* cell = findParentComponentOfClass<BlockComponent>())
        cell->mouseMove (e);
}

void JackComponent::mouseEnter (const juce::MouseEvent&)   { repaint(); }

void JackComponent::mouseExit (const juce::MouseEvent& e)
{
    // The cell was lit again while the pointer stood on its jack (a press gives the cell the
    // keyboard, and the button then looks at the pointer over it or its children); the pointer
    // leaving through the jack never reaches the cell, so the jack tells it.
    if (auto* cell = findParentComponentOfClass<BlockComponent>())
        cell->forwardMouseExit (e.getEventRelativeTo (cell));
    repaint();
}

void JackComponent::mouseDown (const juce::MouseEvent& e)
{
    auto* grid = getGrid();
    if (grid == nullptr)
        return;

    if (grid->isDrawingCable())
    {
        grid->endCableDrag (e);
        return;
    }

    if (input)
        grid->beginCableDragWithEnds (0, channel, blockId, channel, e);
    else
        grid->beginCableDragWithEnds (blockId, channel, 0, channel, e);
}

void JackComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* grid = getGrid())
        grid->updateCableDrag (e);
}

void JackComponent::mouseUp (const juce::MouseEvent& e)
{
    if (auto* grid = getGrid())
        grid->endCableDrag (e);
}
