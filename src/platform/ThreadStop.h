#pragma once

#include <juce_core/juce_core.h>
#include <functional>

namespace platform
{
    /*  The one way the program ends a thread: asks it to exit, wakes what it may be waiting on
        (its own wait(), and whatever `wake` wakes: an event, a queue, a port), then waits until
        it has ended, however long that takes. JUCE's stopThread with a bound kills a thread
        that has not ended by then, which leaves its locks held and its work half done, and on
        Linux ends the whole program ("terminate called without an active exception"): a slow
        disk or a busy machine is enough to pass any bound. So every loop of the program's
        threads checks threadShouldExit between bounded steps, and every wait of theirs wakes on
        the stop.
        Called on the thread itself it only asks: a thread cannot wait for its own end.
        scripts/check-thread-stops.sh keeps every stop of src/ going through here.            */
    void stopThread (juce::Thread& thread, const std::function<void()>& wake = {});
}
