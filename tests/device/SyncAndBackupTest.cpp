#include "support/ProtocolTestSupport.h"
#include "AssetManager/AssetTestSupport.h"
#include "AssetManager/AssetManager.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/link/SyncBanksDialog.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "app/ModalRunner.h"
#include "config/PresetManager.h"
#include <gtest/gtest.h>

namespace
{
    // A second-generation processor behind a host, the workspace's device caches open, the
    // modal windows answered by the test and the backup time fixed.
    struct SyncRig
    {
        SyncRig()
        {
            deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
            deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
            deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
            MidiManager::getInstance()->setDeviceManager (deviceManager.get());

            auto* assets = AssetManager::getInstance();
            assets->openLibraryDBs (true);
            for (int b = 0; b < 3; ++b)
                EXPECT_TRUE (assettest::waitFor ([&] { return assets->getBankDB (b)->getNumAssets() == 128; }));

            host = std::make_unique<KestrixMidiProtocol2Host> (clock);
            MidiManager::getInstance()->setCurrentHost (host.get());

            setBackupTimeSource ([] { return juce::Time (2011, 5, 30, 14, 5, 9, 0, true); });
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
            sync.setWaitFunction ([] (int) { juce::Thread::sleep (1); });
        }

        ~SyncRig()
        {
            KestrixSyncAndBackupThread::setWindowRunner ({});
            SyncBanksDialog::setRunner ({});
            ModalRunner::setAnswerer ({});
            setBackupTimeSource ({});
            MidiManager::getInstance()->setCurrentHost (nullptr);
            host.reset();
            MidiManager::getInstance()->setDeviceManager (nullptr);
        }

        // The progress window's loop: pump until the worker or Abort ends it.
        void runWindowUntilEnd (std::function<void (KestrixSyncAndBackupThread&)> during = {})
        {
            KestrixSyncAndBackupThread::setWindowRunner ([this, during] (KestrixSyncAndBackupThread& t)
            {
                runMessageLoopUntil ([&]
                {
                    clock->advance (1);
                    if (during)
                        during (t);
                    return t.getModalResult() >= 0;
                }, 60000);
                return t.getModalResult();
            });
        }

        juce::Array<juce::File> backupFiles() const
        {
            return juce::File (workspace.location (9)).findChildFiles (juce::File::findFiles, false, "*.syx");
        }

        std::vector<int> requestedBanks() const
        {
            std::vector<int> banks;
            for (auto& m : peer.getReceived())
                if (m.size() > 7 && m[5] == SYSEX_PATCH_DUMP && (banks.empty() || banks.back() != m[6]))
                    banks.push_back (m[6]);
            return banks;
        }

        ProtocolSettingsScope settings;
        assettest::Workspace workspace { 3, 4 };
        std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
        std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
        QuartzDevicePeer peer { *backend };
        std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
        std::unique_ptr<KestrixMidiProtocol2Host> host;
        KestrixSyncAndBackupThread sync;
    };

    // Unticks the given boxes (0 A, 1 B, 2 C, 3 backup) and presses SYNC.
    void answerDialog (std::vector<int> untick)
    {
        SyncBanksDialog::setRunner ([untick] (SyncBanksDialog& dialog)
        {
            for (int i : untick)
                dialog.getToggle (i).setToggleState (false, juce::sendNotificationSync);
            dialog.buttonClicked (&dialog.getSyncButton());
            return dialog.getResult();
        });
    }
}

TEST (SyncAndBackup, TheDialogsBoxesChooseTheBanksAndTheBackup)
{
    struct Case { std::vector<int> untick; int selection; std::vector<int> banks; juce::StringArray files; };
    const Case cases[] {
        { { 1, 2 }, 9, { 0 }, { "SYNC_AND_BACKUP_A_11-06-30_14-05-09.syx" } },
        { { 0, 1, 2 }, 8, {}, {} },
    };

    for (const auto& c : cases)
    {
        SyncRig rig;
        answerDialog (c.untick);
        rig.runWindowUntilEnd();
        bool completed = false;

        EXPECT_TRUE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, true, 0));
        EXPECT_TRUE (completed);
        EXPECT_EQ (rig.sync.getSelection(), c.selection);
        EXPECT_EQ (rig.requestedBanks(), c.banks);

        juce::StringArray names;
        for (auto& f : rig.backupFiles())
            names.add (f.getFileName());
        EXPECT_EQ (names, c.files);
        for (auto& f : rig.backupFiles())
            EXPECT_EQ (f.getSize(), 830336);

        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_FALSE (asked.isEmpty());
        EXPECT_EQ (asked.getLast().message, "Sync And Backup Finished!");
    }
}

TEST (SyncAndBackup, ACancelledDialogStartsNothing)
{
    SyncRig rig;
    SyncBanksDialog::setRunner ([] (SyncBanksDialog& d) { d.buttonClicked (&d.getCancelButton()); return d.getResult(); });
    bool completed = false;
    EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, true, 0));
    EXPECT_TRUE (rig.requestedBanks().empty());
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
}

TEST (SyncAndBackup, ABackupThatCannotBeWrittenIsReported)
{
    SyncRig rig;
    // The Backups folder is a plain file: nothing can be written into it.
    const juce::File backups (rig.workspace.location (9));
    ASSERT_TRUE (backups.deleteRecursively());
    ASSERT_TRUE (backups.replaceWithText ("not a folder"));

    rig.runWindowUntilEnd();
    bool completed = false;
    EXPECT_TRUE (rig.sync.launchSyncAndBackup (&completed, 1 | 8, nullptr, 5, false, 0));

    const auto asked = ModalRunner::takeAskedQuestions();
    ASSERT_FALSE (asked.isEmpty());
    EXPECT_NE (asked.getLast().message, "Sync And Backup Finished!");
    EXPECT_TRUE (asked.getLast().message.contains ("could not be written"));
    EXPECT_EQ (rig.sync.getFailedBackups(), "A");
}

TEST (SyncAndBackup, AnAbortedSilentSyncMarksNothingAndReleasesTheHost)
{
    SyncRig rig;
    auto* presets = PresetManager::getInstance();
    presets->setBankPresetStates (-1, 0);
    rig.peer.silent = true;

    int ticks = 0;
    rig.runWindowUntilEnd ([&] (KestrixSyncAndBackupThread& t) { if (++ticks == 50) t.abort(); });
    bool completed = false;
    EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, false, 0));
    EXPECT_FALSE (completed);

    EXPECT_EQ (ModalRunner::takeAskedQuestions().getLast().message, "Sync And Backup Canceled!");
    for (int slot : { 0, 200, 383 })
        EXPECT_EQ (presets->getSlotState (slot), 0) << slot;
    EXPECT_FALSE (rig.host->isBusy());
    EXPECT_FALSE (iKestrixMidiProtocolHost::isReplacementHeld());
}
