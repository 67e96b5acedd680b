// The manager's device transfer commands run end to end: the dispatcher starts a batch on the
// current protocol host, which talks over the in-process MIDI link to a simulated processor of
// either generation. What arrived is checked by its bytes, at the processor and in the library.
#include "support/SyncRig.h"
#include "AssetManager/AssetUtilities.h"
#include "AssetManager/SaveBankAsDialog.h"
#include "AssetManager/XMLFunctionMapper.h"
#include "app/DialogFrame.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include <gtest/gtest.h>
#include <set>

namespace transfercommands
{
    using Words = std::vector<juce::uint32>;

    // The data of a library preset as the processor keeps it: the second generation's 2,048
    // decoded words, the first generation's 1,024 bytes from their nibble pairs.
    Words presetData (const AssetRecord* record)
    {
        Words words;
        if (record == nullptr || record->getRawData() == nullptr)
            return words;
        if (record->getDataSize() == SysexSize::presetGen2)
        {
            const auto* decoded = record->getDecodedImage();
            if (decoded != nullptr)
                words.assign (decoded, decoded + 2048);
            return words;
        }
        const auto* raw = record->getRawData();
        for (int i = 0; i < KestrixSysexFrame1::presetDataBytes && 10 + 2 * i < record->getDataSize(); ++i)
            words.push_back ((juce::uint32) KestrixSysexFrame1::fromNibbles (raw[9 + 2 * i], raw[10 + 2 * i]));
        return words;
    }

    Words peerPreset (const QuartzDevicePeer& peer, int slot)
    {
        const auto image = peer.getPresetImage (slot);
        return Words (image.begin(), image.end());
    }

    Words peerPreset (const GraniteDevicePeer& peer, int slot)   { return peer.getPreset (slot); }

    // What the processor holds in a slot until it is sent another preset.
    Words factoryData (const QuartzDevicePeer&, int slot)
    {
        const auto image = QuartzDevicePeer::factoryImage (slot);
        return Words (image.begin(), image.end());
    }

    Words factoryData (const GraniteDevicePeer&, int slot)   { return GraniteDevicePeer::factoryPreset (slot); }

    // Byte 6 (a bank, a dump kind or a slot) of each message of a function the processor was sent.
    std::vector<int> byteSixOf (const DevicePeerTransport& peer, int function)
    {
        std::vector<int> values;
        for (auto& m : peer.getReceived())
            if (m.size() > 6 && m[5] == function)
                values.push_back (m[6]);
        return values;
    }

    // The banks (0 A, 1 B, 2 C) the processor was asked to send, in the order asked.
    std::vector<int> banksAskedOf (const QuartzDevicePeer& peer)
    {
        auto banks = byteSixOf (peer, SYSEX_PATCH_DUMP);   // one request a preset
        banks.erase (std::unique (banks.begin(), banks.end()), banks.end());
        return banks;
    }

    std::vector<int> banksAskedOf (const GraniteDevicePeer& peer)
    {
        std::vector<int> banks;
        for (int kind : byteSixOf (peer, KESTRIX_PATCH_DUMP))
            if (kind >= 2 && kind <= 4)
                banks.push_back (kind - 2);
        return banks;
    }

    // The slots the processor was sent cabinets for, in order.
    std::vector<int> cabSlotsSent (const QuartzDevicePeer& peer)    { return byteSixOf (peer, SYSEX_CABIR_START); }
    std::vector<int> cabSlotsSent (const GraniteDevicePeer& peer)   { return byteSixOf (peer, KESTRIX_CAB_IR); }

    // The processor's cabinet slot holds the data of a cabinet file.
    bool holdsCabinet (const QuartzDevicePeer& peer, int slot, const assettest::Bytes& file)
    {
        const auto sent = SysexCodec::decodeCabSysex (file.data(), (int) file.size());
        const auto held = peer.getCabinet (slot);
        return ! sent.empty() && sent.size() <= held.size()
            && std::equal (sent.begin(), sent.end(), held.begin(), [] (int32_t a, juce::uint32 b) { return (juce::uint32) a == b; });
    }

    bool holdsCabinet (const GraniteDevicePeer& peer, int slot, const assettest::Bytes& file)
    {
        std::vector<juce::uint8> data;
        for (int i = 0; i < KestrixSysexFrame1::cabDataBytes; ++i)
            data.push_back ((juce::uint8) KestrixSysexFrame1::fromNibbles (file[(size_t) (9 + 2 * i)], file[(size_t) (10 + 2 * i)]));
        return peer.getCabinet (slot) == data;
    }

    // Starts a command and runs the link until the host's batch has ended.
    template <class Rig>
    KestrixTransferResult runCommand (Rig& rig, int command, const juce::String& args, iDBHost* host)
    {
        const int serial = rig.host->getLastOutcome().serial;
        XMLFunctionMapper::executeFunction (command, args, host, nullptr);
        EXPECT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != serial && ! rig.host->isBusy(); }, 240000, 5))
            << "command " << command << " " << args;
        return rig.host->getLastOutcome();
    }

    // A bank file of 128 presets of the rig's generation whose data differ from slot to slot and
    // from anything the processor holds.
    juce::File writeBankFile (const juce::File& file, int model)
    {
        assettest::Bytes bytes;
        if (model == 3)
        {
            for (int k = 0; k < 128; ++k)
            {
                auto words = assettest::presetWords ("Upload " + juce::String (k));
                for (int i = 40; i < 2048; i += 97)
                    words[(size_t) i] = (k * 31 + i) & 0xffff;
                const auto dump = SysexCodec::buildPresetSysex (words.data(), k, false);
                bytes.insert (bytes.end(), dump.begin(), dump.end());
            }
        }
        else
        {
            Words words;
            for (int k = 0; k < 128; ++k)
                for (int i = 0; i < KestrixSysexFrame1::presetDataBytes; ++i)
                    words.push_back ((juce::uint32) ((k * 13 + i * 7 + 5) & 0x7f));
            const auto dump = KestrixSysexFrame1::dump (11593, model, 2, 0, words.data(), words.size());
            bytes.assign (dump.begin(), dump.end());
        }
        EXPECT_TRUE (assettest::writeFile (file, bytes));
        return file;
    }

    assettest::Bytes fileBytes (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto* b = static_cast<const uint8_t*> (data.getData());
        return assettest::Bytes (b, b + data.getSize());
    }

    // Questions answered with 0 and kept, for the test to see none was asked.
    struct QuietQuestions
    {
        QuietQuestions()    { ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; }); ModalRunner::takeAskedQuestions(); }
        ~QuietQuestions()   { ModalRunner::setAnswerer ({}); ModalRunner::setDialogAnswerer ({}); }
        juce::String asked()
        {
            juce::StringArray texts;
            for (auto& q : ModalRunner::takeAskedQuestions())
                texts.add (q.title + ": " + q.message);
            return texts.joinIntoString ("\n");
        }
    };

    struct FixedBackupTime
    {
        FixedBackupTime()    { setBackupTimeSource ([] { return juce::Time (2011, 5, 30, 14, 5, 9, 0, true); }); }
        ~FixedBackupTime()   { setBackupTimeSource ({}); }
    };

    // Runs DOWNLOAD_BANK with a mask in a view of bank B: the banks it names arrive, the others stay.
    template <class Rig>
    void downloadBanks (int model, const char* mask, const std::vector<int>& banks)
    {
        Rig rig (model, 4, 8192);
        QuietQuestions questions;
        std::vector<Words> before;
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 128; ++k)
                before.push_back (presetData (rig.bank (b).getAsset (k)));

        const auto outcome = runCommand (rig, 19, mask, &rig.bank (1));
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;
        EXPECT_EQ (banksAskedOf (rig.peer), banks);

        for (int b = 0; b < 3; ++b)
        {
            const bool fetched = std::find (banks.begin(), banks.end(), b) != banks.end();
            for (int k = 0; k < 128; ++k)
            {
                const auto* record = rig.bank (b).getAsset (k);
                ASSERT_NE (record, nullptr);
                const auto expected = fetched ? peerPreset (rig.peer, b * 128 + k) : before[(size_t) (b * 128 + k)];
                ASSERT_EQ (presetData (record), expected) << "bank " << b << " slot " << k;
                if (fetched)
                {
                    // The slot's file holds what arrived.
                    const auto onDisk = fileBytes (juce::File (record->path));
                    ASSERT_EQ (onDisk, assettest::bytesOf (record)) << "bank " << b << " slot " << k;
                }
            }
        }
        EXPECT_EQ (questions.asked(), "");
    }

    // UPLOAD_THIS_BANK in the bank file's own view, or in its folder's view with the file selected.
    template <class Rig>
    void uploadBankFile (int model, int choice, bool inFolder)
    {
        Rig rig (model, 4, 8192);
        QuietQuestions questions;
        const auto file = writeBankFile (rig.workspace.root().getChildFile ("Banks").getChildFile ("Mine.syx"), model);
        const auto original = fileBytes (file);
        auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
        ASSERT_NE (bankFile, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
        ASSERT_EQ (bankFile->getKind(), DB_BANK_FILE);
        const int undoSnapshots = bankFile->getNumUndoSnapshots();
        AssetDB::Ptr host = bankFile;
        if (inFolder)
        {
            host = AssetManager::getInstance()->openDB (file.getParentDirectory().getFullPathName());
            ASSERT_TRUE (assettest::waitFor ([&] { return host->getNumAssets() == 1 && ! host->getListing()->isStillLoading(); }));
            host->getAsset (0)->isSelected = true;
        }

        // The user picks the bank in the dialog's own box and presses SAVE.
        juce::StringArray shown;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            shown.add (r.title);
            EXPECT_EQ (r.background, DialogFrame::background());
            auto* dialog = dynamic_cast<SaveBankAsDialog*> (r.content);
            if (dialog == nullptr)
                return 0;
            EXPECT_EQ (dialog->getPromptLabel().getText(), SaveBankAsDialog::overwriteWarning);
            dialog->getBankBox().setSelectedId (choice, juce::sendNotificationSync);
            dialog->buttonClicked (&dialog->getSaveButton());
            return dialog->getResult();
        });

        const auto outcome = runCommand (rig, 28, {}, host.get());
        EXPECT_EQ (shown, juce::StringArray ("Select Target Bank In Hardware To Send This Bank To..."));
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;

        const int target = choice - 1;
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (peerPreset (rig.peer, target * 128 + k), presetData (bankFile->getAsset (k))) << "slot " << k;
        // The other banks are as the processor had them.
        for (int b = 0; b < 3; ++b)
            if (b != target)
                for (int k = 0; k < 128; ++k)
                    ASSERT_EQ (peerPreset (rig.peer, b * 128 + k), factoryData (rig.peer, b * 128 + k)) << "bank " << b << " slot " << k;

        // Sending changes neither the file nor its records' history.
        EXPECT_EQ (fileBytes (file), original);
        EXPECT_EQ (bankFile->getNumUndoSnapshots(), undoSnapshots);
        EXPECT_EQ (questions.asked(), "");
    }
}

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
            SyncBanksDialog::setRunner ([&ticks] (SyncBanksDialog& dialog)
            {
                for (int i = 0; i < 4; ++i)
                    ticks << (dialog.getToggle (i).getToggleState() ? "1" : "0");
                dialog.buttonClicked (&dialog.getSyncButton());
                return dialog.getResult();
            });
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
            EXPECT_EQ (rig.lastBox(), "Sync And Backup Finished!");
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
        ASSERT_TRUE (rig.pumpUntil ([&] { return rig.backend->isQuiet() && ! rig.host->isBusy(); }));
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
