#pragma once

#include "support/GraniteDevicePeer.h"
#include "support/ProtocolTestSupport.h"
#include "library/AssetTestSupport.h"
#include "library/AssetManager.h"
#include "manager/DeviceTransferReport.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include <gtest/gtest.h>

/*  A host of either generation on the in-process backend, in front of a device peer, with a
    workspace of its own whose device bank and cabinet caches are open in the asset manager.
    The clock is manual: the test moves it while it pumps the message loop.              */
template <class Peer>
struct HostRig
{
    // pieceBytes: how long the pieces of a block or a bank are (the second generation takes it
    // when its protocol is made).
    HostRig (int modelIndex, int userCabs, int pieceBytes = 256)
        : workspace (modelIndex, userCabs)
    {
        DefaultProfile = modelIndex;
        MIDIBufferSize = pieceBytes;
        MIDIParamRefreshRate = 60;
        MIDIResponseTimeout = 0;
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
        deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
        MidiManager::getInstance()->setDeviceManager (deviceManager.get());

        auto* assets = AssetManager::getInstance();
        assets->openLibraryDBs (true);
        for (int b = 0; b < 3; ++b)
            EXPECT_TRUE (assettest::waitFor ([&] { return assets->getBankDB (b)->getNumAssets() == 128; }));

        if (modelIndex == 3)
            host = std::make_unique<KestrixMidiProtocol2Host> (clock);
        else
            host = std::make_unique<KestrixMidiProtocolHost> (1, clock);
        host->setModel (modelIndex);
        MidiManager::getInstance()->setCurrentHost (host.get());
    }

    ~HostRig()
    {
        DeviceTransferReport::abandon();
        MidiManager::getInstance()->setCurrentHost (nullptr);
        host.reset();
        MidiManager::getInstance()->setDeviceManager (nullptr);
        deviceManager.reset();
    }

    // Pumps the message loop, moving the manual clock a millisecond (or stepMs) per slice.
    // A safety net for a stalled transfer, not a timing: whole banks under the sanitizers on a
    // loaded machine take many times their plain time.
    bool pumpUntil (std::function<bool()> condition, int timeoutMs = 120000, int stepMs = 1)
    {
        // The clock moves only while no message is on its way and no piece of a block is due
        // unsent: a delivery or send thread slowed by the machine's load (or a sanitizer) must
        // not meet a time-out that real time would not bring.
        // With skipIdleTime, a turn that finds it quiet again after a quiet one (so what the last
        // message posted to the message thread was handled in between) moves the clock on to the
        // next timer: a time-out waited for costs a few turns, not one per stepMs.
        bool quietBefore = false;
        return runMessageLoopUntil ([&]
        {
            const bool quiet = isQuiet();
            if (quiet && quietBefore && skipIdleTime)
                clock->advanceToNextTimer (stepMs, 1000);
            else if (quiet)
                clock->advance (stepMs);
            quietBefore = quiet;
            return condition();
        }, timeoutMs, true);
    }

    // Nothing is on its way that could bring the processor's answer: no message undelivered and
    // no piece of the host's block due and still unsent. Time moved while a send thread owes a
    // piece would run the host's answer bound out before the answer could come.
    bool isQuiet() const
    {
        auto* protocol = host != nullptr ? host->getProtocol() : nullptr;
        return backend->isQuiet() && (protocol == nullptr || ! protocol->isPieceDue());
    }

    std::vector<DevicePeerTransport::Bytes> sentWithFunction (int function) const
    {
        std::vector<DevicePeerTransport::Bytes> out;
        for (auto& m : peer.getReceived())
            if (m.size() > 6 && m[5] == function)
                out.push_back (m);
        return out;
    }

    AssetDB& bank (int b)   { return *AssetManager::getInstance()->getBankDB (b); }

    juce::Array<juce::File> backupFiles() const
    {
        return juce::File (workspace.location (9)).findChildFiles (juce::File::findFiles, false, "*.syx");
    }

    ProtocolSettingsScope settings;
    assettest::Workspace workspace;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    Peer peer { *backend };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    std::unique_ptr<KestrixMidiProtocolHost> host;
    // Whether pumpUntil skips idle time to the next timer (for waits whose ticks nothing counts).
    bool skipIdleTime = false;
};

using QuartzRig = HostRig<QuartzDevicePeer>;
using GraniteRig = HostRig<GraniteDevicePeer>;

