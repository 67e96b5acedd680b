#include "tools/MIDILogWindow.h"
#include "device/link/MidiManager.h"

namespace
{
    std::unique_ptr<MIDILogWindow>& midiLogWindow()
    {
        static std::unique_ptr<MIDILogWindow> window;
        return window;
    }
}

juce::String MIDILogWindow::takeMidiLogText()
{
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        if (auto* log = midi->getLogger())
            return log->takeWindowText();
    return {};
}

MIDILogWindow::MIDILogWindow()
    : LogWindow ("MIDI I/O Log...", takeMidiLogText)
{
}

MIDILogWindow* MIDILogWindow::showWindow (juce::Component* around)
{
    return showOnce (midiLogWindow (), around);
}

MIDILogWindow* MIDILogWindow::getWindow() noexcept   { return midiLogWindow().get(); }
void MIDILogWindow::deleteWindow()                   { midiLogWindow().reset(); }
