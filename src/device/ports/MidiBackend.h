#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <memory>

/*  The one seam between the program and MIDI ports. The port registry of the device manager
    opens every input and output through it; the real backend speaks to ALSA through JUCE, the
    in-process backend gives named virtual ports for tests and benchmarks.                      */

// An open MIDI output. Shared: a send thread that looked the port up keeps it alive even when the
// message thread closes the port meanwhile; a closed port then simply reports that nothing went out.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual juce::String getName() const = 0;

    // Sends at once. The flag and the delay are what the SysEx senders pass; both change nothing.
    // Returns false when the message could not be handed to the port (closed or unplugged).
    virtual bool sendMessageNow (const juce::MidiMessage& message, bool isSysEx = false, int delayMs = 0) = 0;

    virtual void clearAllPendingMessages() {}
    virtual void stopBackgroundThread() {}
    virtual bool isPortOpen() const = 0;

    // Closes the port under every holder: later sends report failure.
    virtual void close() = 0;
};

// An open MIDI input. It delivers to the callback it was opened with, on a thread of its own.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual juce::String getName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

    // The framework's input object when there is one (the real backend), else null.
    virtual juce::MidiInput* getJuceInput() noexcept   { return nullptr; }

    // When set, the SysEx being assembled is thrown away with the rest of the data being delivered.
    void setDropPendingSysEx (bool shouldDrop) noexcept   { dropPendingSysEx = shouldDrop; }

protected:
    std::atomic<bool> dropPendingSysEx { false };
};

class iMidiBackend
{
public:
    virtual ~iMidiBackend() = default;

    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    // Null when the name is not listed or the port does not open.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& name, juce::MidiInputCallback* callback) = 0;
    virtual std::shared_ptr<MidiOutputPort> openOutput (const juce::String& name) = 0;
};
