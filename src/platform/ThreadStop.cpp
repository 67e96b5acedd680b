#include "platform/ThreadStop.h"

void platform::stopThread (juce::Thread& thread, const std::function<void()>& wake)
{
    thread.signalThreadShouldExit();
    thread.notify();
    if (wake)
        wake();

    if (juce::Thread::getCurrentThreadId() == thread.getThreadId())
        return;

    // No bound: the only call of JUCE's stop in the program, and it never kills.
    thread.stopThread (-1);
}
