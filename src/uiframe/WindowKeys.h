#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowKeys
{
    /*  The keys of a window's framework controls mean one thing each: a combo box holding the
        keyboard opens its list on Return and keeps the key from the window, whose default
        button would otherwise be armed by it and fire on the next key (the Escape that closes
        the list); a text field gives Escape to the window when Escape closes it.             */
    void giveOneMeaning (juce::Component& content, bool escapeCloses);
}
