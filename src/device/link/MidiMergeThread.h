#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

class WynAudioFilterStreamingDeviceManager;
class MidiOutputPort;
class MidiLogger;

/*  Couples one MIDI input to one MIDI output, each named by a device id (the processor's and the
    foot controller's ports). What arrives is echoed to the output, except preset and bank dumps;
    on the foot controller's input, program changes recall a preset 400 ms after the last of a
    burst, and controller changes move the software processor's external controllers.
    The ports follow the device manager: each opening or closing binds them afresh. Messages are
    handled on the input's thread, which never waits on the output; the output is held shared
    across each send, so a port closed meanwhile is never written to.                          */
class MidiMergeThread : public juce::MidiInputCallback,
                        public juce::ChangeBroadcaster,
                        private juce::MultiTimer,
                        private juce::ChangeListener
{
public:
    MidiMergeThread (int inputDeviceId, int outputDeviceId, WynAudioFilterStreamingDeviceManager* deviceManager);
    ~MidiMergeThread() override;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    // One saved level: push saves the merging switch and sets it, pop puts it back.
    void pushEnabled (bool enabled) noexcept;
    void popEnabled() noexcept;

    // Switches merging off for good and lets go of the ports and the device manager (the main
    // window closes them right after).
    void stopMerging();

    bool isMerging() const noexcept   { return merging.load(); }
    int getInputDeviceId() const noexcept    { return inputDeviceId; }
    int getOutputDeviceId() const noexcept   { return outputDeviceId; }
    juce::String getInputName() const;
    juce::String getOutputName() const;
    int getPendingProgram() const noexcept   { return pendingProgram.load(); }
    int getPendingBank() const noexcept      { return pendingBank.load(); }

    enum TimerIds { logTimerId = 111111, recallTimerId = 222222, sendEndTimerId = 7 };
    static constexpr int recallDelayMs = 400;
    static constexpr int logDelayMs = 10;

    // The function byte of a device SysEx frame (index 5), or -1 for any other message.
    static int functionByteOf (const juce::MidiMessage& message) noexcept;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerID) override;
    void bindPorts();
    void handleFootController (const juce::MidiMessage& message);
    void setExternalControllers (int controller, int value);
    void queueLogLine (const juce::String& title, const juce::String& text, bool outgoing, const juce::String& deviceName);

    const int inputDeviceId, outputDeviceId;
    std::atomic<WynAudioFilterStreamingDeviceManager*> deviceManager;
    MidiLogger* logger = nullptr;

    mutable juce::CriticalSection portLock;   // the names and the output
    juce::String inputName, outputName;
    std::shared_ptr<MidiOutputPort> output;

    std::atomic<bool> merging { false }, savedMerging { false };
    std::atomic<int> pendingProgram { -1 }, pendingBank { 0 };

    juce::CriticalSection logLock;
    juce::String pendingLogLine;

    JUCE_DECLARE_NON_COPYABLE (MidiMergeThread)
};
