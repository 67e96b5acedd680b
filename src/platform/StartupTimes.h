#pragma once

#include <juce_core/juce_core.h>

/*  Where start-up time goes: with ORVO_STARTUP_REPORT set, each step of the start (the editor's
    build, the library's open) marks its end here, and the report lists every step with the time
    since the process started, the step's own time and the resident memory after it. Without the
    variable a mark costs one test of a flag.                                                   */
namespace platform::startup
{
    bool isReporting();
    void mark (const char* step);

    // One line per step: "<since start> ms  <step time> ms  <resident> MB  <step>".
    juce::StringArray reportLines();

    // From the kernel's own records of this process.
    double millisecondsSinceProcessStart();
    double residentMegabytes();
    double peakResidentMegabytes();
}
