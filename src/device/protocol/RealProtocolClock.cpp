#include "device/protocol/iProtocolClock.h"
#include <juce_events/juce_events.h>

namespace
{
class MultiTimerSet : public iProtocolTimerSet,
                      private juce::MultiTimer
{
public:
    explicit MultiTimerSet (std::function<void (int)> cb) : callback (std::move (cb)) {}
    ~MultiTimerSet() override = default;

    void startTimer (int id, int ms) override             { juce::MultiTimer::startTimer (id, ms); }
    void stopTimer (int id) override                      { juce::MultiTimer::stopTimer (id); }
    bool isTimerRunning (int id) const override           { return juce::MultiTimer::isTimerRunning (id); }
    int getTimerInterval (int id) const override          { return juce::MultiTimer::getTimerInterval (id); }

private:
    void timerCallback (int id) override   { callback (id); }

    std::function<void (int)> callback;
};
} // namespace

juce::uint32 RealProtocolClock::getMillisecondCounter()   { return juce::Time::getMillisecondCounter(); }

void RealProtocolClock::sleep (int ms)
{
    if (ms > 0)
        juce::Thread::sleep (ms);
}

std::unique_ptr<iProtocolTimerSet> RealProtocolClock::createTimers (std::function<void (int)> callback)
{
    return std::make_unique<MultiTimerSet> (std::move (callback));
}

std::shared_ptr<iProtocolClock> RealProtocolClock::getShared()
{
    static auto clock = std::make_shared<RealProtocolClock>();
    return clock;
}
