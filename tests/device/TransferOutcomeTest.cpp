#include "support/SyncRig.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "config/ModalRunner.h"
#include "app/StandaloneFilterWindow.h"
#include "support/ProgramPresetManager.h"
#include "device/link/MidiManager.h"
#include <gtest/gtest.h>

// How the program's hosts end their batches, and what bank sync, the bank-send window and the
// quit prompt make of it: each case against a device peer that misbehaves in one way.

namespace
{
    int bankRequests (const std::vector<DevicePeerTransport::Bytes>& sent, int function, int bank, int generation)
    {
        int n = 0;
        for (auto& m : sent)
            if (m.size() > 7 && m[5] == function && (generation == 1 ? m[6] == 2 + bank : m[6] == bank))
                ++n;
        return n;
    }
}

//==============================================================================
// Bank sync's closing words

TEST (TransferOutcome, AFirstGenerationBankThatNeverArrivesSoundFailsTheSyncByName)
{
    struct Case
    {
        const char* what;
        std::function<void (GraniteDevicePeer&)> spoil;
        int step;           // clock milliseconds a slice
        int requestsOfA;
        KestrixTransferOutcome outcome;
        juce::String words;
    };
    const Case cases[] {
        { "every dump faulty", [] (GraniteDevicePeer& p) { p.corruptEveryDump = true; }, 1, 3, KestrixTransferOutcome::faulty,
          "Sync And Backup Failed!\nBank A kept arriving faulty (3 attempts); nothing was stored." },
        { "cable pulled",      [] (GraniteDevicePeer& p) { p.unplug(); }, 10, 0, KestrixTransferOutcome::noAnswer,
          "Sync And Backup Failed!\nThe processor did not answer; bank A was not received." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SyncRig<GraniteDevicePeer> rig (1);
        c.spoil (rig.peer);
        ProgramPresetManager presets;
        presets->setBankPresetStates (-1, 0);

        bool completed = true;
        EXPECT_FALSE (rig.launch (-1, completed, c.step));
        EXPECT_FALSE (completed);
        EXPECT_EQ (rig.lastBox(), c.words);
        EXPECT_EQ (rig.sync.getLastEnding(), KestrixSyncAndBackupThread::Ending::failed);
        EXPECT_EQ (rig.sync.getBankFailure().outcome, c.outcome);
        EXPECT_EQ (rig.sync.getBankFailure().bank, 0);

        // Bank A was asked for (three times when it kept arriving faulty), B and C never;
        // nothing was stored, backed up or marked.
        const auto sent = rig.peer.getReceived();
        EXPECT_EQ (bankRequests (sent, KESTRIX_PATCH_DUMP, 0, 1), c.requestsOfA);
        EXPECT_EQ (bankRequests (sent, KESTRIX_PATCH_DUMP, 1, 1), 0);
        EXPECT_EQ (rig.backupFiles().size(), 0);
        EXPECT_EQ (presets->getSlotState (0), 0);
        EXPECT_FALSE (rig.host->isBusy());
    }
}

TEST (TransferOutcome, ASilentSecondGenerationProcessorFailsTheSyncAtThePresetItStoppedOn)
{
    struct Case
    {
        const char* what;
        int silentFrom;     // processor preset index the peer stops answering at; 0: no processor
        int selection;
        juce::String words;
        int banksWhole;     // of the run, bits 1 A, 2 B
    };
    const Case cases[] {
        { "at preset 127, bank A and its backup", 127, 1 | 8,
          "Sync And Backup Failed!\nThe processor did not answer at preset 128 of bank A; the bank was not received whole.", 0 },
        { "at preset 50 of bank B, every bank", 128 + 50, -1,
          "Sync And Backup Failed!\nThe processor did not answer at preset 51 of bank B; the bank was not received whole.\n"
          "Bank(s) A arrived whole.\nThe backup of bank(s) A was written to ", 1 },
        { "no processor at all", 0, -1,
          "Sync And Backup Failed!\nThe processor did not answer at preset 1 of bank A; the bank was not received whole.", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SyncRig<QuartzDevicePeer> rig (3);
        rig.peer.silentFromPreset = c.silentFrom;
        const auto stale = rig.bank (0).getAsset (127)->getDataSize() > 0
                             ? juce::MemoryBlock (rig.bank (0).getAsset (127)->getRawData(), (size_t) rig.bank (0).getAsset (127)->getDataSize())
                             : juce::MemoryBlock();

        // Ten clock milliseconds a slice: the watchdog's period passes in a few hundred slices.
        bool completed = true;
        EXPECT_FALSE (rig.launch (c.selection, completed, 10));
        EXPECT_FALSE (completed);
        // A bank that arrived whole before the failure is backed up, and the words say where.
        const auto words = c.banksWhole != 0 ? c.words + KestrixSyncAndBackupThread::getBackupsFolder().getFullPathName() + "." : c.words;
        EXPECT_EQ (rig.lastBox(), words);
        EXPECT_EQ (rig.sync.getBankFailure().outcome, KestrixTransferOutcome::noAnswer);

        // No backup of a bank that did not arrive whole, and nothing after the failed bank.
        EXPECT_EQ (rig.backupFiles().size(), c.banksWhole != 0 ? 1 : 0);
        EXPECT_EQ (bankRequests (rig.peer.getReceived(), SYSEX_PATCH_DUMP, 2, 2), 0);
        EXPECT_EQ (rig.host->getBanksReceivedWhole(), c.banksWhole);
        if (c.silentFrom == 127)
            EXPECT_EQ (juce::MemoryBlock (rig.bank (0).getAsset (127)->getRawData(), (size_t) rig.bank (0).getAsset (127)->getDataSize()), stale)
                << "slot 128 was never answered";
        EXPECT_FALSE (rig.host->isBusy());
    }
}

TEST (TransferOutcome, ASoundSyncStillFinishesAndSaysSo)
{
    // The control strip launches without a completed flag: the words do not depend on it.
    // Bank A with its backup.
    SyncRig<GraniteDevicePeer> rig (1);
    rig.runWindowUntilEnd();
    EXPECT_TRUE (rig.sync.launchSyncAndBackup (nullptr, 9, nullptr, 5, false, 0));
    EXPECT_EQ (rig.lastBox(), "Sync And Backup Finished!\nThe backup of bank(s) A was written to "
                              + KestrixSyncAndBackupThread::getBackupsFolder().getFullPathName() + ".");
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::done);
    ASSERT_EQ (rig.backupFiles().size(), 1);
    EXPECT_EQ (rig.backupFiles()[0].getSize(), 262156);
}

//==============================================================================
// The hosts' own outcomes

TEST (TransferOutcome, ARefusedFirstGenerationBankEndsRefusedAndSaysWhich)
{
    GraniteRig rig (1, 4, 8192);
    rig.peer.refuseDumps = true;
    const int before = rig.host->getLastOutcome().serial;

    rig.host->sendBank (1, nullptr);
    ASSERT_TRUE (rig.host->isBusy());
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != before; }, 120000));

    const auto outcome = rig.host->getLastOutcome();
    EXPECT_EQ (outcome.outcome, KestrixTransferOutcome::refused);
    EXPECT_EQ (outcome.bank, 1);
    EXPECT_TRUE (outcome.sending);
    EXPECT_EQ (outcome.reason, "The processor refused bank B");
    EXPECT_FALSE (rig.host->isBusy());
    EXPECT_TRUE (midiLogText().contains ("TRANSFER : The processor refused bank B"));
}

TEST (TransferOutcome, AFirstGenerationPresetThatArrivesFaultyLeavesItsBatchFaulty)
{
    GraniteRig rig (1, 4);
    rig.bank (0).getAsset (3)->isSelected = true;
    rig.bank (0).getAsset (4)->isSelected = true;
    const int before = rig.host->getLastOutcome().serial;

    rig.peer.corruptNextDump = true;
    rig.host->receiveSelectedPresets (0, nullptr);
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != before; }));

    // The batch went on to preset 5, but does not call itself done.
    const auto outcome = rig.host->getLastOutcome();
    EXPECT_EQ (outcome.outcome, KestrixTransferOutcome::faulty);
    EXPECT_EQ (outcome.reason, "Preset 4 arrived faulty and was not stored");
    EXPECT_EQ (rig.sentWithFunction (KESTRIX_PATCH_DUMP).size(), 2u);
    EXPECT_TRUE (rig.bank (0).getAsset (4)->stateFlags[AssetRecord::syncedFlag]);
    EXPECT_FALSE (rig.bank (0).getAsset (3)->stateFlags[AssetRecord::syncedFlag]) << "the faulty preset is not in step";
}

TEST (TransferOutcome, ALateChangeMessageDoesNotPassTheLastBankOffAsANewOne)
{
    GraniteRig rig (1, 4);
    ASSERT_TRUE (rig.host->receiveBank (0, nullptr));
    ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->isBusy(); }));
    ASSERT_EQ (rig.host->getBanksReceivedWhole(), 1);

    // The cable is pulled: bank A is asked for again and never comes. A change message of the
    // protocol meanwhile (late, or for something else) is no answer: the last bank is not new.
    rig.peer.unplug();
    ASSERT_TRUE (rig.host->receiveBank (0, nullptr));
    EXPECT_EQ (rig.host->getBanksReceivedWhole(), 0);
    rig.host->changeListenerCallback (rig.host->getProtocol());
    EXPECT_TRUE (rig.host->isBusy());
    EXPECT_EQ (rig.host->getBanksReceivedWhole(), 0);

    ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->isBusy(); }, 120000, 10));
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::noAnswer);
    EXPECT_EQ (rig.host->getLastOutcome().reason, "The processor did not answer; bank A was not received");
}

TEST (TransferOutcome, AnAcknowledgedFirstGenerationBankEndsDoneOnTheAcknowledgement)
{
    GraniteRig rig (1, 4, 8192);
    const int before = rig.host->getLastOutcome().serial;
    rig.host->sendBank (0, nullptr);
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != before; }, 120000));

    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::done);
    // Ended by the answer itself, long before the watchdog's 20 s.
    EXPECT_LT (rig.clock->getMillisecondCounter() - 1000u, (juce::uint32) KestrixMidiProtocolHost::bankSendWatchdogMs);
    EXPECT_FALSE (rig.host->isBusy());
}

TEST (TransferOutcome, CancelStopsAFirstGenerationBankSendWithinThePieceInFlight)
{
    struct Case { const char* what; std::function<void (GraniteRig&)> cancel; };
    const Case cases[] {
        { "the bank-send window's Abort", [] (GraniteRig& r) { r.host->finishTransfer(); } },
        { "Quit",                         [] (GraniteRig&)   { MidiManager::cancelDeviceTransfers(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GraniteRig rig (1, 4, 256);
        // The pieces go out MIDIBufferDelay clock milliseconds apart: only the clock sends them.
        MIDIBufferDelay = 5;
        const int before = rig.host->getLastOutcome().serial;
        rig.host->sendBank (0, nullptr);
        ASSERT_TRUE (rig.host->getProtocol()->isSendingSysEx());

        const auto& progress = rig.host->getProtocol()->getProgressValue();
        ASSERT_TRUE (rig.pumpUntil ([&] { return progress.load() >= 0.05; }, 120000));
        const double at = progress.load();
        c.cancel (rig);

        EXPECT_FALSE (rig.host->getProtocol()->isSendingSysEx());
        EXPECT_EQ (rig.host->getLastOutcome().serial, before + 1);
        EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::cancelled);

        // Whatever was on its way arrives; nothing is sent after it, however far the clock moves
        // (each slice moves it 50 ms: ten pieces' worth).
        rig.pumpUntil ([] { return false; }, 300, 50);
        const size_t arrived = rig.peer.getUnfinishedSysExBytes();
        EXPECT_GT (arrived, 0u);
        EXPECT_LE (arrived, (size_t) (at * KestrixMidiProtocolHost::gen1BankSize) + 256);
        for (auto& m : rig.peer.getReceived())
            EXPECT_NE (m.size(), (size_t) KestrixMidiProtocolHost::gen1BankSize) << "the bank never arrives whole";
        EXPECT_FALSE (rig.host->isBusy());
    }
}

//==============================================================================
// Quit and the effect panel during a second-generation batch

TEST (TransferOutcome, QuitDuringASecondGenerationReceiveAsksAndTheOwnerIsVisible)
{
    QuartzRig rig (3, 4);
    juce::Array<ModalRunner::Question> asked;
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 0; });

    ASSERT_TRUE (rig.host->receiveBank (0, nullptr));
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().presetToReceiveCursor >= 3; }));
    auto* protocol = rig.host->getProtocol();
    // Between two presets neither a dump is arriving nor a block going out.
    EXPECT_FALSE (protocol->isReceivingPatch());

    EXPECT_FALSE (StandaloneFilterWindow::confirmQuit()) << "Cancel keeps the receive";
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Orvo-Manager Transfers in Progress...");
    EXPECT_TRUE (rig.host->isBusy());

    // The effect panel holds its edits back while a host owns the protocol for an item.
    bool ownerSeen = false;
    ASSERT_TRUE (rig.pumpUntil ([&] { ownerSeen = ownerSeen || protocol->getTransferOwner() == rig.host.get(); return ownerSeen; }));

    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 1; });
    EXPECT_TRUE (StandaloneFilterWindow::confirmQuit());
    EXPECT_FALSE (rig.host->isBusy()) << "Quit ended the receive";
    EXPECT_EQ (protocol->getTransferOwner(), nullptr);
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::cancelled);
    ModalRunner::setAnswerer ({});
}

// With no processor answering, the walk that asks the cabinets' names (started with the profile)
// runs until the watchdog ends it. Quitting meanwhile asks about no transfer, since none the
// user started would be stopped; a preset asked from the same silent processor still is asked
// about. The walk then ends by itself, naming the cabinet it got no answer for, and leaves no
// batch under way.
TEST (TransferOutcome, QuitDuringTheCabinetNameWalkOfASilentProcessorAsksNothing)
{
    QuartzRig rig (3, 4);
    rig.peer.silent = true;
    juce::Array<ModalRunner::Question> asked;
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 0; });

    rig.host->requestCabNames (-1);
    ASSERT_TRUE (rig.host->isRequestingCabNames());
    ASSERT_TRUE (rig.host->hasBatchUnderWay());
    EXPECT_TRUE (StandaloneFilterWindow::confirmQuit());
    EXPECT_TRUE (asked.isEmpty()) << "asked: " << asked[0].title;

    rig.skipIdleTime = true;
    ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->hasBatchUnderWay(); }));
    EXPECT_FALSE (rig.host->isRequestingCabNames());
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::noAnswer);
    EXPECT_EQ (rig.host->getLastTransferFault(),
               "The processor did not answer when cabinet 1's name was asked; the cabinets keep the names they had");

    ASSERT_TRUE (rig.host->receivePreset (5, nullptr));
    EXPECT_FALSE (StandaloneFilterWindow::confirmQuit()) << "Cancel keeps the receive";
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Orvo-Manager Transfers in Progress...");
    ModalRunner::setAnswerer ({});
    rig.host->stopTransfer();
}

// The quit question is asked and answered Cancel, again and again, while a second-generation
// bank goes out, each time just after the processor answered a preset. Showing the question held
// the message thread, as drawing it does on a loaded machine: every timer that fell due meanwhile
// fires as the thread comes back, before the messages those timers post (the answer's among
// them). Held past the CPU query that follows a status, and past two watchdog periods, the
// answer is taken all the same, and the bank goes on to its end, whole.
TEST (TransferOutcome, ABankSendRunsToItsEndWhenTheQuitQuestionHeldTheMessageThread)
{
    struct Question { int afterPresets, heldMs; };
    const Question questions[] {
        { 3, 600 },
        { 6, 2 * KestrixMidiProtocolHost::watchdogMs + 400 },
    };

    QuartzRig rig (3, 4);
    auto* protocol = rig.host->getProtocol();
    const int before = rig.host->getLastOutcome().serial;
    const int taken = protocol->getPresetsTakenCount();
    rig.host->sendBank (0, nullptr);

    juce::Array<ModalRunner::Question> asked;
    for (const auto& q : questions)
    {
        SCOPED_TRACE ("held " + juce::String (q.heldMs) + " ms after preset " + juce::String (q.afterPresets));
        // Stopped the moment the processor's answer to the preset has come in.
        ASSERT_TRUE (rig.pumpUntil ([&] { return protocol->getPresetsTakenCount() >= taken + q.afterPresets
                                                 || rig.host->getLastOutcome().serial != before; }));
        ASSERT_EQ (rig.host->getLastOutcome().serial, before) << "the send ended: " << rig.host->getLastOutcome().reason;
        ModalRunner::setAnswerer ([&] (const ModalRunner::Question& question)
        {
            asked.add (question);
            rig.clock->advance (q.heldMs);
            return 0;
        });
        EXPECT_FALSE (StandaloneFilterWindow::confirmQuit()) << "Cancel keeps the send";
        ModalRunner::setAnswerer ({});
        ASSERT_FALSE (asked.isEmpty());
        EXPECT_EQ (asked.getLast().title, "Orvo-Manager Transfers in Progress...");
    }
    EXPECT_EQ (asked.size(), 2);

    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != before; }, 240000));
    const auto outcome = rig.host->getLastOutcome();
    EXPECT_EQ (outcome.outcome, KestrixTransferOutcome::done) << outcome.reason;
    EXPECT_EQ (outcome.itemsDone, 128);
    EXPECT_EQ (protocol->getPresetsTakenCount(), taken + 128);
    int whole = 0;
    for (int slot = 0; slot < 128; ++slot)
        if (const auto* words = rig.bank (0).getAsset (slot)->getDecodedImage())
        {
            const auto held = rig.peer.getPresetImage (slot);
            whole += std::equal (held.begin(), held.end(), words) ? 1 : 0;
        }
    EXPECT_EQ (whole, 128) << "presets the processor holds as sent";
    EXPECT_FALSE (rig.host->hasBatchUnderWay());
}

//==============================================================================
// The bank-send window

TEST (TransferOutcome, TheBankSendEndsOnTheProcessorsAnswerAndARefusalIsShown)
{
    // reported: the send is followed by the manager's report, as the program wires it, and ends
    // in its words ("Send Bank Finished!" too) rather than the window's own.
    struct Case { const char* what; bool refuse, silent; juce::String alert; bool reported = false; };
    const Case cases[] {
        { "acknowledged", false, false, {} },
        { "refused",      true,  false, "The processor refused bank B." },
        { "unanswered",   false, true,  "The processor did not answer; bank B was not acknowledged." },
        { "acknowledged, in the manager's words", false, false, "Send Bank Finished!", true },
        { "refused, in the manager's words",      true,  false, "Send Bank Failed!\nThe processor refused bank B", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GraniteRig rig (1, 4, 8192);
        rig.peer.refuseDumps = c.refuse;
        rig.peer.silent = c.silent;
        juce::Array<ModalRunner::Question> asked;
        ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 0; });

        // A first-generation bank file as the editor's source, sent to the processor's bank B
        // through the program's host.
        const auto file = juce::File (rig.workspace.location (3)).getChildFile ("send.syx");
        const auto image = rig.peer.buildBankDump (0);
        ASSERT_TRUE (file.replaceWithData (image.data(), image.size()));
        PresetManager presets;
        auto& s = presets.getServices();
        auto* host = rig.host.get();
        s.hasBankSendTarget = [] { return true; };
        s.readBankSendProgress = [host] { return host->getProtocol()->getProgressValue().load(); };
        s.sendBank = [host] (int bank, AssetDB* db) { host->sendBank (bank, db); return true; };
        s.finishTransfer = [host] { host->finishTransfer(); };
        s.readBankSendOutcome = [host]
        {
            const auto last = host->getLastOutcome();
            return PresetManager::BankSendOutcome { last.serial, last.isDone(), last.reason };
        };
        if (c.reported)
        {
            s.beginBankSendReport = [host] { DeviceTransferReport::begin ("Send Bank", host); return DeviceTransferReport::isFollowing(); };
            s.abandonBankSendReport = [] { DeviceTransferReport::abandon(); };
            s.readBankSendReport = [] (double& value, juce::String& words) { return DeviceTransferReport::getProgress (value, words); };
        }
        presets.setSourceType (PresetManager::bankFileSource);
        presets.openSourceDocument (file.getFullPathName());
        ASSERT_NE (presets.getSourceDocument(), nullptr);

        // A bank goes only to a processor that has said who it is.
        PresetManager::ProtocolMessage version;
        version.functionId = 8;
        version.version = { sysexID.load(), 1, 1, 0 };
        presets.handleProtocolMessage (version);
        ASSERT_TRUE (presets.isDeviceVersionValid());

        presets.sendBankToDevice (1);
        if (auto* window = presets.getBankSendWindow())
            EXPECT_TRUE (window->isVisible());

        // The whole bank goes out (progress 1.0) before the processor answers: the window waits
        // for the answer, or for the watchdog when none comes.
        if (c.silent)
        {
            ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->getProtocol()->isSendingSysEx(); }, 120000));
            EXPECT_EQ (rig.host->getProtocol()->getProgressValue().load(), 1.0);
            presets.timerCallback (1);
            EXPECT_FALSE (rig.host->getLastOutcome().hasEnded());
            if (auto* window = presets.getBankSendWindow())
                EXPECT_TRUE (window->isVisible()) << "a bank sent whole is not yet a bank taken";
            EXPECT_TRUE (asked.isEmpty());
        }
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().hasEnded(); }, 120000, c.silent ? 20 : 1));
        ASSERT_TRUE (rig.pumpUntil ([&] { return presets.getBankSendWindow() == nullptr || ! presets.getBankSendWindow()->isVisible(); }));
        ASSERT_TRUE (rig.pumpUntil ([&] { return c.alert.isEmpty() || ! asked.isEmpty(); }));

        if (c.alert.isEmpty())
            EXPECT_TRUE (asked.isEmpty());
        else
        {
            ASSERT_EQ (asked.size(), 1);
            EXPECT_EQ (asked[0].title, "MIDI I/O...");
            if (c.reported)
                EXPECT_TRUE (asked[0].message.startsWith (c.alert)) << asked[0].message;
            else
                EXPECT_EQ (asked[0].message, c.alert) << midiLogText().getLastCharacters (3000);
        }
        presets.deleteBankSendWindow();
        ModalRunner::setAnswerer ({});
    }
}
