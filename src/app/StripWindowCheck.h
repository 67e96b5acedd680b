#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the windowed checks and the start-up bench read of the control strip.               */
namespace StripWindowCheck
{
    // For the check channel's report: the preset number and name the strip shows and its tempo,
    // "Orvo-Edit: strip shows 7 "Smoke 7", tempo 120 BPM"; empty without a strip.
    juce::String describeStrip (juce::Component& mainWindow);

    // With ORVO_STARTUP_REPORT set: once the main window shows the editor with its control strip
    // and the message loop has drawn it, prints the time since the process started and the peak
    // resident memory, then quits the normal way.
    void reportStartup (juce::Component& mainWindow);
}
