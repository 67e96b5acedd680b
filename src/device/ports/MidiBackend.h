#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

/*  The one seam between the program and MIDI ports. The port registry of the device manager
    opens every input and output through it; the real backend speaks to ALSA through JUCE, the
    in-process backend gives named virtual ports for tests and benchmarks.                      */

// An open MIDI output. Shared: a send thread that looked the port up keeps it alive even when the
// message thread closes the port meanwhile; a closed port then simply reports that nothing went out.
//
// The port is also the one place where the order of its wire is kept. The program's writers (both
// protocol generations and the merge thread, on the message, send and MIDI input threads) write
// through send() and the block operations, never around them: a block of several pieces (a preset,
// a bank, a cabinet) holds the wire from its first piece to its last, and a message sent meanwhile
// waits, in order, and goes out right after the last piece. So nothing is ever put between the
// pieces of a block, where the device would take it for the block's end.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual juce::String getName() const = 0;

    // Writes at once, whatever holds the wire: the backend's own write, which send() and the block
    // operations use. The flag and the delay are what the SysEx senders pass; both change nothing.
    // Returns false when the message could not be handed to the port (closed or unplugged).
    virtual bool sendMessageNow (const juce::MidiMessage& message, bool isSysEx = false, int delayMs = 0) = 0;

    enum class Sent { now, waiting, failed };

    // One whole message, in the wire's order: at once when no block holds the wire, else after the
    // block's last piece. A message with a replace key (not 0) that finds one of the same key still
    // waiting takes its place at the end of the queue: the latest value of a parameter wins, and
    // it still follows whatever was sent before it.
    Sent send (const juce::MidiMessage& message, juce::int64 replaceKey = 0);

    // A block takes the wire before its first piece: false when another block holds it. Only its
    // owner's pieces go out until the owner lets it go; releasing sends what waited, in order, and
    // does nothing for an owner that does not hold the wire.
    bool holdForBlock (const void* owner);
    bool sendPiece (const void* owner, const juce::MidiMessage& piece);
    void releaseBlock (const void* owner);
    bool isHeldForBlock() const;
    bool isHeldBy (const void* owner) const;
    size_t getWaitingCount() const;

    virtual void clearAllPendingMessages() {}
    virtual void stopBackgroundThread() {}
    virtual bool isPortOpen() const = 0;

    // Closes the port under every holder: later sends report failure.
    virtual void close() = 0;

private:
    // A leaf lock: held only around the backend's write, never while taking another lock.
    mutable std::mutex wireLock;
    const void* blockOwner = nullptr;
    std::deque<std::pair<juce::int64, juce::MidiMessage>> waiting;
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
