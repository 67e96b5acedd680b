#include "mdi/MDIColumnsDragger.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"

void MDIColumnsDragger::setLimits (int lowestX, int highestX)
{
    fixed = (lowestX == highestX);
    if (! fixed)
    {
        minX = lowestX;
        maxX = highestX;
    }
}

void MDIColumnsDragger::dragTo (int x)
{
    if (fixed || x < minX || x > maxX)
        return;

    setBounds (x, 0, width, getParentHeight());
    sendChangeMessage();
}

void MDIColumnsDragger::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        dragTo (e.getEventRelativeTo (parent).getPosition().x);
}

juce::MouseCursor MDIColumnsDragger::getMouseCursor()
{
    return fixed ? juce::MouseCursor::NormalCursor : juce::MouseCursor::LeftRightResizeCursor;
}

void MDIColumnsDragger::paint (juce::Graphics& g)
{
    if (isDragOver())
        g.fillAll (juce::Colour (0xffdaa520));
    else if (isMouseOverOrDragging())
        g.fillAll (juce::Colour (0xffd3d3d3));
    else
        g.fillAll (juce::Colour (0xff555555));
}

void MDIColumnsDragger::resized()
{
    if (getWidth() != width || getY() != 0 || getHeight() != getParentHeight())
        setBounds (getX(), 0, width, getParentHeight());
}

bool MDIColumnsDragger::isInterestedInDragSource (const SourceDetails& details)
{
    return dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()) != nullptr;
}

void MDIColumnsDragger::itemDropped (const SourceDetails& details)
{
    if (auto* window = dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()))
    {
        if (MDIPanel::findEnclosing (window) != nullptr)
            window->moveToColumn (gapIndex);
        else
            window->dockInto (MDIPanel::findEnclosing (this), gapIndex);
    }

    setDragOver (false);
}
