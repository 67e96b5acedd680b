#include "support/ProtocolTestSupport.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "library/SysexCodec.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "device/protocol/ProfilingActive.h"
#include <gtest/gtest.h>

using Bytes = std::vector<juce::uint8>;

namespace
{
struct RequestsTest : ::testing::Test
{
    ProtocolSettingsScope settings;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    std::unique_ptr<QuartzLink> link;

    void SetUp() override
    {
        link = std::make_unique<QuartzLink> (clock);
        link->peer.silent = true;
    }

    void TearDown() override
    {
        link.reset();
        profilingActive = false;
        GridFilterGraph::getInstance()->clearAll();
    }

    KestrixMIDIProtocol2& protocol()   { return *link->protocol; }
    QuartzDevicePeer& peer()           { return link->peer; }

    // The messages that have reached the peer once `expected` arrived (bounded wait).
    std::vector<Bytes> sent (size_t expected)
    {
        peer().waitForReceivedCount (expected, eventBoundMs);
        juce::Thread::sleep (5);
        return peer().getReceived();
    }

    /*  The messages of a block once the protocol has ended its send (bounded steps of the
        clock). The peer holds a block's last piece before the send thread has stored its
        progress; the protocol ends the send only after that, so the progress is read then.   */
    std::vector<Bytes> sentToTheEnd (size_t expected)
    {
        EXPECT_TRUE (advanceUntil (*clock, protocol(), [&] { return peer().getReceivedCount() >= expected && ! protocol().isSendingSysEx(); }));
        return sent (expected);
    }

    // What reached the peer within a short settling time, where nothing more is expected.
    std::vector<Bytes> settled()
    {
        juce::Thread::sleep (30);
        return peer().getReceived();
    }

    static Bytes paramSet (int effect, int param, int value, int set)
    {
        Bytes p;
        KestrixSysexFrame2::pack (p, effect, 2);
        KestrixSysexFrame2::pack (p, param, 2);
        KestrixSysexFrame2::pack (p, value, 3);
        p.push_back ((juce::uint8) set);
        return KestrixSysexFrame2::buildBytes (SYSEX_PARAM_SET, p.data(), (int) p.size());
    }
};
} // namespace

TEST_F (RequestsTest, VersionQueryForEitherGeneration)
{
    protocol().queryVersion (-1, 3);
    protocol().queryVersion (-1, -1);
    protocol().queryVersion (-1, 0);

    const Bytes quartz { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x08, 0x0a, 0x00, 0x00, 0x15, 0xf7 };
    const Bytes firstGeneration { 0xf0, 0x00, 0x2d, 0x49, 0x00, 0x08, 0x00, 0x00, 0xf7 };
    EXPECT_EQ (sent (3), (std::vector<Bytes> { quartz, quartz, firstGeneration }));

    KestrixVersionInfo info;
    protocol().getVersionInfo (info);
    EXPECT_EQ (info.sysexId, 11593);
    EXPECT_EQ (info.model, -1);
    EXPECT_EQ (info.version, -1);
    EXPECT_EQ (info.revision, -1);
    EXPECT_EQ (protocol().getProtocolVersion(), 2);
}

TEST_F (RequestsTest, TheFirstGenerationVersionQueryCarriesSevenBitIdAndModelBytes)
{
    // Bytes of 80 and above would be status bytes inside the message.
    sysexID = 0xABCDEF;
    protocol().queryVersion (-1, 0x81);
    EXPECT_EQ (sent (1), (std::vector<Bytes> { { 0xf0, 0x2b, 0x4d, 0x6f, 0x01, 0x08, 0x00, 0x00, 0xf7 } }));
}

TEST_F (RequestsTest, AFirstGenerationPresetDumpUnpacksIntoTheObjectsImage)
{
    std::vector<juce::uint32> values (1024);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::uint32) ((i * 37) & 0xff);

    const auto numbered = KestrixSysexFrame1::dump (11593, 1, 0, 5, values.data(), values.size());
    const auto editBuffer = KestrixSysexFrame1::dump (11593, 0, 1, 0, values.data(), values.size());
    auto badChecksum = numbered;
    badChecksum[9] ^= 0x01;
    const auto secondGeneration = SysexCodec::buildPresetSysex (std::vector<int32_t> (2048, 1).data(), 0, false);
    const std::vector<juce::uint32> bankData (131072, 3);
    const auto bank = KestrixSysexFrame1::dump (11593, 1, 2, 0, bankData.data(), bankData.size());

    struct Case { const char* what; const Bytes* dump; int size; bool unpacks; };
    const Case cases[] = {
        { "numbered preset", &numbered, (int) numbered.size(), true },
        { "edit buffer", &editBuffer, (int) editBuffer.size(), true },
        { "one byte short", &numbered, (int) numbered.size() - 1, false },
        { "damaged data", &badChecksum, (int) badChecksum.size(), false },
        { "second-generation preset", &secondGeneration, (int) secondGeneration.size(), false },
        { "first-generation bank", &bank, (int) bank.size(), false },
        { "no data", nullptr, 2060, false },
    };

    for (auto& c : cases)
    {
        const auto* image = protocol().unpackFirstGenerationPreset (c.dump != nullptr ? c.dump->data() : nullptr, c.size);
        ASSERT_EQ (image != nullptr, c.unpacks) << c.what;
        if (image == nullptr)
            continue;

        EXPECT_TRUE (std::equal (values.begin(), values.end(), image)) << c.what;
        EXPECT_TRUE (std::all_of (image + 1024, image + 2048, [] (juce::uint32 w) { return w == 0; })) << c.what;
    }
}

TEST_F (RequestsTest, RequestFramesAndChannelMessages)
{
    protocol().setParameter (106, 3, 5, true);
    protocol().queryParameter (106, 3, -1);
    protocol().setParameter (106, 3, -1, true);          // a negative value is never set
    protocol().setParameter (-1, 3, 5, true);
    protocol().requestPatchDump (130, false);
    protocol().requestPatchDump (130, true);
    protocol().requestPreset (1, true);
    protocol().requestPreset (1, false);
    protocol().placeEffect (106, 5);
    protocol().connectEffect (1, 2, 1);
    protocol().setXY (106, 1, true);
    protocol().sendProgramChange (129);
    protocol().sendProgramChange (384);

    auto frame = [] (int fn, Bytes payload) { return KestrixSysexFrame2::buildBytes (fn, payload.data(), (int) payload.size()); };
    const std::vector<Bytes> expected {
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x02, 0x6a, 0x00, 0x03, 0x00, 0x05, 0x00, 0x00, 0x01, 0x78, 0xf7 },
        paramSet (106, 3, -1, 0),
        frame (SYSEX_PATCH_DUMP, { 1, 2 }),
        frame (SYSEX_PATCH_DUMP, { 127, 0 }),
        frame (SYSEX_PATCH_DUMP, { 0, 0 }),
        frame (SYSEX_PATCH_DUMP, { 127, 0 }),
        frame (SYSEX_PLACE_EFFECT, { 106, 0, 5 }),
        frame (SYSEX_CONNECT_EFFECT, { 1, 2, 1 }),
        frame (SYSEX_XY, { 106, 0, 1, 1 }),
        { 0xb0, 0x00, 0x01 }, { 0xc0, 0x00 },
        { 0xb0, 0x00, 0x02 }, { 0xc0, 0x7f },
    };
    EXPECT_EQ (sent (expected.size()), expected);
    EXPECT_EQ (paramSet (106, 3, -1, 0)[10], 0x7f);
}

TEST_F (RequestsTest, GridAndNameRequests)
{
    KestrixGridCell cells[kestrixGridCellCount] {};
    cells[5] = { 106, 0b0011 };
    protocol().setGrid (cells);
    protocol().setPresetName ("Glass Clean   ", 0, 0);

    auto messages = sent (2);
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[0].size(), 200u);
    EXPECT_EQ (messages[0][6 + 5 * 4], 106);
    EXPECT_EQ (messages[0][6 + 5 * 4 + 2], 3);
    EXPECT_EQ (messages[1].size(), 40u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) messages[1].data() + 6), "Glass Clean");
}

TEST_F (RequestsTest, RepeatedSetsOfOneAmpParameterArePaced)
{
    auto& timers = protocol().getTimers();

    protocol().setParameter (106, 9, 1, true);      // another parameter first
    protocol().setParameter (106, 5, 10, true);     // sent at once, timer 10 stays stopped
    EXPECT_FALSE (timers.isTimerRunning (10));
    protocol().setParameter (106, 5, 11, true);     // sent at once, starts timer 10
    EXPECT_TRUE (timers.isTimerRunning (10));
    protocol().setParameter (106, 5, 12, true);     // only replaces the held message
    protocol().setParameter (106, 5, 13, true);

    EXPECT_EQ (sent (3), (std::vector<Bytes> { paramSet (106, 9, 1, 1), paramSet (106, 5, 10, 1), paramSet (106, 5, 11, 1) }));

    clock->advance (guiUpdateRate);
    auto after = sent (4);
    ASSERT_EQ (after.size(), 4u);
    EXPECT_EQ (after.back(), paramSet (106, 5, 13, 1));
    EXPECT_FALSE (timers.isTimerRunning (10));
}

TEST_F (RequestsTest, ThrottleExemptions)
{
    struct Case { const char* what; int effect, param; bool profiling; };
    const Case cases[] = {
        { "parameter 28 is never held", 106, 28, false },
        { "parameter 255 is never held", 107, 255, false },
        { "other effects are never held", 110, 5, false },
        { "nothing is held while profiling", 106, 5, true },
    };

    for (auto& c : cases)
    {
        peer().clearReceived();
        profilingActive = c.profiling;
        for (int v = 0; v < 4; ++v)
            protocol().setParameter (c.effect, c.param, 1000 + v, true);
        EXPECT_EQ (sent (4).size(), 4u) << c.what;
        EXPECT_FALSE (protocol().getTimers().isTimerRunning (10)) << c.what;
    }
}

TEST_F (RequestsTest, CabinetBlockIsPlacedBeforeItsUserImpulseIsChosen)
{
    // The protocol asks the document it serves for the signal chain's first cell.
    KestrixFilter document;
    link.reset();
    MidiManager::getInstance()->setFilterDocument (&document);
    link = std::make_unique<QuartzLink> (clock);
    link->peer.silent = true;
    MidiManager::getInstance()->setFilterDocument (nullptr);

    GridFilterGraph::getInstance()->addBlock (GridBlockRecord (nullptr, "CAB", 0, GridBlockRecord::effectKind, 1, 77, "CAB", false, -1));
    const int sleptBefore = clock->getTotalSlept();

    protocol().setParameter (108, 12, 2, true);
    auto frame = [] (int fn, Bytes payload) { return KestrixSysexFrame2::buildBytes (fn, payload.data(), (int) payload.size()); };
    EXPECT_EQ (sent (2), (std::vector<Bytes> { frame (SYSEX_PLACE_EFFECT, { 77, 0, 0 }), paramSet (108, 12, 2, 1) }));
    EXPECT_EQ (clock->getTotalSlept() - sleptBefore, 333);

    // No signal-chain block: the re-placement is skipped, the parameter still goes out.
    peer().clearReceived();
    GridFilterGraph::getInstance()->clearAll();
    protocol().setParameter (109, 12, 2, true);
    EXPECT_EQ (sent (1), (std::vector<Bytes> { paramSet (109, 12, 2, 1) }));

    // Not while the profiler runs.
    peer().clearReceived();
    GridFilterGraph::getInstance()->addBlock (GridBlockRecord (nullptr, "CAB", 0, GridBlockRecord::effectKind, 1, 77, "CAB", false, -1));
    profilingActive = true;
    protocol().setParameter (108, 12, 2, true);
    EXPECT_EQ (sent (1), (std::vector<Bytes> { paramSet (108, 12, 2, 1) }));

    link.reset();   // before the document it serves goes
}

TEST_F (RequestsTest, OutgoingLinesReachTheMidiLog)
{
    protocol().setParameter (106, 3, 5, true);
    clock->advance (20);
    EXPECT_TRUE (midiLogText().contains ("Quartz MIDI Out <-- SYSEX_PARAM_SET : Effect=106 Param=3 Value=5 Set=1\r\n"));
    EXPECT_TRUE (midiLogText().contains ("Quartz MIDI Out <-- SYSEX : (SEND_DATA) : // START : Size=16"));

    MIDILogEnabled = 0;
    MidiManager::getInstance()->getLogger()->clearShownText();
    protocol().setParameter (106, 3, 6, true);
    clock->advance (20);
    EXPECT_TRUE (midiLogText().isEmpty());
}

// --- block sends -----------------------------------------------------------------------------------

namespace
{
std::vector<juce::uint32> testImage (int seed)
{
    std::vector<juce::uint32> image (2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) (seed * 31 + (int) i * 977) & 0x1fffffu;
    return image;
}
} // namespace

TEST_F (RequestsTest, PresetLeavesAsOneMessagePerFrameWhateverTheBufferSize)
{
    MIDIBufferSize = 64;
    auto image = testImage (3);
    protocol().sendPatchDump (5, image.data(), false);
    EXPECT_TRUE (protocol().isSendingSysEx());

    auto messages = sentToTheEnd (34);
    ASSERT_EQ (messages.size(), 34u);
    EXPECT_EQ (messages.front().size(), 12u);
    for (size_t i = 1; i < 33; ++i)
        EXPECT_EQ (messages[i].size(), 202u) << i;
    EXPECT_EQ (messages.back().size(), 11u);
    EXPECT_DOUBLE_EQ (protocol().getProgressValue().load(), 1.0);

    // The send's end waits out the request time on the clock before it tells: the clock keeps
    // moving, since the send thread may reach that wait only after the step above.
    ASSERT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return link->changes.count > 0; }, eventBoundMs));

    const auto stored = peer().getPresetImage (5);
    EXPECT_TRUE (std::equal (image.begin(), image.end(), stored.begin()));
}

TEST_F (RequestsTest, CabinetLeavesIn66Messages)
{
    auto impulse = testImage (9);
    for (auto& w : impulse)
        w |= 0x80000000u;
    Bytes transfer (KestrixSysexImages2::cabTransferSize2);
    KestrixSysexImages2::buildCabSysex (impulse.data(), 4, false, transfer.data());

    protocol().sendCab (transfer.data(), (int) transfer.size(), 4);
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return peer().getReceivedCount() >= 66; }));
    auto messages = sent (66);
    ASSERT_EQ (messages.size(), 66u);
    EXPECT_EQ (messages.front().size(), 11u);
    EXPECT_EQ (messages[1].size(), 170u);
    EXPECT_EQ (messages.back().size(), 13u);
    // Every byte of the transfer left, in order: a cabinet the peer stored wrong would be the
    // peer's fault, not the wire's.
    Bytes wire;
    for (const auto& m : messages)
        wire.insert (wire.end(), m.begin(), m.end());
    EXPECT_TRUE (wire == transfer);

    const auto stored = peer().getCabinet (4);
    EXPECT_TRUE (std::equal (impulse.begin(), impulse.end(), stored.begin()));

    // A file image of the wrong size sends nothing.
    peer().clearReceived();
    protocol().sendCab (transfer.data(), (int) transfer.size() - 1, 4);
    EXPECT_EQ (settled().size(), 0u);
}

TEST_F (RequestsTest, ABufferSizeOfZeroIsClampedAndLongFramesGoInPieces)
{
    MIDIBufferSize = 0;
    Bytes payload (12, 0x22);
    const auto frame = KestrixSysexFrame2::buildBytes (SYSEX_FW_UPDATE_DATA, payload.data(), (int) payload.size());

    protocol().sendSysExBlock (frame.data(), (int) frame.size(), -1);
    EXPECT_EQ (sentToTheEnd (1), (std::vector<Bytes> { frame }));     // three pieces of 8, 8 and 4, reassembled
    EXPECT_DOUBLE_EQ (protocol().getProgressValue().load(), 1.0);
}

TEST_F (RequestsTest, ARewrittenManufacturerIdKeepsEveryFrameValid)
{
    sysexID = 0x001122;
    auto image = testImage (1);
    protocol().sendPatchDump (0, image.data(), true);
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return peer().getReceivedCount() >= 34; }));

    auto messages = sent (34);
    ASSERT_EQ (messages.size(), 34u);
    for (size_t i = 1; i < messages.size(); ++i)
    {
        EXPECT_EQ (messages[i][2], 0x11) << i;
        EXPECT_EQ (messages[i][3], 0x22) << i;
        EXPECT_TRUE (KestrixSysexFrame2::checksumMatches (messages[i].data(), (int) messages[i].size())) << i;
    }
}

TEST_F (RequestsTest, OversizedAndOverlappingBlocksAreRefused)
{
    Bytes huge ((size_t) sysexBufferSize + 1, 0x10);
    huge[0] = 0xf0;
    huge[5] = SYSEX_FW_UPDATE_DATA;
    protocol().sendSysExBlock (huge.data(), (int) huge.size(), -1);

    KestrixStatusReply reply;
    protocol().getStatusMessage (reply);
    EXPECT_EQ (reply.functionId, SYSEX_FW_UPDATE_DATA);
    EXPECT_EQ (reply.result, MIDI_ERROR_BUFFER_OVERRUN);
    EXPECT_FALSE (protocol().isSendingSysEx());

    auto image = testImage (2);
    protocol().sendPatchDump (1, image.data(), false);
    protocol().sendPatchDump (2, image.data(), false);      // refused whole: no second PATCH_START
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return ! protocol().isSendingSysEx(); }));
    clock->advance (10);
    EXPECT_EQ (sent (34).size(), 34u);   // the transport delivers on its own thread: wait for them, then no more

    // Once the first has ended, the next block goes out.
    peer().clearReceived();
    protocol().sendPatchDump (2, image.data(), false);
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return peer().getReceivedCount() >= 34; }));
}

TEST_F (RequestsTest, ABlockWithoutOutputEndsWithAnErrorStatus)
{
    link->deviceManager->setMidiOutputEnabled (peer().getProgramOutputName(), false, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return protocol().getMidiOutputName().isEmpty(); }, eventBoundMs));

    auto image = testImage (4);
    const int changesBefore = link->changes.count;
    protocol().sendPatchDump (3, image.data(), false);
    clock->advance (10);

    KestrixStatusReply reply;
    protocol().getStatusMessage (reply);
    EXPECT_EQ (reply.functionId, SYSEX_PATCH_DATA);
    EXPECT_EQ (reply.result, MIDI_ERROR_FUNCTION_FAIL);
    EXPECT_LT (protocol().getProgressValue().load(), 1.0);
    EXPECT_FALSE (protocol().isSendingSysEx());
    ASSERT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return link->changes.count > changesBefore; }, eventBoundMs));
    clock->advance (20);
    EXPECT_TRUE (midiLogText().contains ("\\\\ END (!SEND_FAILED!)"));
}

TEST_F (RequestsTest, ClosedProtocolSendsNothing)
{
    protocol().close();
    protocol().setParameter (106, 3, 5, true);
    protocol().queryVersion (-1, 3);
    auto image = testImage (5);
    protocol().sendPatchDump (1, image.data(), false);
    protocol().sendSysExBlock (reinterpret_cast<const juce::uint8*> ("\xf0\x01\xf7"), 3, -1);
    EXPECT_EQ (settled().size(), 0u);
}

TEST_F (RequestsTest, ABlockShowsItsProgressAndEndsAgainWhenTheSendThreadIsStopped)
{
    auto image = testImage (6);
    protocol().sendPatchDump (7, image.data(), false);
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return peer().getReceivedCount() >= 34; }));

    // The peer can hold the last piece before the send thread has counted it as sent.
    EXPECT_TRUE (advanceUntil (*clock, protocol(), [&] { return protocol().getStatusText() == "Status : Sysex Send : 100%"; }))
        << protocol().getStatusText();

    auto endLines = []
    {
        const auto log = midiLogText();
        int count = 0;
        for (int at = log.indexOf ("(SEND_DATA)  : \\\\ END"); at >= 0; at = log.indexOf (at + 1, "(SEND_DATA)  : \\\\ END"))
            ++count;
        return count;
    };
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return endLines() >= 1; }, 200));

    // About 3.3 s after the last piece, timer 12 stops the thread, which ends the block once more.
    clock->advance (KestrixMIDIProtocol2::watchdogMs);
    ASSERT_TRUE (advanceUntil (*clock, protocol(), [&] { return endLines() >= 2; }, 500));
    EXPECT_EQ (peer().getReceivedCount(), 34u);
}
