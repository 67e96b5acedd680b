#include "support/ManualProtocolClock.h"

class ManualProtocolClock::TimerSet : public iProtocolTimerSet
{
public:
    TimerSet (ManualProtocolClock& c, std::function<void (int)> cb) : clock (c), callback (std::move (cb))
    {
        std::lock_guard<std::mutex> g (clock.lock);
        clock.sets.push_back (this);
    }

    ~TimerSet() override
    {
        std::lock_guard<std::mutex> g (clock.lock);
        clock.sets.erase (std::remove (clock.sets.begin(), clock.sets.end(), this), clock.sets.end());
    }

    void startTimer (int id, int ms) override
    {
        std::lock_guard<std::mutex> g (timerLock);
        timers[id] = { juce::jmax (1, ms), clock.now.load() + (juce::uint32) juce::jmax (1, ms) };
    }

    void stopTimer (int id) override
    {
        std::lock_guard<std::mutex> g (timerLock);
        timers.erase (id);
    }

    bool isTimerRunning (int id) const override
    {
        std::lock_guard<std::mutex> g (timerLock);
        return timers.count (id) > 0;
    }

    int getTimerInterval (int id) const override
    {
        std::lock_guard<std::mutex> g (timerLock);
        auto i = timers.find (id);
        return i == timers.end() ? 0 : i->second.interval;
    }

    std::vector<int> takeDue (juce::uint32 t)
    {
        std::lock_guard<std::mutex> g (timerLock);
        std::vector<int> due;
        for (auto& [id, timer] : timers)
            if ((int) (t - timer.due) >= 0)
            {
                due.push_back (id);
                timer.due = t + (juce::uint32) timer.interval;   // periodic, as juce::MultiTimer
            }
        return due;
    }

    void fire (int id)   { callback (id); }

private:
    struct Timer
    {
        int interval;
        juce::uint32 due;
    };

    ManualProtocolClock& clock;
    std::function<void (int)> callback;
    mutable std::mutex timerLock;
    std::map<int, Timer> timers;
};

juce::uint32 ManualProtocolClock::getMillisecondCounter()
{
    if (holding.load())
        if (auto* thread = juce::Thread::getCurrentThread(); thread != nullptr)
        {
            std::unique_lock<std::mutex> g (holdLock);
            if (holding.load() && thread->getThreadName() == heldName)
            {
                ++heldReaders;
                holdChanged.notify_all();
                // A thread asked to end is let go, as a starved thread would end in the end: its
                // stop waits for it. The stop sets no event of ours, so it is looked at often.
                while (! holdChanged.wait_for (g, std::chrono::milliseconds (1),
                                               [this, thread] { return ! holding.load() || thread->threadShouldExit(); }))
                {
                }
                --heldReaders;
            }
        }
    return now.load();
}

void ManualProtocolClock::holdReaders (const juce::String& threadName)
{
    std::lock_guard<std::mutex> g (holdLock);
    heldName = threadName;
    holding = true;
}

bool ManualProtocolClock::waitForHeldReader()
{
    std::unique_lock<std::mutex> g (holdLock);
    return holdChanged.wait_for (g, std::chrono::minutes (2), [this] { return heldReaders > 0; });
}

void ManualProtocolClock::releaseReaders()
{
    {
        std::lock_guard<std::mutex> g (holdLock);
        holding = false;
    }
    holdChanged.notify_all();
}

void ManualProtocolClock::sleep (int ms)
{
    if (ms <= 0)
        return;
    slept += ms;
    now += (juce::uint32) ms;
}

std::unique_ptr<iProtocolTimerSet> ManualProtocolClock::createTimers (std::function<void (int)> callback)
{
    return std::make_unique<TimerSet> (*this, std::move (callback));
}

void ManualProtocolClock::advance (int ms)
{
    stepUntil (ms, ms);
}

int ManualProtocolClock::advanceToNextTimer (int minMs, int maxMs)
{
    return stepUntil (maxMs, juce::jmax (1, minMs));
}

// Steps ms milliseconds, or fewer: from the step numbered stopAfterFiringFrom (1-based) on, the
// first step at which a timer fired is the last.
int ManualProtocolClock::stepUntil (int ms, int stopAfterFiringFrom)
{
    // One list for every step: copying into it reuses its room rather than allocating each
    // millisecond.
    std::vector<TimerSet*> current;
    for (int step = 0; step < ms; ++step)
    {
        const auto t = ++now;
        {
            std::lock_guard<std::mutex> g (lock);
            current = sets;
        }

        bool fired = false;
        for (auto* set : current)
            for (int id : set->takeDue (t))
                if (set->isTimerRunning (id))
                {
                    set->fire (id);
                    fired = true;
                }
        if (fired && step + 1 >= stopAfterFiringFrom)
            return step + 1;
    }
    return juce::jmax (0, ms);
}
