// The progress window that a firmware send or a profiler run shows: only a click on its Abort
// stops the work. Return, Space and Escape, given to the window and to the button while the work
// runs, stop nothing (Return on the window's single button stopped a firmware send half way).
#include "config/TransferStopButton.h"
#include "support/WindowedRun.h"
#include "tools/ProgressWindowRun.h"
#include <gtest/gtest.h>
#include <atomic>

namespace
{
    juce::AlertWindow* shownWindow (const juce::String& title)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                if (window->getName() == title && window->isCurrentlyModal (false))
                    return window;
        return nullptr;
    }

    TransferStopButton* stopButtonOf (juce::Component& window)
    {
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<TransferStopButton*> (child))
                return button;
        return nullptr;
    }
}

TEST (ProgressWindowKeys, OnlyAClickOnAbortStopsTheWork)
{
    if (! windowedrun::hasDisplay())
    {
        if (windowedrun::displayRequired())
            FAIL() << "no display: the progress window was not tested";
        GTEST_SKIP() << "the progress window needs a display (run under xvfb-run)";
    }
    ProgressWindowRun::setRunner ({});
    ProgressWindowRun::Window window;
    window.title = "Sending Firmware...";

    std::atomic<bool> stopped { false };
    bool keysGiven = false, runningAfterKeys = false, hadStopButton = false;
    int turns = 0;

    // Steps on the message thread while the window's modal loop runs: once the window shows,
    // the keys; a turn later (the keys' own posted clicks handled first), whether the window
    // still runs, then a click on Abort.
    std::function<void()> step = [&]
    {
        auto* shown = shownWindow (window.title);
        if (shown == nullptr)
        {
            if (++turns < 20000)
                juce::MessageManager::callAsync (step);
            return;
        }
        auto* stop = stopButtonOf (*shown);
        hadStopButton = stop != nullptr;
        if (! keysGiven)
        {
            keysGiven = true;
            for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::escapeKey })
            {
                static_cast<juce::Component&> (*shown).keyPressed (juce::KeyPress (key));
                if (stop != nullptr)
                    static_cast<juce::Component&> (*stop).keyPressed (juce::KeyPress (key));
            }
            juce::MessageManager::callAsync (step);
            return;
        }
        runningAfterKeys = ! stopped.load();
        if (stop != nullptr)
            stop->triggerClick();
        else
            shown->exitModalState (1);
    };
    juce::MessageManager::callAsync (step);

    const bool ended = ProgressWindowRun::run (window, [&stopped] (ProgressWork& work)
    {
        while (! work.shouldExit())
            work.wait (5);
        stopped = true;
    });

    EXPECT_TRUE (keysGiven);
    EXPECT_TRUE (hadStopButton);
    EXPECT_TRUE (runningAfterKeys) << "a key stopped the work";
    EXPECT_FALSE (ended) << "the click on Abort is told as a stop";
    EXPECT_TRUE (stopped.load());
}
