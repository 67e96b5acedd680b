#pragma once

#include "support/GraniteDevicePeer.h"
#include "support/ProtocolTestSupport.h"
#include "device/protocol/KestrixMIDIProtocol.h"

/*  The program's side of a first-generation link to a Granite device peer: in-process backend,
    the device manager with the processor's ports enabled under "kestrixDeviceID", the MIDI manager
    pointing at it, and an open protocol.                                                       */
struct GraniteLink
{
    explicit GraniteLink (std::shared_ptr<iProtocolClock> clock = nullptr, bool bindPorts = true)
    {
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        if (bindPorts)
        {
            deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
            deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
        }
        MidiManager::getInstance()->setDeviceManager (deviceManager.get());

        protocol = std::make_unique<KestrixMIDIProtocol> (clock);
        protocol->addChangeListener (&changes);
        protocol->open (&host);
    }

    ~GraniteLink()
    {
        protocol->close();
        protocol->removeChangeListener (&changes);
        protocol.reset();
        MidiManager::getInstance()->setDeviceManager (nullptr);
        deviceManager.reset();
    }

    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    GraniteDevicePeer peer { *backend };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    TestProtocolHost host;
    ChangeCounter changes;
    std::unique_ptr<KestrixMIDIProtocol> protocol;
};

// The first-generation settings for fast tests, on top of the shared ones.
struct GraniteSettingsScope : ProtocolSettingsScope
{
    GraniteSettingsScope()
    {
        DefaultProfile = 1;
        MIDIParamRefreshRate = 60;
        MIDIResponseTimeout = 0;
    }
    ~GraniteSettingsScope()   { MIDIParamRefreshRate = savedRate; MIDIResponseTimeout = savedTimeout; }

    int savedRate = MIDIParamRefreshRate, savedTimeout = MIDIResponseTimeout;
};
