#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  For the windowed test (ORVO_QUIT_AFTER_MS): reports the preset the control strip shows, clicks
    its preset-up button and then its SAVE button as a user would, and reports what each did,
    before the main window is snapshotted. Does nothing unless ORVO_STRIP_CLICK is set.        */
namespace StripWindowCheck
{
    void schedule (juce::Component& editor, int quitDelayMs);

    // For the check channel's report: the preset number and name the strip shows and its tempo,
    // "Orvo-Edit: strip shows 7 "Smoke 7", tempo 120 BPM"; empty without a strip.
    juce::String describeStrip (juce::Component& mainWindow);

    // With ORVO_STARTUP_REPORT set: once the main window shows the editor with its control strip
    // and the message loop has drawn it, prints the time since the process started and the peak
    // resident memory, then quits the normal way.
    void reportStartup (juce::Component& mainWindow);
}
