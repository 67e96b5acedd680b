#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  For the windowed test (ORVO_QUIT_AFTER_MS): reports the grid panel's blocks and cables, clicks
    a cell the way the mouse would and reports the selection message it sends, before the main
    window is snapshotted. Does nothing unless ORVO_GRID_CLICK is set.                         */
namespace GridWindowCheck
{
    void schedule (juce::Component& editor, int quitDelayMs);
}
