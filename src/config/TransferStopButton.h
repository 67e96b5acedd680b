#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The Stop or Abort button of every window that follows a transfer to or from the processor.
    A transfer stopped half way leaves a bank on the processor partly written, so only a click
    on this button stops one: it never takes the keyboard and answers no key, so Return or Space
    pressed out of habit (or meant for another window) stops nothing. Escape stops no transfer
    either, in every transfer window alike.                                                   */
class TransferStopButton : public juce::TextButton
{
public:
    // Named by its text only: an alert window writes a custom component's name above it.
    explicit TransferStopButton (const juce::String& text);

    // The same rule for a stop button of another kind (the manager footer's picture button): it
    // never takes the keyboard, so no key reaches it.
    static void answerClicksOnly (juce::Button&);

    // Puts the button in a transfer's progress window, which Escape then does not close either.
    void addTo (juce::AlertWindow& window);

    bool keyPressed (const juce::KeyPress&) override   { return false; }
    bool keyStateChanged (bool) override                { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE (TransferStopButton)
};
