#include "manager/AssetEditCommands.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/ClipboardFolder.h"
#include "library/LibraryFiles.h"
#include "config/ModalRunner.h"

namespace
{
    AssetDB* dbOf (iDBHost* host)   { return host != nullptr ? host->getDB() : nullptr; }

    // The blank a cleared asset takes: its own form, or in a slot container of the other
    // generation the current model's form of its kind. Empty for anything that is no known form.
    SysexCodec::Bytes blankFor (const AssetDB& db, const AssetRecord& r)
    {
        auto* utilities = AssetUtilities::getInstance();
        if (utilities == nullptr || ! isSysexAssetType (r.type) || r.format == SYX_UNKNOWN)
            return {};

        int format = r.format;
        const int model = AssetLibraryEnvironment::getModelIndex();

        if (db.hasFixedSlots() && r.model != model)
        {
            if (r.type == ASSET_CAB)
                format = model == 3 ? SYX_CAB_GEN2 : SYX_CAB_GEN1;
            else if (r.type == ASSET_PRESET)
                format = model == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
        }

        return utilities->createSysexImage (format, r.uid, "(EMPTY)");
    }

    // A folder's file becomes the blank: the blank is written and read back beside it first,
    // then the original goes to the trash and the blank takes its name.
    bool replaceFileWithBlank (const AssetRecord& r, const SysexCodec::Bytes& blank)
    {
        if (! juce::File::isAbsolutePath (r.path))
            return false;

        const juce::File original (r.path);
        if (! original.existsAsFile())
            return false;

        const auto staged = LibraryFiles::freeFile (original.getParentDirectory(),
                                                    original.getFileNameWithoutExtension() + " (EMPTY)", ".tmp");

        if (! LibraryFiles::writeVerified (staged, blank.data(), blank.size()))
            return false;

        if (! LibraryFiles::moveToTrash (original).wasOk())
        {
            staged.deleteFile();
            return false;
        }

        return staged.moveFileTo (original);
    }
}

//==============================================================================
void AssetEditCommands::cutAssets (iDBHost* host)
{
    if (auto* library = AssetDB::getLibrary())
        library->setClipboardSource (host);
}

juce::Result AssetEditCommands::copyAssets (iDBHost* host)
{
    auto* db = dbOf (host);
    auto* library = AssetDB::getLibrary();
    auto clipboard = library != nullptr ? library->getClipboardDB (false) : nullptr;

    // Copying the clipboard onto itself would empty it first.
    if (db == nullptr || clipboard == nullptr || db == clipboard.get() || ! juce::File::isAbsolutePath (clipboard->getLocationPath()))
        return juce::Result::ok();

    const auto selected = host->getSelectedIndexes();
    if (selected.isEmpty())
        return juce::Result::ok();

    // Writing the clipboard would make a removed workspace anew, empty, unseen by the user.
    const auto workspace = AssetLibraryEnvironment::getWorkspaceFolder();
    if (workspace != juce::File() && ! workspace.isDirectory())
        return juce::Result::fail ("The workspace folder " + workspace.getFullPathName()
                                   + " is no longer there: nothing was copied.");

    /*  The new clipboard is written whole in a hidden folder beside the old one and takes its
        place only then: a copy that cannot be written (a full disk, a read-only library) leaves
        the old clipboard as it was, so a paste after it never takes part of a copy; a kill at
        any moment leaves the old clipboard or the new one whole (ClipboardFolder).            */
    const juce::File place (clipboard->getLocationPath());
    const auto staged = ClipboardFolder::beginCopy (place);
    bool ok = staged != juce::File();

    juce::StringArray failures, copied;
    for (int index : selected)
    {
        auto* r = ok ? db->getAsset (index, ASSET_ANY) : nullptr;
        if (r == nullptr)
            continue;

        if (db->getKind() != DB_FOLDER)
        {
            auto name = r->name.trimEnd();
            if (name.isEmpty())
                name = juce::File::createFileWithoutCheckingPath (r->fileName).getFileNameWithoutExtension();

            const auto target = LibraryFiles::freeFile (staged, name, ".syx");
            ok = r->getRawData() != nullptr && r->getDataSize() > 0
                 && LibraryFiles::writeVerified (target, r->getRawData(), (size_t) r->getDataSize());
            copied.add (target.getFileName());
        }
        else if (juce::File::isAbsolutePath (r->path))
        {
            const auto target = staged.getChildFile (juce::File::createLegalFileName (r->fileName));
            target.deleteRecursively();
            ok = LibraryFiles::copyVerified (juce::File (r->path), target);
            copied.add (target.getFileName());
        }
        if (! ok)
            failures.add ("\"" + (r->name.trimEnd().isNotEmpty() ? r->name.trimEnd() : r->fileName)
                          + "\" could not be copied to the clipboard folder " + place.getFullPathName() + ".");
    }

    if (ok)
        ok = ClipboardFolder::finishCopy (place);
    else
        ClipboardFolder::abandonCopy (place);
    place.createDirectory();
    // A paste goes in the order the rows were copied in, which is the order the list showed.
    if (ok)
        LibraryFiles::writeCopyOrder (place, copied);
    clipboard->refresh (true);

    if (ok)
        return juce::Result::ok();
    if (failures.isEmpty())
        failures.add ("The clipboard folder " + place.getFullPathName() + " could not take the copy (is the disk full, or the folder read-only?).");
    failures.add ("So nothing was copied. The clipboard still holds what was copied before.");
    return juce::Result::fail (failures.joinIntoString ("\n"));
}

//==============================================================================
juce::Result AssetEditCommands::showFailure (const juce::Result& result)
{
    if (result.failed())
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, failureTitle, result.getErrorMessage());
    return result;
}

juce::Result AssetEditCommands::pasteAssets (iDBHost* host, int order)
{
    auto* db = dbOf (host);
    return pasteAssetsWithMode (host, db == nullptr || db->getKind() != DB_FOLDER, order);
}

juce::Result AssetEditCommands::pasteAssetsWithMode (iDBHost* host, bool over, int order)
{
    auto* db = dbOf (host);
    auto* library = AssetDB::getLibrary();
    if (db == nullptr || library == nullptr)
        return juce::Result::ok();

    auto* first = db->getAsset (host->getFirstSelectedIndex(), ASSET_ANY);
    const int targetId = first != nullptr ? first->uid : -1;

    if (auto* cut = library->getClipboardDBHost())
        return db->moveAssets (cut, host, targetId, ! over, order);

    auto clipboard = library->getClipboardDB (true);
    if (clipboard == nullptr)
        return juce::Result::ok();

    return db->copyAssets (clipboard.get(), host, targetId, ! over, order);
}

juce::Result AssetEditCommands::pasteAssetsByNumbers (iDBHost* host)
{
    auto* db = dbOf (host);
    return pasteAssetsWithMode (host, db == nullptr || db->getKind() != DB_FOLDER, 3);
}

int AssetEditCommands::pasteOrder (int commandId, const juce::String& argument)
{
    const auto text = argument.trim();

    if (text == "NUMBERS")
        return 1;

    if (commandId == PASTE_ASSETS_VIA_INSERT)
        return text == "NAMES" ? 2 : 0;

    return text == "NAMES" ? 0 : 2;
}

//==============================================================================
bool AssetEditCommands::clearAssets (iDBHost* host)
{
    auto* db = dbOf (host);
    if (db == nullptr)
        return false;

    bool ok = true;
    const auto selected = host->getSelectedIndexes();

    for (int index : selected)
    {
        auto* r = db->getAsset (index, ASSET_ANY);
        if (r == nullptr || ! r->isSelected)
            continue;

        const auto blank = blankFor (*db, *r);
        if (blank.empty())
        {
            ok = false;   // no form of ours: the file is the user's and stays as it is
            continue;
        }

        if (db->getKind() == DB_FOLDER)
        {
            if (! replaceFileWithBlank (*r, blank))
            {
                ok = false;
                continue;
            }
        }

        r->setData (blank.data(), (int) blank.size(), true, false);
        r->modified = r->modified && db->getKind() != DB_FOLDER;

        if (r->type == ASSET_CAB)
            r->fileName = "(EMPTY).syx";
    }

    db->refresh (true);
    return ok;
}

juce::Result AssetEditCommands::deleteAssets (iDBHost* host)
{
    auto* db = dbOf (host);
    if (db == nullptr)
        return juce::Result::ok();

    const auto selected = host->getSelectedIndexes();
    juce::StringArray failures;

    if (db->getKind() != DB_FOLDER)
    {
        std::vector<int> uids;
        for (int index : selected)
            if (auto* r = db->getAsset (index, ASSET_ANY))
                uids.push_back (r->uid);

        if (! clearAssets (host))
            failures.add ("Not every selected preset of " + db->getLocationPath() + " could be cleared: those left hold what they held.");

        // The blanked slots gather at the end; the slots after each move up.
        for (int uid : uids)
        {
            const int index = db->indexOfUid (uid);
            if (index >= 0)
                db->moveAsset (index, db->getNumAssets() - 1);
        }
    }
    else
    {
        for (int index : selected)
            if (auto* r = db->getAsset (index, ASSET_ANY); r != nullptr && ! db->deleteAsset (index))
                failures.add ("\"" + r->fileName + "\" could not be moved from "
                              + (juce::File::isAbsolutePath (r->path) ? juce::File (r->path).getParentDirectory().getFullPathName()
                                                                       : db->getLocationPath())
                              + " to the trash: it was kept.");
    }

    db->refresh (true);
    return failures.isEmpty() ? juce::Result::ok() : juce::Result::fail (failures.joinIntoString ("\n"));
}

//==============================================================================
void AssetEditCommands::setAllSelected (iDBHost* host, bool selected)
{
    if (auto* db = dbOf (host))
    {
        db->setAllSelected (selected);
        db->sendChangeMessage();
    }
}

void AssetEditCommands::selectInverse (iDBHost* host)
{
    auto* db = dbOf (host);
    if (db == nullptr)
        return;

    {
        auto& list = db->getAssetList();
        const juce::ScopedLock sl (list.getLock());
        for (auto* record : list)
            record->isSelected = ! record->isSelected;
    }

    db->sendChangeMessage();
}

bool AssetEditCommands::importAsset (iDBHost* host, bool csv)
{
    auto* db = dbOf (host);
    const int index = host != nullptr ? host->getFirstSelectedIndex() : -1;
    return db != nullptr && index >= 0 && db->importPresets (index, csv);
}
