#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The tick box of every window of the program. A click leaves the keyboard on the box (it is
    drawn ringed); while it holds the keyboard, Space ticks or unticks it, as a click does, and
    Return is left to the window: the window's default button (SAVE, SYNC, Save Changes, OK),
    which has Return as its shortcut, is pressed alone, with the boxes as they are shown. Were
    the box to take Return as a click too (the framework's buttons do), one key would flip the
    box and close the window, so the window would do what its screen did not show.
    scripts/check-buttons.sh keeps every tick box of src/ one of these.                       */
class TickBox : public juce::ToggleButton
{
public:
    TickBox() = default;
    explicit TickBox (const juce::String& text) : juce::ToggleButton (text) {}

    bool keyPressed (const juce::KeyPress& key) override   { return takesKey (*this, key); }

    // The same keys for an on/off button of another kind (the effect pages' skinned switch):
    // Space clicks it and is spent; every other key, Return among them, goes on to the window.
    static bool takesKey (juce::Button& toggle, const juce::KeyPress& key);

private:
    JUCE_DECLARE_NON_COPYABLE (TickBox)
};
