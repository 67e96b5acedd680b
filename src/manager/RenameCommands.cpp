#include "manager/RenameCommands.h"
#include "library/AssetDB.h"
#include "manager/RenameAssetDialog.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"

namespace
{
    // The first selected asset, held by its identity across the modal calls of a command.
    struct SelectedAsset
    {
        AssetDB::Ptr db;
        int index = -1;
        AssetRecord* record = nullptr;
        juce::String path;

        explicit SelectedAsset (iDBHost& host)
        {
            db = host.getDB();
            index = host.getFirstSelectedIndex();
            record = db != nullptr && index >= 0 ? db->getAssetUnchecked (index, ASSET_ANY) : nullptr;
            if (record == nullptr)
                index = -1;
            else
                path = record->path;
        }

        bool valid() const noexcept   { return index >= 0; }

        // The asset's index now: the same record at the same place, else the record of the same
        // file wherever it went; -1 when it is gone. In a container of fixed slots the slot is
        // the asset (the records of a bank file all carry the bank's path).
        int find() const
        {
            if (! valid())
                return -1;
            if (db->getAssetUnchecked (index, ASSET_ANY) == record && (path.isEmpty() || record->path == path))
                return index;
            if (db->hasFixedSlots())
                return db->getAssetUnchecked (index, ASSET_ANY) != nullptr ? index : -1;
            if (path.isEmpty())
                return -1;
            for (int i = 0; i < db->getNumAssets(); ++i)
                if (auto* r = db->getAssetUnchecked (i, ASSET_ANY); r != nullptr && r->path == path)
                    return i;
            return -1;
        }
    };

    void reportRenameFailure (const juce::Result& outcome, const juce::String& oldFileName)
    {
        if (outcome.failed())
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Rename File...",
                                      "The file keeps its name \"" + oldFileName + "\".\n" + outcome.getErrorMessage());
    }
}

namespace RenameCommands
{
    bool renameAsset (iDBHost& host)
    {
        const SelectedAsset selected (host);
        if (! selected.valid())
            return false;

        juce::String text = selected.record->name.trimEnd();
        if (ModalRunner::askForText ("Change Asset Name...", "Change Asset Name...", text) == 0)
            return false;

        const int index = selected.find();
        return index >= 0 && selected.db->renameAsset (index, text);
    }

    bool renameFile (iDBHost& host)
    {
        const SelectedAsset selected (host);
        if (! selected.valid())
            return false;

        const auto oldName = selected.record->fileName;
        juce::String text = oldName;
        if (ModalRunner::askForText ("Rename File...", "Rename File...", text) == 0 || text == oldName)
            return false;

        const int index = selected.find();
        if (index < 0)
            return false;
        const auto outcome = selected.db->renameFile (index, text);
        reportRenameFailure (outcome, oldName);
        return outcome.wasOk();
    }

    bool renameUnified (iDBHost& host, juce::Component* centreAround)
    {
        const SelectedAsset selected (host);
        if (! selected.valid())
            return false;

        // Read now: the records may be made anew while the dialog is up (a bank file read again).
        const auto oldAssetName = selected.record->name.trimEnd();
        const auto oldFileName = selected.record->fileName;
        juce::String assetName, fileName;
        int result = 0;
        {
            RenameAssetDialog dialog (oldAssetName, oldFileName, assetName, fileName);
            result = DialogFrame::showModal ("Rename Asset...", dialog, centreAround);
            // A window closed by its close button or an answering test leaves the fields unread.
            if (dialog.getResult() < 0)
            {
                assetName = dialog.getAssetNameEditor().getText();
                fileName = dialog.getFileNameEditor().getText();
            }
        }
        if (result == 0)
            return false;

        const int index = selected.find();
        if (index < 0)
            return false;
        const bool assetRenamed = selected.db->renameAsset (index, assetName);

        // Renaming the asset may have moved it in the list: find it again for its file.
        const int fileIndex = selected.find();
        if (fileIndex < 0)
            return false;
        const auto outcome = selected.db->renameFile (fileIndex, fileName);

        // Two renames, each of which may fail alone: what was done is said with what was not,
        // and why.
        if (outcome.failed() || ! assetRenamed)
        {
            const auto* record = selected.db->getAssetUnchecked (fileIndex, ASSET_ANY);
            const auto nameNow = record != nullptr ? record->name.trimEnd() : assetName;
            // The asset's name left as it was: only the file's rename failed, said as such.
            if (assetRenamed && nameNow == oldAssetName)
            {
                reportRenameFailure (outcome, oldFileName);
                return false;
            }
            juce::String message;
            if (assetRenamed)
                message << "The asset is now named \"" << nameNow << "\"";
            else
                message << "The asset's new name \"" << assetName << "\" could not be written into its file";
            if (outcome.failed())
                message << "; its file keeps its name \"" << oldFileName << "\".\n" << outcome.getErrorMessage();
            else
                message << "; its file was renamed as asked.";
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Rename Asset...", message);
        }
        return outcome.wasOk() && assetRenamed;
    }
}
