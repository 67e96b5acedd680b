#include "support/ProtocolTestSupport.h"
#include "support/GraniteDevicePeer.h"
#include "AssetManager/AssetDB.h"
#include "device/link/KestrixMidiProtocolClients.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "document/KestrixFilter.h"
#include <gtest/gtest.h>
#include <set>

// The MIDI manager started on a document whose device manager has the processor's ports open
// on the in-process backend, with a device peer of each generation behind its own ports.

namespace
{
MidiManager& midi()   { return *MidiManager::getInstance(); }

// Remembers the protocol it was last connected to and how often it was told to reconnect.
struct RecordingClient : iKestrixMidiProtocolClient
{
    std::atomic<int> reconnections { 0 };
    iKestrixMidiProtocol* protocol = nullptr;
    void connectToCurrentProtocol() override
    {
        ++reconnections;
        protocol = midi().getCurrentProtocol();
    }
};

struct ManagerLink : ::testing::Test
{
    ProtocolSettingsScope settings;
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    QuartzDevicePeer quartz { *backend };
    GraniteDevicePeer granite { *backend, 1 };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
    std::unique_ptr<KestrixFilter> document = std::make_unique<KestrixFilter>();
    int savedPedal = pedalDeviceID;

    void SetUp() override
    {
        // Silent unless a test lets them answer: an answer would change the model setting.
        quartz.silent = true;
        granite.silent = true;
        statusLineText[0] = 0;
        document->setDeviceManager (deviceManager.get());
    }

    void TearDown() override
    {
        detachMidiManager();
        midi().popEnabled();
        document.reset();
        deviceManager.reset();
        pedalDeviceID = savedPedal;
    }

    // The processor's ports of one peer, under the processor's device id.
    void plugIn (DevicePeerTransport& peer)
    {
        for (auto& name : deviceManager->getMidiInputNames())
            deviceManager->setMidiInputEnabled (name, false, 0);
        for (auto& name : deviceManager->getMidiOutputNames())
            deviceManager->setMidiOutputEnabled (name, false, 0);
        deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
        deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
    }

    void start (int model, DevicePeerTransport& peer)
    {
        DefaultProfile = model;
        plugIn (peer);
        midi().setFilter (document.get());

        // As the main window does at start: the processor is asked who it is.
        if (auto* protocol = midi().getCurrentProtocol())
            protocol->queryVersion (-1, -1);
    }

    static juce::String line()   { return juce::String::fromUTF8 (statusLineText); }

    static int versionQueries (const DevicePeerTransport& peer)
    {
        int n = 0;
        for (auto& m : peer.getReceived())
            if (m.size() > 6 && m[5] == SYSEX_QUERY_VERSION)
                ++n;
        return n;
    }
};
} // namespace

TEST_F (ManagerLink, AModelChangeReplacesTheHostAndReconnectsClientsAndDocumentSoonAfter)
{
    RecordingClient client;
    start (0, granite);
    ASSERT_EQ (midi().getHostCount(), 1);
    auto* basalt = midi().getCurrentHost();
    ASSERT_NE (basalt, nullptr);
    EXPECT_EQ (basalt->getProtocolVersion(), 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return document->getCurrentProtocol() == basalt->getProtocol(); }, 1000));

    struct Step { int model; int generation; };
    for (auto step : { Step { 3, 2 }, Step { 1, 1 }, Step { 0, 1 } })
    {
        SCOPED_TRACE (step.model);
        const int before = client.reconnections;
        DefaultProfile = step.model;
        auto* protocol = midi().getCurrentProtocol();

        ASSERT_EQ (midi().getHostCount(), 1) << "the old host is gone";
        auto* host = midi().getCurrentHost();
        EXPECT_EQ (host->getModel(), step.model);
        EXPECT_EQ (host->getProtocolVersion(), step.generation);
        EXPECT_EQ (protocol, host->getProtocol());
        EXPECT_EQ (document->getCurrentProtocol(), nullptr) << "cleared while the hosts change";

        ASSERT_TRUE (runMessageLoopUntil ([&] { return client.reconnections > before; }, 1000));
        EXPECT_EQ (client.protocol, protocol);
        EXPECT_EQ (document->getCurrentProtocol(), protocol);
    }
}

TEST_F (ManagerLink, EveryModelIndexSettlesOnOneHostOfTheFactorysGeneration)
{
    for (int model : { 2, -1, 7 })
    {
        SCOPED_TRACE (model);
        start (model, quartz);
        auto* host = midi().getCurrentHost();
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->getProtocolVersion(), MidiManager::generationForModel (model));
        for (int i = 0; i < 3; ++i)
        {
            midi().getCurrentProtocol();
            EXPECT_EQ (midi().getCurrentHost(), host) << "the lookup finds the host the factory built";
        }
        EXPECT_EQ (midi().getHostCount(), 1);
    }
}

TEST_F (ManagerLink, AHostOfAnyModelServesEveryModelOfItsGeneration)
{
    struct AnyModelHost : iKestrixMidiProtocolHost
    {
        int getDeviceId() override          { return kestrixDeviceID.load(); }
        int getModel() override             { return -1; }
        int getProtocolVersion() override   { return 1; }
    };

    int built = 0;
    midi().setHostFactory ([&] (int) { ++built; return std::make_unique<AnyModelHost>(); });
    start (0, granite);
    DefaultProfile = 1;
    midi().getCurrentProtocol();
    EXPECT_EQ (built, 1) << "Basalt's host serves Granite";

    DefaultProfile = 3;
    midi().getCurrentProtocol();
    EXPECT_EQ (built, 2) << "but not the other generation";
}

TEST_F (ManagerLink, ReplacingAHostMovesTheDeviceCabinetListenersToTheNewOne)
{
    start (0, granite);
    auto* first = midi().getCurrentHost();
    EXPECT_EQ (AssetDB::getCurrentDeviceHost(), first);

    DefaultProfile = 3;
    midi().getCurrentProtocol();
    EXPECT_EQ (AssetDB::getCurrentDeviceHost(), midi().getCurrentHost());
    EXPECT_NE (AssetDB::getCurrentDeviceHost(), nullptr);
}

TEST_F (ManagerLink, HostsAreKeptWhileAReplacementIsHeld)
{
    start (0, granite);
    auto* host = midi().getCurrentHost();
    {
        iKestrixMidiProtocolHost::ScopedReplacementHold hold;
        DefaultProfile = 3;
        EXPECT_EQ (midi().getCurrentProtocol(), host->getProtocol());
        EXPECT_EQ (midi().getCurrentHost(), host);
    }

    RecordingClient client;
    midi().getCurrentProtocol();
    EXPECT_EQ (midi().getCurrentHost()->getProtocolVersion(), 2) << "replaced once the hold is gone";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return client.reconnections > 0; }, 1000)) << "and the clients follow";
}

//==============================================================================
TEST_F (ManagerLink, StatusLineFollowsThePeerAndProbesEachModelInTurn)
{
    quartz.silent = true;
    start (3, quartz);
    quartz.clearReceived();   // the window's own query

    // One query per tick, for models 0, 1, 2 and 3 in turn, while nobody answers. Other clients
    // may ask as well, so the wait is for the four models, not for four queries.
    const auto probedModels = [&]
    {
        std::set<int> models;
        for (auto& m : quartz.getReceived())
            if (m.size() > 6 && m[5] == SYSEX_QUERY_VERSION)
                models.insert (m[4]);
        return models;
    };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return probedModels().size() >= 4; }, 10000))
        << "models probed: " << probedModels().size();
    EXPECT_EQ (probedModels(), (std::set<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (line(), "Status : Not Connected...");
    EXPECT_FALSE (midi().isDeviceOnline());

    // The processor answers: its own text, its data in the document.
    quartz.silent = false;
    quartz.version = 4;
    quartz.revision = 1;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return midi().isDeviceConnected(); }, 5000));
    EXPECT_TRUE (line().startsWith ("Status : Kestrix : Quartz : 4.01")) << line();
    EXPECT_TRUE (midi().isDeviceOnline());
    EXPECT_TRUE (midi().getIgnoreModelMismatch());
    KestrixVersionInfo info;
    midi().getDeviceVersionInfo (info);
    EXPECT_EQ (info.model, 3);
    EXPECT_EQ (document->getDeviceModel(), 3);

    // Polling switched off: the line stays as it is, whatever the processor does.
    midi().pushEnabled (false);
    const auto frozen = line();
    const int queries = versionQueries (quartz);
    sysexID = 1234;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    EXPECT_EQ (line(), frozen);
    EXPECT_EQ (versionQueries (quartz), queries);
    EXPECT_TRUE (midi().isDeviceConnected());

    // Another SysEx id: online, but not connected, and the line stays.
    midi().popEnabled();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! midi().isDeviceConnected(); }, 3000));
    EXPECT_TRUE (midi().isDeviceOnline());
    EXPECT_EQ (line(), frozen);
}

TEST_F (ManagerLink, StatusLineNamesTheDirectionToCheck)
{
    granite.silent = true;
    start (1, granite);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return line() == "Status : Not Connected..."; }, 10000));

    // MIDI arrives, but no version reply: the input works, the output is to check. The wait is a
    // safety net for a loaded machine; the loop ends as soon as the line changes.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (line() != "Status : Not Connected : -> Check MIDI I/O" && juce::Time::getMillisecondCounter() < end)
    {
        granite.send ({ 0xb0, 7, 100 });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    EXPECT_EQ (line(), "Status : Not Connected : -> Check MIDI I/O");

    // Without a device manager there is no protocol: offline.
    midi().setDeviceManager (nullptr);
    midi().updateStatus();
    EXPECT_EQ (line(), "Status : Offline");
}

TEST (StatusLineText, IsCutTo255BytesOnACharacterBoundary)
{
    setStatusLineText (juce::String::repeatedString ("a", 254) + juce::String::fromUTF8 ("\xc3\xa9") + "tail");
    EXPECT_EQ (std::strlen (statusLineText), 254u);

    setStatusLineText (juce::String::repeatedString ("b", 300));
    EXPECT_EQ (std::strlen (statusLineText), 255u);

    setStatusLineText (juce::String::fromUTF8 ("Status : \xe2\x9c\x93"));
    EXPECT_STREQ (statusLineText, "Status : \xe2\x9c\x93");
}

TEST_F (ManagerLink, ShutdownStopsTheTimersAndDetachesEveryHost)
{
    start (3, quartz);
    // A bound for a loaded machine, not a timing: the query goes out at start.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return versionQueries (quartz) >= 1; }, 30000))
        << line() << " probes " << midi().getProbeCount() << " received " << quartz.getReceivedCount();

    midi().shutdownHosts();
    EXPECT_FALSE (midi().isRunning());
    // What the peer has counted so far may still grow by a query already on its way, so the
    // proof that no tick follows is that none can: every timer is stopped and no host can send.
    EXPECT_FALSE (midi().isAnyTimerRunning()) << "no status tick after shut-down";
    for (int i = 0; i < midi().getHostCount(); ++i)
        EXPECT_EQ (midi().getHostAt (i)->getProtocol(), nullptr) << "host " << i << " is detached";

    const int probes = midi().getProbeCount();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (midi().getProbeCount(), probes);
}
