#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

/*  Time as a protocol sees it: the millisecond counter, sleeping, and a set of numbered timers
    whose callbacks run on the message thread. The program uses the real clock; tests use a
    manual one, so that waits of seconds (watchdogs, pauses, throttles) pass in no real time.    */
class iProtocolTimerSet
{
public:
    virtual ~iProtocolTimerSet() = default;

    // Safe to call from any thread, like juce::MultiTimer.
    virtual void startTimer (int timerId, int intervalMs) = 0;
    virtual void stopTimer (int timerId) = 0;
    virtual bool isTimerRunning (int timerId) const = 0;
    virtual int getTimerInterval (int timerId) const = 0;
};

class iProtocolClock
{
public:
    virtual ~iProtocolClock() = default;

    virtual juce::uint32 getMillisecondCounter() = 0;
    virtual void sleep (int milliseconds) = 0;

    // The callback receives the id of the timer that fired. Destroy the set before its target.
    virtual std::unique_ptr<iProtocolTimerSet> createTimers (std::function<void (int)> callback) = 0;
};

// juce::Time, juce::Thread::sleep and juce::MultiTimer.
class RealProtocolClock : public iProtocolClock
{
public:
    juce::uint32 getMillisecondCounter() override;
    void sleep (int milliseconds) override;
    std::unique_ptr<iProtocolTimerSet> createTimers (std::function<void (int)> callback) override;

    static std::shared_ptr<iProtocolClock> getShared();
};
