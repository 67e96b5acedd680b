#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  The keyboard as it is right now, asked of the windowing system itself: at start-up (the
    settings reset is offered while Shift is held) no window of ours has seen a key event yet,
    and during a drag the keys held may have been pressed before our window had the focus.
    The framework's real-time modifiers on X11 read only the mouse buttons, so the keys come
    from the X server's key map. Tests replace the probe; the program asks the X server.       */
namespace platform
{
    bool isShiftKeyDownNow();

    // The mouse buttons as the framework reads them, with Shift, Ctrl and Alt as the keyboard
    // holds them at this moment (not as our last key event left them).
    juce::ModifierKeys currentModifiers();

    // Replaces the probe; pass an empty function to restore the real one.
    void setShiftKeyProbe (std::function<bool()> probe);
}
