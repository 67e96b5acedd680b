#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

/*  One step of a thread's work held as a slow disk or a silent port holds it: the step goes on
    until its thread is asked to end, and for `afterStopMs` more, so that it outlasts whatever
    bound a stop of that thread could be given. A stop that waits for the thread's end sees it
    end once the step is done; a stop with a bound passes it while the step runs, and JUCE kills
    the thread, which ends the test program. The time is the held work's length, not a wait for
    a result: the tests wait for `reached` and judge what the thread did after the step.
    hold() runs on the held thread (a juce::Thread), hold (thread) on a helper of that thread.     */
struct HeldStep
{
    explicit HeldStep (int afterStopMs) : afterStop (afterStopMs) {}

    void hold()
    {
        holdUntil ([] { return juce::Thread::currentThreadShouldExit(); });
    }

    // Held on a helper of the thread (one that is no juce::Thread): until that thread is asked to end.
    void hold (const juce::Thread& thread)
    {
        holdUntil ([&thread] { return thread.threadShouldExit(); });
    }

    // The number of steps taken, the held one among them.
    int steps() const noexcept   { return calls.load(); }

    // Bounded only against a broken test.
    bool waitUntilReached()   { return reached.wait (120000); }

    juce::WaitableEvent reached { true };   // stays signalled once reached
    std::atomic<bool> sawStop { false };

private:
    template <class Stopped>
    void holdUntil (Stopped stopped)
    {
        if (calls++ > 0)
            return;
        reached.signal();
        while (! stopped())
            juce::Thread::sleep (1);
        sawStop = true;
        juce::Thread::sleep (afterStop);
    }

    const int afterStop;
    std::atomic<int> calls { 0 };
};
