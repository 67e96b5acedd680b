#include "support/SyncRig.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "support/ProgramPresetManager.h"
#include "support/HeldStep.h"
#include <gtest/gtest.h>

namespace
{
    using QuartzSync = SyncRig<QuartzDevicePeer>;

    std::vector<int> requestedBanks (const QuartzSync& rig)
    {
        std::vector<int> banks;
        for (auto& m : rig.peer.getReceived())
            if (m.size() > 7 && m[5] == SYSEX_PATCH_DUMP && (banks.empty() || banks.back() != m[6]))
                banks.push_back (m[6]);
        return banks;
    }

}

TEST (SyncAndBackup, TheDialogsBoxesChooseTheBanksAndTheBackup)
{
    struct Case { std::vector<int> untick; int selection; std::vector<int> banks; juce::StringArray files; juce::String words; };
    const Case cases[] {
        { { 1, 2 }, 9, { 0 }, { "SYNC_AND_BACKUP_A_11-06-30_14-05-09.syx" }, "Sync And Backup Finished!" },
        // No backup: the words name none, and say so.
        { { 3 }, 7, { 0, 1, 2 }, {}, "Sync Finished!\nBank(s) ABC were synced.\nNo backup was written (none was asked for)." },
    };

    for (const auto& c : cases)
    {
        QuartzSync rig (3);
        answerSyncDialog (nullptr, c.untick);
        rig.runWindowUntilEnd();
        bool completed = false;

        EXPECT_TRUE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, true, 0));
        EXPECT_TRUE (completed);
        EXPECT_EQ (rig.sync.getSelection(), c.selection);
        EXPECT_EQ (requestedBanks (rig), c.banks);

        juce::StringArray names;
        for (auto& f : rig.backupFiles())
            names.add (f.getFileName());
        EXPECT_EQ (names, c.files);
        for (auto& f : rig.backupFiles())
            EXPECT_EQ (f.getSize(), 830336);

        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_FALSE (asked.isEmpty());
        // The words say where the backups went.
        juce::String words = c.words;
        if (! c.files.isEmpty())
            words << "\nThe backup of bank(s) A was written to " << KestrixSyncAndBackupThread::getBackupsFolder().getFullPathName() << ".";
        EXPECT_EQ (asked.getLast().message, words);
    }
}

// Only the backup ticked, from the dialog or from a caller: no bank to receive, so nothing is
// asked or written, and the words say that nothing was chosen rather than "finished".
TEST (SyncAndBackup, NoBankChosenSaysSoAndDoesNothing)
{
    for (const bool fromDialog : { true, false })
    {
        SCOPED_TRACE (fromDialog ? "dialog" : "caller");
        QuartzSync rig (3);
        answerSyncDialog (nullptr, { 0, 1, 2 });
        rig.runWindowUntilEnd();
        bool completed = false;
        EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, fromDialog ? -1 : 8, nullptr, 5, fromDialog, 0));
        EXPECT_FALSE (completed);
        EXPECT_TRUE (requestedBanks (rig).empty());
        EXPECT_TRUE (rig.backupFiles().isEmpty());
        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_EQ (asked.size(), 1);
        EXPECT_EQ (asked[0].title, "Sync And Backup...");
        EXPECT_TRUE (asked[0].message.startsWith ("Nothing Was Synced!\nNo bank was chosen")) << asked[0].message;
        EXPECT_NE (rig.sync.getLastEnding(), KestrixSyncAndBackupThread::Ending::finished);
    }
}

// A row of a chosen bank with changes of its own (a paste not yet sent) would be replaced for good:
// the sync asks first, naming how many, and Cancel starts nothing and keeps the row.
TEST (SyncAndBackup, UnsavedRowsAreAskedAboutAndCancelKeepsThem)
{
    QuartzSync rig (3);
    auto& bankA = rig.bank (0);
    ASSERT_EQ (bankA.getNumAssets(), 128);
    bankA.getAsset (5, ASSET_ANY)->modified = true;
    rig.bank (1).getAsset (7, ASSET_ANY)->modified = true;   // bank B is not synced: not counted

    bool completed = false;
    EXPECT_FALSE (rig.launch (1 | 8, completed));
    auto asked = ModalRunner::takeAskedQuestions();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Sync And Backup...");
    EXPECT_TRUE (asked[0].message.startsWith ("1 preset of bank A has unsaved changes")) << asked[0].message;
    EXPECT_EQ (asked[0].button1, "Replace");
    EXPECT_TRUE (asked[0].cancelIsDefault);
    EXPECT_TRUE (requestedBanks (rig).empty());
    EXPECT_TRUE (bankA.getAsset (5, ASSET_ANY)->modified);

    // Replace: the processor's bank takes the rows' places.
    ModalRunner::setAnswerer ([] (const ModalRunner::Question& q) { return q.button1 == "Replace" ? 1 : 0; });
    EXPECT_TRUE (rig.launch (1 | 8, completed));
    EXPECT_EQ (requestedBanks (rig), std::vector<int> { 0 });
    EXPECT_FALSE (bankA.getAsset (5, ASSET_ANY)->modified);
    EXPECT_TRUE (rig.bank (1).getAsset (7, ASSET_ANY)->modified);
    rig.bank (1).getAsset (7, ASSET_ANY)->modified = false;
}

TEST (SyncAndBackup, ACancelledDialogStartsNothing)
{
    QuartzSync rig (3);
    SyncBanksDialog::setRunner ([] (SyncBanksDialog& d) { d.buttonClicked (&d.getCancelButton()); return d.getResult(); });
    bool completed = false;
    EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, true, 0));
    EXPECT_TRUE (requestedBanks (rig).empty());
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
}

// Every bank arrived, but a backup or a bank's cache could not be written: the sync is headed as
// failed (as one that stored nothing is), and the lines under it say what was stored.
TEST (SyncAndBackup, ABackupOrABankCacheThatCannotBeWrittenHeadsTheWordsAsFailed)
{
    struct Case { const char* what; int selection; std::vector<int> unwritableBanks; const char* failedBackups;
                  std::vector<const char*> lines; };
    const Case cases[] = {
        { "bank A, its backup not written", 1 | 8, {}, "A",
          { "\nThe backup of bank(s) A could not be written to the Backups folder.",
            "\nThe bank cache holds every preset of bank(s) A." } },
        { "three banks, two caches and every backup not written", 7 | 8, { 1, 2 }, "ABC",
          { "\nThe backup of bank(s) ABC could not be written to the Backups folder.",
            "\nThe bank cache holds every preset of bank(s) A.",
            "\nThe bank cache holds none of the 128 presets of bank B.",
            "\nThe bank cache holds none of the 128 presets of bank C." } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QuartzSync rig (3);
        // The Backups folder, and the folders of the banks named, are plain files: nothing can be
        // written into them.
        std::vector<juce::File> unwritable { juce::File (rig.workspace.location (9)) };
        for (int bank : c.unwritableBanks)
            unwritable.push_back (juce::File (rig.bank (bank).getLocationPath()));
        for (auto& folder : unwritable)
        {
            ASSERT_TRUE (folder.deleteRecursively());
            ASSERT_TRUE (folder.replaceWithText ("not a folder"));
        }

        rig.runWindowUntilEnd();
        bool completed = false;
        rig.sync.launchSyncAndBackup (&completed, c.selection, nullptr, 5, false, 0);

        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_FALSE (asked.isEmpty());
        const auto words = asked.getLast().message;
        EXPECT_TRUE (words.startsWith ("Sync And Backup Failed!\n")) << words;
        EXPECT_EQ (asked.getLast().icon, juce::MessageBoxIconType::WarningIcon);
        for (auto* line : c.lines)
            EXPECT_TRUE (words.contains (line)) << line << " in " << words;
        EXPECT_EQ (rig.sync.getFailedBackups(), c.failedBackups);
        EXPECT_EQ (rig.sync.getLastEnding(), KestrixSyncAndBackupThread::Ending::failed);
    }
}

// The program's preset manager is reached through the link's own interface of it.
TEST (SyncAndBackup, ASyncOfEveryBankThatRanToItsEndMarksEveryPresetInStep)
{
    QuartzSync rig (3);
    ProgramPresetManager presets;
    presets->setBankPresetStates (-1, 0);

    bool completed = false;
    EXPECT_TRUE (rig.launch (-1, completed));
    EXPECT_TRUE (completed);
    EXPECT_EQ (requestedBanks (rig), (std::vector<int> { 0, 1, 2 }));
    for (int slot : { 0, 200, 383 })
        EXPECT_EQ (presets->getSlotState (slot), 2) << slot;
}

TEST (SyncAndBackup, AnAbortedSilentSyncMarksNothingAndReleasesTheHost)
{
    QuartzSync rig (3);
    ProgramPresetManager presets;
    presets->setBankPresetStates (-1, 0);
    rig.peer.silent = true;

    int ticks = 0;
    rig.runWindowUntilEnd (1, [&] (KestrixSyncAndBackupThread& t) { if (++ticks == 50) t.abort(); });
    bool completed = false;
    EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, false, 0));
    EXPECT_FALSE (completed);

    EXPECT_EQ (ModalRunner::takeAskedQuestions().getLast().message, "Sync And Backup Canceled!");
    for (int slot : { 0, 200, 383 })
        EXPECT_EQ (presets->getSlotState (slot), 0) << slot;
    EXPECT_FALSE (rig.host->isBusy());
    EXPECT_FALSE (iKestrixMidiProtocolHost::isReplacementHeld());
}

// Abort while the worker's step is held (a silent processor, a busy machine): the window waits
// for the worker to end, and the worker asks for no bank after the abort. A stop with a bound
// killed the worker there and ended the program.
TEST (SyncAndBackup, AnAbortWaitsForAHeldWorkerToEnd)
{
    QuartzSync rig (3);
    ProgramPresetManager presets;
    presets->setBankPresetStates (-1, 0);
    rig.peer.silent = true;

    HeldStep held (1500);   // past the second the sync's stop once gave its worker
    rig.sync.setWaitFunction ([&held] (int) { held.hold(); });
    bool aborted = false;
    rig.runWindowUntilEnd (1, [&] (KestrixSyncAndBackupThread& t)
    {
        if (! aborted && held.reached.wait (0))
        {
            aborted = true;
            t.abort();
        }
    });
    bool completed = false;
    EXPECT_FALSE (rig.sync.launchSyncAndBackup (&completed, -1, nullptr, 5, false, 0));
    EXPECT_FALSE (completed);

    EXPECT_TRUE (held.sawStop.load());
    EXPECT_EQ (held.steps(), 1);
    EXPECT_TRUE (requestedBanks (rig).empty());
    EXPECT_EQ (ModalRunner::takeAskedQuestions().getLast().message, "Sync And Backup Canceled!");
    EXPECT_FALSE (rig.host->isBusy());
    EXPECT_FALSE (iKestrixMidiProtocolHost::isReplacementHeld());
}
