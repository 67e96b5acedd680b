#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Hands the keyboard to one child of a window whenever the window (or a panel around the
    child) holds it itself, as a window does when it opens and when its modal loop starts.
    A prompt's field so takes typing at once, and a question whose going ahead cannot be taken
    back gives its Cancel the keyboard, so that Return, pressed out of habit, presses Cancel.
    A child the user clicked keeps the keyboard. Made before the window shows, it waits for the
    window to take the keyboard; made once the child is on screen, it hands it on at once.
    It must not outlive the child.                                                            */
class FocusHandOn : private juce::FocusChangeListener
{
public:
    explicit FocusHandOn (juce::Component& child);
    ~FocusHandOn() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& child;

    JUCE_DECLARE_NON_COPYABLE (FocusHandOn)
};
