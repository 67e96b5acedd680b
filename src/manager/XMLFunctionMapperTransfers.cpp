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
                    if (confirmBankOverwrite (KestrixTransferWords::bankLetter (chosen - 1), "the bank file \"" + file.getFileName() + "\""))
                        if (auto* h = followedHost ("Send Bank"))
                            h->sendBank (chosen - 1, source.get());
                }
            }
            break;
        case 31:
            if (auto* h = followedHost (kind == DB_DEVICE_CABS ? "Send Selected Cabs" : "Send Selected Presets"))
            {
                if (kind == DB_DEVICE_CABS)       h->sendSelectedCabs();
                else if (kind == DB_DEVICE_BANK)  h->sendSelectedPresets (bank, nullptr);
                else if (bankLike)                h->sendSelectedPresets (-1, source.get());
                else                              h->sendSelectedPresets (bank, nullptr);
            }
            break;
        case 32:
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
            else if (deviceHost() != nullptr
                     && (lettersOf (flags).isEmpty()
                         || confirmBankOverwrite (lettersOf (flags), (lettersOf (flags).contains (" and ") ? "the editor's banks " : "the editor's bank ")
                                                                         + lettersOf (flags))))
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
