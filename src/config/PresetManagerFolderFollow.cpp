// A preset folder source keeps its current preset by the preset's file: a file that arrives,
// leaves or is renamed beside it moves the preset's number, never the editor's preset.
#include "config/PresetManager.h"
#include "AssetManager/AssetDB.h"
#include "AssetManager/AssetRecord.h"
#include "app/ModalRunner.h"

namespace
{
    std::vector<uint8_t> imageOf (const AssetRecord& record)
    {
        return record.getRawData() != nullptr ? std::vector<uint8_t> (record.getRawData(), record.getRawData() + record.getDataSize())
                                              : std::vector<uint8_t>();
    }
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
        return;
    }

    currentPresetFile = record->path;
    currentPresetFileNumber = currentPreset;
    currentPresetFileImage = imageOf (*record);
}

void PresetManager::followCurrentPresetFile()
{
    // Only a finished listing says which files are there.
    auto* folder = getHeldSourceDocument();
    if (folder == nullptr || ! folder->isListingComplete())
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
        if (presetEdited && ! askToLoadChangedFile (record != nullptr ? record->fileName : juce::String(), false))
        {
            rememberCurrentPresetFile();
            return;
        }
        recall (currentPreset, -1);
        return;
    }

    const AssetRecord* file = nullptr;
    int number = 0;
    for (int i = 0, presets = 0; i < folder->getNumAssets() && file == nullptr; ++i)
    {
        const auto* record = folder->getAssetUnchecked (i, ASSET_ANY);
        if (record == nullptr || record->type != ASSET_PRESET)
            continue;
        ++presets;
        if (record->path == currentPresetFile)
        {
            file = record;
            number = presets;
        }
    }

    if (file != nullptr && number != currentPreset)
    {
        recallTarget = currentPreset = currentPresetFileNumber = number;
        markSlotLoaded (currentPreset, true, presetEdited);
        sendChangeMessage();
    }

    // A file already known to be gone is not asked about again until it comes back.
    const bool gone = file == nullptr;
    const bool changed = gone ? ! currentPresetFileImage.empty() : imageOf (*file) != currentPresetFileImage;
    if (! changed)
        return;

    if (presetEdited)
    {
        const auto fileName = juce::File::createFileWithoutCheckingPath (currentPresetFile).getFileName();
        if (! askToLoadChangedFile (fileName, gone))
        {
            // The edits stay; this state of the file is known now.
            currentPresetFileImage = gone ? std::vector<uint8_t>() : imageOf (*file);
            return;
        }
    }

    recall (currentPreset, -1);
}

bool PresetManager::askToLoadChangedFile (const juce::String& fileName, bool gone)
{
    const auto what = "\"" + fileName + "\"" + (gone ? " was removed from the preset folder" : " changed on disk")
                      + " while its preset has unsaved edits.\n";
    const auto load = gone ? juce::String ("Load the preset now at its place and discard the edits?")
                           : juce::String ("Load the file and discard the edits?");
    return ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Preset File Changed...", what + load,
                                      "Load File", "Keep Edits");
}

bool PresetManager::refuseStoreOfRemovedFile()
{
    const bool removed = sourceType == presetFolderSource && currentPresetFile.isNotEmpty()
                         && currentPresetFileNumber == currentPreset && currentPresetFileImage.empty()
                         && ! juce::File (currentPresetFile).existsAsFile();
    if (removed)
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Preset File Removed...",
                                  "\"" + juce::File (currentPresetFile).getFileName() + "\" was removed from the preset folder: "
                                  "the preset was not saved over another one.\nUse \"Save To New Location...\" to keep it.");
    return removed;
}
