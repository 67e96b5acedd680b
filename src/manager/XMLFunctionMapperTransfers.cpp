#include "manager/XMLFunctionMapper.h"
#include "manager/AssetEditCommands.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "library/AssetUtilities.h"
#include "manager/DeviceTransferReport.h"
#include "library/LibraryFiles.h"
#include "manager/SaveBankAsDialog.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/KestrixBatchState.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "library/AssetRecord.h"
#include <algorithm>

namespace
{
    XMLFunctionMapper::SyncLauncher syncLauncher;

    iKestrixMidiProtocolHost* deviceHost()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentHost() : nullptr;
    }

    bool isQuartz()   { return AssetLibraryEnvironment::getModelIndex() == 3; }

    // The device host, with the batch about to start on it followed until it ends, so the user
    // is told how it ended. Null (and nothing followed) without a processor link.
    iKestrixMidiProtocolHost* followedHost (const juce::String& what)
    {
        auto* h = deviceHost();
        if (h != nullptr)
            DeviceTransferReport::begin (what, h);
        return h;
    }

    juce::String lettersOf (const int (&flags)[3])
    {
        juce::StringArray letters;
        for (int i = 0; i < 3; ++i)
            if (flags[i] != 0)
                letters.add (KestrixTransferWords::bankLetter (i));
        return letters.joinIntoString (" and ");
    }

    /*  A whole bank sent replaces every preset of the processor's bank, which nothing in the
        program can bring back: the user says so first, and Return keeps it from happening.   */
    bool confirmBankOverwrite (const juce::String& banks, const juce::String& source)
    {
        ModalRunner::Question question;
        question.kind = ModalRunner::Question::Kind::okCancel;
        question.icon = juce::MessageBoxIconType::WarningIcon;
        question.title = "Send Bank...";
        const bool several = banks.contains (" and ");
        question.message = "Send " + source + " to " + (several ? "banks " : "bank ") + banks + " of the processor?\n"
                           + "This overwrites all 128 presets of " + (several ? "each of these banks" : "bank " + banks)
                           + " on the processor.";
        question.button1 = "Send";
        question.button2 = "Cancel";
        question.cancelIsDefault = true;
        return ModalRunner::ask (question) == 1;
    }

    /*  A batch already under way on the device host (the one the manager follows, or any
        other) would have its end taken by a second one started beside it: the second is
        refused, naming the one that runs, and the first ends with its own words.            */
    bool refusedWhileBatchRuns()
    {
        DeviceTransferReport::checkNow();
        juce::String running;
        if (DeviceTransferReport::isFollowing())
            running = "\"" + DeviceTransferReport::getFollowedWhat() + "\" is";
        else if (auto* h = deviceHost(); h != nullptr && h->hasBatchUnderWay())
        {
            // The walk that fetches the cabinets' names again after a cabinet send is the
            // program's own, not the user's: a command goes ahead beside it, as it always has.
            if (auto* batchHost = dynamic_cast<KestrixMidiProtocolHost*> (h))
            {
                const auto state = batchHost->getBatchState();
                if (state.cabNameCursor >= 0 && ! state.bankBusy && ! state.presetBusy && state.presetToSendCursor < 0
                    && state.presetToReceiveCursor < 0 && state.cabToSendCursor < 0 && state.bankToSendCursor < 0
                    && state.bankToReceiveCursor < 0 && state.bankToSendNext < 0)
                    return false;
            }
            running = "Another transfer with the processor is";
        }
        if (running.isEmpty())
            return false;
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Transfer Still Running...",
                                  running + " still running.\nWait for it to end (or stop it) before starting another transfer;"
                                  " nothing else was started.");
        return true;
    }

    juce::String slotList (const std::vector<int>& numbers)   { return AssetDB::slotListText (numbers); }

    bool isUnknownPlaceholder (const AssetRecord& record, int number)   { return AssetDB::isNeverReceived (record, number); }

    // The first of the editor's banks flagged that holds slots never received refuses the send.
    bool refusedForAnyPlaceholders (const int (&flags)[3])
    {
        auto* manager = AssetDB::getLibrary();
        for (int bank = 0; bank < 3 && manager != nullptr; ++bank)
            if (flags[bank] != 0)
                if (auto db = manager->getBankDB (bank))
                    if (XMLFunctionMapper::refusedForPlaceholders (*db, "The editor's bank " + KestrixTransferWords::bankLetter (bank), false))
                        return true;
        return false;
    }

    /*  A stand-in copied over a row is marked changed like any paste, and "Send Changed
        Presets" would empty the processor's slot with it: the changed rows that hold one
        refuse the send, in the words Send Selected gives.                                  */
    bool refusedForChangedPlaceholders (const AssetDB& rows, const juce::String& what)
    {
        std::vector<int> numbers;
        for (int number : rows.findNeverReceivedSlots())
            if (const auto* record = rows.getAsset (number % 128); record != nullptr && record->modified)
                numbers.push_back (number);
        if (numbers.empty())
            return false;
        const bool one = numbers.size() == 1;
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Send Changed Presets Refused...",
                                  juce::String (one ? "Preset " : "Presets ") + slotList (numbers) + " of " + what
                                      + (one ? " was never received from the processor: it is a placeholder, not a preset.\n"
                                             : " were never received from the processor: they are placeholders, not presets.\n")
                                      + "Download the bank first, or put presets the editor holds in "
                                      + (one ? "that row." : "those rows.") + "\nNothing was sent.");
        return true;
    }

    /*  The question before presets go over the processor's own (Send Selected, Send Changed):
        how many, from where, and which slots of which bank they overwrite. Cancel is the
        default, so Return keeps the processor's presets.                                   */
    bool confirmPresetOverwrite (const juce::String& title, const std::vector<int>& numbers, const juce::String& from, int bank)
    {
        const auto letter = KestrixTransferWords::bankLetter (bank);
        const bool one = numbers.size() == 1;
        ModalRunner::Question question;
        question.kind = ModalRunner::Question::Kind::okCancel;
        question.icon = juce::MessageBoxIconType::WarningIcon;
        question.title = title;
        question.message = "Send " + juce::String ((int) numbers.size()) + (one ? " preset" : " presets") + " of " + from
                           + " to bank " + letter + " of the processor?\n"
                           + "This overwrites " + (one ? "preset " : "presets ") + slotList (numbers) + " of bank " + letter
                           + " on the processor.";
        question.button1 = "Send";
        question.button2 = "Cancel";
        question.cancelIsDefault = true;
        return ModalRunner::ask (question) == 1;
    }

    // The rows of a processor bank or a bank file as the transfer questions name them.
    juce::String describeRows (const AssetDB& rows)
    {
        if (rows.getKind() == DB_DEVICE_BANK)
            return "the editor's bank " + KestrixTransferWords::bankLetter (juce::jlimit (0, 2, rows.getBankIndex()));
        return "the bank file \"" + juce::File (rows.getBankFilePath().isNotEmpty() ? rows.getBankFilePath()
                                                                                    : rows.getLocationPath()).getFileName() + "\"";
    }

    // Send Changed asks as Send Selected does, naming the changed rows' slots; with no row
    // changed there is nothing to overwrite, and the batch says so itself.
    bool confirmChangedPresetsOverwrite (const AssetDB& rows)
    {
        const int bank = juce::jlimit (0, 2, rows.getBankIndex());
        std::vector<int> numbers;
        for (int i = 0; i < KestrixBatchState::maxItems; ++i)
            if (const auto* record = rows.getAssetUnchecked (i, ASSET_ANY); record != nullptr && record->modified)
                numbers.push_back (bank * 128 + i);
        return numbers.empty() || confirmPresetOverwrite ("Send Changed Presets...", numbers, describeRows (rows), bank);
    }

    void refuseSend (const juce::String& why)
    {
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Send Selected Presets Refused...", why + "\nNothing was sent.");
    }

    // A preset to send: the processor's number (bank * 128 + slot) it goes to, its name and a
    // copy of its record, taken before any modal question lets the records be rebuilt.
    struct ChosenPreset
    {
        int number;
        juce::String name;
        std::shared_ptr<AssetRecord> copy;
    };

    /*  Sends what the user selected in the view the command came from: the rows of a device
        bank or a bank file (each to its own slot), or the preset files of a folder (each to the
        slot its dump names). The processor's presets are overwritten only after the user said
        so; a slot never received from the processor, a preset of the other generation and two
        presets for one slot are refused with words, and then nothing is sent.               */
    void sendSelectedPresetsFrom (iDBHost* host, AssetDB& db, AssetDB::Ptr source, bool bankLike)
    {
        const int kind = db.getKind();
        std::vector<ChosenPreset> chosen;
        juce::String from;
        auto take = [&chosen] (int number, const AssetRecord& record)
        {
            chosen.push_back ({ number, record.name, std::make_shared<AssetRecord> (record) });
        };
        if (kind == DB_DEVICE_BANK || bankLike)
        {
            auto& rows = kind == DB_DEVICE_BANK ? db : *source;
            const int bank = juce::jlimit (0, 2, rows.getBankIndex());
            for (int i = 0; i < KestrixBatchState::maxItems; ++i)
                if (auto* record = rows.getAssetUnchecked (i, ASSET_ANY); record != nullptr && record->isSelected)
                    take (bank * 128 + i, *record);
            from = describeRows (rows);
        }
        else
        {
            const int wanted = isQuartz() ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
            const auto indexes = host->getSelectedIndexes();
            for (int index : indexes)
            {
                auto* record = db.getAsset (index, ASSET_ANY);
                if (record == nullptr || record->type != ASSET_PRESET)
                    continue;
                // The copy reads an image the listing has not read yet; its number is then known.
                auto copy = std::make_shared<AssetRecord> (*record);
                if (copy->format != wanted || copy->getRawData() == nullptr)
                    return refuseSend ("\"" + copy->name + "\" is not a preset of this processor model.");
                chosen.push_back ({ copy->number, copy->name, copy });
            }
            std::sort (chosen.begin(), chosen.end(), [] (const ChosenPreset& a, const ChosenPreset& b) { return a.number < b.number; });
            from = "the folder \"" + juce::File (db.getLocationPath()).getFileName() + "\"";
        }

        juce::StringArray banks;
        for (size_t i = 0; i < chosen.size(); ++i)
        {
            const auto& c = chosen[i];
            const auto letter = KestrixTransferWords::bankLetter (c.number / 128);
            if (! juce::isPositiveAndBelow (c.number, 3 * 128) || c.copy->getRawData() == nullptr)
                return refuseSend ("\"" + c.name + "\" names no preset slot of the processor.");
            banks.addIfNotAlreadyThere (letter);
            if (i > 0 && chosen[i - 1].number == c.number)
                return refuseSend ("\"" + chosen[i - 1].name + "\" and \"" + c.name + "\" are both meant for preset "
                                   + slotList ({ c.number }) + " of bank " + letter + ".");
            if (isUnknownPlaceholder (*c.copy, c.number))
                return refuseSend ("Preset " + slotList ({ c.number }) + " of bank " + letter
                                   + " was never received from the processor: it is a placeholder, not a preset.\n"
                                   "Download the bank first, or choose presets the editor holds.");
        }
        if (banks.size() > 1)
            return refuseSend ("The selected presets are meant for banks " + banks.joinIntoString (" and ")
                               + " of the processor; send the presets of one bank at a time.");

        const int bank = chosen.empty() ? juce::jlimit (0, 2, (bankLike ? source.get() : &db)->getBankIndex()) : chosen.front().number / 128;

        // A folder's presets stand in their slots of a container of the bank's 128 slots, which
        // the batch reads until its end; the device bank's cache takes each preset as the
        // processor acknowledges it.
        AssetDB::Ptr staged;
        if (kind != DB_DEVICE_BANK && ! bankLike)
        {
            staged = new AssetDB();
            for (int i = 0; i < KestrixBatchState::maxItems; ++i)
                staged->insertAsset (new AssetRecord(), -1);
            for (auto& c : chosen)
            {
                auto* copy = new AssetRecord (*c.copy);
                std::vector<uint8_t> image (c.copy->getRawData(), c.copy->getRawData() + c.copy->getDataSize());
                SysexCodec::setDumpSlotNumber (c.number, image.data(), (int) image.size(), false);
                copy->setData (image.data(), (int) image.size(), true, false);
                copy->isSelected = true;
                staged->removeAsset (c.number % 128);
                staged->insertAsset (copy, c.number % 128);
            }
        }

        if (! chosen.empty())
        {
            std::vector<int> numbers;
            for (auto& c : chosen)
                numbers.push_back (c.number);
            // The modal loop may rebuild the records: the rows are marked again afterwards.
            const XMLFunctionMapper::SelectionByIdentity selection (kind == DB_DEVICE_BANK ? host : (bankLike ? source.get() : host));
            const bool send = confirmPresetOverwrite ("Send Selected Presets...", numbers, from, bank);
            selection.restore();
            if (! send)
                return;
        }

        auto* h = deviceHost();
        if (h == nullptr)
            return;
        followedHost ("Send Selected Presets");
        if (kind == DB_DEVICE_BANK)
            h->sendSelectedPresets (bank, nullptr);
        else if (bankLike)
            h->sendSelectedPresets (-1, source.get());
        else
        {
            DeviceTransferReport::holdUntilEnd (staged.get());
            h->sendSelectedPresets (bank, staged.get());
        }
    }

    // An asset's image numbered for slot 0: a cabinet and its copy in a slot compare equal.
    std::vector<uint8_t> slotFreeImage (const AssetRecord& record)
    {
        std::vector<uint8_t> image (record.getRawData(), record.getRawData() + record.getDataSize());
        SysexCodec::setDumpSlotNumber (0, image.data(), (int) image.size(), false);
        return image;
    }
}

//==============================================================================
juce::File AssetDB::createFolder (const juce::String& name)
{
    const juce::File folder (getLocationPath());
    if (getKind() != DB_FOLDER || ! juce::File::isAbsolutePath (getLocationPath()) || ! folder.isDirectory())
        return {};
    // The name is made legal (no separator, no "..", not hidden) and numbered when taken, so
    // the new folder always lies inside this one and replaces nothing.
    const auto made = LibraryFiles::freeFile (folder, name, {});
    if (! made.getParentDirectory().isAChildOf (folder.getParentDirectory()) || made.getParentDirectory() != folder
        || ! made.createDirectory().wasOk())
        return {};
    refresh (true);
    return made;
}

void AssetDB::setAssetSelected (int index, bool selected)
{
    if (auto* record = getAsset (index, ASSET_ANY))
        record->isSelected = selected;
}

//==============================================================================
void XMLFunctionMapper::createNewAssetFor (int commandId, const juce::String& arguments, iDBHost* host)
{
    auto* db = host != nullptr ? host->getDB() : nullptr;
    if (db == nullptr)
        return;
    iDBHost* target = host;
    AssetDB::Ptr folderDB;
    if (auto* first = db->getAsset (host->getFirstSelectedIndex(), ASSET_ANY);
        first != nullptr && first->type == ASSET_FOLDER && arguments != "HERE")
        if (auto* manager = AssetDB::getLibrary())
            if ((folderDB = manager->openDB (first->path)) != nullptr)
                target = folderDB.get();
    createNewAsset (target, commandId == 75 ? 32 : commandId == 76 ? 1 : 2);
}

void XMLFunctionMapper::createNewAsset (iDBHost* target, int kind)
{
    AssetDB::Ptr db = target != nullptr ? target->getDB() : nullptr;
    if (db == nullptr || db->getKind() != DB_FOLDER)
        return;
    const juce::String question = kind == 32 ? "New Folder Name..." : kind == 1 ? "New Bank File Name..." : "New Preset Name...";
    const SelectionByIdentity selection (target);
    const auto text = ModalRunner::askForText (question, question);
    selection.restore();
    if (text.isEmpty())
        return;
    // A write into a folder that went would make it anew; one that fails says where.
    const auto failed = [&db] (const juce::String& what)
    {
        AssetEditCommands::showFailure (juce::Result::fail (db->isLocationGone() ? db->describeLocationGone()
                                                            : what + " could not be made in " + db->getLocationPath() + "."));
    };
    if (kind == 32)
    {
        if (db->isLocationGone() || db->createFolder (text) == juce::File())
            failed ("The folder \"" + text + "\"");
        return;
    }
    auto* utilities = AssetUtilities::getInstance();
    if (utilities == nullptr)
        return;
    const int format = kind == 1 ? (isQuartz() ? 128 : 1) : (isQuartz() ? 16 : 2);
    const auto image = utilities->createSysexImage (format, 0, text);
    if (image.empty())
        return;
    // A legal, free name: a new file never replaces an asset already there.
    if (db->isLocationGone() || db->writeAssetFile (image.data(), (int) image.size(), text, true) < 0)
        failed ((kind == 1 ? "The bank file \"" : "The preset file \"") + text + "\"");
    db->refresh (true);
}

//==============================================================================
void XMLFunctionMapper::setSyncLauncher (SyncLauncher launcher)   { syncLauncher = std::move (launcher); }

void XMLFunctionMapper::bankFlagsFromSelection (iDBHost* host, int (&flags)[3])
{
    flags[0] = flags[1] = flags[2] = 0;
    auto* db = host != nullptr ? host->getDB() : nullptr;
    if (db == nullptr)
        return;
    const auto indexes = host->getSelectedIndexes();
    for (auto index : indexes)
        if (auto* r = db->getAsset (index, ASSET_ANY); r != nullptr && r->nodeXml != nullptr)
        {
            const auto function = r->nodeXml->getStringAttribute ("function");
            if (function == "KESTRIX_BANKA") flags[0] = 1;
            if (function == "KESTRIX_BANKB") flags[1] = 1;
            if (function == "KESTRIX_BANKC") flags[2] = 1;
        }
}

bool XMLFunctionMapper::refusedForPlaceholders (const AssetDB& bank, const juce::String& what, bool backup)
{
    const auto why = bank.describeNeverReceivedSlots (what, backup);
    if (why.isEmpty())
        return false;
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, backup ? "Save Bank To Backups Refused..." : "Send Bank Refused...", why);
    return true;
}

void XMLFunctionMapper::bankFlagsFromMask (int mask, int (&flags)[3])
{
    for (int i = 0; i < 3; ++i)
        flags[i] = mask == -1 || (mask & (1 << i)) != 0 ? 1 : 0;
}

void XMLFunctionMapper::uploadSelectedAssets (iDBHost* host)
{
    runDeviceTransfer (31, {}, host, nullptr, nullptr);
}

void XMLFunctionMapper::downloadSelectedAssets (iDBHost* host)
{
    runDeviceTransfer (23, {}, host, nullptr, nullptr);
}

bool XMLFunctionMapper::runDeviceTransfer (int commandId, const juce::String& arguments, iDBHost* host,
                                           AssetManagerComponent* view, juce::Component* target)
{
    AssetDB::Ptr db = host != nullptr ? host->getDB() : nullptr;
    if (db == nullptr)
        return true;
    const int kind = db->getKind();
    const int bank = db->getBankIndex();
    auto* first = db->getAsset (host->getFirstSelectedIndex(), ASSET_ANY);

    // A bank file selected in a folder is the source of what is sent or fetched.
    AssetDB::Ptr source = db;
    const bool bankSelected = first != nullptr && first->type == ASSET_BANK;
    if (bankSelected)
        if (auto* manager = AssetDB::getLibrary())
            if (auto opened = manager->openDB (first->path))
                source = opened;
    const bool bankLike = kind == DB_BANK_FILE || bankSelected;

    // One batch at a time: an audition alone goes beside nothing and is left to the host.
    if (deviceHost() != nullptr && ! (commandId == 96 && arguments.getIntValue() < 1) && refusedWhileBatchRuns())
        return true;

    int flags[3] = { 0, 0, 0 };
    const juce::String letter = KestrixTransferWords::bankLetter (bank);

    // A download replaces rows, and unsaved ones are asked about first (with a processor to
    // download from: without one nothing is replaced).
    const auto keepsNoUnsavedBank = [] (int bankBits, const juce::String& title)
    {
        return deviceHost() == nullptr || confirmReplacingUnsavedRows (bankBits, title);
    };
    const auto keepsNoUnsavedRow = [] (AssetDB& rows, const std::function<bool (const AssetRecord&)>& replaced, const juce::String& title)
    {
        return deviceHost() == nullptr || confirmReplacingUnsavedRows (rows, replaced, title);
    };
    switch (commandId)
    {
        case 2: case 27:
            if (kind == DB_DEVICE_CABS)
            {
                if (auto* h = followedHost ("Send All Cabs"))
                    h->sendAllCabs();
            }
            else if (kind == DB_DEVICE_BANK && deviceHost() != nullptr
                     && ! XMLFunctionMapper::refusedForPlaceholders (*db, "The editor's bank " + letter, false)
                     && confirmBankOverwrite (letter, "the editor's bank " + letter))
            {
                if (auto* h = followedHost ("Send Bank"))
                    h->sendBank (bank, nullptr);
            }
            break;
        case 28:
            if (kind == DB_DEVICE_CABS || kind == DB_DEVICE_BANK)
                return runDeviceTransfer (27, arguments, host, view, target);
            if (bankLike)
            {
                // The bank question in the light dialog frame, as the other bank openers show it.
                const SelectionByIdentity selection (host);
                const int chosen = SaveBankAsDialog::chooseTargetBankForUpload (view);
                selection.restore();
                if (chosen > 0 && deviceHost() != nullptr)
                {
                    const juce::File file (source->getBankFilePath().isNotEmpty() ? source->getBankFilePath() : source->getLocationPath());
                    if (! XMLFunctionMapper::refusedForPlaceholders (*source, "The bank file \"" + file.getFileName() + "\"", false)
                        && confirmBankOverwrite (KestrixTransferWords::bankLetter (chosen - 1), "the bank file \"" + file.getFileName() + "\""))
                        if (auto* h = followedHost ("Send Bank"))
                            h->sendBank (chosen - 1, source.get());
                }
            }
            break;
        case 31:
            if (kind == DB_DEVICE_CABS)
            {
                if (auto* h = followedHost ("Send Selected Cabs"))
                    h->sendSelectedCabs();
            }
            else if (deviceHost() != nullptr)
            {
                sendSelectedPresetsFrom (host, *db, source, bankLike);
            }
            break;
        case 32:
            if (kind != DB_DEVICE_CABS && (kind == DB_DEVICE_BANK || bankLike) && deviceHost() != nullptr
                && (refusedForChangedPlaceholders (kind == DB_DEVICE_BANK ? *db : *source,
                                                   kind == DB_DEVICE_BANK ? "bank " + letter : describeRows (*source))
                    || ! confirmChangedPresetsOverwrite (kind == DB_DEVICE_BANK ? *db : *source)))
                break;
            if (kind == DB_DEVICE_CABS || kind == DB_DEVICE_BANK || bankLike)
                if (auto* h = followedHost (kind == DB_DEVICE_CABS ? "Send Changed Cabs" : "Send Changed Presets"))
                {
                    if (kind == DB_DEVICE_CABS)       h->sendModifiedCabs();
                    else if (kind == DB_DEVICE_BANK)  h->sendModifiedPresets (bank, nullptr);
                    else                              h->sendModifiedPresets (-1, source.get());
                }
            break;
        case 23:
            if ((kind == DB_DEVICE_BANK || bankLike)
                && keepsNoUnsavedRow (*source, [] (const AssetRecord& r) { return r.isSelected; }, "Download Selected Presets..."))
                if (auto* h = followedHost ("Download Selected Presets"))
                {
                    if (kind == DB_DEVICE_BANK)       h->receiveSelectedPresets (bank, nullptr);
                    else                              h->receiveSelectedPresets (-1, source.get());
                }
            break;
        case 20:
            if (keepsNoUnsavedBank (7, "Download All Banks..."))
                if (auto* h = followedHost ("Download All Banks"))
                    h->receiveAllBanks();
            break;
        case 21:
            // A batch of its own, so that its words name only this download's banks.
            if (! juce::isPositiveAndBelow (bank, 3) || ! keepsNoUnsavedBank (1 << bank, "Download Bank..."))
                break;
            if (auto* h = followedHost ("Download Bank"))
            {
                int flags[3] = {};
                flags[bank] = 1;
                h->receiveSelectedBanks (flags);
            }
            break;
        case 24: if (auto* h = followedHost ("Download Unknown Presets")) h->receiveMissingPresets (bank, nullptr); break;
        case 25:
            // What this download fetches are the bank's changed rows: each is replaced.
            if (keepsNoUnsavedRow (*db, [] (const AssetRecord& r) { return r.modified; }, "Download Changed Presets..."))
                if (auto* h = followedHost ("Download Changed Presets"))
                    h->receiveModifiedPresets (bank, nullptr);
            break;
        case 30: if (auto* h = followedHost ("Send All Cabs")) h->sendAllCabs(); break;
        case 19: case 22: case 26: case 29:
            if ((commandId == 19 || commandId == 26) && arguments.isNotEmpty())
                bankFlagsFromMask (arguments.getIntValue(), flags);
            else
                bankFlagsFromSelection (host, flags);
            if (commandId == 19 || commandId == 22)
            {
                if (keepsNoUnsavedBank (flags[0] + 2 * flags[1] + 4 * flags[2], "Download Banks..."))
                    if (auto* h = followedHost ("Download Banks"))
                        h->receiveSelectedBanks (flags);
            }
            else if (deviceHost() != nullptr && lettersOf (flags).isEmpty())
            {
                // A send of no bank would start a batch that does nothing and call it finished.
                ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Send Banks...",
                                          "Nothing Was Sent!\nNo bank was chosen (select bank A, B or C in the tree): nothing was "
                                          "sent to the processor.");
            }
            else if (deviceHost() != nullptr && ! refusedForAnyPlaceholders (flags)
                     && confirmBankOverwrite (lettersOf (flags), (lettersOf (flags).contains (" and ") ? "the editor's banks " : "the editor's bank ")
                                                                     + lettersOf (flags)))
            {
                if (auto* h = followedHost ("Send Banks"))
                    h->sendSelectedBanks (flags);
            }
            break;
        case 8: case 9:
        {
            int mask = arguments.isNotEmpty() ? arguments.getIntValue()
                                              : bank == 0 ? 1 : bank == 1 || bank == 2 ? (1 << bank) : bank;
            if (mask != -1)
                mask |= 8;
            juce::Component* parent = view;
            if (syncLauncher)
                syncLauncher (commandId == 9 ? mask : -1, parent, commandId == 8, mask);
            else
            {
                bool completed = false;
                KestrixSyncAndBackupThread thread;
                thread.launchSyncAndBackup (&completed, commandId == 9 ? mask : -1, parent, 5, commandId == 8, mask);
            }
            break;
        }
        case 96:
        {
            const int n = arguments.getIntValue() - 1;
            if (n < 0)
            {
                if (first != nullptr && first->getRawData() != nullptr)
                    if (auto* h = deviceHost())
                        h->auditionCab (first->getRawData(), first->getDataSize(), -1, false, -1);
                return false;
            }
            auto* manager = AssetDB::getLibrary();
            auto cabs = manager != nullptr ? manager->getDeviceCabDB() : AssetDB::Ptr();
            if (cabs == nullptr || first == nullptr || first->getRawData() == nullptr)
                break;
            const auto wanted = slotFreeImage (*first);
            const int slotUid = isQuartz() ? n : n + 1;
            // The cabinet is copied into the slot: the user's file stays where it is.
            cabs->copyAssets (host, cabs.get(), slotUid, false, 2);
            // The copy passes over what a slot cannot hold (a preset, the other generation's
            // cabinet). Sending the slot then would overwrite the processor's cabinet with what
            // the slot held before, so it goes only when it now holds the chosen cabinet.
            auto* slot = cabs->getAsset (n, ASSET_ANY);
            if (slot == nullptr || slot->uid != slotUid || slot->getRawData() == nullptr || slotFreeImage (*slot) != wanted)
                break;
            cabs->setAllSelected (false);
            cabs->setAssetSelected (n, true);
            if (auto* h = followedHost ("Send Cab"))
                h->sendSelectedCabs();
            break;
        }
        default:
            break;
    }
    return true;
}
