#pragma once

#include "tools/LogWindow.h"

// The MIDI I/O log: what the MIDI log has recorded since the last refresh. The log keeps
// recording while the window is hidden, so a new show starts with what came meanwhile.
class MIDILogWindow : public LogWindow
{
public:
    MIDILogWindow();

    // Makes the one window on first use, then shows it, restarts its refresh and brings it to
    // the front. `around`: the component that asks, for centring.
    static MIDILogWindow* showWindow (juce::Component* around);
    static MIDILogWindow* getWindow() noexcept;
    static void deleteWindow();

    static juce::String takeMidiLogText();
};
