#pragma once

#include "device/ports/InProcessMidiBackend.h"
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

/*  The wire end of a simulated device, whatever protocol generation it speaks. It plugs the
    program-side port pair into the in-process backend (an input and an output under the given
    names) and its own two ports behind them, joined by patch cords: what the program sends on its
    output arrives here, whole, on the peer's own input thread; what the peer sends arrives on the
    program's input. Everything received is kept, in order, for the test to inspect.

    A generation's peer derives from it and answers in handleMessage. Derived destructors call
    stopListening() first, so no message reaches a half-destroyed peer.                         */
class DevicePeerTransport : private juce::MidiInputCallback
{
public:
    using Bytes = std::vector<juce::uint8>;

    DevicePeerTransport (InProcessMidiBackend& backend, juce::String programInputName, juce::String programOutputName);
    virtual ~DevicePeerTransport();

    void send (const Bytes& bytes);
    void send (const juce::uint8* data, int size);

    std::vector<Bytes> getReceived() const;
    size_t getReceivedCount() const;
    void clearReceived();
    // Real time, bounded far above any real delay: returns as soon as `count` messages have arrived
    // and the peer has acted on each (stored what it takes in, sent its answers). A message is
    // counted as received before it is acted on, so a count alone may be reached while the peer is
    // still storing the last message.
    bool waitForReceivedCount (size_t count, int timeoutMs = 120000) const;
    // How many bytes of a SysEx message still arriving the peer holds (0 once it is whole): a
    // long message the program stopped sending part-way never arrives whole.
    size_t getUnfinishedSysExBytes() const noexcept   { return unfinishedSysEx.load(); }

    // A message the peer sends is lost on the way while the filter answers true (on the peer's
    // threads; an empty filter loses nothing).
    void setLossFilter (std::function<bool (const Bytes&)> filter);

    // Pulls the program-side ports out, as when the device's cable is unplugged.
    void unplug();

    const juce::String& getProgramInputName() const noexcept    { return programIn; }
    const juce::String& getProgramOutputName() const noexcept   { return programOut; }

    // The preset the processor has loaded (0-383), as its bank select (controller 0) and program
    // changes chose it; 0 at power-on. Its edit buffer holds that preset until one is sent into it.
    int getCurrentProgram() const noexcept   { return currentProgram.load(); }
    // A processor left on another preset when the program started (its bank select follows).
    void setCurrentProgram (int program) noexcept   { currentProgram = program; selectedBank = program / 128; }

protected:
    // On the peer's input thread, for every whole message the program sent.
    virtual void handleMessage (const Bytes& message) = 0;
    // On the peer's input thread, after a program change: the edit buffer takes that preset.
    virtual void programChanged (int /*program*/) {}
    void stopListening();

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int numBytesSoFar, double) override;

    InProcessMidiBackend& backend;
    juce::String programIn, programOut, peerIn, peerOut;
    std::unique_ptr<MidiInputPort> input;
    std::shared_ptr<MidiOutputPort> output;

    mutable std::mutex receivedLock;
    mutable std::condition_variable receivedChanged;
    std::vector<Bytes> received;
    size_t unhandled = 0;       // received, not yet acted on (under receivedLock)
    std::atomic<size_t> unfinishedSysEx { 0 };
    std::atomic<int> currentProgram { 0 }, selectedBank { 0 };
    std::mutex lossLock;
    std::function<bool (const Bytes&)> lossFilter;
};
