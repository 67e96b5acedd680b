// A whole bank received from and sent to a device peer of each generation through the protocol
// hosts, over the in-process MIDI backend with the protocols' own pacing and the real clock.
// Reported: wall time per bank, the time the bytes and the protocol's fixed pauses imply
// ("implied_ms": bytes at the USB-MIDI rate plus, per message, the send pause and the end-of-
// receive pause the protocol waits), their ratio ("ratio", the aim being within 2 %), and the
// program's own time per preset once those pauses are taken out ("own_us_per_preset").

#include "BenchRates.h"
#include "support/GraniteDevicePeer.h"
#include "support/QuartzDevicePeer.h"
#include "library/AssetManager.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/OMXMLParserHelper.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "config/SettingsGlobals.h"
#include <juce_events/juce_events.h>
#include <benchmark/benchmark.h>

namespace
{
    // Pauses the protocols take by themselves, in milliseconds (the receive ends once the line
    // has been quiet this long).
    constexpr double gen2PresetEndPause = 5.0;
    constexpr double gen1BankEndPause = 50.0;

    struct Workspace
    {
        Workspace (int model)
        {
            DefaultProfile = model;
            MIDILogEnabled = 0;
            MIDIRequestTimeout = 0;
            MIDIBufferSize = 256;
            sysexID = 11593;
            kestrixDeviceID = 1;
            const auto root = folder.getChildFile ("Workspace");
            AssetLibraryEnvironment::setWorkspaceFolderProvider ([root] { return root; });
            AssetLibraryEnvironment::setNumUserCabsProvider ([] { return 4; });
            OMXMLParserHelper::getInstance()->createLibraryFolders();
            AssetManager::getInstance()->openLibraryDBs (true);
            pumpUntil ([] { auto* m = AssetManager::getInstance();
                            return m->getBankDB (0)->getNumAssets() == 128 && m->getBankDB (1)->getNumAssets() == 128; });
        }
        ~Workspace()   { AssetLibraryEnvironment::resetProviders(); folder.deleteRecursively(); }

        static bool pumpUntil (std::function<bool()> condition, int timeoutMs = 120000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            while (! condition())
            {
                if (juce::Time::getMillisecondCounter() > end)
                    return false;
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
            return true;
        }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvo-bench", {});
    };

    template <class Peer, class Host>
    struct Rig
    {
        explicit Rig (int model) : workspace (model)
        {
            deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
            deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, 1);
            deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, 1);
            MidiManager::getInstance()->setDeviceManager (deviceManager.get());
            host = std::make_unique<Host>();
        }
        ~Rig()
        {
            host.reset();
            MidiManager::getInstance()->setDeviceManager (nullptr);
        }

        Workspace workspace;
        std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
        Peer peer { *backend };
        std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
        std::unique_ptr<Host> host;
    };

    struct Gen1Host : KestrixMidiProtocolHost { Gen1Host() : KestrixMidiProtocolHost (1) {} };

    // One framework set-up for the whole run: the managers it creates outlive each benchmark.
    void initialiseFramework()
    {
        static juce::ScopedJuceInitialiser_GUI framework;
    }

    void report (benchmark::State& state, double wallMs, double impliedMs, double pauseMs, double bytes, int presets)
    {
        state.counters["wall_ms"] = wallMs;
        state.counters["implied_ms"] = impliedMs;
        state.counters["ratio"] = impliedMs > 0 ? wallMs / impliedMs : 0.0;
        state.counters["own_us_per_preset"] = 1000.0 * juce::jmax (0.0, wallMs - pauseMs) / presets;
        state.counters["usb_us_per_preset"] = 1.0e6 * bytes / usbMidiBytesPerSecond / presets;
    }

    template <class Peer, class Host>
    void receiveBank (benchmark::State& state, int model, int bufferDelay)
    {
        initialiseFramework();
        MIDIBufferDelay = bufferDelay;
        Rig<Peer, Host> rig (model);
        const bool gen2 = model == 3;
        double wall = 0;

        for (auto _ : state)
        {
            rig.peer.clearReceived();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            rig.host->receiveBank (1, nullptr);
            if (! Workspace::pumpUntil ([&] { return ! rig.host->isBusy(); }))
                state.SkipWithError ("the bank did not arrive");
            wall = juce::Time::getMillisecondCounterHiRes() - start;
            state.SetIterationTime (wall / 1000.0);
        }

        const double bytes = gen2 ? 830336.0 : 262156.0;
        const int requests = (int) rig.peer.getReceivedCount();
        const double pauses = gen2 ? 128.0 * gen2PresetEndPause : gen1BankEndPause;
        const double implied = 1000.0 * bytes / usbMidiBytesPerSecond + pauses + requests * (double) bufferDelay;
        report (state, wall, implied, pauses + requests * (double) bufferDelay, bytes, 128);
    }

    template <class Peer, class Host>
    void sendBank (benchmark::State& state, int model, int bufferDelay)
    {
        initialiseFramework();
        MIDIBufferDelay = bufferDelay;
        Rig<Peer, Host> rig (model);
        const bool gen2 = model == 3;
        double wall = 0;
        size_t messages = 0;

        for (auto _ : state)
        {
            rig.peer.clearReceived();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const int flags[3] { 0, 1, 0 };
            rig.host->sendSelectedBanks (flags);
            if (! Workspace::pumpUntil ([&] { auto s = rig.host->getBatchState(); return s.bankToSendCursor < 0 && ! s.bankBusy; }))
                state.SkipWithError ("the bank was not sent");
            wall = juce::Time::getMillisecondCounterHiRes() - start;
            messages = rig.peer.getReceivedCount();
            state.SetIterationTime (wall / 1000.0);
        }

        const double bytes = gen2 ? 830336.0 : 262156.0;
        const double pauses = (double) messages * bufferDelay;
        report (state, wall, 1000.0 * bytes / usbMidiBytesPerSecond + pauses, pauses, bytes, 128);
    }
}

namespace
{
    void receiveGen2 (benchmark::State& s, int delay)   { receiveBank<QuartzDevicePeer, KestrixMidiProtocol2Host> (s, 3, delay); }
    void receiveGen1 (benchmark::State& s, int delay)   { receiveBank<GraniteDevicePeer, Gen1Host> (s, 1, delay); }
    void sendGen2 (benchmark::State& s, int delay)      { sendBank<QuartzDevicePeer, KestrixMidiProtocol2Host> (s, 3, delay); }
    void sendGen1 (benchmark::State& s, int delay)      { sendBank<GraniteDevicePeer, Gen1Host> (s, 1, delay); }
}

BENCHMARK_CAPTURE (receiveGen2, paced, 1)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (receiveGen2, unpaced, 0)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (receiveGen1, paced, 1)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (sendGen2, paced, 1)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (sendGen1, paced, 1)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (sendGen1, unpaced, 0)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
