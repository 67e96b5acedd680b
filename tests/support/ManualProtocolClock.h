#pragma once

#include "device/protocol/iProtocolClock.h"
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

/*  A protocol clock that moves only when the test says so. advance() steps the millisecond
    counter one millisecond at a time and fires every due timer on the calling thread (the test's
    message thread), in the order the program's own timers would fire. sleep() moves the counter
    without firing anything and remembers how long was slept.                                   */
class ManualProtocolClock : public iProtocolClock
{
public:
    juce::uint32 getMillisecondCounter() override;
    void sleep (int milliseconds) override;
    std::unique_ptr<iProtocolTimerSet> createTimers (std::function<void (int)> callback) override;

    void advance (int milliseconds);
    // Moves the clock as advance() does, at least minMilliseconds, then on until the first
    // millisecond at which a timer fired (at most maxMilliseconds): idle time is skipped in one
    // step and nothing fires out of turn. Returns how far the clock moved.
    int advanceToNextTimer (int minMilliseconds, int maxMilliseconds);
    int getTotalSlept() const noexcept   { return slept.load(); }

    // Holds every thread of the given name at its next reading of the counter, until
    // releaseReaders(): a thread the machine's load keeps from running, for as long as the test
    // says rather than for a time (a held thread asked to end is let go). waitForHeldReader()
    // returns once one is held (false only against a broken test).
    void holdReaders (const juce::String& threadName);
    bool waitForHeldReader();
    void releaseReaders();

    class TimerSet;

private:
    friend class TimerSet;
    int stepUntil (int milliseconds, int stopAfterFiringFrom);
    std::mutex lock;
    std::vector<TimerSet*> sets;
    std::atomic<juce::uint32> now { 1000 };
    std::atomic<int> slept { 0 };
    std::mutex holdLock;
    std::condition_variable holdChanged;
    std::atomic<bool> holding { false };
    juce::String heldName;
    int heldReaders = 0;
};
