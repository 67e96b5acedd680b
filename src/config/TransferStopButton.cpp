#include "config/TransferStopButton.h"

TransferStopButton::TransferStopButton (const juce::String& text)
    : juce::TextButton (juce::String(), juce::String())
{
    setButtonText (text);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void TransferStopButton::addTo (juce::AlertWindow& window)
{
    window.setEscapeKeyCancels (false);
    window.addCustomComponent (this);
}
