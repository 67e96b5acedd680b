// A preset folder source keeps its current preset by the preset's file: a file that arrives,
// leaves or is renamed beside it moves the preset's number, never the editor's preset.
#include "presets/PresetManager.h"
#include "library/AssetDB.h"
#include "library/AssetRecord.h"
#include "config/ModalRunner.h"
#include "platform/FolderScan.h"
#include <cstring>

namespace
{
    std::vector<uint8_t> imageOf (const AssetRecord& record)
    {
        return record.getRawData() != nullptr ? std::vector<uint8_t> (record.getRawData(), record.getRawData() + record.getDataSize())
                                              : std::vector<uint8_t>();
    }

    // The folder's record of a file and the preset number it is listed at (0: not listed).
    const AssetRecord* listedPresetFile (AssetDB& folder, const juce::String& path, int& number)
    {
        number = 0;
        for (int i = 0, presets = 0; i < folder.getNumAssets(); ++i)
        {
            const auto* record = folder.getAssetUnchecked (i, ASSET_ANY);
            if (record == nullptr || record->type != ASSET_PRESET)
                continue;
            ++presets;
            if (record->path == path)
            {
                number = presets;
                return record;
            }
        }
        return nullptr;
    }

    // What happened to the current preset's file, as far as the disk tells: its folder may have
    // gone with it (renamed or moved whole), which is not the file's removal.
    juce::String describeGoneFile (const juce::File& file)
    {
        const auto folder = file.getParentDirectory();
        if (! folder.isDirectory())
            return "The preset folder \"" + folder.getFullPathName() + "\" is no longer there (renamed, moved or removed)";
        return "\"" + file.getFileName() + "\" was removed from the preset folder";
    }

    const char* const goneFileAdvice =
        "Use \"Save To New Location...\" to keep it: it goes to the library's Presets folder unless BROWSE chooses another.";
}

void PresetManager::rememberCurrentPresetFile()
{
    const auto* record = sourceType == presetFolderSource && getSourceDocumentIfMade() != nullptr ? getPresetAsset (currentPreset)
                                                                                                   : nullptr;
    if (record == nullptr || record->path.isEmpty())
    {
        currentPresetFile.clear();
        currentPresetFileNumber = -1;
        currentPresetFileImage.clear();
        currentPresetFileDevice = currentPresetFileInode = 0;
        currentPresetFileGone = false;
        return;
    }

    rememberPresetFile (record->path, imageOf (*record));
}

void PresetManager::rememberPresetFile (const juce::String& path, std::vector<uint8_t> image)
{
    currentPresetFile = path;
    currentPresetFileNumber = currentPreset;
    currentPresetFileImage = std::move (image);
    currentPresetFileGone = false;
    const auto facts = platform::statFile (juce::File (path));
    currentPresetFileDevice = facts.exists ? facts.device : 0;
    currentPresetFileInode = facts.exists ? facts.inode : 0;
}

int PresetManager::presetNumberOfFile (const juce::String& path)
{
    int number = 0;
    if (auto* folder = getHeldSourceDocument())
        listedPresetFile (*folder, path, number);
    return number;
}

juce::File PresetManager::findRenamedCurrentPresetFile() const
{
    if (currentPresetFile.isEmpty() || currentPresetFileInode == 0)
        return {};

    const juce::File former (currentPresetFile);
    for (const auto& entry : juce::RangedDirectoryIterator (former.getParentDirectory(), false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (file == former || file.getFileExtension() != ".syx" || file.getFileName().startsWithChar ('.'))
            continue;
        const auto facts = platform::statFile (file);
        if (! facts.exists || facts.device != currentPresetFileDevice || facts.inode != currentPresetFileInode
            || facts.size != (juce::int64) currentPresetFileImage.size())
            continue;
        // A number of a file removed since may have been given to a new one: the bytes tell.
        juce::MemoryBlock data;
        if (platform::readRegularFile (file, (std::int64_t) currentPresetFileImage.size(), data).wasRead()
            && data.getSize() == currentPresetFileImage.size()
            && std::memcmp (data.getData(), currentPresetFileImage.data(), data.getSize()) == 0)
            return file;
    }
    return {};
}

void PresetManager::followCurrentPresetFile()
{
    // Only a finished listing says which files are there.
    auto* folder = getHeldSourceDocument();
    if (folder == nullptr || ! folder->isListingComplete())
        return;

    // A folder just made the source recalls its preset once it is listed: until then the
    // editor still holds the preset (and the edit mark) of the source before, which is no file
    // of this folder, so nothing of it "changed on disk".
    if (isTimerRunning (1000) || isTimerRunning (999))
        return;

    // Only while the number is still the one the file was seen at: a number set since (an import
    // at a slot, a new source) is the editor's own choice and is kept.
    const bool following = currentPresetFile.isNotEmpty() && currentPresetFileNumber == currentPreset;
    if (! following)
    {
        if (! presetAssetDiffersFromEditor (currentPreset))
        {
            rememberCurrentPresetFile();
            return;
        }

        const auto* record = getPresetAsset (currentPreset);
        if (presetEdited && ! askToLoadChangedFile (record != nullptr ? record->path : juce::String(), false))
        {
            rememberCurrentPresetFile();
            return;
        }
        reloadCurrentPresetFromSource();
        return;
    }

    int number = 0;
    const AssetRecord* file = listedPresetFile (*folder, currentPresetFile, number);

    // Renamed in the folder: the preset goes with its file, as it does when other files move it.
    if (file == nullptr)
    {
        const auto renamed = findRenamedCurrentPresetFile();
        if (renamed != juce::File())
            if ((file = listedPresetFile (*folder, renamed.getFullPathName(), number)) != nullptr)
                currentPresetFile = renamed.getFullPathName();
    }

    if (file != nullptr && number != currentPreset)
    {
        recallTarget = currentPreset = currentPresetFileNumber = number;
        markSlotLoaded (currentPreset, true, presetEdited);
        sendChangeMessage();
    }

    // A file already known to be gone is not asked about again until it comes back.
    const bool gone = file == nullptr;
    const bool changed = gone ? ! currentPresetFileGone : imageOf (*file) != currentPresetFileImage;
    if (! gone)
        currentPresetFileGone = false;
    if (! changed)
        return;

    if (presetEdited)
    {
        if (! askToLoadChangedFile (currentPresetFile, gone))
        {
            // The edits stay; this state of the file is known now.
            currentPresetFileGone = gone;
            if (! gone)
                rememberPresetFile (file->path, imageOf (*file));
            return;
        }
    }

    reloadCurrentPresetFromSource();
}

bool PresetManager::askToLoadChangedFile (const juce::String& path, bool gone)
{
    const auto file = juce::File::createFileWithoutCheckingPath (path);
    // A folder that went whole (renamed, moved) leaves no preset at this place to load: the edits
    // stay, and the message says where they can still go.
    if (gone && ! file.getParentDirectory().isDirectory())
    {
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Preset Folder Gone...",
                                  describeGoneFile (file) + " while its preset \"" + currentPresetName.trimEnd()
                                  + "\" has unsaved edits.\nThe editor keeps the preset and its edits. " + goneFileAdvice);
        return false;
    }

    const auto what = (gone ? describeGoneFile (file) : "\"" + file.getFileName() + "\" changed on disk")
                      + " while its preset has unsaved edits.\n";
    const auto load = gone ? juce::String ("Load the preset now at its place and discard the edits?")
                           : juce::String ("Load the file and discard the edits?");
    return ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Preset File Changed...", what + load,
                                      "Load File", "Keep Edits");
}

bool PresetManager::findCurrentPresetFileForStore (juce::File& file)
{
    file = juce::File();
    if (sourceType != presetFolderSource || currentPresetFile.isEmpty() || currentPresetFileNumber != currentPreset)
        return true;

    // The disk decides, not the listing: a rename or removal may not have been listed yet.
    const juce::File own (currentPresetFile);
    if (own.existsAsFile())
    {
        file = own;
        return true;
    }

    const auto renamed = findRenamedCurrentPresetFile();
    if (renamed != juce::File())
    {
        currentPresetFile = renamed.getFullPathName();
        file = renamed;
        return true;
    }

    currentPresetFileGone = true;
    const bool folderGone = ! own.getParentDirectory().isDirectory();
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, folderGone ? "Preset Folder Gone..." : "Preset File Removed...",
                              describeGoneFile (own) + ": the preset was not saved"
                              + (folderGone ? juce::String (".\n") + goneFileAdvice
                                            : juce::String (" over another one.\nUse \"Save To New Location...\" to keep it.")));
    return false;
}
