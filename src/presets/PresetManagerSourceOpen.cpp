// The preset source: opening each kind, the database the manager holds, the accessors of the
// source's presets, the loaded and edited marks and the SOURCE menu.
#include "presets/PresetManager.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/BankImage.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"
#include "config/FileWriting.h"
#include "config/PresetImageUtilities.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsManager.h"
#include "config/ModelNumbers.h"
#include "platform/FolderScan.h"
#include "platform/ReadRefusal.h"

namespace
{

    int bankSizeOfModel()
    {
        return (int) (isSecondGeneration() ? PresetImageUtilities::secondGenerationBankSize
                                           : PresetImageUtilities::firstGenerationBankSize);
    }

    // A path the setting cannot hold whole would name another place once cut: it is not stored.
    void storePathSetting (SettingsText& setting, const juce::String& path)
    {
        if (path.getNumBytesAsUTF8() < setting.capacity())
            setting.set (path);
    }

    AssetDB* deviceBankOf (int number)
    {
        auto* assets = AssetManager::getInstanceWithoutCreating();
        if (assets == nullptr || number < 1 || number > PresetManager::numSlots)
            return nullptr;
        return assets->getBankDB ((number - 1) / PresetManager::slotsPerBank).get();
    }

    // Rows showing the editor's preset as loaded (or edited) in a database the editor no longer
    // takes it from are stale: they are cleared, and only a database that has one is told.
    void clearLoadedMarks (AssetDB* db)
    {
        if (db == nullptr)
            return;
        bool marked = false;
        {
            auto& list = db->getAssetList();
            const juce::ScopedLock sl (list.getLock());
            for (auto* record : list)
                marked = marked || record->highlight[0] || record->highlight[1];
        }
        if (marked)
            db->setLoadedMarker (-1, false, false);
    }

    // Opening the asset manager window at a path; set once the window exists.
    std::function<bool (const juce::String& path, juce::Component* owner)>& assetManagerOpener()
    {
        static std::function<bool (const juce::String&, juce::Component*)> opener;
        return opener;
    }
}

//==============================================================================
AssetDB* PresetManager::getHeldSourceDocument() const noexcept
{
    return heldSourceDocument.get();
}

void PresetManager::openSourceDocument (const juce::String& path)
{
    const auto location = path.isNotEmpty() ? path : getSourceText();

    const AssetDB::Ptr left = heldSourceDocument;
    releaseSourceDocument();

    // Only a place on disk can be opened: "Select Source :" and the like stay without one.
    if (juce::File::isAbsolutePath (location))
        if (auto* assets = AssetManager::getInstance())
            holdSourceDocument (assets->openDB (location));

    if (left != nullptr && left != heldSourceDocument)
        clearLoadedMarks (left.get());
}

bool PresetManager::openSource (int type, bool interactive)
{
    switch (type)
    {
        case processorSource:
        {
            sourceType = previousSourceType = processorSource;
            clearPresetNames();
            if (interactive)
            {
                // The user's choice replaces whatever the start was still waiting for.
                stopTimer (1001);
                const bool connected = services.isDeviceConnected && services.isDeviceConnected();
                if (! openDeviceAtStartup && isSecondGeneration() && connected)
                {
                    // Asked once the processor has sent its cabinet names: an answer that comes
                    // during that transfer is not heard.
                    startupPreset = juce::jlimit (1, (int) numSlots, currentPreset);
                    startupTicks = 0;
                    if (services.isRequestingCabNames && services.isRequestingCabNames())
                        startTimer (1001, 101);
                    else
                        requestProgramNumber();
                }
                else
                    recall (currentPreset, recallNormal);
            }
            return true;
        }

        case bankFileSource:
        case presetFolderSource:
            if (interactive)
                return openFileSource (type);
            sourceType = previousSourceType = type;
            clearPresetNames();
            return false;

        case singleFileSource:
            sourceType = previousSourceType = singleFileSource;
            recall (1, recallNormal);
            return false;

        default:
            return false;   // the exchange service and anything unknown: nothing changes
    }
}

void PresetManager::refuseBankSource (const juce::File& file, const juce::String& why)
{
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst loading",
                              file.getFullPathName() + "\n" + why + "\nIt was not opened, and nothing was written to it.");
}

bool PresetManager::refuseDamagedBank (const juce::File& file, const void* data, size_t size)
{
    const int length = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    const int whole = BankImage::readablePresetsOfDamagedBank (static_cast<const uint8_t*> (data), length);
    if (whole < 0)
        return false;

    refuseBankSource (file, "This bank file is damaged (" + juce::String ((juce::int64) size) + " bytes): "
                            + (whole == 0 ? juce::String ("none") : "only " + juce::String (whole))
                            + " of its 128 presets could be read.");
    return true;
}

PresetManager::BankSourceRead PresetManager::readBankSource (const juce::File& file, juce::MemoryBlock& data)
{
    // No bank is longer than a second-generation bank: anything longer is not read beyond that.
    const auto read = platform::readRegularFile (file, SysexSize::bankGen2, data);
    switch (read.outcome)
    {
        case platform::BoundedRead::read:
            if (read.size == 0)
                return bankSourceEmpty;
            return refuseDamagedBank (file, data.getData(), data.getSize()) ? bankSourceRefused : bankSourceRead;

        case platform::BoundedRead::missing:
            return bankSourceAbsent;

        default:
            refuseBankSource (file, platform::refusedReadSentence (read, file, "bank file", SysexSize::bankGen2));
            return bankSourceRefused;
    }
}

bool PresetManager::openFileSource (int type)
{
    const bool bank = type == bankFileSource;
    auto* settings = SettingsManager::getInstance();
    const auto& recent = bank ? settings->getRecentBankFiles() : settings->getRecentPresetFolders();

    ModalRunner::FileRequest request;
    request.mode = bank ? ModalRunner::FileRequest::Mode::openFile : ModalRunner::FileRequest::Mode::chooseFolder;
    request.title = bank ? "Select Bank File To Open..." : "Select Preset Folder To Open...";
    request.pattern = "*.syx";
    request.initial = juce::File (recent.isEmpty() ? (bank ? bankFile : presetFolder) : recent[recent.size() - 1]);
    request.recentFolders = recent;
    request.workspacePath = defaultWorkspaceFolder.get();

    const auto answer = ModalRunner::chooseFile (request);
    if (! answer.chosen || answer.file == juce::File())
        return false;

    const auto chosen = answer.file;

    if (bank)
    {
        juce::MemoryBlock data;
        const auto read = readBankSource (chosen, data);
        if (read == bankSourceAbsent || read == bankSourceRefused)
            return false;

        if (read == bankSourceEmpty)
        {
            // An empty file becomes a new bank of the current model, all zero.
            std::fill (bankImage.begin(), bankImage.end(), (uint8_t) 0);
            std::fill (bankImage2.begin(), bankImage2.end(), (uint8_t) 0);
            const auto& zeros = isSecondGeneration() ? bankImage2 : bankImage;
            if (! FileWriting::replaceWithBytes (chosen, zeros.data(), zeros.size()))
                return false;
        }
        else
        {
            if (! AssetUtilities::confirmAssetModelConfig (static_cast<const uint8_t*> (data.getData()), (int) data.getSize(),
                                                           bankSizeOfModel(), DefaultProfile.load(), true))
                return false;
        }

        sourceType = previousSourceType = bankFileSource;
        bankFile = chosen.getFullPathName();
        storePathSetting (defaultBankFile, bankFile);
        settings->addRecentBankFile (bankFile);
        clearPresetNames();

        if (currentPreset > slotsPerBank)
            currentPreset = slotsPerBank;
        recall (currentPreset, recallNormal);
        return true;
    }

    if (! chosen.isDirectory())
        return false;

    sourceType = previousSourceType = presetFolderSource;
    presetFolder = chosen.getFullPathName() + juce::File::getSeparatorString();
    storePathSetting (defaultPresetFolder, presetFolder);
    settings->addRecentPresetFolder (presetFolder);
    clearPresetNames();

    const int count = getPresetCount();
    if (count < currentPreset || currentPreset < 0)
        currentPreset = count;
    if (currentPreset < 1)
        currentPreset = 1;

    // The folder is listed on the database's own thread: the recall waits for it.
    startTimer (1000, 5);
    return true;
}

//==============================================================================
int PresetManager::getPresetCount() const
{
    if (sourceType == presetFolderSource)
        return heldSourceDocument != nullptr ? heldSourceDocument->getNumAssets() : 0;
    if (sourceType == singleFileSource)
        return 1;
    return slotCount;
}

int PresetManager::getSlotIndex (int number) const
{
    if (sourceType == processorSource || sourceType == bankFileSource)
        return (((number - 1) % slotsPerBank) + slotsPerBank) % slotsPerBank;
    return number - 1;
}

int PresetManager::clampPresetNumber (int number) const
{
    // The single file has one preset, but the number it is shown under is any slot's. The
    // processor and a bank file have their slots whether or not the names were read yet.
    int count = numSlots;
    if (sourceType == bankFileSource)
        count = slotsPerBank;
    else if (sourceType == presetFolderSource)
        count = juce::jmin (getPresetCount(), numSlots);
    if (count < 1)
        return 0;
    return juce::jlimit (1, count, number);
}

AssetRecord* PresetManager::getPresetAsset (int number)
{
    if (number < 1 || number > numSlots)
        return nullptr;

    if (sourceType == processorSource)
    {
        auto* bank = deviceBankOf (number);
        return bank != nullptr ? bank->getAsset ((number - 1) % slotsPerBank, ASSET_ANY) : nullptr;
    }

    auto* source = getSourceDocument();
    if (source == nullptr)
        return nullptr;

    switch (sourceType)
    {
        case presetFolderSource:  return source->getAsset (number - 1, ASSET_PRESET);
        case bankFileSource:      return source->getAsset ((number - 1) % slotsPerBank, ASSET_ANY);
        default:                  return source->getAsset (number - 1, ASSET_ANY);
    }
}

const AssetRecord* PresetManager::getPresetAssetData (int number)
{
    auto* record = getPresetAsset (number);
    return record != nullptr ? &record->getInfo() : nullptr;
}

juce::String PresetManager::getPresetNameText (int number, bool fromSource)
{
    if (sourceType == singleFileSource)
        return "(Select Source)";
    if (number < 1)
        return "(EMPTY)";
    if (number > numSlots)
        return "(EMPTY)";
    if (number == currentPreset && ! fromSource)
        return currentPresetName;
    if (getSourceDocument() != nullptr)
        if (auto* record = getPresetAssetData (number))
            return record->name;
    return presetNames[(size_t) (number - 1)];
}

juce::String PresetManager::getDevicePresetName (int number) const
{
    if (sourceType == singleFileSource)
        return "(Select Source)";
    if (number >= 1 && number <= numSlots)
        if (auto* bank = deviceBankOf (number))
            if (auto* record = bank->getAsset ((number - 1) % slotsPerBank, ASSET_ANY))
                return record->name;
    return "(EMPTY)";
}

uint8_t* PresetManager::getPresetDumpBuffer()
{
    return dumpBuffers.data() + (isSecondGeneration() ? firstGenerationPresetSize : 0);
}

uint8_t* PresetManager::getImportImage()
{
    static std::array<uint8_t, secondGenerationPresetSize> image {};
    return image.data();
}

uint8_t* PresetManager::getReceivedDumpImage()
{
    static std::array<uint8_t, firstGenerationPresetSize> first {};
    static std::array<uint8_t, secondGenerationPresetSize> second {};
    return isSecondGeneration() ? second.data() : first.data();
}

int PresetManager::getDumpPresetNumber (const uint8_t* image) const
{
    return image != nullptr ? SysexCodec::getSysexNumber (image, getPresetSysexSize()) : -1;
}

bool PresetManager::isEditBufferDump (const uint8_t* image) const
{
    return AssetUtilities::isEditBufferDump (image, getPresetSysexSize());
}

juce::String PresetManager::getEnginePresetName() const
{
    // The parser takes the name from the image it parses: the loaded image holds the same text.
    return loadedImage != nullptr ? PresetImageUtilities::getPresetNameFromSysex (loadedImage, (size_t) getPresetSysexSize())
                                  : juce::String();
}

bool PresetManager::isOnline() const
{
    return processor != nullptr && services.isHardwareMode && services.isHardwareMode();
}

//==============================================================================
void PresetManager::setPresetEdited (bool edited)
{
    if (edited)
        ++editSerial;
    if (getSourceDocumentIfMade() != nullptr && edited != presetEdited)
        markSlotLoaded (currentPreset, true, edited);
    presetEdited = edited;
    // The editor now holds what the current file holds (it was just loaded or stored).
    if (! edited)
        rememberCurrentPresetFile();
}

void PresetManager::markSlotLoaded (int number, bool loaded, bool edited)
{
    if (number < 1 || number > numSlots)
        return;

    AssetDB* marked = nullptr;
    if (sourceType == processorSource)
    {
        if ((marked = deviceBankOf (number)) != nullptr)
            marked->setLoadedMarker ((number - 1) % slotsPerBank, loaded, edited);
    }
    else if ((marked = getSourceDocumentIfMade()) != nullptr)
    {
        int index = number - 1;
        if (sourceType == bankFileSource)
            index = (number - 1) % slotsPerBank;
        else if (sourceType == presetFolderSource)
            index = marked->getIndexOfNthAssetOfType (ASSET_PRESET, number - 1);
        marked->setLoadedMarker (index, loaded, edited);
    }

    // The processor's other banks (all of them for another source) hold none of the editor's
    // preset.
    for (int first = 1; first <= numSlots; first += slotsPerBank)
        if (auto* bank = deviceBankOf (first); bank != marked)
            clearLoadedMarks (bank);
}

bool PresetManager::presetAssetDiffersFromEditor (int number)
{
    const auto* record = getPresetAssetData (number);
    if (record == nullptr || loadedImage == nullptr || record->getRawData() == nullptr)
        return false;
    if (record->model != DefaultProfile.load())
        return false;

    // The name, the grid and the blocks: the bytes a change in the library can touch.
    constexpr int first = 68, end = 2048;
    if (record->getDataSize() < end || getPresetSysexSize() < end)
        return false;
    return std::memcmp (record->getRawData() + first, loadedImage + first, (size_t) (end - first)) != 0;
}

//==============================================================================
juce::String PresetManager::getSourceButtonText (int type)
{
    switch (type)
    {
        case processorSource:     return "Kestrix";
        case bankFileSource:      return "Bank File";
        case presetFolderSource:  return "Preset Folder";
        case exchangeSource:      return "Orvo-Change";
        default:                  return "Single File";
    }
}

juce::String PresetManager::showSourceMenu (juce::Component* sourceButton)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Kestrix");
    menu.addItem (2, "Bank File");
    menu.addItem (3, "Preset Folder");
    menu.addItem (4, "Orvo-Change", false);

    auto options = juce::PopupMenu::Options();
    if (sourceButton != nullptr)
        options = options.withTargetComponent (sourceButton);

    const int choice = ModalRunner::showPopupMenu (menu, options);
    // Every source opened recalls one of its presets in place of the edited one.
    if (choice >= 1 && choice <= 3 && ! confirmDiscardingEdits())
        return {};

    switch (choice)
    {
        case 1:  return openSource (processorSource, true) ? getSourceButtonText (processorSource) : juce::String();
        case 2:  return openSource (bankFileSource, true) ? getSourceButtonText (bankFileSource) : juce::String();
        case 3:  return openSource (presetFolderSource, true) ? getSourceButtonText (presetFolderSource) : juce::String();
        default: return {};
    }
}

//==============================================================================
void setAssetManagerOpener (std::function<bool (const juce::String& path, juce::Component* owner)> opener)
{
    assetManagerOpener() = std::move (opener);
}

bool isAssetManagerAvailable()
{
    return assetManagerOpener() != nullptr;
}

juce::String getAssetManagerSourcePath()
{
    auto* presets = PresetManager::getInstanceWithoutCreating();
    if (presets == nullptr || presets->getSourceType() == PresetManager::singleFileSource)
        return {};
    auto* source = presets->getSourceDocument();
    return source != nullptr ? source->getLocationPath() : juce::String();
}

bool showAssetManagerAtSource (juce::Component* owner)
{
    auto& opener = assetManagerOpener();
    return opener != nullptr && opener (getAssetManagerSourcePath(), owner);
}
