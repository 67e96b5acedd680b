#pragma once

#include <functional>

namespace platform
{
    /*  The framework reads the X server's events only when its connection's socket turns readable.
        A request that waits for a reply outside that reading (a window brought to the front or
        destroyed, the focus or the pointer asked after) makes the X library read every event that
        arrived meanwhile into its own queue: the socket is then no longer readable, and those
        events wait there until some later event wakes the loop. A click that lands just then on a
        window where nothing else happens (a message's only button under a pointer at rest) is
        never handled, and the program waits for it as long as the user does.

        Started on the message thread once the display is open, the watch looks at the library's
        queue every few milliseconds and, when events wait in it, sends the program's own
        connection an event that the framework ignores: the socket turns readable, and the
        framework handles the waiting events in their order. Without an X display it does
        nothing.                                                                              */
    void startWindowEventWake();
    void stopWindowEventWake();

    // How often the watch found events waiting since the start (shown in the windowed checks'
    // report).
    int windowEventWakes();

    /*  For the windowed checks: holds the message thread through one click of the first mouse
        button given meanwhile through the X server, asking the server for the button's state as
        the framework's own requests ask it for things: the press and the release then wait in
        the library's queue and the socket has nothing more to read, as when a click lands during
        one of the framework's requests. stage is told "holding" once the click may come and
        "pressed" once the server holds the button down (the check lets go of it then). False
        when no whole click came within the seconds given.                                    */
    bool holdWindowEventsThroughAClick (int seconds, const std::function<void (const char* stage)>& stage);
}
