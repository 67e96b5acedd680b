#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The push button of every window of the program. Return, while it holds the keyboard (ringed:
    reached with Tab, or handed the keyboard as a question's Cancel is), presses this button and
    no other. The framework presses a focused button on Return, and a window's default button
    (Return as its shortcut) on the same key when it sees it go down and up: one key would press
    both, a ringed Cancel or Browse... and SAVE. This button keeps Return's going down from the
    window, so the default button sees no press of its shortcut; with no button ringed the
    default button has Return alone. A button the window made itself (an alert's) gets the same
    rule through keepReturn.
    scripts/check-buttons.sh keeps every push button of src/ one of these.                    */
class OrvoTextButton : public juce::TextButton
{
public:
    OrvoTextButton() = default;
    explicit OrvoTextButton (const juce::String& text, const juce::String& tooltip = {})
        : juce::TextButton (text, tooltip) {}

    bool keyStateChanged (bool isKeyDown) override   { return keepsReturn (isKeyDown); }

    // The same rule for a control made by the framework (an alert window's button, a dialog's
    // combo box, which opens its list on Return): added as its key listener, it keeps Return
    // from the window while the control holds the keyboard.
    static void keepReturn (juce::Component& control);

    // True for a key going down while Return is held: the key state the window must not see.
    static bool keepsReturn (bool isKeyDown);

private:
    JUCE_DECLARE_NON_COPYABLE (OrvoTextButton)
};
