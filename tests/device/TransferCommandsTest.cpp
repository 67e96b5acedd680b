// The manager's device transfer commands run end to end: the dispatcher starts a batch on the
// current protocol host, which talks over the in-process MIDI link to a simulated processor of
// either generation. What arrived is checked by its bytes, at the processor and in the library.
#include "device/TransferCommandsSupport.h"

using namespace transfercommands;

TEST (TransferCommands, DownloadBankFetchesTheBanksOfItsMask)
{
    // All three of the second generation's banks (384 presets one by one) would add little to
    // A and C, and much to the test's time under the sanitizers.
    struct Case { int model; const char* mask; std::vector<int> banks; };
    const Case cases[] { { 3, "5", { 0, 2 } }, { 3, "8", {} }, { 1, "5", { 0, 2 } }, { 1, "-1", { 0, 1, 2 } }, { 1, "8", {} } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " " + c.mask);
        if (c.model == 3)
            downloadBanks<QuartzRig> (c.model, c.mask, c.banks);
        else
            downloadBanks<GraniteRig> (c.model, c.mask, c.banks);
    }
}

TEST (TransferCommands, UploadThisBankSendsABankFileToTheBankChosenInTheDialog)
{
    uploadBankFile<QuartzRig> (3, 3, false);
    uploadBankFile<GraniteRig> (1, 2, false);
    uploadBankFile<GraniteRig> (1, 3, true);
}

TEST (TransferCommands, SyncMasksReachTheProcessorAsRequestsForTheirBanksOnly)
{
    // view: the bank the command runs in (0-2), or -1 for a folder of the library.
    struct Case { int model; int command; const char* args; int view; juce::String ticks; std::vector<int> banks; juce::String backups; };
    const Case cases[] {
        { 3, 9, "",  1, "",     { 1 },       "B" },
        { 1, 9, "5", 1, "",     { 0, 2 },    "AC" },
        { 3, 8, "",  1, "0101", { 1 },       "B" },
        { 1, 9, "",  2, "",     { 2 },       "C" },
        { 1, 9, "-1", 2, "",    { 0, 1, 2 }, "ABC" },
        // A folder mirrors no bank and counts as bank A.
        { 1, 9, "",  -1, "",    { 0 },       "A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " " + juce::String (c.command) + " '" + c.args + "' " + juce::String (c.view));
        auto run = [&c] (auto& rig)
        {
            // The dialog, when the command shows it, is confirmed as it opens.
            juce::String ticks;
            answerSyncDialog (&ticks);
            bool completed = false;
            XMLFunctionMapper::setSyncLauncher ([&] (int banks, juce::Component* parent, bool dialog, int initialTicks)
            {
                rig.runWindowUntilEnd (5);
                rig.sync.launchSyncAndBackup (&completed, banks, parent, 5, dialog, initialTicks);
            });

            AssetDB::Ptr folder = AssetManager::getInstance()->openDB (rig.workspace.location (ORVOEDIT_BANKS));
            iDBHost* host = c.view >= 0 ? static_cast<iDBHost*> (&rig.bank (c.view)) : folder.get();
            XMLFunctionMapper::executeFunction (c.command, c.args, host, nullptr);
            XMLFunctionMapper::setSyncLauncher ({});

            EXPECT_TRUE (completed);
            EXPECT_EQ (rig.lastBox(), "Sync And Backup Finished!\nThe backup of bank(s) " + c.backups + " was written to "
                                      + KestrixSyncAndBackupThread::getBackupsFolder().getFullPathName() + ".");
            EXPECT_EQ (ticks, c.ticks);
            EXPECT_EQ (banksAskedOf (rig.peer), c.banks);
            juce::StringArray letters;
            for (auto& f : rig.backupFiles())
                if (f.getFileName().startsWith ("SYNC_AND_BACKUP_"))
                    letters.add (f.getFileName().substring (16, 17));
            letters.sort (false);
            EXPECT_EQ (letters.joinIntoString (""), c.backups);
        };
        if (c.model == 3)
        {
            SyncRig<QuartzDevicePeer> rig (3);
            run (rig);
        }
        else
        {
            SyncRig<GraniteDevicePeer> rig (c.model);
            run (rig);
        }
    }
}

TEST (TransferCommands, ACabinetSentToSlotThreeArrivesThereAndItsFileStays)
{
    auto run = [] (auto& rig, int model)
    {
        QuietQuestions questions;
        auto cabs = AssetManager::getInstance()->getDeviceCabDB();
        ASSERT_NE (cabs, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return cabs->getNumAssets() == (model == 3 ? 4 : 10); }));

        // A cabinet whose every data value says where it lies.
        assettest::Bytes image;
        if (model == 3)
        {
            std::vector<int32_t> words (2048);
            for (size_t i = 0; i < words.size(); ++i)
                words[i] = (int32_t) ((i * 5 + 3) & 0xffff);
            image = SysexCodec::buildCabSysex (words.data(), 0, false);
        }
        else
        {
            image = AssetUtilities::getInstance()->createSysexImage (SYX_CAB_GEN1, 0, "Room");
            for (int i = 0; i < KestrixSysexFrame1::cabDataBytes; ++i)
            {
                image[(size_t) (9 + 2 * i)] = KestrixSysexFrame1::lowNibble ((i * 5 + 3) & 0x7f);
                image[(size_t) (10 + 2 * i)] = KestrixSysexFrame1::highNibble ((i * 5 + 3) & 0x7f);
            }
            SysexCodec::updateSysexChecksum (image.data(), (int) image.size());
        }
        const auto folderPath = rig.workspace.root().getChildFile ("Cabinets To Send");
        const auto file = folderPath.getChildFile ("Room.syx");
        ASSERT_TRUE (assettest::writeFile (file, image));
        auto folder = AssetManager::getInstance()->openDB (folderPath.getFullPathName());
        ASSERT_NE (folder, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return folder->getNumAssets() == 1 && ! folder->getListing()->isStillLoading(); }));
        folder->getAsset (0)->isSelected = true;

        const auto outcome = runCommand (rig, 96, "3", folder.get());
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;

        const int slot = model == 3 ? 2 : 3;
        EXPECT_EQ (cabSlotsSent (rig.peer), std::vector<int> { slot });
        EXPECT_TRUE (holdsCabinet (rig.peer, slot, image));

        // The user's file stays as it was, in its folder.
        EXPECT_EQ (fileBytes (file), image);
        EXPECT_EQ (folder->getNumAssets(), 1);
        EXPECT_EQ (questions.asked(), "");
    };
    {
        QuartzRig rig (3, 4, 8192);
        run (rig, 3);
    }
    {
        GraniteRig rig (1, 4, 8192);
        run (rig, 1);
    }
}

TEST (TransferCommands, AFirstGenerationBankIsBackedUpAndSentWithItsRecordsAndHistoryUntouched)
{
    for (int model : { 1, 0 })   // Granite, Basalt
    {
        SCOPED_TRACE (model);
        GraniteRig rig (model, 4, 8192);
        QuietQuestions questions;
        FixedBackupTime backupTime;
        auto& bank = rig.bank (1);

        // Bank B is fetched, then the processor's own bank B changes: what the send restores shows.
        ASSERT_TRUE (runCommand (rig, 21, {}, &bank).isDone());
        for (int k = 0; k < 128; ++k)
            rig.peer.setPreset (128 + k, Words ((size_t) KestrixSysexFrame1::presetDataBytes, (juce::uint32) (k & 0x7f)));

        struct Kept { assettest::Bytes bytes; int uid; bool modified; };
        auto records = [&bank]
        {
            std::vector<Kept> kept;
            for (int k = 0; k < bank.getNumAssets(); ++k)
                kept.push_back ({ assettest::bytesOf (bank.getAsset (k)), bank.getAsset (k)->uid, bank.getAsset (k)->modified });
            return kept;
        };
        auto same = [] (const std::vector<Kept>& a, const std::vector<Kept>& b)
        {
            return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (const Kept& x, const Kept& y)
                   { return x.bytes == y.bytes && x.uid == y.uid && x.modified == y.modified; });
        };
        const auto before = records();
        const int undoIndex = bank.getUndoIndex(), undoSnapshots = bank.getNumUndoSnapshots();

        // The backup: one well-formed bank B dump holding the cache's presets.
        XMLFunctionMapper::executeFunction (6, {}, &bank, nullptr);
        const auto backups = juce::File (rig.workspace.location (9)).findChildFiles (juce::File::findFiles, false, "BACKUP_BANK_B_*.syx");
        ASSERT_EQ (backups.size(), 1);
        const auto backup = fileBytes (backups[0]);
        EXPECT_EQ (KestrixSysexFrame1::checkDump (backup.data(), backup.size()), "");
        ASSERT_EQ (backup.size(), (size_t) SysexSize::bankGen1);
        EXPECT_EQ (backup[6], 3);
        EXPECT_EQ (backup, bank.buildBankImage (1));

        // The send: the processor takes the dump (it refuses an unsound one) and holds the presets.
        const auto outcome = runCommand (rig, 28, {}, &bank);
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;
        std::vector<DevicePeerTransport::Bytes> banksSent;
        for (auto& m : rig.sentWithFunction (KESTRIX_PATCH_RCV))
            if (m.size() == (size_t) SysexSize::bankGen1)
                banksSent.push_back (m);
        ASSERT_EQ (banksSent.size(), 1u);
        EXPECT_EQ (KestrixSysexFrame1::checkDump (banksSent[0].data(), banksSent[0].size()), "");
        EXPECT_EQ (banksSent[0][6], 3);
        EXPECT_EQ (rig.peer.getLastBankModel(), model);
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (rig.peer.getPreset (128 + k), presetData (bank.getAsset (k))) << k;

        EXPECT_TRUE (same (records(), before));
        EXPECT_EQ (bank.getUndoIndex(), undoIndex);
        EXPECT_EQ (bank.getNumUndoSnapshots(), undoSnapshots);
        EXPECT_EQ (questions.asked(), "");
    }
}

TEST (TransferCommands, WhatASlotCannotHoldIsNotSentOverTheProcessorsCabinet)
{
    // The slot keeps what it held, so sending it would overwrite the processor's cabinet there.
    auto run = [] (auto& rig, int format)
    {
        QuietQuestions questions;
        auto cabs = AssetManager::getInstance()->getDeviceCabDB();
        ASSERT_NE (cabs, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return cabs->getNumAssets() > 3; }));
        const auto slotBefore = assettest::bytesOf (cabs->getAsset (2));

        const auto folderPath = rig.workspace.root().getChildFile ("Not For A Slot");
        ASSERT_TRUE (assettest::writeFile (folderPath.getChildFile ("Other.syx"), AssetUtilities::getInstance()->createSysexImage (format, 0, "Other")));
        auto folder = AssetManager::getInstance()->openDB (folderPath.getFullPathName());
        ASSERT_TRUE (assettest::waitFor ([&] { return folder->getNumAssets() == 1 && ! folder->getListing()->isStillLoading(); }));
        folder->getAsset (0)->isSelected = true;

        const int serial = rig.host->getLastOutcome().serial;
        XMLFunctionMapper::executeFunction (96, "3", folder.get(), nullptr);
        EXPECT_EQ (rig.host->getBatchState().cabToSendCursor, -1);
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.isQuiet() && ! rig.host->isBusy(); }));
        EXPECT_EQ (rig.host->getLastOutcome().serial, serial);
        EXPECT_TRUE (cabSlotsSent (rig.peer).empty());
        EXPECT_EQ (assettest::bytesOf (cabs->getAsset (2)), slotBefore);
        EXPECT_EQ (questions.asked(), "");
    };
    {
        SCOPED_TRACE ("a first-generation cabinet on Quartz");
        QuartzRig rig (3, 4, 8192);
        run (rig, SYX_CAB_GEN1);
    }
    {
        SCOPED_TRACE ("a preset on Granite");
        GraniteRig rig (1, 4, 8192);
        run (rig, SYX_PRESET_GEN1);
    }
}
