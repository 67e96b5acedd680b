#include "support/ProtocolTestSupport.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixSysexImages2.h"
#include <gtest/gtest.h>

// The protocol against the device peer over the in-process MIDI link, on the real clock and the
// real message loop. MIDIBufferDelay is 1 ms, so transfers take milliseconds.

namespace
{
struct EndToEnd : ::testing::Test
{
    ProtocolSettingsScope settings;
    QuartzLink link;

    KestrixMIDIProtocol2& protocol()   { return *link.protocol; }

    // Waits until a change message has been delivered after `before` and the condition holds.
    bool changedAndThen (int before, std::function<bool()> condition, int timeoutMs = 120000)
    {
        return runMessageLoopUntil ([&] { return link.changes.count > before && condition(); }, timeoutMs);
    }
};
} // namespace

TEST_F (EndToEnd, BindsTheProcessorsPortsAndQueriesTheVersion)
{
    EXPECT_EQ (protocol().getMidiInputName(), "Quartz MIDI In");
    EXPECT_EQ (protocol().getMidiOutputName(), "Quartz MIDI Out");

    link.peer.version = 3;
    link.peer.revision = 7;
    const int before = link.changes.count;
    protocol().queryVersion (-1, -1);

    ASSERT_TRUE (changedAndThen (before, [&] { return protocol().getCurrentFunctionId() == SYSEX_QUERY_VERSION; }));
    KestrixVersionInfo info;
    protocol().getVersionInfo (info);
    EXPECT_EQ (info.model, 3);
    EXPECT_EQ (info.version, 3);
    EXPECT_EQ (info.revision, 7);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return protocol().getStatusText() == "Status : Kestrix : Quartz : 3.07 : ID = 00 2d 49"; }));
}

TEST_F (EndToEnd, AProtocolClosedAndOpenedAgainHearsTheProcessorAgain)
{
    protocol().close();
    EXPECT_EQ (protocol().getMidiInputName(), "");
    protocol().open (&link.host, MidiManager::getInstance()->getProtocolServices());
    EXPECT_EQ (protocol().getMidiInputName(), "Quartz MIDI In");

    link.peer.version = 4;
    link.peer.revision = 2;
    const int before = link.changes.count;
    protocol().queryVersion (-1, -1);

    ASSERT_TRUE (changedAndThen (before, [&] { return protocol().getCurrentFunctionId() == SYSEX_QUERY_VERSION; }));
    KestrixVersionInfo info;
    protocol().getVersionInfo (info);
    EXPECT_EQ (info.version, 4);
    EXPECT_EQ (info.revision, 2);
}

TEST_F (EndToEnd, AParameterSetIsAnsweredWithItsValueText)
{
    const int before = link.changes.count;
    protocol().setParameter (106, 3, 125, true);

    ASSERT_TRUE (changedAndThen (before, [&] { return protocol().getCurrentFunctionId() == SYSEX_PARAM_SET; }));
    KestrixParameterValue value;
    protocol().getParameterValue (value);
    EXPECT_EQ (value.effectId, 106);
    EXPECT_EQ (value.paramId, 3);
    EXPECT_EQ (value.value, 125);
    EXPECT_EQ (value.valueText, "12.5 dB");
    EXPECT_EQ (link.peer.getParameter (106, 3), 125);

    // A query answers with the value the processor holds.
    const int again = link.changes.count;
    protocol().queryParameter (106, 3, 0);
    ASSERT_TRUE (changedAndThen (again, [&] { KestrixParameterValue v; protocol().getParameterValue (v); return v.value == 125; }));

    // Placing a block is answered with a status reply.
    const int placed = link.changes.count;
    protocol().placeEffect (110, 6);
    ASSERT_TRUE (changedAndThen (placed, [&] { KestrixStatusReply r; protocol().getStatusMessage (r); return r.functionId == SYSEX_PLACE_EFFECT; }));
    KestrixStatusReply reply;
    protocol().getStatusMessage (reply);
    EXPECT_EQ (reply.result, MIDI_ERROR_OK);
    EXPECT_EQ (link.peer.getPlacements().back(), std::make_pair (110, 6));
}

TEST_F (EndToEnd, APresetIsReceivedWholeAndChecked)
{
    const int before = link.changes.count;
    protocol().requestPreset (134, true);

    ASSERT_TRUE (changedAndThen (before, [&] { return protocol().getCurrentFunctionId() == SYSEX_PATCH_END; }));
    EXPECT_EQ (protocol().getLastError(), 0);
    EXPECT_EQ (protocol().isEditBufferPatch(), 0);
    EXPECT_DOUBLE_EQ (protocol().getProgressValue().load(), 1.0);

    const auto expected = link.peer.factoryImage (133);
    const juce::ScopedLock sl (lastReceivedPresetLock());
    EXPECT_TRUE (std::equal (expected.begin(), expected.end(), lastReceivedPresetImage));
    EXPECT_EQ (lastReceivedPresetDump[6], 1);
    EXPECT_EQ (lastReceivedPresetDump[7], 5);
}

TEST_F (EndToEnd, ACorruptedWordGivesTheImageChecksumError)
{
    link.peer.corruptNextDumpWord = true;
    const int before = link.changes.count;
    protocol().requestPreset (1, false);

    ASSERT_TRUE (changedAndThen (before, [&] { return protocol().getCurrentFunctionId() == SYSEX_PATCH_END; }));
    EXPECT_EQ (protocol().getLastError(), MIDI_ERROR_BAD_IMAGE_CHKSUM);
    juce::StringArray seen;
    ASSERT_TRUE (runMessageLoopUntil ([&] { seen.addIfNotAlreadyThere (protocol().getStatusText());
                                            return protocol().getStatusText() == "Status : Receiving the edit buffer : the preset arrived damaged"; }, 5000))
        << seen.joinIntoString (" | ");
}

TEST_F (EndToEnd, APresetIsSentIn34MessagesWithProgressToTheEnd)
{
    // Half a second after the processor's answer the program asks for its processor load, and
    // that answer takes the answer's place: on a loaded machine the check below would come after
    // it. The load is not asked for here; the count is the send's own.
    syncCPU = 0;
    auto image = link.peer.factoryImage (77);
    const int before = link.changes.count;
    protocol().sendPatchDump (9, image.data(), false);

    ASSERT_TRUE (link.peer.waitForReceivedCount (34));
    ASSERT_TRUE (changedAndThen (before, [&] { return ! protocol().isSendingSysEx(); }));
    EXPECT_EQ (link.peer.getReceivedCount(), 34u);
    EXPECT_DOUBLE_EQ (protocol().getProgressValue().load(), 1.0);
    EXPECT_EQ (link.peer.getPresetImage (9), image);

    // The processor's answer to PATCH_END arrives as a status reply.
    ASSERT_TRUE (runMessageLoopUntil ([&] { KestrixStatusReply r; protocol().getStatusMessage (r); return r.functionId == SYSEX_PATCH_END; }));
}

TEST_F (EndToEnd, UnpluggingTheDeviceMidSendEndsTheBlockWithoutACrash)
{
    MIDIBufferDelay = 5;
    auto image = link.peer.factoryImage (3);
    protocol().sendPatchDump (2, image.data(), false);

    ASSERT_TRUE (link.peer.waitForReceivedCount (4));
    link.peer.unplug();
    link.deviceManager->setMidiOutputEnabled (link.peer.getProgramOutputName(), false, 0);
    link.deviceManager->setMidiInputEnabled (link.peer.getProgramInputName(), false, 0);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! protocol().isSendingSysEx(); }));
    EXPECT_LT (protocol().getProgressValue().load(), 1.0);
    EXPECT_LT (link.peer.getReceivedCount(), 34u);
    KestrixStatusReply reply;
    protocol().getStatusMessage (reply);
    EXPECT_EQ (reply.result, MIDI_ERROR_FUNCTION_FAIL);
    EXPECT_TRUE (protocol().getMidiOutputName().isEmpty());
}
