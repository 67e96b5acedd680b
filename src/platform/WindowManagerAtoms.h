#pragma once

namespace platform
{
    /*  On an X server with no window manager (a bare Xvfb) the window-manager atoms such as
        WM_PROTOCOLS do not exist until some client creates them. JUCE looks them up without
        creating them when it opens its display, and then sets its windows' properties with atom
        0, which the server answers with BadAtom. A JUCE application ignores that error; any other
        JUCE process (the test programs) dies of it in Xlib's default handler. Creating the atoms
        first, from a connection of our own kept open (a bare server resets when its last client
        leaves), leaves JUCE nothing to get wrong. Does nothing without a display; call it
        before JUCE opens its display.                                                      */
    void createWindowManagerAtoms();
}
