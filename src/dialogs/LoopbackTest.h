#pragma once

#include "device/protocol/iProtocolClock.h"
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>
#include <atomic>

class iKestrixMidiProtocol;
class WynAudioFilterStreamingDeviceManager;

/*  Checks the user's MIDI interface and cable without the processor: with the computer's MIDI
    OUT wired to its MIDI IN, one fixed SysEx message is sent on the processor's output port and
    has 500 ms to come back on the processor's input port. The listener then hears a change
    message and takes the result.

    The message arrives on the MIDI input thread; the time-out and the result are on the message
    thread, and the time-out unregisters the input before the result is announced.            */
class LoopbackTest : public juce::ChangeBroadcaster,
                     private juce::MidiInputCallback
{
public:
    static constexpr int timeoutMs = 500;

    // The five bytes between F0 and F7: a fixed manufacturer id, model 7F, function 13.
    static const juce::uint8 testData[5];

    explicit LoopbackTest (juce::ChangeListener* listener, std::shared_ptr<iProtocolClock> clock = nullptr);
    ~LoopbackTest() override;

    // Sends the test message; nothing while a test is under way.
    void start();

    // The last result, cleared by taking it.
    bool takeResult();

    bool isRunning() const;
    // Whether the message heard last on the processor's input, so far, was the test's own.
    bool isPassingSoFar() const noexcept   { return passed.load(); }

private:
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void timeOut();
    void unregisterInput();
    void resumeStatusQueries();

    juce::ChangeListener* listener = nullptr;
    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;
    iKestrixMidiProtocol* protocol = nullptr;

    // The port this test listens to while it runs and its manager, kept so that it is unregistered
    // from the same even when the protocol has been replaced meanwhile.
    juce::String listeningTo;
    WynAudioFilterStreamingDeviceManager* listeningWith = nullptr;

    // While a test runs the MIDI manager asks the processor nothing: with the cable looped, its
    // own version query would come back after the test message and decide the result.
    bool statusQueriesPaused = false;
    std::atomic<bool> started { false };
    std::atomic<bool> passed { false };

    JUCE_DECLARE_NON_COPYABLE (LoopbackTest)
};
