#include "support/SyncRig.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "support/ProgramPresetManager.h"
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
    struct Case { std::vector<int> untick; int selection; std::vector<int> banks; juce::StringArray files; };
    const Case cases[] {
        { { 1, 2 }, 9, { 0 }, { "SYNC_AND_BACKUP_A_11-06-30_14-05-09.syx" } },
        { { 0, 1, 2 }, 8, {}, {} },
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
        juce::String words = "Sync And Backup Finished!";
        if (! c.files.isEmpty())
            words << "\nThe backup of bank(s) A was written to " << KestrixSyncAndBackupThread::getBackupsFolder().getFullPathName() << ".";
        EXPECT_EQ (asked.getLast().message, words);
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

TEST (SyncAndBackup, ABackupThatCannotBeWrittenIsReported)
{
    QuartzSync rig (3);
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
