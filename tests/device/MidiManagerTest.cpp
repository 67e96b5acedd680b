#include "support/ProtocolTestSupport.h"
#include "support/HandTimers.h"
#include "support/GraniteDevicePeer.h"
#include "library/AssetDB.h"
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
        midi().setStatusTicksByHand (false);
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

    // Started as the program is, but nobody asks the processor anything after the start: the
    // manager's own queries are all there is. The status ticks are the test's to give.
    void startWithoutQuery (int model, DevicePeerTransport& peer)
    {
        DefaultProfile = model;
        plugIn (peer);
        midi().setStatusTicksByHand (true);
        midi().setFilter (document.get());
    }

    // Status ticks, one per turn of the message loop, until the condition holds; every line the
    // status shows on the way is kept. Bounded by a number of ticks far above what any step
    // needs; the peer's answers arrive on their own thread meanwhile.
    bool tickUntil (std::function<bool()> condition, int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks; ++i)
        {
            midi().updateStatus();
            if (linesSeen.isEmpty() || linesSeen[linesSeen.size() - 1] != line())
                linesSeen.add (line());
            if (condition())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        return false;
    }

    // The protocol's record holds an answer again (the reply to the query just sent).
    static bool recordAnswered()
    {
        KestrixVersionInfo info;
        if (auto* protocol = midi().getCurrentProtocol())
            protocol->getVersionInfo (info);
        return info.model >= 0;
    }

    // The protocol has finished with what arrived last, as it has long before the next of the
    // real 800 ms ticks: its exchange has ended and its light for MIDI received has gone out.
    static bool protocolAtRest()
    {
        auto* p = midi().getCurrentProtocol();
        return p == nullptr || (! p->isPatchRequestPending() && ! p->isReceiving());
    }

    juce::StringArray linesSeen;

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
    ASSERT_TRUE (runMessageLoopUntil ([&] { return document->getCurrentProtocol() == basalt->getProtocol(); }, eventBoundMs));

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

        ASSERT_TRUE (runMessageLoopUntil ([&] { return client.reconnections > before; }, eventBoundMs));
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

TEST_F (ManagerLink, AHostsProtocolIsHandedTheManagersPortsLogAndDocument)
{
    start (1, granite);
    auto* protocol = midi().getCurrentProtocol();
    ASSERT_NE (protocol, nullptr);
    EXPECT_EQ (protocol->getDeviceManager(), deviceManager.get());
    EXPECT_EQ (protocol->getMidiInputName(), granite.getProgramInputName());
    EXPECT_TRUE (runMessageLoopUntil ([] { return midiLogText().contains ("SYSEX : QUERY_VERSION"); }, eventBoundMs));

    // A first-generation protocol is online while the document mirrors a processor.
    document->setHardwareMode (true);
    EXPECT_TRUE (protocol->isOnline());
    document->setHardwareMode (false);
    EXPECT_FALSE (protocol->isOnline());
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
    EXPECT_TRUE (runMessageLoopUntil ([&] { return client.reconnections > 0; }, eventBoundMs)) << "and the clients follow";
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
    ASSERT_TRUE (runMessageLoopUntil ([&] { return probedModels().size() >= 4; }))
        << "models probed: " << probedModels().size();
    EXPECT_EQ (probedModels(), (std::set<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (line(), "Status : Not Connected...");
    EXPECT_FALSE (midi().isDeviceOnline());

    // The processor answers: its own text, its data in the document.
    quartz.silent = false;
    quartz.version = 4;
    quartz.revision = 1;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return midi().isDeviceConnected(); }));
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
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! midi().isDeviceConnected(); }));
    EXPECT_TRUE (midi().isDeviceOnline());
    EXPECT_EQ (line(), frozen);
}

TEST_F (ManagerLink, StatusLineNamesTheDirectionToCheck)
{
    // The line says MIDI arrives while some came within the program's last 50 ms (a timer's): a
    // faster clock makes that window shorter than the pace at which this test can send.
    if (hand_timers::spedUp())
        GTEST_SKIP() << "a window of the real clock, with the timers sped up";
    granite.silent = true;
    start (1, granite);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return line() == "Status : Not Connected..."; }));

    // MIDI arrives, but no version reply: the input works, the output is to check. The wait is a
    // safety net for a loaded machine; the loop ends as soon as the line changes.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) eventBoundMs;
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
    ASSERT_TRUE (runMessageLoopUntil ([&] { return versionQueries (quartz) >= 1; }))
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

//==============================================================================
// The line names a processor only after that processor has answered the protocol that is
// current now: a host made afresh (the model changed, by a reply or a file of another model)
// asks again, and its protocol's starting record is no answer.
TEST_F (ManagerLink, ANewHostNamesNoProcessorUntilOneAnswersIt)
{
    startWithoutQuery (1, granite);   // Granite configured, nothing answers
    ASSERT_TRUE (tickUntil ([&] { return line() == "Status : Not Connected..."; }, 20));

    // A file of another model switches the configuration: the second generation's host.
    DefaultProfile = 3;
    for (int i = 0; i < 8; ++i)
        tickUntil ([] { return true; });
    EXPECT_EQ (midi().getCurrentHost()->getProtocolVersion(), 2);
    EXPECT_EQ (line(), "Status : Not Connected...") << linesSeen.joinIntoString (" | ");
    EXPECT_FALSE (midi().isDeviceConnected());
    EXPECT_FALSE (midi().isDeviceOnline());
    EXPECT_FALSE (linesSeen.joinIntoString ("|").contains ("Quartz")) << linesSeen.joinIntoString (" | ");
}

TEST_F (ManagerLink, AQuartzPluggedInWhileGraniteIsConfiguredIsNamedWithItsOwnFirmware)
{
    firmwareMajor = 7;
    quartz.silent = false;   // version 2.05
    startWithoutQuery (1, quartz);

    // The probes reach the Quartz form, the Quartz answers, the second generation's host takes
    // over and asks again.
    ASSERT_TRUE (tickUntil ([&] { return midi().isDeviceConnected() && line().contains ("Quartz : 2.05"); }))
        << linesSeen.joinIntoString (" | ");
    EXPECT_EQ (midi().getCurrentHost()->getProtocolVersion(), 2);
    EXPECT_EQ (line(), "Status : Kestrix : Quartz : 2.05 : ID = 00 2d 49");
    EXPECT_FALSE (linesSeen.joinIntoString ("|").contains ("1.00")) << "the new protocol's starting record is no answer";
    EXPECT_EQ (firmwareMajor.load(), 2) << "the profile of the firmware that answered";
    EXPECT_EQ (document->getDeviceModel(), 3);
}

// A connected processor is asked again every few ticks; one query it leaves unanswered shows it
// as gone. Each case connects, then cuts the processor off and counts the ticks to the line.
TEST_F (ManagerLink, AProcessorThatStopsAnsweringIsNotConnectedWithinAFewTicks)
{
    struct Case { const char* name; int model; bool pullCable; };
    for (auto c : { Case { "Quartz falls silent", 3, false }, Case { "Quartz cable pulled", 3, true },
                    Case { "Granite falls silent", 1, false }, Case { "Granite cable pulled", 1, true } })
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<DevicePeerTransport> peer;
        if (c.model == 3)
            peer = std::make_unique<QuartzDevicePeer> (*backend, "Q2 In", "Q2 Out");
        else
            peer = std::make_unique<GraniteDevicePeer> (*backend, 1, "G2 In", "G2 Out");
        statusLineText[0] = 0;
        startWithoutQuery (c.model, *peer);
        ASSERT_TRUE (tickUntil ([] { return midi().isDeviceConnected(); })) << linesSeen.joinIntoString (" | ");

        // Once the protocol shows its connection line (after a while of "Get Version Info..."),
        // the next tick takes it.
        ASSERT_TRUE (runMessageLoopUntil ([] { return recordAnswered() && protocolAtRest()
                                                   && midi().getCurrentProtocol()->getStatusText().startsWith ("Status : Kestrix : "); }));
        midi().updateStatus();
        const auto connected = line();
        ASSERT_TRUE (connected.startsWith ("Status : Kestrix : ")) << connected;

        // While it answers, the keep-alive reaches it and the line stays on it: each tick waits
        // for the reply to the query it may have sent.
        const int queriesBefore = versionQueries (*peer);
        for (int i = 0; i < 4 * MidiManager::keepAliveTicks; ++i)
        {
            midi().updateStatus();
            ASSERT_TRUE (runMessageLoopUntil ([] { return recordAnswered() && protocolAtRest(); }, eventBoundMs));
            EXPECT_EQ (line(), connected);
            EXPECT_TRUE (midi().isDeviceConnected());
        }
        EXPECT_GE (versionQueries (*peer) - queriesBefore, 4) << "one query every few ticks";

        if (c.pullCable)
            peer->unplug();
        else if (auto* q = dynamic_cast<QuartzDevicePeer*> (peer.get()))
            q->silent = true;
        else
            static_cast<GraniteDevicePeer*> (peer.get())->silent = true;

        int ticks = 0;
        while (line() != "Status : Not Connected..." && ticks < 20)
        {
            ASSERT_TRUE (runMessageLoopUntil (protocolAtRest));
            ++ticks;
            midi().updateStatus();
        }
        EXPECT_EQ (line(), "Status : Not Connected...");
        EXPECT_LE (ticks, MidiManager::keepAliveTicks + 2) << "within a few seconds of 800 ms ticks";
        EXPECT_FALSE (midi().isDeviceConnected());

        midi().setStatusTicksByHand (false);
        detachMidiManager();
        peer.reset();
    }
}
