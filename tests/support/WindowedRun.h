#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A test that needs a display skips without one, except where CTest runs it under Xvfb for that
// very purpose (ORVO_WINDOWED set): there a missing display is a failure, not a skip.
namespace windowedrun
{
    inline bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    inline bool displayRequired()
    {
        return juce::SystemStats::getEnvironmentVariable ("ORVO_WINDOWED", {}).isNotEmpty();
    }
}
