#pragma once

#include "support/TimerSpeedup.h"
#include <juce_events/juce_events.h>

/*  A program timer that a test fires by hand, in place of its real interval. The real clock keeps
    running it too, and on a loaded machine any delivery of messages (a test's own, or a wait for
    another thread) can take longer than the timer's interval: the clock then fires it first, and
    the test either finds it no longer armed or fires it a second time. Held, it stays armed (what
    the program sees of it does not change) at an interval no test reaches, so only the test fires
    it. Hold it straight after the step that arms it, before any message is delivered; true when
    it was armed.                                                                                 */
namespace hand_timers
{
    constexpr int heldIntervalMs = 24 * 60 * 60 * 1000;

    inline bool hold (juce::MultiTimer& timers, int timerId)
    {
        if (! timers.isTimerRunning (timerId))
            return false;
        timers.startTimer (timerId, heldIntervalMs);
        return true;
    }

    // True in the run whose JUCE timers fire sooner than the clock says.
    inline bool spedUp()   { return timerSpeedup() > 1; }
}
