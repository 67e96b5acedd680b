#include "support/ProtocolTestSupport.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixSysexImages2.h"
#include <gtest/gtest.h>

using Bytes = std::vector<juce::uint8>;
using namespace KestrixSysexFrame2;

namespace
{
// A protocol open on no ports at all: the test hands it incoming messages itself.
struct ReceiveTest : ::testing::Test
{
    ProtocolSettingsScope settings;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    std::unique_ptr<KestrixMIDIProtocol2> protocol;
    TestProtocolHost host;
    ChangeCounter changes;

    void SetUp() override
    {
        MidiManager::getInstance()->setDeviceManager (nullptr);
        protocol = std::make_unique<KestrixMIDIProtocol2> (clock);
        protocol->addChangeListener (&changes);
        protocol->open (&host, MidiManager::getInstance()->getProtocolServices());
    }

    void TearDown() override
    {
        protocol->close();
        protocol->removeChangeListener (&changes);
        protocol.reset();
    }

    void feed (const Bytes& bytes)
    {
        protocol->handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes.data(), (int) bytes.size()));
    }

    static Bytes frame (int fn, const Bytes& payload)   { return buildBytes (fn, payload.data(), (int) payload.size()); }

    // Lets the protocol's timers run and the change messages arrive; returns the MIDI log so far.
    juce::String settle (int ms = 20)
    {
        clock->advance (ms);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return midiLogText();
    }

    KestrixParameterValue parameter()
    {
        KestrixParameterValue v;
        protocol->getParameterValue (v);
        return v;
    }

    static Bytes parameterReply (int effect, int param, int value, int knob, const char* text, bool terminate = true)
    {
        Bytes p;
        pack (p, effect, 2);
        pack (p, param, 2);
        pack (p, value, 3);
        p.push_back ((juce::uint8) knob);
        for (auto* c = text; *c != 0; ++c)
            p.push_back ((juce::uint8) *c);
        if (terminate)
            p.push_back (0);
        return frame (SYSEX_PARAM_SET, p);
    }

    static Bytes dumpOf (const std::vector<juce::uint32>& image, int index, bool editBuffer)
    {
        Bytes dump (KestrixSysexImages2::presetDumpSize2);
        KestrixSysexImages2::buildPresetSysex (image.data(), index, editBuffer, dump.data());
        return dump;
    }

    static std::vector<Bytes> framesOf (const Bytes& dump)
    {
        std::vector<Bytes> frames { Bytes (dump.begin(), dump.begin() + 12) };
        for (int k = 0; k < 32; ++k)
            frames.emplace_back (dump.begin() + 12 + k * 202, dump.begin() + 12 + (k + 1) * 202);
        frames.emplace_back (dump.end() - 11, dump.end());
        return frames;
    }

    static std::vector<juce::uint32> image (int seed)
    {
        std::vector<juce::uint32> words (2048);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = (juce::uint32) (seed * 7 + (int) i * 1237) & 0x1fffffu;
        return words;
    }
};
} // namespace

TEST_F (ReceiveTest, FreshStatusLineShowsTheStartRecord)
{
    settle (100);
    EXPECT_EQ (protocol->getStatusText(), "Status : Kestrix : Quartz : 1.00 : ID = 00 2d 49");
}

TEST_F (ReceiveTest, SizeLimitIsExact)
{
    Bytes big ((size_t) KestrixMIDIProtocol2::maxIncomingSize, 0x01);
    const Bytes header { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCH_DUMP };
    std::copy (header.begin(), header.end(), big.begin());
    big.back() = 0xf7;
    feed (big);
    EXPECT_TRUE (protocol->isReceiving());
    EXPECT_TRUE (settle().contains ("SYSEX : SYSEX_PATCH_DUMP : [0]=240 [2234566]=247"));

    MidiManager::getInstance()->getLogger()->clearShownText();
    settle (200);
    ASSERT_FALSE (protocol->isReceiving());

    big.push_back (0xf7);
    feed (big);
    EXPECT_FALSE (protocol->isReceiving());
    const auto log = settle();
    EXPECT_TRUE (log.contains ("handleIncomingMidiMessage : WRONG_SIZE  : size = 2234568"));
    EXPECT_FALSE (log.contains ("SYSEX_PATCH_DUMP"));
}

TEST_F (ReceiveTest, ParameterRepliesAndTheirTexts)
{
    // A bad checksum is logged and the reply still taken.
    auto reply = parameterReply (106, 3, 250, 64, "25.0 dB");
    reply[reply.size() - 2] ^= 0x01;
    feed (reply);
    auto v = parameter();
    EXPECT_EQ (v.effectId, 106);
    EXPECT_EQ (v.paramId, 3);
    EXPECT_EQ (v.value, 250);
    EXPECT_EQ (v.knobValue, 64);
    EXPECT_EQ (v.valueText, "25.0 dB");
    EXPECT_EQ (protocol->getCurrentFunctionId(), SYSEX_PARAM_SET);
    const auto log = settle();
    EXPECT_TRUE (log.contains (" --> SYSEX : SYSEX_PARAM_SET :  BAD_CHACKSUM"));
    EXPECT_TRUE (log.contains (" effectID = 106 paramID = 3 paramVal = 250 valueString = 25.0 dB knobVal = 64"));
    EXPECT_EQ (changes.count, 1);

    feed (parameterReply (106, 4, 1, 1, ""));                    // zero at once: empty text
    EXPECT_EQ (parameter().valueText, "");

    feed (parameterReply (106, 5, 2, 2, "HALL", false));         // no zero: the text stops at the message end
    EXPECT_EQ (parameter().valueText, "HALL");
}

// The in-process backend, unlike a port, can deliver bytes of 80 or more inside SysEx: reply
// texts keep 7 bits of each, so they stay text that the MIDI log and the views can read.
TEST_F (ReceiveTest, ReplyTextBytesAreReducedToSevenBits)
{
    feed (parameterReply (106, 3, 250, 64, "\xc3\xa9 \xff\x80" "dB"));
    const auto value = parameter().valueText;
    EXPECT_EQ (value, juce::String ("C) ") + juce::String::charToString (0x7f));   // 80 ends it as a zero

    Bytes cab { 7 };
    for (auto b : { 0xe2, 0x82, 0xac, 0x41, 0xfe })
        cab.push_back ((juce::uint8) b);
    cab.push_back (0);
    feed (frame (SYSEX_CABNAME, cab));
    KestrixCabNameReply reply;
    protocol->getCabNameReply (reply);
    EXPECT_EQ (reply.cabIndex, 7);
    EXPECT_EQ (reply.name, juce::String ("b\x02,A~"));

    for (const auto& text : { value, reply.name })
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));

    const auto log = settle();
    EXPECT_TRUE (log.contains ("CabName[7] = b"));
    EXPECT_TRUE (log.contains ("valueString = C) "));
}

TEST_F (ReceiveTest, TruncatedAndGarbageMessagesAreRefusedWithoutReadingPastThem)
{
    const std::vector<Bytes> bad {
        { 0xf0 },
        { 0xf0, 0x00, 0x2d },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PARAM_SET, 0x00, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PARAM_SET, 1, 0, 1, 0, 1, 0, 0, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_MODIFIER_SET, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_QUERY_VERSION, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_TUNER, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_STATUS_MSG, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_CABNAME, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCHNUM, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_XY, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x00, SYSEX_QUERY_VERSION, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCH_START, 0x01, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCH_DATA, 0x7f, 0x7f, 0x00, 0xf7 },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCH_DATA },
        { 0xf0, 0x00, 0x2d, 0x49, 0x03, SYSEX_PATCH_END, 0x01, 0xf7 },
        { 0xf0, 0x13, 0x37, 0x00, 0x7e, 0x08, 0x55 },
        { 0xf7 },
        { 0xb0, 0x07 },
    };

    for (auto& message : bad)
        feed (message);

    auto v = parameter();
    EXPECT_EQ (v.effectId, -1);
    EXPECT_EQ (sysexID.load(), 11593);
    EXPECT_EQ (DefaultProfile.load(), 3);
    KestrixStatusReply status;
    protocol->getStatusMessage (status);
    EXPECT_EQ (status.functionId, -1);

    const auto log = settle (200);
    EXPECT_TRUE (log.contains ("SYSEX : SYSEX_PARAM_SET :  WRONG_SIZE size = 8"));
    EXPECT_TRUE (log.contains ("SYSEX : SYSEX_PATCH_DATA : MIDI_ERROR_BAD_MSG_LENGTH"));
    EXPECT_EQ (protocol->getLastError(), MIDI_ERROR_IMAGE_SIZE_INCORRECT);
}

TEST_F (ReceiveTest, AnotherModelsVersionReplyIsAdoptedOnlyWhenPlausible)
{
    struct Case { Bytes id; int model; bool adopted; int expectedId; };
    const Case cases[] = {
        { { 0x00, 0x2d, 0x49 }, 0, true, 11593 },
        { { 0x00, 0x01, 0x02 }, 1, true, 0x000102 },
        { { 0x00, 0x2d, 0x49 }, 9, false, 0 },
        { { 0x00, 0x2d, 0xc9 }, 1, false, 0 },
        { { 0x7f, 0x7f, 0x7f }, 0x7e, false, 0 },
    };

    for (auto& c : cases)
    {
        sysexID = 11593;
        DefaultProfile = 3;
        MidiManager::getInstance()->getLogger()->clearShownText();
        const int before = changes.count;

        feed ({ 0xf0, c.id[0], c.id[1], c.id[2], (juce::uint8) c.model, 0x08, 7, 12, 0xf7 });
        const auto log = settle (100);
        EXPECT_TRUE (log.contains ("MODEL=" + juce::String (c.model) + " VERSION=7 REVISON=12")) << c.model;

        if (c.adopted)
        {
            EXPECT_EQ (sysexID.load(), c.expectedId);
            EXPECT_EQ (DefaultProfile.load(), c.model);
            EXPECT_EQ (protocol->getStatusText(), "Status : Get Version Info...");
            EXPECT_TRUE (runMessageLoopUntil ([&] { return changes.count > before; }, eventBoundMs));
        }
        else
        {
            EXPECT_EQ (sysexID.load(), 11593) << c.model;
            EXPECT_EQ (DefaultProfile.load(), 3) << c.model;
            EXPECT_TRUE (log.contains ("IGNORED"));
        }
    }
}

TEST_F (ReceiveTest, VersionReplyOfQuartz)
{
    DefaultProfile = 0;
    sysexID = 1;
    feed (frame (SYSEX_QUERY_VERSION, { 0, 9 }));       // version 0 changes no setting
    EXPECT_EQ (DefaultProfile.load(), 0);

    feed (frame (SYSEX_QUERY_VERSION, { 9, 3 }));
    EXPECT_EQ (DefaultProfile.load(), 3);
    EXPECT_EQ (sysexID.load(), 11593);
    settle (100);
    EXPECT_EQ (protocol->getStatusText(), "Status : Kestrix : Quartz : 9.03 : ID = 00 2d 49");
    feed (frame (SYSEX_QUERY_VERSION, { 9, 12 }));
    settle (100);
    EXPECT_EQ (protocol->getStatusText(), "Status : Kestrix : Quartz : 9.12 : ID = 00 2d 49");
}

// A keep-alive query empties the record and the status polls run on while the processor takes its
// time; the line read as soon as the reply is in speaks of that reply, never of the empty record.
TEST_F (ReceiveTest, TheLineReadJustAfterAKeepAliveReplyNeverDescribesTheEmptiedRecord)
{
    feed (frame (SYSEX_QUERY_VERSION, { 9, 3 }));
    settle (100);
    const juce::String connected = "Status : Kestrix : Quartz : 9.03 : ID = 00 2d 49";
    ASSERT_EQ (protocol->getStatusText(), connected);

    protocol->queryVersion (sysexID.load(), 3);
    KestrixVersionInfo info;
    protocol->getVersionInfo (info);
    ASSERT_LT (info.model, 0) << "the query empties the record";
    settle (300);

    feed (frame (SYSEX_QUERY_VERSION, { 9, 3 }));   // no poll between the reply and the read
    const auto text = protocol->getStatusText();
    EXPECT_TRUE (text == "Status : Get Version Info..." || text == connected) << text;
    settle (100);
    EXPECT_EQ (protocol->getStatusText(), connected);
}

TEST_F (ReceiveTest, StatusRepliesOtherRepliesAndChannelMessages)
{
    feed (frame (SYSEX_STATUS_MSG, { SYSEX_PATCH_DATA, 0 }));
    KestrixStatusReply status;
    protocol->getStatusMessage (status);
    EXPECT_EQ (status.functionId, SYSEX_PATCH_DATA);
    auto log = settle (100);
    EXPECT_FALSE (log.contains ("command ="));
    EXPECT_EQ (changes.count, 0);

    feed (frame (SYSEX_STATUS_MSG, { SYSEX_PARAM_SET, 7 }));
    log = settle (100);
    EXPECT_TRUE (log.contains (" command = SYSEX_PARAM_SET result = MIDI_ERROR_INVALID_PARAMID"));
    EXPECT_EQ (protocol->getStatusText(), "Status : Parameter change : no such parameter");
    EXPECT_EQ (protocol->getCurrentFunctionId(), SYSEX_STATUS_MSG);

    Bytes name { 3 };
    for (int i = 0; i < 32; ++i)
        name.push_back ((juce::uint8) ('A' + i % 26));
    feed (frame (SYSEX_CABNAME, name));
    KestrixCabNameReply cab;
    protocol->getCabNameReply (cab);
    EXPECT_EQ (cab.cabIndex, 3);
    EXPECT_EQ (cab.name.length(), 32);

    feed (frame (SYSEX_TUNER, { 40, 2, 63 }));
    KestrixTunerInfo tuner;
    protocol->getTunerInfo (tuner);
    EXPECT_EQ (tuner.cents, 63);

    feed (frame (SYSEX_PATCHNUM, { 2, 5 }));
    EXPECT_EQ (protocol->getReportedProgramNumber(), 261);

    auto cpu = frame (SYSEX_CPU, { 55 });
    cpu[cpu.size() - 2] ^= 0x7f;                         // exempt from the checksum test
    feed (cpu);
    EXPECT_EQ (protocol->getCpuLoad(), 55);

    feed (frame (SYSEX_TEMPO, {}));
    clock->advance (500);
    feed (frame (SYSEX_TEMPO, {}));
    KestrixTempoTiming tempo;
    protocol->getTempoTiming (tempo);
    EXPECT_DOUBLE_EQ (tempo.tempoInterval, 500.0);

    log = settle();
    EXPECT_FALSE (log.contains ("SYSEX_CPU :  BAD_CHACKSUM"));

    MidiManager::getInstance()->getLogger()->clearShownText();
    feed ({ 0xc0, 5 });
    feed ({ 0xc1, 5 });
    feed ({ 0xf8 });
    log = settle();
    EXPECT_TRUE (log.contains ("MIDI : PROGRAM_CHANGE : Channel=1 Program=5"));
    EXPECT_TRUE (log.contains ("MIDI : UNKNOWN : Channel=2 ..."));
    EXPECT_TRUE (log.contains ("MIDI : UNKNOWN : Channel=0 ..."));
}

TEST_F (ReceiveTest, ReportedProgramNumberFollowsTheLastWholeReply)
{
    EXPECT_EQ (protocol->getReportedProgramNumber(), -1) << "nothing reported yet";

    // Bank byte, then number byte; a reply too short to hold both changes nothing.
    struct Case { Bytes payload; int expected; };
    const Case cases[] = {
        { { 0, 0 },     0 },
        { { 2, 5 },     261 },
        { { 2, 127 },   383 },
        { { 1 },        383 },
        { {},           383 },
        { { 0, 7, 9 },  7 },
    };

    // Only a whole reply counts as an answer, for a listener that reads after a later message.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        const int answers = protocol->getProgramNumberRepliesCount();
        feed (frame (SYSEX_PATCHNUM, c.payload));
        EXPECT_EQ (protocol->getReportedProgramNumber(), c.expected);
        EXPECT_EQ (protocol->getProgramNumberRepliesCount(), answers + (c.payload.size() >= 2 ? 1 : 0));
    }

    EXPECT_TRUE (settle().contains ("WRONG_SIZE"));
    EXPECT_EQ (protocol->getCurrentFunctionId(), SYSEX_PATCHNUM);
}

TEST_F (ReceiveTest, AWholePresetDumpIsCollectedAndChecked)
{
    const auto words = image (1);
    const auto dump = dumpOf (words, 261, false);
    EXPECT_EQ (protocol->getPresetDumpsReceivedCount(), 0);
    for (auto& f : framesOf (dump))
        feed (f);

    EXPECT_EQ (protocol->getPresetDumpsReceivedCount(), 1) << "counted once, at its end";
    EXPECT_EQ (protocol->getLastError(), 0);
    EXPECT_EQ (protocol->getCurrentFunctionId(), SYSEX_PATCH_END);
    EXPECT_EQ (protocol->isEditBufferPatch(), 0);
    EXPECT_DOUBLE_EQ (protocol->getProgressValue().load(), 1.0);
    {
        const juce::ScopedLock sl (lastReceivedPresetLock());
        EXPECT_TRUE (std::equal (dump.begin(), dump.end(), lastReceivedPresetDump));
        EXPECT_TRUE (std::equal (words.begin(), words.end(), lastReceivedPresetImage));
    }

    const auto log = settle (100);
    EXPECT_EQ (protocol->getStatusText(), "Status : Receiving preset 261 : 100%");
    EXPECT_TRUE (log.contains ("checksum = 1"));
    EXPECT_TRUE (log.contains ("SYSEX_CPU : getCPU=1"));
    EXPECT_GE (changes.count, 1);

    // Edit buffer.
    for (auto& f : framesOf (dumpOf (words, 0, true)))
        feed (f);
    EXPECT_EQ (protocol->isEditBufferPatch(), 1);
}

TEST_F (ReceiveTest, BrokenDumpsEndWithTheirErrorCodes)
{
    const auto words = image (2);

    {
        SCOPED_TRACE ("a data frame missing");
        auto frames = framesOf (dumpOf (words, 5, false));
        frames.erase (frames.begin() + 3);
        for (auto& f : frames)
            feed (f);
        EXPECT_EQ (protocol->getLastError(), MIDI_ERROR_IMAGE_SIZE_INCORRECT);
        EXPECT_TRUE (settle().contains ("buffPosition = 6274"));
    }
    {
        SCOPED_TRACE ("a corrupted word");
        auto dump = dumpOf (words, 5, false);
        dump[12 + 202 + 8 + 30] ^= 0x04;
        auto* f = dump.data() + 12 + 202;
        f[200] = computeChecksum (f, 200);
        for (auto& frameBytes : framesOf (dump))
            feed (frameBytes);
        EXPECT_EQ (protocol->getLastError(), MIDI_ERROR_BAD_IMAGE_CHKSUM);
        const juce::ScopedLock sl (lastReceivedPresetLock());
        EXPECT_TRUE (std::equal (dump.begin(), dump.end(), lastReceivedPresetDump));
    }
    {
        SCOPED_TRACE ("an image checksum that differs only above bit 15 still matches");
        auto dump = dumpOf (words, 5, false);
        dump[6476 + 8] ^= 0x7c;      // bits 16-20 of the image checksum
        dump[6476 + 9] = computeChecksum (dump.data() + 6476, 9);
        for (auto& f : framesOf (dump))
            feed (f);
        EXPECT_EQ (protocol->getLastError(), 0);
    }
    {
        SCOPED_TRACE ("a preset number out of range");
        auto frames = framesOf (dumpOf (words, 5, false));
        frames[0] = frame (SYSEX_PATCH_START, { 5, 0, 0x00, 0x10 });
        for (auto& f : frames)
            feed (f);
        EXPECT_EQ (protocol->getLastError(), MIDI_ERROR_IMAGE_SIZE_INCORRECT);
        EXPECT_TRUE (settle().contains ("SYSEX : SYSEX_PATCH_START : MIDI_ERROR_INVALID_PATCHNUM"));
    }
    {
        SCOPED_TRACE ("too many data frames: nothing is written past the buffer");
        auto frames = framesOf (dumpOf (words, 5, false));
        frames.insert (frames.begin() + 5, frames[4]);
        frames.insert (frames.begin() + 5, frames[4]);
        for (auto& f : frames)
            feed (f);
        EXPECT_EQ (protocol->getLastError(), MIDI_ERROR_IMAGE_SIZE_INCORRECT);
        EXPECT_TRUE (settle().contains ("SYSEX : SYSEX_PATCH_DATA : MIDI_ERROR_BUFFER_OVERRUN"));

        // The next whole dump is taken again.
        for (auto& f : framesOf (dumpOf (words, 6, false)))
            feed (f);
        EXPECT_EQ (protocol->getLastError(), 0);
    }
}

TEST_F (ReceiveTest, WatchdogAndCancelEndTheReceive)
{
    int owner = 0;
    EXPECT_TRUE (protocol->setTransferOwner (&owner));
    EXPECT_FALSE (protocol->setTransferOwner (&owner));
    EXPECT_EQ (protocol->getTransferOwner(), &owner) << "the owner is visible, as in the first generation";

    feed (frame (SYSEX_PATCH_DUMP, { 1 }));
    clock->advance (KestrixMIDIProtocol2::watchdogMs + 10);
    EXPECT_EQ (protocol->getStoredTransferOwner(), nullptr);
    EXPECT_TRUE (settle().contains ("SYSEX : SYSEX_INACTIVE : \\\\ END") || midiLogText().contains ("\\\\ END"));

    MidiManager::getInstance()->getLogger()->clearShownText();
    const int before = changes.count;
    protocol->cancel();
    EXPECT_EQ (protocol->getCurrentFunctionId(), 0);
    EXPECT_EQ (protocol->getLastError(), 0);
    const auto log = settle();
    const int cancelAt = log.indexOf ("SYSEX :  : \\\\ END (!SYSEX_CANCELED!)");
    const int timeoutAt = log.indexOf ("SYSEX :  : \\\\ END (!TIMEOUT!)");
    EXPECT_GE (cancelAt, 0);
    EXPECT_GT (timeoutAt, cancelAt);
    EXPECT_TRUE (log.contains ("SYSEX : (SEND_DATA)  : \\\\ END"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes.count > before; }, eventBoundMs));
}
