#pragma once

#include "device/ports/WynAudioFilterStreamingDeviceManager.h"

/*  The ports a protocol object is bound to, whichever generation it speaks: it follows the
    device manager's choices and binds the first input and the first output, in the system's
    order, that the manager has enabled for the protocol's device id ("" when none). The input
    delivers to the protocol's input callback; outputs are looked up by name when a message
    goes out, so a port closed meanwhile is simply not found.

    Threads: attach, rebind and detach run on the message thread; the port names are read from
    any thread, under the protocol's own lock, which it passes in.                             */
class ProtocolPortBinding
{
public:
    ProtocolPortBinding (juce::MidiInputCallback& input, juce::ChangeListener& listener, juce::CriticalSection& protocolLock);

    // Starts listening to the device manager (nullptr: no manager, nothing is ever bound).
    // The protocol then rebinds, as on any change the manager announces.
    void attach (WynAudioFilterStreamingDeviceManager* manager);

    // Whether a change message comes from the device manager followed.
    bool isFrom (const juce::ChangeBroadcaster* source) const noexcept;

    // Binds the ports enabled for the device id, moving the input callback when the input changed.
    void rebind (int deviceId);

    // Takes the input callback and the change listener off the device manager; the input is
    // unbound (its name is ""), the output's name stays for the log.
    void detach();

    WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept   { return deviceManager; }
    juce::String getInputName() const;
    juce::String getOutputName() const;

    // The bound output, open or not; nullptr when none is bound or it is gone.
    std::shared_ptr<MidiOutputPort> findOutput() const;

    static juce::String firstInputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId);
    static juce::String firstOutputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId);

private:
    juce::MidiInputCallback& input;
    juce::ChangeListener& listener;
    juce::CriticalSection& lock;
    WynAudioFilterStreamingDeviceManager* deviceManager = nullptr;
    juce::String inputName, outputName;     // guarded by lock

    JUCE_DECLARE_NON_COPYABLE (ProtocolPortBinding)
};
