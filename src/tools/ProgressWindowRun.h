#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  What a worker behind a progress window sees: whether Abort was pressed, a wait that ends early
    on Abort, and the bar and status text it sets. The firmware update and the profiler run their
    workers through it, so that tests run the same worker on a thread of their own, with waits on
    a clock they move by hand, and no window.                                                   */
struct ProgressWork
{
    std::function<bool()> shouldExit;
    std::function<void (int)> wait;
    std::function<void (double)> setProgress;
    std::function<void (const juce::String&)> setStatus;

    // Waits, then true when the worker should stop.
    bool waitAndCheck (int milliseconds)
    {
        wait (milliseconds);
        return shouldExit();
    }
};

namespace ProgressWindowRun
{
    struct Window
    {
        juce::String title;
        juce::String firstStatus = "Getting ready...";
        juce::String cancelText = "Abort";
    };

    using Body = std::function<void (ProgressWork&)>;

    // Runs the body on the window's worker thread (priority 5) while the window is shown
    // modally. True when the body returned by itself, false when the user pressed Abort.
    bool run (const Window& window, Body body);

    // Tests: runs in place of the window; an empty one restores it.
    using Runner = std::function<bool (const Window&, Body)>;
    void setRunner (Runner runner);
}
