#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  For the windowed test (ORVO_QUIT_AFTER_MS): clicks the amp's cell in the grid the way the mouse
    would, reports the effect page the editor panel then shows, drags a knob of that page up and
    reports its value and readout before and after, so that the main window is snapshotted with
    the amp page after a knob turn. Does nothing unless ORVO_PANEL_CHECK is set.               */
namespace PanelWindowCheck
{
    void schedule (juce::Component& editor, int quitDelayMs);
}
