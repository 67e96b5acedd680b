#include "config/TransferStopButton.h"

TransferStopButton::TransferStopButton (const juce::String& text)
    : juce::TextButton (juce::String(), juce::String())
{
    setButtonText (text);
    answerClicksOnly (*this);
}

void TransferStopButton::answerClicksOnly (juce::Button& button)
{
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
}

void TransferStopButton::addTo (juce::AlertWindow& window)
{
    window.setEscapeKeyCancels (false);
    window.addCustomComponent (this);
}
