#include "manager/PanelResizer.h"
#include "manager/AssetManagerComponent.h"
#include "config/SkinManager.h"

PanelResizer::PanelResizer (AssetManagerComponent& ownerView)
    : owner (ownerView), gripper (getSkinImageByHash (juce::String ("pane-gripper.png").hashCode64()))
{
}

void PanelResizer::setDragLimits (int minimum, int maximum)
{
    if (minimum == maximum)
    {
        locked = true;
        return;
    }
    locked = false;
    minimumX = minimum;
    maximumX = maximum;
}

void PanelResizer::dragTo (int x)
{
    if (x < minimumX || x > maximumX)
        return;
    setBounds (x, 6, 6, getHeight());
    sendChangeMessage();
}

void PanelResizer::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.getEventRelativeTo (&owner).x);
}

juce::MouseCursor PanelResizer::getMouseCursor()
{
    return locked ? juce::MouseCursor::NormalCursor : juce::MouseCursor::LeftRightResizeCursor;
}

void PanelResizer::paint (juce::Graphics& g)
{
    const bool active = isMouseOverOrDragging();
    const auto base = owner.getBaseColour();
    g.fillAll (active ? base.brighter (0.4f) : base.darker (0.2f));
    if (gripper.isValid())
        g.drawImageAt (gripper, getWidth() / 2 - gripper.getWidth() / 2, getHeight() / 2 - gripper.getHeight() / 2);
}
