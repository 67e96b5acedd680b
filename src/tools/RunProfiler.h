#pragma once

#include "device/protocol/iProtocolClock.h"
#include "tools/ProgressWindowRun.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <memory>

/*  The worker behind the "Kestrix Profiler..." progress window: it only watches the profiler's
    progress value, which the profiler (on the message thread) raises as it goes and sets to 1
    once the profile is written.                                                              */
class RunProfiler
{
public:
    explicit RunProfiler (const std::atomic<double>& progressValue) : progress (progressValue) {}

    void run (ProgressWork& work);

    static const juce::String profilingText;

private:
    const std::atomic<double>& progress;
};

// The utilities menu's "Run Profiler...": asks, runs the profiler of the current model's
// generation behind the progress window, then says how it ended and reloads the configuration.
struct ProfilerOutcome
{
    bool started = false;
    bool completed = false;      // the run ended by itself
    bool written = false;        // and its profile reached the disk
    juce::File file;
};

ProfilerOutcome runParameterProfiler (std::shared_ptr<iProtocolClock> clock = nullptr);
