#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class StandaloneFilterWindow;

/*  For the in-process dialog test: opens "Audio / MIDI Settings" over the main window the way the
    utilities menu does, chooses the processor's ports on the MIDI tab as a user would, waits for
    the status line to name the processor, draws the window with the dialog over it and closes
    the dialog again.                                                                         */
namespace MidiSettingsWindowCheck
{
    struct Outcome
    {
        bool opened = false;          // the dialog was found on the screen with its MIDI tab
        juce::StringArray tabs;
        juce::String status;          // the MIDI tab's status label when the check ended
        bool snapshotWritten = false;
    };

    // Runs while the dialog's modal loop runs and returns when it has closed. Empty port names
    // choose nothing; no snapshot file, no picture.
    Outcome run (StandaloneFilterWindow& window, const juce::String& inputName, const juce::String& outputName,
                 const juce::File& snapshot, int waitMs);
}
