#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  What a control the skin draws as a picture, with no ring, does with the keyboard: nothing.
    Tab passes it over and a click leaves the keyboard where it was, so a later Return or Space
    (with the pointer anywhere) cannot step a list, open a menu or mute the output again.      */
namespace NoKeyboard
{
    inline void keepOff (juce::Component& c)
    {
        c.setWantsKeyboardFocus (false);
        c.setMouseClickGrabsKeyboardFocus (false);
    }
}
