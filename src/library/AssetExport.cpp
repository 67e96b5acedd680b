#include "library/AssetDB.h"
#include "library/AssetExportFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "library/OMXMLParserHelper.h"
#include "library/PresetCSV.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsManager.h"

AssetUtilities::Bytes AssetUtilities::buildEffectSysex (const int32_t* buffer) const
{
    return SysexCodec::buildEffectSysex (buffer, sysexID.load(), DefaultProfile.load());
}

AssetUtilities::Bytes AssetUtilities::buildGen1PresetSysex (const int32_t* values, int numValues, int number) const
{
    Bytes dump ((size_t) SysexSize::presetGen1, 0);
    const int id = sysexID.load();
    dump[0] = 0xF0;
    dump[1] = (uint8_t) ((id >> 16) & 0x7F);
    dump[2] = (uint8_t) ((id >> 8) & 0x7F);
    dump[3] = (uint8_t) (id & 0x7F);
    dump[4] = (uint8_t) (DefaultProfile.load() & 0x7F);
    dump[5] = 0x03;

    std::vector<int32_t> padded ((size_t) SysexSize::gen1Values, 0);
    if (values != nullptr)
        std::copy (values, values + juce::jlimit (0, SysexSize::gen1Values, numValues), padded.begin());
    const auto packed = SysexCodec::packValues (padded.data(), SysexSize::gen1Values, 2);
    std::copy (packed.begin(), packed.begin() + juce::jmin ((int) packed.size(), 2 * SysexSize::gen1Values),
               dump.begin() + SysexSize::headerLength);

    dump.back() = 0xF7;
    if (number >= 0)
        SysexCodec::setDumpSlotNumber (number, dump.data(), (int) dump.size(), false);
    else
        SysexCodec::updateSysexChecksum (dump.data(), (int) dump.size());
    return dump;
}

namespace
{
    // Where the export choosers start: the newest exported file's folder, else the database's.
    juce::File exportStartFolder (const juce::String& locationPath)
    {
        auto& recent = SettingsManager::getInstance()->getRecentPresetFiles();
        return AssetExportFiles::existingFolderOf (recent.isEmpty() ? locationPath : recent[recent.size() - 1]);
    }

    // The library's Presets folder, where the editor's own preset is exported to by default (the
    // source's database may be a temporary one); empty when there is no such folder.
    juce::String libraryPresetsFolder()
    {
        auto* helper = OMXMLParserHelper::getInstance();
        const auto path = helper != nullptr ? helper->getLocationSubPath (ORVOEDIT_PRESETS) : juce::String();
        return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory() ? path : juce::String();
    }

    // A preset's name as a file name: legal, and without what follows its last '.'.
    juce::String exportBaseName (const juce::String& presetName)
    {
        auto name = juce::File::createLegalFileName (presetName);
        if (name.containsChar ('.'))
            name = name.upToLastOccurrenceOf (".", false, false);
        return LibraryFiles::makeLegalName (name);
    }

    ModalRunner::FileRequest chooserRequest (ModalRunner::FileRequest::Mode mode, const juce::String& title,
                                             const juce::File& initial, const juce::String& pattern,
                                             const juce::StringArray& recent, bool options)
    {
        ModalRunner::FileRequest request;
        request.mode = mode;
        request.title = title;
        request.initial = initial;
        request.pattern = pattern;
        request.recentFolders = recent;
        request.workspacePath = AssetLibraryEnvironment::getWorkspaceFolder().getFullPathName();
        request.showExportOptions = options;
        return request;
    }

    // The file a name given without the extension stands for: "Lead" and "Lead.SYX" are
    // "Lead.syx", "Lead.v2" is "Lead.v2.syx".
    juce::File withExtension (const juce::File& file, const juce::String& extension)
    {
        if (file == juce::File() || extension.isEmpty() || file.getFileExtension() == extension)
            return file;
        return file.getFileExtension().equalsIgnoreCase (extension) ? file.withFileExtension (extension)
                                                                     : file.getSiblingFile (file.getFileName() + extension);
    }

    bool isPresetForm (int format)   { return format == SYX_PRESET_GEN1 || format == SYX_PRESET_GEN2; }
}

juce::String AssetDB::exportPreset (int assetIndex, const juce::String& destinationFolder, bool asCSV,
                                    bool stripNumbers, bool unlinkGlobals, const uint8_t* dump, int dumpLength)
{
    lastExportPath.clear();
    auto* utilities = AssetUtilities::getInstance();
    const auto* record = getAssetUnchecked (assetIndex, ASSET_ANY);

    std::vector<uint8_t> bytes;
    juce::String presetName;
    if (dump != nullptr && dumpLength > 0)
    {
        bytes.assign (dump, dump + dumpLength);
        presetName = utilities->getPresetNameFromSysex (dump, dumpLength);
    }
    else if (record != nullptr && ! record->readImageOrWarn ("Error whilst loading"))
    {
        return {};
    }
    else if (record != nullptr && record->getRawData() != nullptr)
    {
        bytes.assign (record->getRawData(), record->getRawData() + record->getDataSize());
        presetName = record->name.trimEnd();
    }

    const auto format = SysexCodec::getSysexFormat (bytes.data(), (int) bytes.size());
    const bool shouldAsk = destinationFolder.isEmpty();
    juce::File target;
    bool written = false;

    // Only preset images are exported: a folder row or a file without an image has nothing to write.
    if (isPresetForm (format))
    {
        const auto presetsFolder = dump != nullptr ? libraryPresetsFolder() : juce::String();
        const auto folder = ! shouldAsk ? juce::File (destinationFolder)
                                        : exportStartFolder (presetsFolder.isNotEmpty() ? presetsFolder : locationPath);
        const auto extension = asCSV ? juce::String (".csv") : juce::String (".syx");
        target = LibraryFiles::freeFile (folder, exportBaseName (presetName), extension);

        bool proceed = true;
        if (shouldAsk)
        {
            const auto answer = ModalRunner::chooseFile (chooserRequest (ModalRunner::FileRequest::Mode::saveFile,
                                                                        "Select File To Export Preset...", target,
                                                                        asCSV ? "*.csv" : "*.syx",
                                                                        SettingsManager::getInstance()->getRecentPresetFiles(), true));
            proceed = answer.chosen && answer.file != juce::File();
            // A name given without the extension is that kind of file all the same (the
            // library's chooser adds it itself and asks before replacing what it then names).
            target = withExtension (answer.file, extension);
            if (proceed && target != answer.file && target.existsAsFile()
                && ! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "File already exists",
                                                      "There's already a file called: " + target.getFullPathName()
                                                        + "\n\nAre you sure you want to overwrite it?", "Overwrite", "Cancel"))
                proceed = false;
            stripNumbers = answer.stripNumbers;
            unlinkGlobals = answer.unlinkGlobals;
        }

        if (proceed && asCSV)
        {
            written = PresetCSV::getInstance()->exportPresetAsCSV (bytes.data(), (int) bytes.size(), target.getFullPathName(),
                                                                   SysexCodec::getSysExModelByte (bytes.data(), (int) bytes.size()), false);
        }
        else if (proceed)
        {
            const int length = (int) bytes.size();
            if (unlinkGlobals && format == SYX_PRESET_GEN2)
            {
                // Global links live in the blocks' header words: rewrite them in a copy of the
                // image and build the dump again under its own number.
                const int number = utilities->getSysexNumber (bytes.data(), length);
                auto words = utilities->decodePresetSysex (bytes.data(), length);
                if ((int) words.size() >= SysexSize::presetWords)
                {
                    StructuredPreset scratch;
                    utilities->copyPresetImage (words.data(), scratch);
                    const auto rebuilt = utilities->buildPresetSysex (words.data(), number, false);
                    if ((int) rebuilt.size() == length)
                        bytes = rebuilt;
                }
            }
            if (stripNumbers)
                utilities->setDumpSlotNumber (0, bytes.data(), length, true);
            // The editor's preset takes the name given to its file, as "Save Preset..." links the
            // two: a file "Lead.syx" holding a preset still called "Init" would be found by neither.
            if (dump != nullptr && shouldAsk)
                if (const auto fileName = target.getFileNameWithoutExtension(); fileName.isNotEmpty() && fileName != presetName.trimEnd())
                    utilities->setSysexName (fileName, bytes.data(), length);
            written = AssetExportFiles::writeWhole (target, bytes.data(), bytes.size());
            // The CSV writer says so itself; a preset file that could not be written is said here.
            if (! written)
                ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst saving",
                                          "Couldn't write to the specified file!\n" + target.getFullPathName());
        }

        if (written && ! (asCSV && ! shouldAsk))
            lastExportPath = target.getFullPathName();
        if (written && shouldAsk)
            SettingsManager::getInstance()->addRecentPresetFile (target.getFullPathName());
    }

    refresh (true);
    return lastExportPath;
}

void AssetDB::exportSelectedPresets (bool asCSV)
{
    const auto answer = ModalRunner::chooseFile (chooserRequest (ModalRunner::FileRequest::Mode::chooseFolder,
                                                                "Select Folder To Export Presets...",
                                                                exportStartFolder (locationPath),
                                                                asCSV ? "*.csv" : "*.syx",
                                                                SettingsManager::getInstance()->getRecentPresetFolders(), true));
    if (! answer.chosen || ! answer.file.isDirectory())
        return;
    SettingsManager::getInstance()->addRecentPresetFile (answer.file.getFullPathName());

    juce::Array<int> chosen;
    {
        const juce::ScopedLock sl (assets.getLock());
        for (int i = 0; i < assets.size(); ++i)
            if (assets.getUnchecked (i)->isSelected && assets.getUnchecked (i)->type == ASSET_PRESET)
                chosen.add (i);
    }
    for (auto index : chosen)
        exportPreset (index, answer.file.getFullPathName(), asCSV, answer.stripNumbers, answer.unlinkGlobals);
}

void AssetDB::savePresetsToFolder()
{
    auto& recent = SettingsManager::getInstance()->getRecentPresetFolders();
    const auto start = AssetExportFiles::existingFolderOf (recent.isEmpty() ? locationPath : recent[recent.size() - 1]);
    const auto answer = ModalRunner::chooseFile (chooserRequest (ModalRunner::FileRequest::Mode::chooseFolder,
                                                                "Browse For Folder To Save Presets...", start,
                                                                "*.syx", recent, false));
    if (answer.chosen && answer.file.isDirectory())
        writePresetsToFolder (answer.file.getFullPathName(), bankIndex);
}

bool AssetDB::writePresetsToFolder (const juce::String& folderPath, int bankIndexToUse)
{
    if (! juce::File::isAbsolutePath (folderPath))
        return false;
    const juce::File folder (folderPath);
    auto* utilities = AssetUtilities::getInstance();
    bool allWritten = true;

    const int count = juce::jmin (getNumAssets(), (int) SysexSize::presetsPerBank);
    for (int i = 0; i < count; ++i)
    {
        const auto* record = getAssetUnchecked (i, ASSET_ANY);
        if (record == nullptr || record->getRawData() == nullptr)
            continue;

        const auto numberText = utilities->getPresetNumberText (bankIndexToUse * SysexSize::presetsPerBank + i, false, true, nullptr);
        // Each slot at its own size, under a name no other file has.
        std::vector<uint8_t> image (record->getRawData(), record->getRawData() + record->getDataSize());
        if (isPresetForm (SysexCodec::getSysexFormat (image.data(), (int) image.size())))
            utilities->setDumpSlotNumber (i, image.data(), (int) image.size(), false);
        const auto target = LibraryFiles::freeFile (folder, numberText + " - " + record->name.trimEnd(), ".syx");
        if (! AssetExportFiles::writeWhole (target, image.data(), image.size()))
            allWritten = false;
    }
    return allWritten;
}

bool AssetDB::saveAssetFileAs (int index)
{
    const auto* record = getAssetUnchecked (index, ASSET_ANY);
    if (record == nullptr)
        return false;

    // The chooser's loop may rebuild the records under it: what is saved is taken first.
    const bool isPlainFile = record->type == ASSET_FILE;
    const auto sourcePath = record->path;
    std::vector<uint8_t> image;
    if (record->getRawData() != nullptr)
        image.assign (record->getRawData(), record->getRawData() + record->getDataSize());
    record = nullptr;

    const auto answer = ModalRunner::chooseFile (chooserRequest (ModalRunner::FileRequest::Mode::saveFile, "Save File as...",
                                                                juce::File::isAbsolutePath (sourcePath) ? juce::File (sourcePath) : juce::File(),
                                                                "*.*", SettingsManager::getInstance()->getRecentPresetFolders(), false));
    if (! answer.chosen || answer.file == juce::File())
        return false;

    bool ok = false;
    if (isPlainFile)
    {
        const juce::File source (sourcePath);
        juce::MemoryBlock data;
        ok = source == answer.file
             || (platform::readRegularFile (source, platform::ReadBound::workspaceFile, data).wasRead()
                 && AssetExportFiles::writeWhole (answer.file, data.getData(), data.getSize()));
    }
    else if (! image.empty())
    {
        ok = AssetExportFiles::writeWhole (answer.file, image.data(), image.size());
    }

    refresh (true);
    return ok;
}
