#include "support/HostRig.h"
#include "library/AssetTestSupport.h"
#include "library/AssetManager.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>

namespace
{
    // The 1,024 data values a first-generation preset dump carries.
    std::vector<juce::uint32> gen1Values (const AssetRecord& record)
    {
        std::vector<juce::uint32> values;
        const auto* raw = record.getRawData();
        for (int i = 0; i < 1024; ++i)
            values.push_back ((juce::uint32) ((raw[9 + 2 * i] & 0x0f) | ((raw[10 + 2 * i] & 0x0f) << 4)));
        return values;
    }
}

//==============================================================================
// Banks

TEST (ProtocolHostBanks, AGen2BankArrivesPresetByPresetIntoTheDeviceCache)
{
    QuartzRig rig (3, 4);
    ASSERT_TRUE (rig.host->receiveBank (1, nullptr));
    ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->isBusy(); }));

    EXPECT_EQ (rig.host->getProgressValue().load(), 1.0);
    EXPECT_EQ (rig.sentWithFunction (SYSEX_PATCH_DUMP).size(), 128u);
    for (int slot : { 0, 5, 127 })
    {
        const auto* record = rig.bank (1).getAsset (slot);
        ASSERT_NE (record, nullptr);
        const auto expected = rig.peer.factoryImage (128 + slot);
        const auto* words = record->getDecodedImage();
        ASSERT_NE (words, nullptr);
        EXPECT_TRUE (std::equal (expected.begin(), expected.end(), words, [] (juce::uint32 a, int32_t b) { return a == (juce::uint32) b; })) << slot;
        EXPECT_TRUE (record->stateFlags[AssetRecord::syncedFlag]);
        // The slot's file holds what arrived.
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (juce::File (record->path).loadFileAsData (onDisk));
        EXPECT_EQ (onDisk, juce::MemoryBlock (record->getRawData(), (size_t) record->getDataSize())) << slot;
    }
    EXPECT_EQ (rig.host->getBatchState().presetToReceiveCursor, -1);
}

TEST (ProtocolHostBanks, AGen1BankIsStoredOnlyWhenSoundAndNeverBackedUpByTheHost)
{
    struct Case { const char* what; int faultyDumps; bool stored; size_t requests; };
    const Case cases[] {
        { "sound", 0, true, 1 },
        { "faulty once, then sound", 1, true, 2 },
        { "faulty every time", 99, false, 1 + (size_t) KestrixMidiProtocolHost::maxBankReceiveRetries },
    };

    for (const auto& c : cases)
    {
        GraniteRig rig (1, 4);
        int faultsLeft = c.faultyDumps;
        const auto before = gen1Values (*rig.bank (0).getAsset (7));
        const auto bankRequests = [&] { size_t n = 0; for (auto& m : rig.sentWithFunction (KESTRIX_PATCH_DUMP)) n += m[6] == 2; return n; };

        if (faultsLeft > 0)
        {
            --faultsLeft;
            rig.peer.corruptNextDump = true;
        }
        ASSERT_TRUE (rig.host->receiveBank (0, nullptr)) << c.what;
        ASSERT_TRUE (rig.pumpUntil ([&]
        {
            // Arm the peer again as soon as it has spent the last corruption, before the host's
            // next request can reach it (that takes this thread's dispatch).
            if (! rig.peer.corruptNextDump && faultsLeft > 0)
            {
                --faultsLeft;
                rig.peer.corruptNextDump = true;
            }
            return ! rig.host->isBusy();
        })) << c.what;

        EXPECT_EQ (bankRequests(), c.requests) << c.what;
        const auto after = gen1Values (*rig.bank (0).getAsset (7));
        if (c.stored)
        {
            EXPECT_EQ (after, rig.peer.factoryPreset (7)) << c.what;
            EXPECT_TRUE (rig.host->getLastTransferFault().isEmpty()) << c.what;
        }
        else
        {
            EXPECT_EQ (after, before) << c.what;
            EXPECT_TRUE (rig.host->getLastTransferFault().contains ("faulty")) << c.what;
        }
        // A backup is the sync's to write when it is asked for one (a download writes none).
        EXPECT_EQ (rig.backupFiles().size(), 0) << c.what;
        EXPECT_EQ (rig.host->getProtocol()->getTransferOwner(), nullptr) << c.what;
    }
}

TEST (ProtocolHostBanks, EveryFlaggedGen1BankIsSentThroughATemporaryFileThatGoes)
{
    // Large pieces: what is tested here is which banks go and through which file, not the pacing,
    // and three whole banks in the rig's small pieces take most of a minute under a sanitizer.
    GraniteRig rig (1, 4, 8192);
    // A safety net, not a timing: four whole banks go out in pieces, slow under the sanitizers.
    rig.host->sendAllBanks();
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().bankToSendCursor == -1 && ! rig.host->isBusy(); }, 240000))
        << rig.host->getLastTransferFault() << "\n" << midiLogText().getLastCharacters (3000);

    std::vector<int> kinds;
    for (auto& m : rig.sentWithFunction (KESTRIX_PATCH_RCV))
        if (m.size() == 262156)
            kinds.push_back (m[6]);
    EXPECT_EQ (kinds, (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ (juce::File (rig.workspace.location (26)).findChildFiles (juce::File::findFiles, false, "bankTemp*").size(), 0);
    EXPECT_EQ (rig.host->getProtocol()->getTransferOwner(), nullptr);
}

//==============================================================================
// Batches

TEST (ProtocolHostBatches, SelectedPresetsOfBankBAreRequestedByTheirProcessorNumbers)
{
    QuartzRig rig (3, 4);
    rig.bank (1).getAsset (3)->isSelected = true;
    rig.bank (1).getAsset (10)->isSelected = true;

    rig.host->receiveSelectedPresets (1, nullptr);
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().presetToReceiveCursor == -1; }));

    // The processor counts its presets from 1; the request carries the number less one.
    std::vector<int> numbers;
    for (auto& m : rig.sentWithFunction (SYSEX_PATCH_DUMP))
        numbers.push_back (m[6] * 128 + m[7] + 1);
    EXPECT_EQ (numbers, (std::vector<int> { 132, 139 }));
    EXPECT_DOUBLE_EQ (rig.host->getProgressValue().load(), 11.0 / 128.0);
    EXPECT_EQ (rig.host->getLastSeenProgress(), -1.0);
}

TEST (ProtocolHostBatches, ARefusedClaimRequestsNothing)
{
    QuartzRig rig (3, 4);
    ASSERT_TRUE (rig.host->getProtocol()->setTransferOwner (rig.host.get()));
    EXPECT_FALSE (rig.host->receivePreset (5, nullptr));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (rig.sentWithFunction (SYSEX_PATCH_DUMP).size(), 0u);
    EXPECT_FALSE (rig.host->getBatchState().presetBusy);
    rig.host->getProtocol()->setTransferOwner (nullptr);
}

TEST (ProtocolHostBatches, ASilentProcessorIsEndedByTheWatchdogWithTheClaimReleased)
{
    struct Case { const char* what; std::function<void (QuartzRig&)> start; };
    const Case cases[] {
        { "preset receive", [] (QuartzRig& r) { r.host->receivePreset (4, nullptr); } },
        { "preset send",    [] (QuartzRig& r) { r.host->sendPreset (4, nullptr); } },
        { "bank receive",   [] (QuartzRig& r) { r.host->receiveBank (0, nullptr); } },
    };

    for (const auto& c : cases)
    {
        QuartzRig rig (3, 4);
        rig.peer.silent = true;
        c.start (rig);
        EXPECT_EQ (rig.host->getProtocol()->setTransferOwner (rig.host.get()), false) << c.what << ": the item holds the claim";
        EXPECT_TRUE (rig.host->isWatchdogRunning()) << c.what;

        // The processor is silent, so no reply can be overtaken: the clock moves 10 ms a slice,
        // since each slice also costs a few real milliseconds.
        const auto start = rig.clock->getMillisecondCounter();
        ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->isWatchdogRunning(); }, 60000, 10)) << c.what;
        const auto elapsed = rig.clock->getMillisecondCounter() - start;
        EXPECT_GE (elapsed, (juce::uint32) KestrixMidiProtocolHost::watchdogMs) << c.what;
        EXPECT_LE (elapsed, (juce::uint32) (3 * KestrixMidiProtocolHost::watchdogMs)) << c.what;

        EXPECT_FALSE (rig.host->isBusy()) << c.what;
        EXPECT_TRUE (rig.host->getProtocol()->setTransferOwner (rig.host.get())) << c.what << ": released";
        rig.host->getProtocol()->setTransferOwner (nullptr);
        EXPECT_EQ (rig.host->getLastSeenProgress(), -1.0) << c.what;
    }
}

TEST (ProtocolHostBatches, AWrongModelPresetIsNeitherSentNorKeptClaimed)
{
    QuartzRig rig (3, 4);
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    const int savedWarn = OMEditWarnOnAudition;
    OMEditWarnOnAudition = 1;
    DefaultProfile = 1;    // the caches are second-generation; the configuration now says otherwise

    EXPECT_FALSE (rig.host->sendPreset (2, nullptr));
    const auto asked = ModalRunner::takeAskedQuestions();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "MIDI Protocol Error...");
    EXPECT_EQ (asked[0].message, "Wrong asset type for current model config!");
    EXPECT_TRUE (rig.host->getProtocol()->setTransferOwner (rig.host.get())) << "the claim was given back";
    rig.host->getProtocol()->setTransferOwner (nullptr);
    ModalRunner::setAnswerer ({});
    OMEditWarnOnAudition = savedWarn;
    DefaultProfile = 3;
}

TEST (ProtocolHostBatches, CabinetNamesAreWalkedOnlyWhereAsked)
{
    struct Case { int index; int poll; int asked; };
    const Case cases[] { { 5, 0, 1 }, { 90, 0, 0 }, { 90, 1, 1 } };

    for (const auto& c : cases)
    {
        QuartzRig rig (3, 4);
        const int savedPoll = pollUserCabNames;
        pollUserCabNames = c.poll;
        rig.host->requestCabNames (c.index);
        ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->isRequestingCabNames(); })) << c.index;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_EQ (rig.peer.cabNamesAsked.load(), c.asked) << c.index;
        if (c.asked > 0)
            EXPECT_EQ (rig.host->getCabName (c.index), QuartzDevicePeer::cabNameFor (c.index));
        EXPECT_EQ (rig.host->getCabName (200), juce::String());
        pollUserCabNames = savedPoll;
    }
}

TEST (ProtocolHostBatches, EveryUserCabinetGoesToItsModelsSlot)
{
    // Second generation: asset i to slot i; first: asset i to slot i + 1. Fifty cabinets go in
    // large pieces: the pacing of each is tested elsewhere.
    {
        QuartzRig rig (3, 50, 8192);
        ASSERT_TRUE (assettest::waitFor ([] { auto db = AssetManager::getInstance()->getDeviceCabDB(); return db != nullptr && db->getNumAssets() == 50; }));
        rig.host->sendAllCabs();
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().cabToSendCursor == -1; }, 120000));

        std::vector<int> slots;
        for (auto& m : rig.sentWithFunction (SYSEX_CABIR_START))
            slots.push_back (m[6]);
        ASSERT_EQ (slots.size(), 50u) << rig.host->getLastOutcome().reason << "\n" << midiLogText().getLastCharacters (4000);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ (slots[(size_t) i], i);
    }
    {
        GraniteRig rig (1, 4);
        ASSERT_TRUE (assettest::waitFor ([] { auto db = AssetManager::getInstance()->getDeviceCabDB(); return db != nullptr && db->getNumAssets() == 10; }));
        rig.host->sendAllCabs();
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().cabToSendCursor == -1; }, 60000));

        std::vector<int> slots;
        for (auto& m : rig.sentWithFunction (KESTRIX_CAB_IR))
            slots.push_back (m[6]);
        EXPECT_EQ (slots, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
        EXPECT_EQ (rig.peer.getCabinetSlotsReceived(), 10);
    }
}
