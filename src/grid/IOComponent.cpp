#include "grid/IOComponent.h"
#include "uiframe/NoKeyboard.h"

IOComponent::IOComponent (const juce::String& labelToUse)
    : juce::Button (labelToUse), label (labelToUse)
{
    NoKeyboard::keepOff (*this);
}

juce::String IOComponent::getPressMessage() const
{
    if (label == "I N P U T")
        return "Message_GridFilterSelected_Effect_139";
    if (label == "O U T P U T")
        return "Message_GridFilterSelected_Effect_140";
    return {};
}

void IOComponent::mouseDown (const juce::MouseEvent&)
{
    const auto message = getPressMessage();
    if (message.isEmpty())
        return;
    if (auto* broadcaster = dynamic_cast<juce::ActionBroadcaster*> (getParentComponent()))
        broadcaster->sendActionMessage (message);
}

void IOComponent::paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 16.0f, 182.0f);
    const bool down = buttonDown || getToggleState();

    g.setColour (juce::Colour (down ? downColour : mouseOver ? overColour : normalColour));
    g.fillRect (area);
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (area, 2.0f);
    if (mouseOver || down)
    {
        g.setColour (juce::Colour (litOutlineColour));
        g.drawRect (area, 2.0f);
    }
}
