#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "config/ModalRunner.h"
#include "config/ModelNumbers.h"
#include "config/SettingsGlobals.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    AssetDB::CsvPresetImporter& csvImporter()
    {
        static AssetDB::CsvPresetImporter importer;
        return importer;
    }

    AssetDB::ImportFileChooser& fileChooser()
    {
        static AssetDB::ImportFileChooser chooser;
        return chooser;
    }

    juce::File chooseImportFile (const juce::String& title, const juce::File& folder, const juce::String& pattern)
    {
        if (auto& chooser = fileChooser())
            return chooser (title, folder, pattern);

        ModalRunner::FileRequest request;
        request.mode = ModalRunner::FileRequest::Mode::openFile;
        request.title = title;
        request.initial = folder;
        request.pattern = pattern;
        request.workspacePath = AssetLibraryEnvironment::getWorkspaceFolder().getFullPathName();
        const auto answer = ModalRunner::chooseFile (request);
        return answer.chosen ? answer.file : juce::File();
    }

    juce::File importFolderOf (const juce::String& location)
    {
        if (! juce::File::isAbsolutePath (location))
            return {};

        const juce::File f (location);
        return f.existsAsFile() ? f.getParentDirectory() : f;
    }
}

void AssetDB::setCsvPresetImporter (CsvPresetImporter importer)   { csvImporter() = std::move (importer); }
void AssetDB::setImportFileChooser (ImportFileChooser chooser)    { fileChooser() = std::move (chooser); }

//==============================================================================
bool AssetDB::importBank()
{
    if (kind != DB_BANK_FILE && kind != DB_DEVICE_BANK)
        return false;

    const auto file = chooseImportFile ("Import Bank...", importFolderOf (locationPath), "*.syx");

    if (file == juce::File())
    {
        refresh (true);
        return false;
    }

    return importBankFile (file);
}

bool AssetDB::importBankFile (const juce::File& file)
{
    if (kind != DB_BANK_FILE && kind != DB_DEVICE_BANK)
        return false;

    bool imported = false;
    juce::MemoryBlock data;

    if (LibraryFiles::readAssetFileForImport (file, "bank file", data)
         && AssetUtilities::confirmAssetModelConfig (static_cast<const uint8_t*> (data.getData()), (int) data.getSize(),
                                                     getBankImageSize(), deviceModel, false))
    {
        auto* library = getLibrary();
        AssetDB::Ptr bank = library != nullptr ? library->openDB (file.getFullPathName()) : AssetDB::Ptr();
        if (bank == nullptr)
            bank = new AssetDB (file.getFullPathName());

        auto* first = getAsset (0, ASSET_ANY);

        if (bank->getKind() == DB_BANK_FILE && first != nullptr)
        {
            // Slot n of the file goes over slot n of this bank.
            bank->setAllSelected (true);
            imported = copyAssets (bank.get(), this, first->uid, false, 2).wasOk();
            bank->setAllSelected (false);
        }
    }

    refresh (true);
    return imported;
}

bool AssetDB::importPresets (int index, bool csv)
{
    auto* r = getAsset (index, ASSET_ANY);
    if (r == nullptr || r->type >= ASSET_FILE)
        return false;

    bool imported = false;

    // A folder's record is its file: a record changed without it would be undone by the next
    // listing, so the file is written (new beside it, then renamed over) or nothing is taken.
    auto take = [this, r] (const uint8_t* bytes, int size)
    {
        const std::vector<uint8_t> former (r->getRawData(), r->getRawData() + r->getDataSize());
        if (r->setData (bytes, size, true, kind == DB_FOLDER))
            return true;
        // The file kept its bytes: so does the record.
        r->setData (former.data(), (int) former.size(), true, false);
        r->modified = false;
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst saving",
                                  "Couldn't write to the specified file!\n" + r->path);
        return false;
    };

    if (csv)
    {
        const int size = isSecondGeneration() ? SysexSize::presetGen2 : SysexSize::presetGen1;
        std::vector<uint8_t> buffer ((size_t) size, 0);

        if (auto& importer = csvImporter())
            if (importer (buffer.data(), size, DefaultProfile.load()))
                imported = take (buffer.data(), size);
    }
    else
    {
        auto* utilities = AssetUtilities::getInstance();
        const auto typeName = utilities != nullptr ? utilities->getAssetTypeName (r->type) : juce::String();
        const auto title = "Import " + typeName + "...";
        const auto file = chooseImportFile (title, importFolderOf (locationPath), "*.syx");
        juce::MemoryBlock data;

        if (file != juce::File() && LibraryFiles::readAssetFileForImport (file, (typeName.toLowerCase() + " file").trimStart(), data))
        {
            const auto* bytes = static_cast<const uint8_t*> (data.getData());

            if (AssetUtilities::confirmAssetModelConfig (bytes, (int) data.getSize(), r->getDataSize(), r->model, false))
                imported = take (bytes, (int) data.getSize());
        }
    }

    refresh (true);
    return imported;
}
