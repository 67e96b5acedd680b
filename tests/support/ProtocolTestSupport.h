#pragma once

#include "support/QuartzDevicePeer.h"
#include "support/TempFolder.h"
#include "support/ManualProtocolClock.h"
#include "support/QueuedMessages.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "config/SettingsGlobals.h"
#include <juce_events/juce_events.h>

// The settings the protocol reads, set for fast tests and put back afterwards.
struct ProtocolSettingsScope
{
    ProtocolSettingsScope()
    {
        MIDILogEnabled = 1;
        MIDIBufferDelay = 1;
        MIDIRequestTimeout = 0;
        MIDIBufferSize = 256;
        guiUpdateRate = 50;
        syncCPU = 1;
        sysexID = 11593;
        DefaultProfile = 3;
        defaultMIDIChan = 1;
        kestrixDeviceID = 1;
        if (auto* logger = MidiManager::getInstance()->getLogger())
            logger->clearShownText();
    }

    ~ProtocolSettingsScope()
    {
        MIDILogEnabled = saved[0];
        MIDIBufferDelay = saved[1];
        MIDIRequestTimeout = saved[2];
        MIDIBufferSize = saved[3];
        guiUpdateRate = saved[4];
        syncCPU = saved[5];
        sysexID = saved[6];
        DefaultProfile = saved[7];
        defaultMIDIChan = saved[8];
        kestrixDeviceID = saved[9];
    }

    int saved[10] { MIDILogEnabled, MIDIBufferDelay, MIDIRequestTimeout, MIDIBufferSize, guiUpdateRate,
                    syncCPU, sysexID, DefaultProfile, defaultMIDIChan, kestrixDeviceID };
};

struct TestProtocolHost : iKestrixMidiProtocolHost {};

// Counts the change messages a broadcaster delivers on the message thread.
struct ChangeCounter : juce::ChangeListener
{
    std::atomic<int> count { 0 };
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
};

// Stops the MIDI manager's hosts and lets go of everything a test handed it (hosts, host factory,
// device manager, document), so the next test starts from a bare manager.
inline void detachMidiManager()
{
    auto& midi = *MidiManager::getInstance();
    midi.shutdownHosts();
    while (midi.getHostCount() > 0)
        midi.removeHost (0, true);
    midi.setHostFactory ({});
    midi.setCurrentHost (nullptr);
    midi.setDeviceManager (nullptr);
    midi.setFilterDocument (nullptr);
}

// The bound of a wait on an event that always comes (a peer's reply, a store's confirmation):
// far above any real delay, also under a sanitizer on two loaded cores; only a broken test
// reaches it.
constexpr int eventBoundMs = 120000;

/*  One turn of the message loop: delivers every message already queued for the message thread
    and returns at once; only when none was queued does it wait a millisecond, for what another
    thread (a MIDI delivery, a worker) is about to post. runDispatchLoopUntil (2) spent its two
    milliseconds on every turn, sleeping whenever the queue ran empty, so a transfer stepped by
    hand cost two milliseconds of real time per step however little there was to do.           */
inline void runMessageLoopTurn()
{
    if (! deliverQueuedMessages())
        juce::Thread::sleep (1);
}

// Runs the message loop in short slices until the condition holds (bounded, real time). With
// quickTurns, a turn at a time (runMessageLoopTurn): only for a condition that moves a manual
// clock while no message is on its way, never while one is, so that quick turns cannot run the
// clock past the threads that answer it. A clock moved at every turn regardless keeps the 2 ms
// slices, which give those threads their time.
inline bool runMessageLoopUntil (std::function<bool()> condition, int timeoutMs = eventBoundMs, bool quickTurns = false)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (quickTurns)
            runMessageLoopTurn();
        else
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

// Advances a manual clock one millisecond at a time, letting other threads run, until the
// condition holds (bounded by steps, each a real millisecond at most).
inline bool advanceUntil (ManualProtocolClock& clock, std::function<bool()> condition, int maxSteps = 5000)
{
    for (int i = 0; i < maxSteps; ++i)
    {
        if (condition())
            return true;
        clock.advance (1);
        juce::Thread::sleep (1);
    }
    return condition();
}

// As above, for a protocol whose block may be under way: while a piece of the block is due and
// its send thread has not sent it yet (a thread held up by the machine's load), the clock stands
// and the step is not counted, so the steps bound the protocol's time, not the machine's. Real
// time (eventBoundMs) is only the safety net for a send that never goes on.
inline bool advanceUntil (ManualProtocolClock& clock, iKestrixMidiProtocol& protocol, std::function<bool()> condition,
                          int maxSteps = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) eventBoundMs;
    for (int i = 0; i < maxSteps && juce::Time::getMillisecondCounter() <= end;)
    {
        if (condition())
            return true;
        if (! protocol.isPieceDue())
        {
            clock.advance (1);
            ++i;
        }
        juce::Thread::sleep (1);
    }
    return condition();
}

inline juce::String midiLogText()
{
    return MidiManager::getInstance()->getLogger()->getShownText();
}

/*  The program's side of a link to a device peer: in-process backend, the device manager with
    the processor's ports enabled under "kestrixDeviceID" (unless bindPorts is false), the MIDI
    manager pointing at it, and an open protocol of the peer's generation.                      */
template <class Protocol, class Peer>
struct ProtocolLink
{
    explicit ProtocolLink (std::shared_ptr<iProtocolClock> clock = nullptr, bool bindPorts = true)
    {
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        if (bindPorts)
        {
            deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
            deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
        }
        MidiManager::getInstance()->setDeviceManager (deviceManager.get());

        protocol = std::make_unique<Protocol> (clock);
        protocol->addChangeListener (&changes);
        protocol->open (&host, MidiManager::getInstance()->getProtocolServices());
    }

    ~ProtocolLink()
    {
        protocol->close();
        protocol->removeChangeListener (&changes);
        protocol.reset();
        MidiManager::getInstance()->setDeviceManager (nullptr);
        deviceManager.reset();
    }

    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    Peer peer { *backend };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    TestProtocolHost host;
    ChangeCounter changes;
    std::unique_ptr<Protocol> protocol;
};

using QuartzLink = ProtocolLink<KestrixMIDIProtocol2, QuartzDevicePeer>;
