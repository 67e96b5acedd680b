#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  For the windowed test (ORVO_QUIT_AFTER_MS): once the first-start window is drawn, reports it,
    writes its snapshot to ORVO_FIRST_START_SNAPSHOT when that names a file and closes it the way
    Escape does, so a run without a user goes on building the editor. Does nothing otherwise. */
namespace FirstStartWindowCheck
{
    void schedule (juce::Component& page);
}
