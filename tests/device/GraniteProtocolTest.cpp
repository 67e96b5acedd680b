#include "support/GraniteLink.h"
#include <gtest/gtest.h>

using namespace KestrixSysexFrame1;
using Bytes = std::vector<juce::uint8>;

namespace
{
juce::MidiMessage sysex (const Bytes& b)   { return juce::MidiMessage (b.data(), (int) b.size()); }

Bytes reply (int function, std::initializer_list<int> payload, int model = 1)
{
    Bytes b (6);
    writeHeader (b.data(), 11593, model, function);
    for (auto v : payload)
        b.push_back ((juce::uint8) v);
    b.push_back (0xf7);
    return b;
}

// The parameter messages the peer has received, as (effect, parameter, value).
std::vector<std::array<int, 3>> parameterSets (const GraniteDevicePeer& peer)
{
    std::vector<std::array<int, 3>> result;
    for (auto& m : peer.getReceived())
        if (m.size() == 14 && m[5] == KESTRIX_PARAM_SET && m[12] == 1)
            result.push_back ({ fromNibbles (m[6], m[7]), fromNibbles (m[8], m[9]), fromNibbles (m[10], m[11]) });
    return result;
}

void settle()   { juce::Thread::sleep (30); }   // lets messages that should not come have their chance
}

TEST (GraniteProtocolTest, ParameterChangesArePacedAndNoneIsLost)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    link.peer.silent = true;
    auto& p = *link.protocol;

    p.setParameter (106, 3, 5, true);
    ASSERT_TRUE (link.peer.waitForReceivedCount (1));
    p.setParameter (106, 3, 5, true);                    // unchanged: not sent again
    p.setParameter (106, 3, 6, true);                    // same parameter: held for 60 ms
    p.setParameter (106, 3, 7, true);                    // ... and replaced by the newer value
    p.setParameter (106, 4, 1, true);                    // another parameter while one is held: held too
    settle();
    EXPECT_EQ (parameterSets (link.peer).size(), 1u);

    clock->advance (59);
    settle();
    EXPECT_EQ (parameterSets (link.peer).size(), 1u);
    clock->advance (1);
    ASSERT_TRUE (link.peer.waitForReceivedCount (3));

    const std::vector<std::array<int, 3>> expected { { 106, 3, 5 }, { 106, 3, 7 }, { 106, 4, 1 } };
    EXPECT_EQ (parameterSets (link.peer), expected);

    // A block's bypass switch is never held back, however fast it toggles; values above 255 go as 255.
    p.setParameter (106, 255, 1, true);
    p.setParameter (106, 255, 0, true);
    p.setParameter (107, 2, 300, true);
    p.setParameter (-1, 2, 3, true);
    ASSERT_TRUE (link.peer.waitForReceivedCount (6));
    settle();
    auto sets = parameterSets (link.peer);
    ASSERT_EQ (sets.size(), 6u);
    EXPECT_EQ (sets[3], (std::array<int, 3> { 106, 255, 1 }));
    EXPECT_EQ (sets[4], (std::array<int, 3> { 106, 255, 0 }));
    EXPECT_EQ (sets[5], (std::array<int, 3> { 107, 2, 255 }));
}

TEST (GraniteProtocolTest, ModifierChangesAreHeldApartFromParameters)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    link.peer.silent = true;
    auto& p = *link.protocol;

    p.setModifier (106, 3, 2, 10, true);
    ASSERT_TRUE (link.peer.waitForReceivedCount (1));
    p.setModifier (106, 3, 2, 11, true);     // repeated attribute: held
    p.setParameter (106, 9, 4, true);        // while something is held: held too, never dropped
    p.setParameter (106, 9, 5, true);        // ... the latest value
    settle();
    EXPECT_EQ (link.peer.getReceivedCount(), 1u);

    clock->advance (60);
    ASSERT_TRUE (link.peer.waitForReceivedCount (3));
    auto received = link.peer.getReceived();
    EXPECT_EQ (received[1][5], KESTRIX_MODIFIER_SET);
    EXPECT_EQ (fromNibbles (received[1][12], received[1][13]), 11);
    EXPECT_EQ (received[2][5], KESTRIX_PARAM_SET);
    EXPECT_EQ (fromNibbles (received[2][10], received[2][11]), 5);
}

TEST (GraniteProtocolTest, VersionQueryGivesTheConnectionLine)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    auto& p = *link.protocol;

    clock->advance (100);
    EXPECT_EQ (p.getStatusText(), "Status : Hardware not detected.");

    link.peer.silent = true;
    p.queryVersion (-1, -1);
    KestrixVersionInfo info;
    p.getVersionInfo (info);
    EXPECT_EQ (info.version, -1);
    link.peer.silent = false;
    p.queryVersion (-1, -1);

    ASSERT_TRUE (runMessageLoopUntil ([&] { KestrixVersionInfo i; p.getVersionInfo (i); return i.version == 9; }));
    clock->advance (2);
    EXPECT_EQ (p.getStatusText(), "Status : Get Version Info...");
    // Once the held text has had its polls, the connection line takes its place.
    EXPECT_TRUE (advanceUntil (*clock, [&] { return p.getStatusText() == "Status : Kestrix : Granite : 9.03 : ID = 00 2d 49"; }, 1500))
        << p.getStatusText();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return link.changes.count > 0; }));
    EXPECT_EQ (p.getCurrentFunctionId(), KESTRIX_QUERY_VERSION);
}

// While a keep-alive query is out the record is empty and the polls run on; the line read as soon
// as the reply is in is the reply's, never "Hardware not detected." for the emptied record.
TEST (GraniteProtocolTest, TheLineReadJustAfterAKeepAliveReplyIsTheReplys)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    auto& p = *link.protocol;
    const juce::String connected = "Status : Kestrix : Granite : 9.03 : ID = 00 2d 49";

    p.queryVersion (-1, -1);
    ASSERT_TRUE (advanceUntil (*clock, [&] { return p.getStatusText() == connected; }, 3000)) << p.getStatusText();

    link.peer.silent = true;
    p.queryVersion (-1, -1);
    clock->advance (300);
    EXPECT_EQ (p.getStatusText(), "Status : Hardware not detected.") << "nothing in the record";

    link.peer.silent = false;
    p.queryVersion (-1, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { KestrixVersionInfo i; p.getVersionInfo (i); return i.version == 9; }));
    // The clock has not moved, so no poll has run since the reply; the held text follows the
    // record a moment later on the peer's thread, and either line is the reply's.
    const auto text = p.getStatusText();
    EXPECT_TRUE (text == "Status : Get Version Info..." || text == connected) << text;
}

TEST (GraniteProtocolTest, VersionRepliesAreAdoptedOnlyWhenValid)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock, false);
    auto& p = *link.protocol;

    struct Case { Bytes message; int sysexId, model; };
    const Case cases[] = {
        { { 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x08, 0x00, 0x02, 0xF7 }, 11593, 1 },   // same id, version 0: nothing
        { { 0xF0, 0x00, 0x2D, 0x49, 0x07, 0x08, 0x05, 0x02, 0xF7 }, 11593, 1 },   // unknown model: ignored
        { { 0xF0, 0x00, 0x01, 0x02, 0x0A, 0x08, 0x05, 0x02, 0xF7 }, 11593, 1 },   // another id with an unknown model
        { { 0xF0, 0x00, 0x01, 0x02, 0x00, 0x08, 0x00, 0x02, 0xF7 }, 258, 0 },     // another id: taken, even at version 0
        { { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x08, 0x07, 0x02, 0xF7 }, 11593, 3 },
    };

    for (auto& c : cases)
    {
        p.handleIncomingMidiMessage (nullptr, sysex (c.message));
        EXPECT_EQ (sysexID.load(), c.sysexId);
        EXPECT_EQ (DefaultProfile.load(), c.model);
    }

    // A truncated reply is no reply.
    p.handleIncomingMidiMessage (nullptr, sysex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x08 }));
    EXPECT_EQ (DefaultProfile.load(), 3);
}

TEST (GraniteProtocolTest, RepliesAreDecodedWithinTheirLength)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock, false);
    auto& p = *link.protocol;

    p.handleIncomingMidiMessage (nullptr, sysex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x04, 0x06, 0x01, 0x00, 0x0F, 0x0F,
                                                   'D', 'r', 'i', 'v', 'e', 0x00, 0xF7 }));
    KestrixParameterValue value;
    value.knobValue = 77;
    p.getParameterValue (value);
    EXPECT_EQ (value.effectId, 100);
    EXPECT_EQ (value.paramId, 1);
    EXPECT_EQ (value.value, 255);
    EXPECT_EQ (value.valueText, "Drive");
    EXPECT_EQ (value.knobValue, 77);

    clock->advance (5);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.changes.count >= 1; })) << link.changes.count;
    EXPECT_EQ (p.getCurrentFunctionId(), KESTRIX_PARAM_SET);

    // A text that runs on is cut at 12 characters; one with no end at the message's end.
    p.handleIncomingMidiMessage (nullptr, sysex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x04, 0x06, 0x01, 0x00, 0x01, 0x00,
                                                   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 0xF7 }));
    p.getParameterValue (value);
    EXPECT_EQ (value.valueText, "ABCDEFGHIJKL");
    p.handleIncomingMidiMessage (nullptr, sysex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x02, 0x04, 0x06, 0x01, 0x00, 0x01, 0x00, 'X' }));
    p.getParameterValue (value);
    EXPECT_EQ (value.valueText, "X");

    // Truncated and garbage messages of every length: nothing is read past their end.
    const Bytes full { 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x0D, 0x05, 0x02, 0x3F, 0xF7 };
    for (int function : { 0, 1, 2, 5, 6, 7, 8, 11, 13, 16 })
        for (size_t n = 1; n <= full.size(); ++n)
        {
            Bytes cut (full.begin(), full.begin() + (long) n);
            if (n > 5)
                cut[5] = (juce::uint8) function;
            p.handleIncomingMidiMessage (nullptr, sysex (cut));
        }

    // Tuner from a message whose function byte is zero: read one byte later.
    p.handleIncomingMidiMessage (nullptr, sysex ({ 0xF0, 0x00, 0x2D, 0x49, 0x01, 0x00, 0x0D, 0x05, 0x02, 0x3F, 0xF7 }));
    KestrixTunerInfo tuner;
    p.getTunerInfo (tuner);
    EXPECT_EQ (tuner.note, 5);
    EXPECT_EQ (tuner.string, 2);
    EXPECT_EQ (tuner.cents, 63);
    clock->advance (20);
    EXPECT_TRUE (runMessageLoopUntil ([] { return midiLogText().contains ("\\\\ END (!SIZE ERROR!)"); }));
}

TEST (GraniteProtocolTest, StatusRepliesSetTheirTexts)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock, false);
    auto& p = *link.protocol;

    struct Case { Bytes message; int answered, result; const char* text; int polls; };
    const Case cases[] = {
        { reply (11, { 4, 1 }), 4, 1, "Status : Patch Send : Checksum OK", 30 },
        { reply (11, { 12, 0 }), 12, 0, "Status : Grid Send : ERROR : BAD CHECKSUM", 50 },
        // A size error leaves the last transient text as it was, held anew.
        { reply (11, { 11, 9, 1 }), 9, 1, "Status : Grid Send : ERROR : BAD CHECKSUM", 20 },
        { reply (1, { 4, 1 }), 4, 1, "Status : Grid Send : ERROR : BAD CHECKSUM", 30 },
    };

    for (auto& c : cases)
    {
        p.handleIncomingMidiMessage (nullptr, sysex (c.message));
        KestrixStatusReply status;
        p.getStatusMessage (status);
        EXPECT_EQ (status.functionId, c.answered);
        EXPECT_EQ (status.result, c.result);
        clock->advance (1);
        EXPECT_EQ (p.getStatusText(), c.text);
        clock->advance (100 * c.polls);
        EXPECT_EQ (p.getStatusText(), "Status : Hardware not detected.");
    }
}

TEST (GraniteProtocolTest, PresetDumpsAreReceivedWholeAndChecked)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    auto& p = *link.protocol;

    p.requestPreset (5, true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return link.changes.count > 0 && ! p.isReceivingPatch() && ! p.getReceivedDump().empty(); }));
    EXPECT_EQ (p.getCurrentFunctionId(), KESTRIX_PATCH_RCV);
    EXPECT_FALSE (p.hasReceiveError());
    EXPECT_EQ (p.isEditBufferPatch(), 0);
    EXPECT_EQ (p.getReceivedDump(), link.peer.buildPresetDump (0, 4));
    EXPECT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return p.getStatusText() == "Status : Sysex Receive : Checksum OK"; }))
        << p.getStatusText();

    // A changed data byte: the end byte arrives where it should, but the checksum gives it away.
    link.changes.count = 0;
    link.peer.corruptNextDump = true;
    p.requestPreset (1, false);
    // Wait for the dump's end, not only its first change message: on a slow run the receive can
    // still be under way when the first change arrives.
    ASSERT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return p.hasReceiveError() && ! p.isReceivingPatch(); }));
    EXPECT_TRUE (p.getReceivedDump().empty());
    EXPECT_TRUE (runMessageLoopUntil ([&] { clock->advance (1); return p.getStatusText() == "Status : Sysex Receive : ERROR : BAD CHECKSUM"; }))
        << p.getStatusText();
}

TEST (GraniteProtocolTest, DumpPiecesAreAssembledWithoutStrayBytes)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock, false);
    auto& p = *link.protocol;

    const auto dumpBytes = link.peer.buildPresetDump (0, 7);

    struct Case { const char* what; int cutAt; bool garbage, strayController; int endAt; bool error; const char* status; };
    const Case cases[] = {
        { "clean",               900, false, false, -1,   false, "Status : Sysex Receive : Checksum OK" },
        { "garbage and a stray", 900, true,  true,  -1,   false, "Status : Sysex Receive : Checksum OK" },
        { "ends early",          900, false, false, 1500, true,  "Status : Sysex Receive : ERROR : Buffer Underflow..." },
        { "no end byte",         900, false, false, -2,   true,  "Status : Sysex Receive : ERROR : BAD CHECKSUM" },
    };

    for (auto& c : cases)
    {
        auto bytes = dumpBytes;
        if (c.endAt == -2)
            bytes.back() = 0x00;
        p.handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes.data(), c.cutAt));
        EXPECT_TRUE (p.isReceivingPatch()) << c.what;

        const int end = c.endAt > 0 ? c.endAt : (int) bytes.size();
        for (int at = c.cutAt; at < end; at += 400)
        {
            Bytes piece (bytes.begin() + at, bytes.begin() + juce::jmin (end, at + 400));
            if (c.garbage)
                piece.insert (piece.begin() + 10, 0xF0);
            if (c.endAt > 0 && at + 400 >= end)
                piece.back() = 0xF7;
            p.handleIncomingData ("test", piece.data(), (int) piece.size());
            if (c.strayController)
                p.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, 100));
        }

        EXPECT_EQ (p.hasReceiveError(), c.error) << c.what;
        clock->advance (1);
        EXPECT_EQ (p.getStatusText(), c.status) << c.what;
        if (! c.error)
            EXPECT_EQ (p.getReceivedDump(), dumpBytes) << c.what;
        clock->advance (100);
    }
}

TEST (GraniteProtocolTest, BankDumpArrivesInPiecesWithProgress)
{
    GraniteSettingsScope settings;
    GraniteLink link;
    auto& p = *link.protocol;

    p.requestBank (1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! p.getReceivedDump().empty(); }));
    EXPECT_EQ ((int) p.getReceivedDump().size(), bankDumpSize);
    EXPECT_EQ (p.getReceivedDump(), link.peer.buildBankDump (1));
    EXPECT_EQ (p.isEditBufferPatch(), 3);
    EXPECT_DOUBLE_EQ (p.getProgressValue().load(), 1.0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return midiLogText().contains ("... Progress=0."); })) << midiLogText().substring (0, 2000);
}

TEST (GraniteProtocolTest, PresetsAreSentAndAcknowledged)
{
    GraniteSettingsScope settings;
    GraniteLink link;
    auto& p = *link.protocol;

    std::vector<juce::uint32> words (1024);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (juce::uint32) ((i * 7) & 0xff);
    auto image = dump (11593, 1, 0, 0, words.data(), words.size());

    p.sendPreset (300, image.data(), (int) image.size(), true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { KestrixStatusReply s; p.getStatusMessage (s); return s.functionId == KESTRIX_PATCH_RCV; }));
    KestrixStatusReply status;
    p.getStatusMessage (status);
    EXPECT_EQ (status.result, 1);
    EXPECT_DOUBLE_EQ (p.getProgressValue().load(), 1.0);
    EXPECT_EQ (link.peer.getPreset (299), words);
    auto sent = link.peer.getReceived().back();
    EXPECT_EQ (sent[7], 0x2B);
    EXPECT_EQ (sent[8], 0x12);

    // The edit buffer from nibbles, and a cabinet with its checksum made anew.
    Bytes nibbles (image.begin() + 9, image.begin() + 9 + 2048);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! p.isSendingSysEx(); }));   // one block at a time
    p.sendPresetToEditBuffer (nibbles.data(), (int) nibbles.size());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getPreset (-1) == words; })) << midiLogText().getLastCharacters (3000);
    // The processor's acknowledgement ends the send; only then does the next block go.
    ASSERT_TRUE (runMessageLoopUntil ([&] { KestrixStatusReply s; p.getStatusMessage (s); return s.functionId == KESTRIX_PATCH_RCV; }));

    Bytes cab (cabImageSize, 0);
    writeHeader (cab.data(), 11593, 1, KESTRIX_CAB_IR);
    cab[100] = 0x05;
    cab.back() = 0xF7;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! p.isSendingSysEx(); }));
    p.sendCab (cab.data(), (int) cab.size(), 3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getCabinetSlotsReceived() == 1; }));
}

TEST (GraniteProtocolTest, BlocksAreSentPieceByPiece)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    link.peer.silent = true;
    auto& p = *link.protocol;

    // Three presets back to back with pieces of up to 4096 bytes: one preset per piece.
    Bytes block;
    for (int i = 0; i < 3; ++i)
    {
        auto one = link.peer.buildPresetDump (0, i);
        block.insert (block.end(), one.begin(), one.end());
    }
    MIDIBufferSize = 4096;
    MIDIBufferDelay = 200;
    p.sendSysExBlock (block.data(), (int) block.size(), 0);
    EXPECT_NEAR (p.getProgressValue().load(), 1.0 / 3.0, 1e-9);
    ASSERT_TRUE (advanceUntil (*clock, p, [&] { return p.getProgressValue().load() > 0.5; }));
    EXPECT_NEAR (p.getProgressValue().load(), 2.0 / 3.0, 1e-9);
    EXPECT_TRUE (advanceUntil (*clock, p, [&] { return p.getStatusText() == "Status : Sysex Send : 66%"; }, 150));
    ASSERT_TRUE (advanceUntil (*clock, p, [&] { return p.getProgressValue().load() >= 1.0; }));
    ASSERT_TRUE (link.peer.waitForReceivedCount (3));
    EXPECT_EQ (link.peer.getReceived()[2], link.peer.buildPresetDump (0, 2));
    ASSERT_TRUE (advanceUntil (*clock, p, [&] { return ! p.isSendingSysEx(); }));

    // A bank of 262,156 bytes in pieces of 256: 1,025 pieces, the first sent at once.
    clock->advance (20);    // the first block's log lines go out before counting
    ASSERT_TRUE (runMessageLoopUntil ([&] { return midiLogText().contains ("byte[0] ="); }));
    MidiManager::getInstance()->getLogger()->clearShownText();
    MIDIBufferSize = 256;
    MIDIBufferDelay = 1;
    auto bank = link.peer.buildBankDump (0);
    p.sendSysExBlock (bank.data(), (int) bank.size(), 256);
    ASSERT_TRUE (advanceUntil (*clock, p, [&] { return p.getProgressValue().load() >= 1.0; }, 5000));
    ASSERT_TRUE (advanceUntil (*clock, p, [&] { return ! p.isSendingSysEx(); }));
    clock->advance (20);
    const auto log = midiLogText();
    int pieces = 1;
    for (int at = log.indexOf ("byte[0] ="); at >= 0; at = log.indexOf (at + 1, "byte[0] ="))
        ++pieces;
    EXPECT_EQ (pieces, 1025);
}

TEST (GraniteProtocolTest, BlocksWithoutAnOutputOrWhileBusyAreRefused)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    {
        GraniteLink unbound (clock, false);
        auto dumpBytes = unbound.peer.buildPresetDump (0, 0);
        unbound.protocol->sendSysExBlock (dumpBytes.data(), (int) dumpBytes.size(), 0);
        EXPECT_LT (unbound.protocol->getProgressValue().load(), 1.0);
        EXPECT_FALSE (unbound.protocol->isSendingSysEx());
        clock->advance (100);
        EXPECT_EQ (unbound.protocol->getStatusText(), "Status : Sysex Send : ERROR : NO MIDI OUTPUT");
        EXPECT_TRUE (runMessageLoopUntil ([&] { return unbound.changes.count > 0; }));
    }

    GraniteLink link (clock);
    link.peer.silent = true;
    MIDIBufferSize = 256;
    auto bank = link.peer.buildBankDump (0);
    link.protocol->sendSysExBlock (bank.data(), (int) bank.size(), 256);
    EXPECT_TRUE (link.protocol->isSendingSysEx());
    const auto firstProgress = link.protocol->getProgressValue().load();

    auto preset = link.peer.buildPresetDump (0, 0);
    link.protocol->sendSysExBlock (preset.data(), (int) preset.size(), 0);     // busy: refused, the bank goes on
    MIDIBufferDelay = 1000;
    clock->advance (100);
    EXPECT_EQ (link.protocol->getStatusText(), "Status : Sysex Send : ERROR : BUSY");

    // The device is unplugged mid-send: the send ends short of 100%, without a crash.
    ASSERT_TRUE (advanceUntil (*clock, *link.protocol, [&] { return link.protocol->getProgressValue().load() > firstProgress; }));
    link.peer.unplug();
    ASSERT_TRUE (advanceUntil (*clock, *link.protocol, [&] { return ! link.protocol->isSendingSysEx(); }));
    EXPECT_LT (link.protocol->getProgressValue().load(), 1.0);
}

TEST (GraniteProtocolTest, AClosedProtocolSendsAndLogsNothing)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    link.protocol->close();
    MidiManager::getInstance()->getLogger()->clearShownText();

    link.protocol->setParameter (106, 3, 5, true);
    link.protocol->queryVersion (-1, -1);
    link.protocol->requestPreset (1, true);
    link.protocol->handleIncomingMidiMessage (nullptr, sysex (reply (11, { 4, 1 })));
    settle();
    clock->advance (20);
    EXPECT_EQ (link.peer.getReceivedCount(), 0u);
    KestrixStatusReply status;
    link.protocol->getStatusMessage (status);
    EXPECT_EQ (status.functionId, -1);
}

TEST (GraniteProtocolTest, CancelEndsEverything)
{
    GraniteSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    GraniteLink link (clock);
    auto& p = *link.protocol;
    int owner = 0;

    EXPECT_TRUE (p.setTransferOwner (&owner));
    EXPECT_FALSE (p.setTransferOwner (&owner));
    p.cancel();
    EXPECT_EQ (p.getCurrentFunctionId(), 128);
    EXPECT_EQ (p.getTransferOwner(), nullptr);
    clock->advance (20);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return link.changes.count > 0; }));
    const auto log = midiLogText();
    EXPECT_TRUE (log.contains ("SYSEX :  : \\\\ END (!SYSEX_CANCELED!)"));
    EXPECT_TRUE (log.contains ("\\\\ END (!TIMEOUT!)"));
    EXPECT_EQ (p.getProtocolVersion(), 1);
}
