// The manager's batches told to the user: every command that starts a batch on the device host
// ends with words that say how it ended, bank sends ask first, count their presets and run to
// their end beside the link's keep-alive. All through the program's hosts against the device
// peers, with the clock moved by hand.
#include "device/TransferCommandsSupport.h"
#include "manager/Wyn_ProgressWidgetComponent.h"
#include "support/FileSizeLimit.h"
#include "app/StandaloneFilterWindow.h"
#include "manager/AssetEditCommands.h"

using namespace transfercommands;

namespace
{
    // The link's keep-alive goes on beside: what would carry a preset is a dump of some length.
    template <class Rig>
    long dumpsReceivedBy (Rig& rig)
    {
        const auto all = rig.peer.getReceived();
        return (long) std::count_if (all.begin(), all.end(), [] (const auto& m) { return m.size() > 64; });
    }

    // Runs one road's check on a processor of each generation, each with a rig of its own.
    template <typename Check>
    void onBothGenerations (Check&& check)
    {
        {
            SCOPED_TRACE ("Quartz");
            QuartzRig rig (3, 4, 8192);
            check (rig, 3);
        }
        {
            SCOPED_TRACE ("Granite");
            GraniteRig rig (1, 4, 8192);
            check (rig, 1);
        }
    }

    // Answers the question before a bank send with `send`, any other with 0, and keeps them all.
    struct Answers
    {
        explicit Answers (bool send = true)
        {
            ModalRunner::setAnswerer ([send] (const ModalRunner::Question& q) { return isOverwriteQuestion (q) && send ? 1 : 0; });
            ModalRunner::takeAskedQuestions();
        }
        ~Answers()   { ModalRunner::setAnswerer ({}); ModalRunner::setDialogAnswerer ({}); }

        // The questions asked since the last call, as "title: message".
        juce::StringArray take()
        {
            juce::StringArray texts;
            for (auto& q : ModalRunner::takeAskedQuestions())
                texts.add (q.title + ": " + q.message);
            return texts;
        }
    };

    // Runs the link until the followed batch has ended and its words were shown.
    // Nothing here counts the clock's ticks, so idle time (a silent processor's time-outs) runs
    // on to the next timer.
    template <class Rig>
    bool runToReport (Rig& rig, int stepMs = 5)
    {
        const bool skipped = rig.skipIdleTime;
        rig.skipIdleTime = true;
        const bool ended = rig.pumpUntil ([] { return ! DeviceTransferReport::isFollowing() || DeviceTransferReport::checkNow(); }, 240000, stepMs);
        rig.skipIdleTime = skipped;
        return ended;
    }

    // Selects the given records of a container and no other.
    void select (AssetDB& db, std::initializer_list<int> indexes)
    {
        db.setAllSelected (false);
        for (int i : indexes)
            db.setAssetSelected (i, true);
    }

    // A slot of a device bank holds a preset of the editor's (not the placeholder of a slot
    // never received).
    void holdPreset (AssetDB& bank, int slot, int model)
    {
        const auto image = presetFor (model, bank.getBankIndex() * 128 + slot, "Held " + juce::String (slot));
        bank.getAsset (slot)->setData (image.data(), (int) image.size(), true, false);
    }

    // Every slot of a device bank holds a preset of the editor's: a bank that can be sent whole.
    void holdWholeBank (AssetDB& bank, int model)
    {
        for (int slot = 0; slot < 128; ++slot)
            holdPreset (bank, slot, model);
    }

    template <class Rig> void silence (Rig& rig);
    template <> void silence (QuartzRig& rig)    { rig.peer.silent = true; }
    template <> void silence (GraniteRig& rig)   { rig.peer.silent = true; }
}

//==============================================================================
TEST (ManagerBatch, EveryBatchStartedFromTheManagerEndsWithWordsThatSayHowItEnded)
{
    struct Case
    {
        int model, command;
        const char* args;
        int view;                       // device bank 0-2, or 3 for the cabinet slots
        std::initializer_list<int> selected;
        bool silent;
        juce::String words;
    };
    const Case cases[] {
        // Second generation.
        { 3, 21, "", 1, {}, false, "Download Bank Finished!\nBank(s) B arrived whole." },
        { 3, 21, "", 1, {}, true,  "Download Bank Failed!\nThe processor did not answer at preset 1 of bank B; the bank was not received whole.\n"
                                   "The presets of bank B that did not arrive are kept as they were and marked unknown." },
        { 3, 19, "5", 1, {}, false, "Download Banks Finished!\nBank(s) AC arrived whole." },
        { 3, 27, "", 0, {}, false, "Send Bank Finished!\nBank A was sent and acknowledged." },
        { 3, 27, "", 0, {}, true,  "Send Bank Failed!\nThe processor did not answer at preset 1 of bank A; no preset of bank A was acknowledged." },
        { 3, 31, "", 0, { 2, 5 }, false, "Send Selected Presets Finished!\n2 of 2 presets were sent." },
        { 3, 31, "", 0, { 2, 5 }, true,  "Send Selected Presets Failed!\nThe processor did not answer at preset 3." },
        { 3, 23, "", 1, { 0, 7, 9 }, false, "Download Selected Presets Finished!\n3 of 3 presets were received." },
        { 3, 23, "", 1, { 0, 7, 9 }, true,  "Download Selected Presets Failed!\nThe processor did not answer at preset 129." },
        { 3, 31, "", 0, {}, false, "Send Selected Presets Finished!\nNothing was marked, so nothing was sent." },
        { 3, 30, "", 3, {}, false, "Send All Cabs Finished!\n4 of 4 cabinets were sent." },
        { 3, 30, "", 3, {}, true,  "Send All Cabs Failed!\nThe processor did not answer at cabinet 1." },
        // First generation.
        { 1, 21, "", 1, {}, false, "Download Bank Finished!\nBank(s) B arrived whole." },
        { 1, 21, "", 1, {}, true,  "Download Bank Failed!\nThe processor did not answer; bank B was not received." },
        { 1, 27, "", 0, {}, false, "Send Bank Finished!\nBank A was sent and acknowledged." },
        { 1, 27, "", 0, {}, true,  "Send Bank Failed!\nThe processor did not answer; bank A was not acknowledged." },
        { 1, 31, "", 2, { 4 }, false, "Send Selected Presets Finished!\n1 of 1 preset was sent." },
        { 1, 24, "", 2, {}, true,  "Download Unknown Presets Failed!\nThe processor did not answer at preset 257." },
        { 1, 30, "", 3, {}, false, "Send All Cabs Finished!\n10 of 10 cabinets were sent." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " command " + juce::String (c.command) + (c.silent ? " silent" : ""));
        auto run = [&c] (auto& rig)
        {
            Answers answers;
            AssetDB::Ptr view = c.view == 3 ? AssetManager::getInstance()->getDeviceCabDB() : AssetManager::getInstance()->getBankDB (c.view);
            ASSERT_NE (view, nullptr);
            ASSERT_TRUE (assettest::waitFor ([&] { return view->getNumAssets() > 3; }));
            select (*view, c.selected);
            // Presets the editor holds: a slot never received is not sent (its own test).
            if (c.command == 31 && c.view < 3)
                for (int i : c.selected)
                    holdPreset (*view, i, c.model);
            if (c.command == 27)
                holdWholeBank (*view, c.model);
            if (c.silent)
                silence (rig);

            XMLFunctionMapper::executeFunction (c.command, c.args, view.get(), nullptr);
            ASSERT_TRUE (runToReport (rig, c.silent ? 20 : 5));
            EXPECT_EQ (DeviceTransferReport::getLastWords(), c.words) << DeviceTransferReport::getLastResult().reason;

            // The words are shown once, as the last thing the user is told.
            const auto asked = answers.take();
            ASSERT_FALSE (asked.isEmpty());
            EXPECT_EQ (asked[asked.size() - 1], "MIDI I/O...: " + c.words);
            EXPECT_FALSE (rig.host->isBusy());
        };
        if (c.model == 3)
        {
            QuartzRig rig (3, 4, 8192);
            run (rig);
        }
        else
        {
            GraniteRig rig (c.model, 4, 8192);
            run (rig);
        }
    }
}

//==============================================================================
TEST (ManagerBatch, ABankSendWhoseSendThreadIsHeldUpRunsToItsEnd)
{
    // A send thread that a busy machine keeps from running still owes pieces of a preset: time
    // spent before they have gone is no silence of the processor's, so the link's clock stands
    // and the host's answer bound does not run out. Here the thread is held in the middle of a
    // preset for as many turns of the link as would carry an idle clock past two watchdog
    // periods.
    QuartzRig rig (3, 4, 8192);
    Answers answers;
    holdWholeBank (rig.bank (0), 3);
    auto& protocol = *rig.host->getProtocol();
    XMLFunctionMapper::executeFunction (27, "", &rig.bank (0), nullptr);
    ASSERT_TRUE (rig.pumpUntil ([&]
    {
        const double p = protocol.getProgressValue().load();
        return rig.sentWithFunction (SYSEX_PATCH_START).size() >= 3 && protocol.isSendingSysEx() && p > 0.0 && p < 0.5;
    }));

    struct Release
    {
        ~Release()   { clock.releaseReaders(); }
        ManualProtocolClock& clock;
    } release { *rig.clock };
    rig.clock->holdReaders ("Wyn MIDI");
    ASSERT_TRUE (rig.clock->waitForHeldReader());

    const int answerBound = rig.host->getWatchdogInterval();
    ASSERT_GT (answerBound, 0);
    const auto heldAt = rig.clock->getMillisecondCounter();
    rig.skipIdleTime = true;
    int turns = 0;
    ASSERT_TRUE (rig.pumpUntil ([&] { return ++turns > 3000; }, 240000, 5));
    EXPECT_LT ((int) (rig.clock->getMillisecondCounter() - heldAt), answerBound);
    rig.clock->releaseReaders();

    ASSERT_TRUE (runToReport (rig));
    EXPECT_EQ (DeviceTransferReport::getLastWords(), "Send Bank Finished!\nBank A was sent and acknowledged.")
        << DeviceTransferReport::getLastResult().reason;
    EXPECT_EQ (rig.sentWithFunction (SYSEX_PATCH_START).size(), 128u);
}

//==============================================================================
TEST (ManagerBatch, AQuartzBankSendRunsToItsEndBesideTheKeepAlive)
{
    // The link's keep-alive asks the processor for its version every few status ticks while no
    // transfer runs. Between two presets of a bank send (after one preset's last frame went
    // out, before its acknowledgement was read) the old test of "a transfer runs" held no
    // claim, no block and no busy bank: the query went out there, cleared the protocol's status
    // record and its answer took the acknowledgement's place, so the send stopped after some
    // dozens of presets. Here a status tick comes at every millisecond of the clock, so every
    // such gap meets one.
    QuartzRig rig (3, 4, 8192);
    Answers answers;
    const auto file = writeBankFile (rig.workspace.root().getChildFile ("Banks").getChildFile ("Mine.syx"), 3);
    auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
    ASSERT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
    answerTheBankQuestionWithA();

    auto& midi = *MidiManager::getInstance();
    midi.setStatusTicksByHand (true);
    // Connected first: the keep-alive only runs for a processor that answered.
    ASSERT_TRUE (rig.pumpUntil ([&] { midi.updateStatus(); return midi.isDeviceConnected(); }));
    XMLFunctionMapper::executeFunction (28, {}, bankFile.get(), nullptr);
    EXPECT_EQ (answers.take(), juce::StringArray ("Send Bank...: Send the bank file \"Mine.syx\" to bank A of the processor?\n"
                                                  "This overwrites all 128 presets of bank A on the processor."));
    ASSERT_TRUE (DeviceTransferReport::isFollowing());
    int probesDuringSend = 0;
    ASSERT_TRUE (rig.pumpUntil ([&]
    {
        const bool sending = rig.host->hasBatchUnderWay();
        const int probes = midi.getProbeCount();
        midi.updateStatus();
        if (sending)
            probesDuringSend += midi.getProbeCount() - probes;
        return ! DeviceTransferReport::isFollowing() || DeviceTransferReport::checkNow();
    }, 240000, 1));
    midi.setStatusTicksByHand (false);

    EXPECT_EQ (DeviceTransferReport::getLastWords(), "Send Bank Finished!\nBank A was sent and acknowledged.");
    EXPECT_EQ (probesDuringSend, 0) << "no version query went out during the send";
    EXPECT_EQ (rig.sentWithFunction (SYSEX_PATCH_END).size(), 128u);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (peerPreset (rig.peer, k), presetData (bankFile->getAsset (k))) << "slot " << k;
}

//==============================================================================
namespace
{
    // Sends device bank A of the rig (its presets made to differ from the processor's) and runs
    // it until `stopWhen` says to act, acts, then runs it to its report.
    template <class Rig>
    struct BankSend
    {
        Rig& rig;
        Answers answers;
        std::vector<Words> sent;

        explicit BankSend (Rig& r) : rig (r)
        {
            // Bank A's cache takes a bank file's presets, so that the processor's bank changes.
            const auto file = writeBankFile (rig.workspace.root().getChildFile ("Banks").getChildFile ("Other.syx"), rig.host->getModel() == 3 ? 3 : 1);
            auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
            EXPECT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
            for (int k = 0; k < 128; ++k)
            {
                auto* from = bankFile->getAsset (k);
                auto* to = rig.bank (0).getAsset (k);
                std::vector<juce::uint8> image (from->getRawData(), from->getRawData() + from->getDataSize());
                SysexCodec::setDumpSlotNumber (k, image.data(), (int) image.size(), false);
                to->setData (image.data(), (int) image.size(), true, false);
                sent.push_back (presetData (to));
            }
        }

        void start()
        {
            XMLFunctionMapper::executeFunction (27, {}, &rig.bank (0), nullptr);
            EXPECT_EQ (answers.take(), juce::StringArray ("Send Bank...: Send the editor's bank A to bank A of the processor?\n"
                                                          "This overwrites all 128 presets of bank A on the processor."));
        }
    };
}

TEST (ManagerBatch, ABankSendAsksFirstAndCancelSendsNothing)
{
    QuartzRig rig (3, 4, 8192);
    holdWholeBank (rig.bank (0), 3);
    Answers answers (false);
    XMLFunctionMapper::executeFunction (27, {}, &rig.bank (0), nullptr);
    const auto asked = ModalRunner::takeAskedQuestions();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].kind, ModalRunner::Question::Kind::okCancel);
    EXPECT_TRUE (asked[0].cancelIsDefault) << "Return must not overwrite the processor's bank";
    EXPECT_EQ (asked[0].button1, "Send");
    EXPECT_EQ (asked[0].button2, "Cancel");
    EXPECT_FALSE (DeviceTransferReport::isFollowing());
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
    EXPECT_TRUE (rig.sentWithFunction (SYSEX_PATCH_START).empty());
}

TEST (ManagerBatch, AQuartzBankSendCountsItsPresetsAndStopSaysHowManyWent)
{
    QuartzRig rig (3, 4, 8192);
    BankSend<QuartzRig> send (rig);
    Wyn_ProgressWidgetComponent footer;
    send.start();

    // The footer counts presets while the bank goes.
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().presetToSendCursor == 35; }, 120000, 5));
    footer.refresh();
    EXPECT_EQ (footer.getText(), "Preset 36 of 128");
    EXPECT_NEAR (footer.getShownValue(), 35.0 / 128.0, 1e-9);

    // Stop, as the footer's button does it.
    footer.buttonClicked (&footer.getCancelButton());
    ASSERT_TRUE (runToReport (rig));
    EXPECT_EQ (DeviceTransferReport::getLastWords(),
               "Send Bank Stopped!\nThe send of bank A was stopped at preset 36; 35 of 128 presets were sent and bank A on the processor is now partly written.");
    footer.refresh();
    EXPECT_EQ (footer.getText(), "35 of 128") << "the bar keeps where the send stopped";

    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (peerPreset (rig.peer, k), k < 35 ? send.sent[(size_t) k] : factoryData (rig.peer, k)) << "slot " << k;
}

TEST (ManagerBatch, AQuartzBankSendWhoseProcessorFallsSilentNamesThePresetItStoppedAt)
{
    QuartzRig rig (3, 4, 8192);
    BankSend<QuartzRig> send (rig);
    send.start();
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getBatchState().presetToSendCursor == 60; }, 120000, 5));
    rig.peer.silent = true;
    ASSERT_TRUE (runToReport (rig, 20));
    EXPECT_EQ (DeviceTransferReport::getLastWords(),
               "Send Bank Failed!\nThe processor did not answer at preset 61 of bank A; 60 of 128 presets were sent and bank A on the processor is now partly written.");
    for (int k = 0; k < 60; ++k)
        ASSERT_EQ (peerPreset (rig.peer, k), send.sent[(size_t) k]) << "slot " << k;
    for (int k = 61; k < 128; ++k)
        ASSERT_EQ (peerPreset (rig.peer, k), factoryData (rig.peer, k)) << "slot " << k;
}

TEST (ManagerBatch, AFirstGenerationBankSendEndsWholeStoppedOrUnansweredAndSaysSo)
{
    // The bank goes as one dump, which the processor writes only once it is whole: a Stop says
    // whether its last piece had gone, and so what the processor's bank holds.
    // "afterADownload": bank B was downloaded just before, so the protocol's last function is
    // still the dump when the silent send's last piece has gone (that dump was taken for the
    // send's answer, imported again, and the send told as acknowledged).
    struct Case { const char* what; double stopAt; bool silent; juce::String words; bool written; bool afterADownload = false; };
    const Case cases[] {
        { "whole",   0.0, false, "Send Bank Finished!\nBank A was sent and acknowledged.", true },
        { "stopped", 0.3, false, "Send Bank Stopped!\nThe send of bank A was stopped before the whole bank had gone; "
                                 "bank A on the processor is left as it was.", false },
        { "stopped after its last piece", 1.0, true,
          "Send Bank Stopped!\nThe send of bank A was stopped before the processor acknowledged it; bank A on the processor may already hold it.", false },
        { "silent",  0.0, true,  "Send Bank Failed!\nThe processor did not answer; bank A was not acknowledged.", false },
        { "silent after a download", 0.0, true,
          "Send Bank Failed!\nThe processor did not answer; bank A was not acknowledged.", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GraniteRig rig (1, 4, 256);
        BankSend<GraniteRig> send (rig);
        // The keep-alive's version query, held back here, would move the protocol's last function
        // off the dump between the two; a user who sends within its interval meets what follows.
        auto& midi = *MidiManager::getInstance();
        midi.setStatusTicksByHand (c.afterADownload);
        if (c.afterADownload)
        {
            XMLFunctionMapper::executeFunction (21, {}, &rig.bank (1), nullptr);
            ASSERT_TRUE (runToReport (rig, 5));
            ASSERT_EQ (DeviceTransferReport::getLastWords(), "Download Bank Finished!\nBank(s) B arrived whole.");
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            send.answers.take();   // the finish message
        }
        rig.peer.silent = c.silent;
        send.start();
        if (c.stopAt > 0.0)
        {
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.host->getProtocol()->getProgressValue().load() >= c.stopAt; }));
            EXPECT_TRUE (DeviceTransferReport::isFollowing()) << "the send ended before the Stop";
            Wyn_ProgressWidgetComponent footer;
            footer.buttonClicked (&footer.getCancelButton());
        }
        ASSERT_TRUE (runToReport (rig, c.silent ? 20 : 5));
        midi.setStatusTicksByHand (false);
        EXPECT_EQ (DeviceTransferReport::getLastWords(), c.words);
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (peerPreset (rig.peer, k), c.written ? send.sent[(size_t) k] : factoryData (rig.peer, k)) << "slot " << k;
    }
}

TEST (ManagerBatch, AStoppedBankSendLeavesNoPercentageOnTheStatusLine)
{
    // Stop cancels the protocol, whose timers stopped with it, the status poll too: the line kept
    // the stopped send's last "Sysex Send : n%" until some later message started the poll again
    // (with the keep-alive's ticks held back here, never).
    auto run = [] (auto& rig, std::function<bool()> underWay)
    {
        auto& midi = *MidiManager::getInstance();
        midi.setStatusTicksByHand (true);
        ASSERT_TRUE (rig.pumpUntil ([&] { midi.updateStatus(); return midi.isDeviceConnected(); }));
        auto* protocol = rig.host->getProtocol();
        // The line shows that the version is being fetched for a few polls after the reply.
        ASSERT_TRUE (rig.pumpUntil ([&] { return protocol->getStatusText().startsWith ("Status : Kestrix : "); }))
            << protocol->getStatusText();
        const auto connected = protocol->getStatusText();

        using SendOf = std::remove_reference_t<decltype (rig)>;
        BankSend<SendOf> send (rig);
        send.start();
        ASSERT_TRUE (rig.pumpUntil ([&] { return underWay() && protocol->getStatusText().startsWith ("Status : Sysex Send : "); }));
        Wyn_ProgressWidgetComponent footer;
        footer.buttonClicked (&footer.getCancelButton());
        ASSERT_TRUE (runToReport (rig));
        ASSERT_EQ (DeviceTransferReport::getLastResult().outcome, KestrixTransferOutcome::cancelled);

        EXPECT_TRUE (rig.pumpUntil ([&] { return protocol->getStatusText() == connected; }))
            << "the status line still reads \"" << protocol->getStatusText() << "\"";
        midi.updateStatus();
        EXPECT_EQ (juce::String::fromUTF8 (statusLineText), connected);
        midi.setStatusTicksByHand (false);
    };
    {
        SCOPED_TRACE ("Quartz");
        QuartzRig rig (3, 4, 8192);
        run (rig, [&rig] { return rig.host->getBatchState().presetToSendCursor >= 3; });
    }
    {
        SCOPED_TRACE ("Granite");
        GraniteRig rig (1, 4, 256);
        run (rig, [&rig] { return rig.host->getProtocol()->getProgressValue().load() > 0.3; });
    }
}

//==============================================================================
TEST (ManagerBatch, ADownloadWhoseProcessorFallsSilentSaysSoAndKeepsOnlyWhatArrived)
{
    // Quartz: bank B arrives once whole (every record in step), then again with the processor's
    // presets changed and the processor silent from its 21st preset.
    {
        QuartzRig rig (3, 4, 8192);
        Answers answers;
        ASSERT_TRUE (runCommand (rig, 21, {}, &rig.bank (1)).isDone());
        std::vector<assettest::Bytes> before;
        for (int k = 0; k < 128; ++k)
        {
            before.push_back (fileBytes (juce::File (rig.bank (1).getAsset (k)->path)));
            QuartzDevicePeer::Image image = rig.peer.factoryImage (128 + k);
            image[2] ^= 0x20;      // the name's first letter in the other case
            rig.peer.setPresetImage (128 + k, image);
        }
        rig.peer.silentFromPreset = 128 + 20;
        answers.take();

        XMLFunctionMapper::executeFunction (21, {}, &rig.bank (1), nullptr);
        ASSERT_TRUE (runToReport (rig, 20));
        EXPECT_EQ (DeviceTransferReport::getLastWords(),
                   "Download Bank Failed!\nThe processor did not answer at preset 21 of bank B; the bank was not received whole.\n"
                   "The presets of bank B that did not arrive are kept as they were and marked unknown.");
        for (int k = 0; k < 128; ++k)
        {
            const auto* record = rig.bank (1).getAsset (k);
            const auto onDisk = fileBytes (juce::File (record->path));
            if (k < 20)
            {
                ASSERT_EQ (presetData (record), peerPreset (rig.peer, 128 + k)) << k;
                ASSERT_EQ (onDisk, assettest::bytesOf (record)) << k;
                ASSERT_TRUE (record->stateFlags[AssetRecord::syncedFlag]) << k;
            }
            else
            {
                ASSERT_EQ (onDisk, before[(size_t) k]) << k;
                ASSERT_FALSE (record->stateFlags[AssetRecord::syncedFlag]) << "preset " << k + 1 << " never came";
            }
        }
    }
    // Granite: the bank is one dump; none came, so nothing changed. Then two selected presets
    // of the bank fetched whole before, the processor silent: neither stays marked in step.
    {
        GraniteRig rig (1, 4, 8192);
        Answers answers;
        ASSERT_TRUE (runCommand (rig, 21, {}, &rig.bank (1)).isDone());
        std::vector<assettest::Bytes> before;
        for (int k = 0; k < 128; ++k)
            before.push_back (fileBytes (juce::File (rig.bank (1).getAsset (k)->path)));
        rig.peer.silent = true;
        answers.take();
        XMLFunctionMapper::executeFunction (21, {}, &rig.bank (1), nullptr);
        ASSERT_TRUE (runToReport (rig, 20));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Download Bank Failed!\nThe processor did not answer; bank B was not received.");
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (fileBytes (juce::File (rig.bank (1).getAsset (k)->path)), before[(size_t) k]) << k;

        select (rig.bank (1), { 3, 9 });
        ASSERT_TRUE (rig.bank (1).getAsset (3)->stateFlags[AssetRecord::syncedFlag]);
        XMLFunctionMapper::executeFunction (23, {}, &rig.bank (1), nullptr);
        ASSERT_TRUE (runToReport (rig, 20));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Download Selected Presets Failed!\nThe processor did not answer at preset 132.");
        for (int k : { 3, 9 })
            EXPECT_FALSE (rig.bank (1).getAsset (k)->stateFlags[AssetRecord::syncedFlag]) << "preset " << k + 1 << " never came";
        EXPECT_TRUE (rig.bank (1).getAsset (4)->stateFlags[AssetRecord::syncedFlag]) << "a preset not asked for keeps its mark";
    }
}

//==============================================================================
TEST (ManagerBatch, SyncWritesTheBackupsOfTheBanksThatArrivedAndSaysWhere)
{
    // Quartz, banks A and B with the backup; the processor falls silent at B's first preset.
    SyncRig<QuartzDevicePeer> rig (3);
    rig.peer.silentFromPreset = 128;
    bool completed = true;
    EXPECT_FALSE (rig.launch (1 | 2 | 8, completed, 10));
    const auto folder = KestrixSyncAndBackupThread::getBackupsFolder();
    EXPECT_EQ (rig.lastBox(), "Sync And Backup Failed!\nThe processor did not answer at preset 1 of bank B; the bank was not received whole.\n"
                              "Bank(s) A arrived whole.\nThe backup of bank(s) A was written to " + folder.getFullPathName() + ".");
    ASSERT_EQ (rig.backupFiles().size(), 1);
    EXPECT_EQ (rig.backupFiles()[0].getFileName(), "SYNC_AND_BACKUP_A_11-06-30_14-05-09.syx");
    EXPECT_EQ (fileBytes (rig.backupFiles()[0]), rig.bank (0).buildBankImage (0));
}

TEST (ManagerBatch, ASyncThatCouldStoreNothingSaysNothingWasStored)
{
    for (int model : { 3, 1 })
    {
        SCOPED_TRACE (model);
        auto run = [model] (auto& rig)
        {
            std::vector<assettest::Bytes> before;
            for (int k = 0; k < 128; ++k)
                before.push_back (fileBytes (juce::File (rig.bank (0).getAsset (k)->path)));
            bool completed = false;
            {
                // No file of the workspace can be written, as in a read-only one.
                FileSizeLimit noWrites (64);
                rig.launch (1 | 8, completed, 5);
            }
            EXPECT_EQ (rig.lastBox(), "Sync And Backup Failed!\nBank(s) A arrived, but nothing was stored: neither the bank cache nor a backup"
                                      " could be written (is the workspace read-only or the disk full?).");
            EXPECT_EQ (rig.backupFiles().size(), 0);
            for (int k = 0; k < 128; ++k)
                ASSERT_EQ (fileBytes (juce::File (rig.bank (0).getAsset (k)->path)), before[(size_t) k]) << k;
            juce::ignoreUnused (model);
        };
        if (model == 3)
        {
            SyncRig<QuartzDevicePeer> rig (3);
            run (rig);
        }
        else
        {
            SyncRig<GraniteDevicePeer> rig (1);
            run (rig);
        }
    }
}

TEST (ManagerBatch, ASyncOnADiskThatFillsSaysWhatEachBankKeptAsTheFilesShow)
{
    // Where the disk fills during a sync of the three banks with their backups: half-way through
    // bank A or bank B as they arrive (each preset is cached as it comes), once every bank is in
    // but before any is cached again and backed up, and once bank A's backup is written.
    struct Case { const char* where; std::function<bool (const juce::String& status, double progress)> reached; };
    const Case cases[] = {
        { "half of bank A in", [] (const juce::String& s, double p) { return s.startsWith ("Downloading Bank A") && p >= 0.5; } },
        { "half of bank B in", [] (const juce::String& s, double p) { return s.startsWith ("Downloading Bank B") && p >= 0.5; } },
        { "every bank in", [] (const juce::String& s, double) { return s == "Saving Bank(s) To Backups...\n"; } },
        { "bank A's backup written", [] (const juce::String& s, double) { return s.startsWith ("Saving Bank(s) To Backups...\nBank B"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        SyncRig<QuartzDevicePeer> rig (3);
        std::vector<assettest::Bytes> before[3];
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 128; ++k)
                before[b].push_back (fileBytes (juce::File (rig.bank (b).getAsset (k)->path)));

        // The sync's thread looks for the point itself, at the pause after each status line: a
        // look from the window's loop can come after a short-lived line has gone on a slow machine.
        std::unique_ptr<FileSizeLimit> full;
        rig.sync.setWaitFunction ([&] (int)
        {
            if (full == nullptr && c.reached (rig.sync.getStatusText(), rig.host->getProgressValue().load()))
                full = std::make_unique<FileSizeLimit> (64);
            juce::Thread::sleep (1);
        });
        rig.runWindowUntilEnd (5);
        bool completed = false;
        rig.sync.launchSyncAndBackup (&completed, 1 | 2 | 4 | 8, nullptr, 5, false, 0);
        // The thread has ended: what it made is read here alone.
        const bool filled = full != nullptr;
        full.reset();
        ASSERT_TRUE (filled) << "the sync never reached the point";
        const auto words = rig.lastBox();

        // What the disk holds: the cache files that changed (a write lands whole or not at all),
        // and the backups written.
        int kept[3] {};
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 128; ++k)
                if (fileBytes (juce::File (rig.bank (b).getAsset (k)->path)) != before[b][(size_t) k])
                    ++kept[b];
        juce::String backedUp, notBackedUp;
        for (int b = 0; b < 3; ++b)
        {
            const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + b));
            bool found = false;
            for (auto& f : rig.backupFiles())
                found = found || f.getFileName().startsWith ("SYNC_AND_BACKUP_" + letter + "_");
            (found ? backedUp : notBackedUp) << letter;
        }
        ASSERT_TRUE (notBackedUp.isNotEmpty()) << "the disk never filled: " << words;

        if (kept[0] + kept[1] + kept[2] == 0 && backedUp.isEmpty())
        {
            EXPECT_TRUE (words.startsWith ("Sync And Backup Failed!\nBank(s) ABC arrived, but nothing was stored")) << words;
            continue;
        }
        // Some backup failed: the sync did not finish as asked, whatever else was stored.
        EXPECT_TRUE (words.startsWith ("Sync And Backup Failed!\n")) << words;
        EXPECT_FALSE (words.contains ("nothing was stored")) << words;
        if (backedUp.isNotEmpty())
            EXPECT_TRUE (words.contains ("\nThe backup of bank(s) " + backedUp + " was written to ")) << words;
        EXPECT_TRUE (words.contains ("\nThe backup of bank(s) " + notBackedUp + " could not be written")) << words;
        juce::String whole;
        for (int b = 0; b < 3; ++b)
        {
            const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + b));
            if (kept[b] == 128)
                whole << letter;
            else if (kept[b] == 0)
                EXPECT_TRUE (words.contains ("\nThe bank cache holds none of the 128 presets of bank " + letter + ".")) << words;
            else
                EXPECT_TRUE (words.contains ("\nThe bank cache holds " + juce::String (kept[b]) + " of the 128 presets of bank " + letter + ";")) << words;
        }
        if (whole.isNotEmpty())
            EXPECT_TRUE (words.contains ("\nThe bank cache holds every preset of bank(s) " + whole + ".")) << words;
        else
            EXPECT_FALSE (words.contains ("every preset")) << words;
    }
}
//==============================================================================
namespace
{
    // Two preset files of the model's generation in a folder of the library's presets, made for
    // the processor's slots 5 and 9 of bank A; the folder's database with both selected.
    AssetDB::Ptr presetFolderOfTwo (const assettest::Workspace& workspace, int model)
    {
        const juce::File folder (juce::File (workspace.location (ORVOEDIT_PRESETS)).getChildFile ("Mine"));
        EXPECT_TRUE (folder.createDirectory().wasOk());
        for (int number : { 9, 5 })
            EXPECT_TRUE (assettest::writeFile (folder.getChildFile ("Mine " + juce::String (number) + ".syx"),
                                               presetFor (model, number, "Mine " + juce::String (number))));
        auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
        EXPECT_TRUE (assettest::waitFor ([&] { return db != nullptr && db->isListingComplete() && db->getNumAssets() == 2; }));
        if (db != nullptr)
            db->setAllSelected (true);
        return db;
    }

    template <class Rig>
    void sendSelectedFromAFolderSendsTheFolderRows (Rig& rig, int model)
    {
        // Bank A was never downloaded: its rows are placeholders, and three of them are selected.
        select (rig.bank (0), { 0, 1, 2 });
        auto folder = presetFolderOfTwo (rig.workspace, model);
        ASSERT_NE (folder, nullptr);
        const int presetFunction = model == 3 ? (int) SYSEX_PATCH_START : (int) KESTRIX_PATCH_RCV;

        // Cancel, the default, sends nothing.
        {
            Answers answers (false);
            XMLFunctionMapper::executeFunction (31, {}, folder.get(), nullptr);
            EXPECT_EQ (answers.take(), juce::StringArray ("Send Selected Presets...: Send 2 presets of the folder \"Mine\" to bank A of the processor?\n"
                                                          "This overwrites presets 005 and 009 of bank A on the processor."));
            const auto asked = ModalRunner::takeAskedQuestions();
            EXPECT_FALSE (DeviceTransferReport::isFollowing());
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            EXPECT_TRUE (rig.sentWithFunction (presetFunction).empty());
        }

        // Send: the folder's two presets go to their slots, and nothing else.
        Answers answers;
        XMLFunctionMapper::executeFunction (31, {}, folder.get(), nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Send Selected Presets Finished!\n2 of 2 presets were sent.");
        EXPECT_EQ (rig.sentWithFunction (presetFunction).size(), 2u);
        for (int k = 0; k < 12; ++k)
        {
            const AssetRecord* file = nullptr;
            for (int i = 0; i < folder->getNumAssets(); ++i)
                if (folder->getAsset (i)->getRawData() != nullptr && folder->getAsset (i)->name == "Mine " + juce::String (k))
                    file = folder->getAsset (i);
            if (k == 5 || k == 9)
            {
                ASSERT_NE (file, nullptr) << "slot " << k;
                EXPECT_EQ (peerPreset (rig.peer, k), presetData (file)) << "slot " << k;
                // The cache takes what the processor acknowledged, on disk too.
                const auto* cached = rig.bank (0).getAsset (k);
                EXPECT_EQ (presetData (cached), presetData (file)) << "slot " << k;
                EXPECT_EQ (fileBytes (juce::File (cached->path)), assettest::bytesOf (cached)) << "slot " << k;
                EXPECT_TRUE (cached->stateFlags[AssetRecord::syncedFlag]) << "slot " << k;
            }
            else
            {
                EXPECT_EQ (peerPreset (rig.peer, k), factoryData (rig.peer, k)) << "slot " << k;
            }
        }
    }

    template <class Rig>
    void aPlaceholderIsNeverSent (Rig& rig, int model)
    {
        // Slots 3 and 4 hold the editor's presets; slot 2 was never received.
        holdPreset (rig.bank (0), 3, model);
        holdPreset (rig.bank (0), 4, model);
        select (rig.bank (0), { 2, 3, 4 });
        Answers answers;
        XMLFunctionMapper::executeFunction (31, {}, &rig.bank (0), nullptr);
        EXPECT_EQ (answers.take(), juce::StringArray ("Send Selected Presets Refused...: Preset 002 of bank A was never received from the processor: "
                                                      "it is a placeholder, not a preset.\nDownload the bank first, or choose presets the editor holds.\n"
                                                      "Nothing was sent."));
        EXPECT_FALSE (DeviceTransferReport::isFollowing());
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
        EXPECT_TRUE (rig.sentWithFunction (model == 3 ? (int) SYSEX_PATCH_START : (int) KESTRIX_PATCH_RCV).empty());

        // Without the placeholder, the question names the bank and the slots.
        select (rig.bank (0), { 3, 4 });
        XMLFunctionMapper::executeFunction (31, {}, &rig.bank (0), nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (answers.take(), juce::StringArray ({ "Send Selected Presets...: Send 2 presets of the editor's bank A to bank A of the processor?\n"
                                                        "This overwrites presets 003-004 of bank A on the processor.",
                                                        "MIDI I/O...: Send Selected Presets Finished!\n2 of 2 presets were sent." }));
        EXPECT_EQ (peerPreset (rig.peer, 3), presetData (rig.bank (0).getAsset (3)));
        EXPECT_EQ (peerPreset (rig.peer, 2), factoryData (rig.peer, 2));
    }
}

namespace
{
    /*  Send Changed overwrites the processor's presets as Send Selected does, and asks as it
        does, naming the slots: Cancel (the default) sends nothing at all, Send sends the
        changed rows alone.                                                                  */
    template <class Rig>
    void sendChangedAsksFirst (Rig& rig, int model)
    {
        auto& bank = rig.bank (0);
        holdWholeBank (bank, model);
        // The rows are held as they are; only the three below are changed since.
        for (int slot = 0; slot < 128; ++slot)
            bank.getAsset (slot)->modified = false;
        for (int slot : { 3, 4, 9 })
        {
            const auto mine = presetFor (model, slot, "Changed " + juce::String (slot));
            bank.getAsset (slot)->setData (mine.data(), (int) mine.size(), true, false);
            bank.getAsset (slot)->modified = true;
        }
        const auto words = "Send Changed Presets...: Send 3 presets of the editor's bank A to bank A of the processor?\n"
                           "This overwrites presets 003-004 and 009 of bank A on the processor.";
        const auto received = dumpsReceivedBy (rig);
        {
            Answers answers (false);
            XMLFunctionMapper::executeFunction (32, {}, &bank, nullptr);
            EXPECT_EQ (answers.take(), juce::StringArray (words));
            EXPECT_FALSE (DeviceTransferReport::isFollowing());
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            EXPECT_EQ (dumpsReceivedBy (rig), received) << "the processor received something";
        }

        Answers answers;
        XMLFunctionMapper::executeFunction (32, {}, &bank, nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (answers.take()[0], words);
        for (int slot = 0; slot < 12; ++slot)
        {
            const bool changed = slot == 3 || slot == 4 || slot == 9;
            EXPECT_EQ (peerPreset (rig.peer, slot), changed ? presetData (bank.getAsset (slot)) : factoryData (rig.peer, slot)) << "slot " << slot;
        }
    }
}

TEST (ManagerBatch, SendChangedNamesTheSlotsItOverwritesAndCancelSendsNothing)
{
    onBothGenerations ([] (auto& rig, int model) { sendChangedAsksFirst (rig, model); });
}

TEST (ManagerBatch, SendSelectedFromAFolderSendsTheFolderRowsToTheirSlotsAfterAsking)
{
    onBothGenerations ([] (auto& rig, int model) { sendSelectedFromAFolderSendsTheFolderRows (rig, model); });
}

TEST (ManagerBatch, SendSelectedNeverSendsASlotThatWasNeverReceived)
{
    onBothGenerations ([] (auto& rig, int model) { aPlaceholderIsNeverSent (rig, model); });
}

//==============================================================================
namespace
{
    /*  A first start: row 000 of bank A holds the processor's preset, the other 127 rows the
        stand-ins of slots never received, and a bank file was saved from it. Every road that
        sends or backs up a whole bank refuses it in the same words, counting the stand-ins,
        and the processor receives nothing; once the bank holds presets, the send goes.      */
    template <class Rig>
    void aBankOfPlaceholdersIsNeitherSentNorBackedUp (Rig& rig, int model)
    {
        holdPreset (rig.bank (0), 0, model);
        const auto file = rig.workspace.root().getChildFile ("Banks").getChildFile ("First Start.syx");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (rig.bank (0).writeBankImage (file.getFullPathName(), 0));
        auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
        ASSERT_NE (bankFile, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
        ASSERT_EQ (bankFile->getKind(), DB_BANK_FILE);

        // The bank file's send asks for the bank first: A.
        answerTheBankQuestionWithA();

        const juce::String held = " holds 127 presets never received from the processor (001-127): they are placeholders, not presets.\n";
        const juce::String send = "Sent, they would replace the processor's presets with empty ones.\n";
        struct Road { const char* what; int command; const char* args; AssetDB* view; juce::String words; };
        const Road roads[] = {
            { "Send This Bank", 27, "", &rig.bank (0),
              "Send Bank Refused...: The editor's bank A" + held + send + "Download the bank first, then send it.\nNothing was sent." },
            { "Send Banks A", 26, "1", &rig.bank (0),
              "Send Bank Refused...: The editor's bank A" + held + send + "Download the bank first, then send it.\nNothing was sent." },
            { "the bank file's send", 28, "", bankFile.get(),
              "Send Bank Refused...: The bank file \"First Start.syx\"" + held + send
              + "Download the bank first, or fill those slots with presets.\nNothing was sent." },
            { "Save Bank To Backups", 6, "", &rig.bank (0),
              "Save Bank To Backups Refused...: The editor's bank A" + held
              + "A backup of it would keep those placeholders instead of the processor's presets.\n"
                "Download the bank first, then save it to Backups.\nNothing was saved." },
        };
        const auto received = dumpsReceivedBy (rig);
        const int backups = rig.backupFiles().size();
        Answers answers;
        for (const auto& road : roads)
        {
            SCOPED_TRACE (road.what);
            XMLFunctionMapper::executeFunction (road.command, road.args, road.view, nullptr);
            EXPECT_EQ (answers.take().joinIntoString ("|"), road.words);
            EXPECT_FALSE (DeviceTransferReport::isFollowing());
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            EXPECT_EQ (dumpsReceivedBy (rig), received) << "the processor received nothing";
            EXPECT_EQ (rig.backupFiles().size(), backups) << "no backup was written";
        }

        // With every slot a preset of the editor's, the same send asks and goes whole.
        holdWholeBank (rig.bank (0), model);
        XMLFunctionMapper::executeFunction (27, {}, &rig.bank (0), nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Send Bank Finished!\nBank A was sent and acknowledged.");
        EXPECT_EQ (peerPreset (rig.peer, 5), presetData (rig.bank (0).getAsset (5)));
    }
}

TEST (ManagerBatch, ABankHoldingSlotsNeverReceivedIsNeitherSentNorBackedUpOnAnyRoad)
{
    onBothGenerations ([] (auto& rig, int model) { aBankOfPlaceholdersIsNeitherSentNorBackedUp (rig, model); });
}

//==============================================================================
namespace
{
    // The messages the processor received that could carry a preset: the link's keep-alive
    // goes on beside, and a preset is a dump of some length.

    /*  Ctrl+C on a row never received, Ctrl+V on a preset the processor sent: the pasted row is
        marked changed, but it holds the program's stand-in as surely as the row it came from.
        Every road that sends or backs up the bank, Send Selected and Send Changed Presets
        refuse it and the processor receives nothing; a preset of the user's that is only
        named "(unknown)" goes.                                                             */
    template <class Rig>
    void aStandInPastedOverAPresetIsNeverSent (Rig& rig, int model)
    {
        auto& bank = rig.bank (0);
        for (int slot = 0; slot < 128; ++slot)
            if (slot != 1)
                holdPreset (bank, slot, model);
        ASSERT_EQ (bank.findNeverReceivedSlots(), std::vector<int> { 1 });

        select (bank, { 1 });
        ASSERT_TRUE (AssetEditCommands::copyAssets (&bank).wasOk());
        auto clipboard = AssetManager::getInstance()->getClipboardDB (false);
        ASSERT_NE (clipboard, nullptr);
        clipboard->refresh (false);
        ASSERT_TRUE (assettest::waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 1; }));
        select (bank, { 10 });
        ASSERT_TRUE (AssetEditCommands::pasteAssets (&bank, 2).wasOk());
        ASSERT_EQ (bank.getAsset (10)->name, "(unknown)");
        ASSERT_TRUE (bank.getAsset (10)->modified) << "the paste is drawn unsaved";
        holdPreset (bank, 1, model);

        const auto file = rig.workspace.root().getChildFile ("Banks").getChildFile ("Pasted.syx");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (bank.writeBankImage (file.getFullPathName(), 0));
        auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
        ASSERT_NE (bankFile, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
        answerTheBankQuestionWithA();

        const juce::String held = " holds 1 preset never received from the processor (010): it is a placeholder, not a preset.\n";
        const juce::String send = "Sent, it would replace the processor's presets with empty ones.\n";
        struct Road { const char* what; int command; const char* args; AssetDB* view; juce::String words; };
        const Road roads[] = {
            { "Send This Bank", 27, "", &bank,
              "Send Bank Refused...: The editor's bank A" + held + send + "Download the bank first, then send it.\nNothing was sent." },
            { "Send Banks A", 26, "1", &bank,
              "Send Bank Refused...: The editor's bank A" + held + send + "Download the bank first, then send it.\nNothing was sent." },
            { "the bank file's send", 28, "", bankFile.get(),
              "Send Bank Refused...: The bank file \"Pasted.syx\"" + held + send
              + "Download the bank first, or fill those slots with presets.\nNothing was sent." },
            { "Save Bank To Backups", 6, "", &bank,
              "Save Bank To Backups Refused...: The editor's bank A" + held
              + "A backup of it would keep that placeholder instead of the processor's presets.\n"
                "Download the bank first, then save it to Backups.\nNothing was saved." },
            { "Send Selected", 31, "", &bank,
              "Send Selected Presets Refused...: Preset 010 of bank A was never received from the processor: it is a placeholder, "
              "not a preset.\nDownload the bank first, or choose presets the editor holds.\nNothing was sent." },
            { "Send Changed Presets", 32, "", &bank,
              "Send Changed Presets Refused...: Preset 010 of bank A was never received from the processor: it is a placeholder, "
              "not a preset.\nDownload the bank first, or put presets the editor holds in that row.\nNothing was sent." },
        };
        select (bank, { 9, 10 });
        const auto received = dumpsReceivedBy (rig);
        const int backups = rig.backupFiles().size();
        Answers answers;
        for (const auto& road : roads)
        {
            SCOPED_TRACE (road.what);
            XMLFunctionMapper::executeFunction (road.command, road.args, road.view, nullptr);
            EXPECT_EQ (answers.take().joinIntoString ("|"), road.words);
            EXPECT_FALSE (DeviceTransferReport::isFollowing());
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            EXPECT_EQ (dumpsReceivedBy (rig), received) << "the processor received nothing";
            EXPECT_EQ (rig.backupFiles().size(), backups) << "no backup was written";
        }
        EXPECT_EQ (peerPreset (rig.peer, 10), factoryData (rig.peer, 10));

        // A preset of the user's named "(unknown)", changed too, is a preset: the bank sends'
        // check lets it by, and sent alone it reaches its slot.
        const auto mine = presetFor (model, 10, "(unknown)");
        bank.getAsset (10)->setData (mine.data(), (int) mine.size(), true, false);
        bank.getAsset (10)->modified = true;
        ASSERT_EQ (bank.getAsset (10)->name, "(unknown)");
        EXPECT_TRUE (bank.describeNeverReceivedSlots ("The editor's bank A", false).isEmpty());
        select (bank, { 10 });
        XMLFunctionMapper::executeFunction (31, {}, &bank, nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Send Selected Presets Finished!\n1 of 1 preset was sent.");
        EXPECT_EQ (peerPreset (rig.peer, 10), presetData (bank.getAsset (10)));
    }

    // Send Banks with no bank chosen (no bank node selected in the tree, or an empty mask).
    template <class Rig>
    void aSendOfNoBankSaysSoAndStartsNothing (Rig& rig, int model)
    {
        holdWholeBank (rig.bank (0), model);
        const auto received = dumpsReceivedBy (rig);
        Answers answers;
        for (const auto& [command, args] : { std::pair<int, const char*> { 29, "" }, { 26, "0" } })
        {
            SCOPED_TRACE (command);
            select (rig.bank (0), { 3 });
            XMLFunctionMapper::executeFunction (command, args, &rig.bank (0), nullptr);
            EXPECT_EQ (answers.take().joinIntoString ("|"), "Send Banks...: Nothing Was Sent!\nNo bank was chosen (select bank A, B or C "
                                                            "in the tree): nothing was sent to the processor.");
            EXPECT_FALSE (DeviceTransferReport::isFollowing()) << "no batch was started";
            EXPECT_FALSE (rig.host->hasBatchUnderWay());
            ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
            EXPECT_EQ (dumpsReceivedBy (rig), received) << "the processor received nothing";
        }
    }
}

TEST (ManagerBatch, AStandInPastedOverAPresetIsRefusedOnEveryRoadThatWouldSendIt)
{
    onBothGenerations ([] (auto& rig, int model) { aStandInPastedOverAPresetIsNeverSent (rig, model); });
}

TEST (ManagerBatch, SendBanksWithNoBankChosenSaysSoAndStartsNothing)
{
    onBothGenerations ([] (auto& rig, int model) { aSendOfNoBankSaysSoAndStartsNothing (rig, model); });
}

//==============================================================================
TEST (ManagerBatch, ASecondBatchWhileOneRunsIsRefusedAndTheFirstEndsWithItsOwnWords)
{
    auto run = [] (auto& rig, std::function<bool()> underWay, const juce::String& cabWords)
    {
        Answers answers;
        XMLFunctionMapper::executeFunction (21, {}, &rig.bank (1), nullptr);
        ASSERT_TRUE (rig.pumpUntil (underWay, 120000, 5));
        auto cabs = AssetManager::getInstance()->getDeviceCabDB();
        ASSERT_NE (cabs, nullptr);
        const auto cabsBefore = rig.sentWithFunction (rig.host->getModel() == 3 ? (int) SYSEX_CABIR_START : (int) KESTRIX_CAB_IR).size();

        XMLFunctionMapper::executeFunction (30, {}, cabs.get(), nullptr);
        EXPECT_EQ (answers.take(), juce::StringArray ("Transfer Still Running...: \"Download Bank\" is still running.\n"
                                                      "Wait for it to end (or stop it) before starting another transfer; nothing else was started."));
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), "Download Bank Finished!\nBank(s) B arrived whole.");
        EXPECT_EQ (rig.sentWithFunction (rig.host->getModel() == 3 ? (int) SYSEX_CABIR_START : (int) KESTRIX_CAB_IR).size(), cabsBefore)
            << "no cabinet went beside the download";
        answers.take();

        // Once it has ended, the second starts and ends with its own words.
        ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->hasBatchUnderWay(); }));
        XMLFunctionMapper::executeFunction (30, {}, cabs.get(), nullptr);
        ASSERT_TRUE (runToReport (rig));
        EXPECT_EQ (DeviceTransferReport::getLastWords(), cabWords);
    };
    {
        SCOPED_TRACE ("Quartz");
        QuartzRig rig (3, 4, 8192);
        run (rig, [&rig] { return rig.host->getBatchState().presetToReceiveCursor >= 30; }, "Send All Cabs Finished!\n4 of 4 cabinets were sent.");
    }
    {
        SCOPED_TRACE ("Granite");
        GraniteRig rig (1, 4, 256);
        run (rig, [&rig] { return rig.host->getBatchState().bankToReceiveCursor >= 0; }, "Send All Cabs Finished!\n10 of 10 cabinets were sent.");
    }
}

//==============================================================================
TEST (ManagerBatch, AQuitAtAnyMomentOfASendAsksAndSaysWhatStoppingLeaves)
{
    // Between a preset's last piece and its acknowledgement no block goes out, no claim is held
    // and no bank is busy: a quit there went through without a question. Here the quit is tried
    // at every millisecond of the clock from the send's start to its end, and Cancel answers.
    struct Case { const char* what; int model; int command; int view; const char* leaves; };
    const Case cases[] {
        { "Quartz bank",   3, 27, 0, "Bank A on the processor is then partly written: " },
        { "Quartz cabs",   3, 30, 3, " cabinets were sent; the processor keeps its own cabinets in the slots not yet sent." },
        { "Granite bank",  1, 27, 0, "Bank A on the processor is then left as it was, unless its whole dump has already gone." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto run = [&c] (auto& rig)
        {
            using RigType = std::remove_reference_t<decltype (rig)>;
            std::unique_ptr<BankSend<RigType>> send;
            AssetDB::Ptr cabs = AssetManager::getInstance()->getDeviceCabDB();
            Answers answers;
            if (c.view == 3)
                XMLFunctionMapper::executeFunction (c.command, {}, cabs.get(), nullptr);
            else
            {
                send = std::make_unique<BankSend<RigType>> (rig);
                send->start();
            }
            ASSERT_TRUE (DeviceTransferReport::isFollowing());
            const int serial = rig.host->getLastOutcome().serial;

            int moments = 0, unasked = 0, saidWhatItLeaves = 0;
            juce::StringArray asked;
            // The bank's rows were changed here before the send: the question about them is let
            // through (Quit Without Saving), the one about the transfer is answered Cancel.
            ModalRunner::setAnswerer ([&asked] (const ModalRunner::Question& q)
            {
                if (q.title == "Unsaved Changes in the Manager...")
                    return 1;
                asked.add (q.title + ": " + q.message);
                return 0;
            });
            ASSERT_TRUE (rig.pumpUntil ([&]
            {
                if (rig.host->getLastOutcome().serial != serial)
                    return true;
                ++moments;
                asked.clear();
                if (StandaloneFilterWindow::confirmQuit())
                    ++unasked;
                else if (asked.size() == 1 && asked[0].startsWith ("Orvo-Manager Transfers in Progress...: ") && asked[0].contains (c.leaves))
                    ++saidWhatItLeaves;
                return false;
            }, 900000, 1));   // a question at every moment: slow under a sanitizer on loaded cores
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
            EXPECT_GT (moments, 50);
            EXPECT_EQ (unasked, 0) << "of " << moments << " moments of the send";
            EXPECT_GT (saidWhatItLeaves, moments / 2);
            EXPECT_TRUE (rig.host->getLastOutcome().isDone()) << "Cancel keeps the send going to its end";
        };
        if (c.model == 3)
        {
            QuartzRig rig (3, 4, 8192);
            run (rig);
        }
        else
        {
            GraniteRig rig (1, 4, 256);
            run (rig);
        }
    }
}

//==============================================================================
TEST (ManagerBatch, AStopWhileAPresetsAnswerIsOnItsWayCountsWhatTheProcessorAcknowledged)
{
    // Stopped after preset n's last piece went out and before its acknowledgement was read, the
    // send said "n-1 presets were sent" while the processor held n whole.
    QuartzRig rig (3, 4, 8192);
    BankSend<QuartzRig> send (rig);
    send.start();
    auto* protocol = rig.host->getProtocol();
    ASSERT_TRUE (rig.pumpUntil ([&]
    {
        const auto state = rig.host->getBatchState();
        return state.presetToSendCursor >= 16 && state.sendInFlight && ! protocol->isSendingSysEx();
    }, 120000, 1));
    const int n = rig.host->getBatchState().presetToSendCursor + 1;
    Wyn_ProgressWidgetComponent footer;
    footer.buttonClicked (&footer.getCancelButton());
    ASSERT_TRUE (runToReport (rig));
    EXPECT_EQ (DeviceTransferReport::getLastWords(),
               "Send Bank Stopped!\nThe send of bank A was stopped at preset " + juce::String (n + 1) + "; " + juce::String (n)
               + " of 128 presets were sent and bank A on the processor is now partly written.");
    ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet(); }));
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (peerPreset (rig.peer, k), k < n ? send.sent[(size_t) k] : factoryData (rig.peer, k)) << "slot " << k;
}

//==============================================================================
TEST (ManagerBatch, TheStatusLineCountsABankSendsPresetsAsTheFooterDoes)
{
    // The line showed the percentage of the preset going now (6, 31, 15, 24 ...) while the
    // footer counted presets: both count the presets.
    QuartzRig rig (3, 4, 8192);
    auto& midi = *MidiManager::getInstance();
    midi.setStatusTicksByHand (true);
    ASSERT_TRUE (rig.pumpUntil ([&] { midi.updateStatus(); return midi.isDeviceConnected(); }));
    BankSend<QuartzRig> send (rig);
    Wyn_ProgressWidgetComponent footer;
    send.start();
    auto* protocol = rig.host->getProtocol();
    ASSERT_TRUE (rig.pumpUntil ([&]
    {
        return rig.host->getBatchState().presetToSendCursor == 35 && protocol->getStatusText().startsWith ("Status : Sysex Send : ");
    }, 120000, 1));
    midi.updateStatus();
    footer.refresh();
    EXPECT_EQ (footer.getText(), "Preset 36 of 128");
    EXPECT_EQ (juce::String::fromUTF8 (statusLineText), "Status : Sysex Send : Preset 36 of 128 : "
                                                        + juce::String (juce::roundToInt (footer.getShownValue() * 100.0)) + "%");
    midi.setStatusTicksByHand (false);
    footer.buttonClicked (&footer.getCancelButton());
    ASSERT_TRUE (runToReport (rig));
}

TEST (ManagerBatch, AFailedQuartzDownloadLeavesTheFooterAtWhatArrived)
{
    QuartzRig rig (3, 4, 8192);
    Answers answers;
    Wyn_ProgressWidgetComponent footer;
    rig.peer.silentFromPreset = 128 + 20;
    XMLFunctionMapper::executeFunction (21, {}, &rig.bank (1), nullptr);
    ASSERT_TRUE (runToReport (rig, 20));
    ASSERT_EQ (DeviceTransferReport::getLastResult().outcome, KestrixTransferOutcome::noAnswer);
    // The status ticks find the silent processor gone (the link then has no progress of its
    // own), then back: the bar holds what the download reached all the while.
    auto& midi = *MidiManager::getInstance();
    midi.setStatusTicksByHand (true);
    ASSERT_TRUE (rig.pumpUntil ([&] { midi.updateStatus(); return ! midi.isDeviceConnected() && rig.isQuiet(); }, 20000, 5));
    footer.refresh();
    EXPECT_EQ (footer.getText(), "20 of 128");
    EXPECT_NEAR (footer.getShownValue(), 20.0 / 128.0, 1e-9);
    rig.peer.silent = false;
    rig.peer.silentFromPreset = -1;
    ASSERT_TRUE (rig.pumpUntil ([&] { midi.updateStatus(); return midi.isDeviceConnected(); }, 20000, 5));
    midi.setStatusTicksByHand (false);
    footer.refresh();
    EXPECT_EQ (footer.getText(), "20 of 128");
}
