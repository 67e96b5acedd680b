#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  For the start-up bench (ORVO_QUIT_AFTER_MS), which times a first start with nobody at the
    screen: once the first-start window is drawn, reports it, writes its snapshot to
    ORVO_FIRST_START_SNAPSHOT when that names a file and closes it the way Escape does, so the
    start goes on building the editor. Does nothing otherwise; the windowed checks answer the
    window through the X server.                                                             */
namespace FirstStartWindowCheck
{
    void schedule (juce::Component& page);
}
