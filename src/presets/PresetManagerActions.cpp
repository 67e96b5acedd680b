#include "presets/PresetManager.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"
#include "config/PresetImageUtilities.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include <cstring>

std::atomic<int> PresetManager::sourceChangeWarningArmed { 0 };

namespace
{
    int expectedPresetSize()
    {
        return PresetManager::getPresetSysexSize();
    }

    // The actions never offer to switch the model: an image of another model's form is refused
    // with the library's own warning.
    bool confirmModelForActions (const uint8_t* image, int size)
    {
        return AssetUtilities::confirmAssetModelConfig (image, size, expectedPresetSize(), DefaultProfile.load(), false);
    }

    // On the second generation the model check lets through only an image of the second
    // generation's size whose model byte is 2 or more. One marked below 3 has a second-generation
    // layout under another model's mark: it is no first-generation dump that could be converted,
    // and sent as it is the processor would take a preset that names another model. Refused.
    bool isUnloadableOnSecondGeneration (const uint8_t* image, int size)
    {
        return DefaultProfile.load() == 3 && SysexCodec::getSysExModelByte (image, size) < 3;
    }

    void refuseUnloadableImage (const uint8_t* image, int size, const juce::String& name)
    {
        const int model = SysexCodec::getSysExModelByte (image, size);
        const auto markedAs = AssetUtilities::getModelName (model);
        const auto current = AssetUtilities::getModelName (DefaultProfile.load());
        const auto why = size == PresetManager::getPresetSysexSize()
                             ? "its file has the size of a " + current + " preset but is marked as a " + markedAs
                                   + " preset (model " + juce::String (model) + "), so it can neither be loaded as it is"
                                   " nor converted for the " + current + "."
                             : "it is a " + markedAs + " preset, which the " + current + " cannot take.";
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst loading...",
                                  (name.isNotEmpty() ? "\"" + name + "\" " : juce::String ("This preset "))
                                  + "can't be loaded: " + why + "\nNothing was loaded or sent.");
    }

    const char* const sourceChangeTitle = "Changing Editor Source...";
    const char* const sourceChangeMessage = "This may discard unsaved edits...\nAre you sure?";
    const char* const sourceChangeTickBox = "Don't show me this warning again.";

    // The source-change warning; false when the user cancelled it. A change of source loses
    // nothing but the editor's edits: they are asked about as every other road away from them
    // asks (naming the preset, offering Save where SAVE stores at once), and with nothing edited
    // nothing is asked. Without editsOf (the program's own changes of source) nothing is asked.
    bool confirmSourceChange (PresetManager* editsOf)
    {
        return editsOf == nullptr || editsOf->confirmDiscardingEdits();
    }
}

//==============================================================================
bool PresetManager::confirmDiscardingEdits()
{
    if (! presetEdited || OMEditWarnOnSourceChange.load() == 0)
        return true;
    return askAboutUnsavedEdits (sourceChangeTitle, sourceChangeMessage, "OK");
}

bool PresetManager::confirmQuittingWithEdits()
{
    if (! presetEdited || OMEditWarnOnSourceChange.load() == 0)
        return true;
    return askAboutUnsavedEdits ("Quitting Orvo-Edit...", "Quitting now discards them.\nAre you sure?", "Quit");
}

bool PresetManager::askAboutUnsavedEdits (const juce::String& title, const juce::String& consequence, const juce::String& goOn)
{
    // SAVE keeps the edits at once only where the source is a file: the processor's store counts
    // when it answers, and a single preset has no place of its own.
    const bool canSave = sourceType == presetFolderSource || sourceType == bankFileSource;
    const auto message = describePreset (currentPreset, currentPresetName) + " has unsaved edits.\n" + consequence;
    bool ticked = false;
    const int answer = ModalRunner::showAlertWithTickBox (juce::MessageBoxIconType::WarningIcon, title, message,
                                                          sourceChangeTickBox, ticked, "Cancel", goOn,
                                                          canSave ? juce::String ("Save") : juce::String(), true);
    OMEditWarnOnSourceChange = ticked ? 0 : 1;
    if (answer != 2)
        return answer == 1;

    // Saved as the SAVE button saves; a save that failed has said why and keeps the edits here.
    const bool databaseOnly = sourceType == bankFileSource && bankEditSaveToDBOnly.load() != 0;
    storePreset (currentPreset, databaseOnly ? storeToDatabaseOnly : storeToSource);
    return ! presetEdited;
}

//==============================================================================
bool PresetManager::editPresetViaImport (AssetDB* db, int index, bool atSlot)
{
    if (db == nullptr)
        return false;

    if (db == getSourceDocumentIfMade())
    {
        int number = index + 1;
        if (sourceType == presetFolderSource)
            number = db->getTypedIndex (index, ASSET_PRESET) + 1;
        else if (sourceType == processorSource)
            number = index + 1 + slotsPerBank * db->getBankIndex();
        // The preset is the editor's now, whether it loaded or waits for the processor's reply,
        // unless the user kept the edited one.
        recallPreset (number, -1);
        return ! recallDeclined;
    }

    const auto* record = db->getAssetUnchecked (index, ASSET_ANY);
    if (record == nullptr || ! record->readImageOrWarn ("Error whilst loading") || record->getRawData() == nullptr)
        return false;

    const std::vector<uint8_t> image (record->getRawData(), record->getRawData() + record->getDataSize());
    if (! confirmModelForActions (image.data(), (int) image.size()))
        return false;
    if (isUnloadableOnSecondGeneration (image.data(), (int) image.size()))
    {
        refuseUnloadableImage (image.data(), (int) image.size(), record->name);
        return false;
    }
    if (! loadPresetImage (image.data(), (int) image.size(), atSlot ? index + 1 : -1))
        return false;

    // The processor's mirror holds what was sent, numbered for the slot it now stands in. Only
    // the record changes: the processor stored nothing, so the cache file keeps its stored preset
    // (leaving the preset reads it back, and a SAVE writes it).
    if (sourceType == processorSource)
    {
        const int number = atSlot ? index + 1 : currentPreset;
        if (auto* assets = AssetManager::getInstanceWithoutCreating())
            if (number >= 1 && number <= numSlots)
                if (auto bank = assets->getBankDB ((number - 1) / slotsPerBank))
                    if (auto* mirror = bank->getAssetUnchecked ((number - 1) % slotsPerBank, ASSET_ANY))
                    {
                        auto numbered = image;
                        SysexCodec::setDumpSlotNumber (number - 1, numbered.data(), (int) numbered.size(), false);
                        mirror->setData (numbered.data(), (int) numbered.size(), true, false);
                    }
    }
    return true;
}

bool PresetManager::loadPresetImage (const uint8_t* image, int size, int presetNumber)
{
    if (image == nullptr || size <= 0)
        return false;
    // Nothing goes to the processor or the engine for an image this model cannot take.
    if (isUnloadableOnSecondGeneration (image, size))
    {
        refuseUnloadableImage (image, size, {});
        return false;
    }
    if (! mayReplaceEditorPreset (presetNumber == -1 ? currentPreset : presetNumber, replacedByImage))
        return false;

    const bool inTransfer = services.hasTransferOwner && services.hasTransferOwner();
    if (presetNumber != -1)
    {
        currentPreset = presetNumber;
        recallTarget = presetNumber;
        if (! inTransfer && services.sendProgramChange)
            services.sendProgramChange (presetNumber);
        waitMs (500);
    }

    const bool hardware = services.isHardwareMode ? services.isHardwareMode() : false;
    if (hardware && ! inTransfer && services.sendPresetToEditBuffer)
    {
        if (DefaultProfile.load() == 3)
            services.sendPresetToEditBuffer (image, size);
        else if (size > SysexSize::headerLength)
            services.sendPresetToEditBuffer (image + SysexSize::headerLength, size - SysexSize::headerLength);
    }

    std::vector<uint8_t> dump ((size_t) getPresetSysexSize(), 0);
    std::copy (image, image + juce::jmin ((size_t) size, dump.size()), dump.begin());

    if (processor != nullptr)
        processor->suspendProcessing (true);
    presetEdited = false;
    // A dump the engine refuses leaves the editor with the preset it had: SAVE must not store it.
    currentPresetRefused = services.parseDeviceDump && ! services.parseDeviceDump (1, currentPreset, dump.data(), dump.size());

    const auto name = PresetImageUtilities::getPresetNameFromSysex (dump.data(), dump.size());
    if (currentPreset >= 1 && currentPreset <= numSlots)
        presetNames[(size_t) (currentPreset - 1)] = name;
    currentPresetName = name;

    if (processor != nullptr)
        processor->suspendProcessing (false);
    setPresetEditedAndNotify (true, true);
    return true;
}

bool PresetManager::applyEffectAssetToSelectedBlock (AssetDB* db, int index)
{
    const auto* record = db != nullptr ? db->getAssetUnchecked (index, ASSET_ANY) : nullptr;
    if (record == nullptr || record->type != ASSET_EFFECT)
        return false;

    // Only settings this model can take: the second generation converts a first-generation
    // model's; the editor writes its effect files in the long form on every model.
    const bool secondGeneration = DefaultProfile.load() == 3;
    const int format = record->format;
    const bool firstGenerationSource = record->model >= 0 && record->model < 3;
    if (secondGeneration ? format != SYX_EFFECT_GEN2
                         : ! (format == SYX_EFFECT_GEN1 || (format == SYX_EFFECT_GEN2 && firstGenerationSource)))
        return false;

    auto* grid = GridFilterGraph::getInstance();
    const int selected = grid->getSelectedBlockId();
    if (selected == 0)
        return false;

    // The paste buffer takes at most what the asset decodes to.
    std::vector<uint8_t> settings ((size_t) effectPasteBufferSize, 0);
    if (const auto* decoded = record->getDecodedImage())
    {
        const auto bytes = juce::jmin ((size_t) effectPasteBufferSize, (size_t) record->getDecodedSize() * sizeof (int32_t));
        std::memcpy (settings.data(), decoded, bytes);
    }

    const auto* entry = grid->getEffectInfo (record->effectId);
    if (entry == nullptr)
        return false;   // no pool entry: nothing here could hold the effect
    const auto type = entry->type;
    // Every instance placed: only the selected cell's own instance of the type can take it (the
    // shunt below frees it first).
    const auto* cell = grid->getBlockById (selected);
    const bool cellHoldsType = cell != nullptr && cell->isEffect() && cell->type == type;
    if (grid->findFreeEffectIdOfType (type) < 1 && ! cellHoldsType)
        return false;

    int target = 0;
    if (record->effectId == GridFilterGraph::inputEffectId || record->effectId == GridFilterGraph::outputEffectId
        || record->effectId == GridFilterGraph::controllersEffectId)
    {
        target = grid->findFreeEffectIdOfType (type);
    }
    else
    {
        if (! grid->makeShunt (selected, true))
            return false;
        target = grid->findFreeEffectIdOfType (type);
        const auto* placed = grid->getEffectInfo (target);
        if (placed == nullptr)
            return false;
        const auto source = *placed;
        grid->applyEffectToBlock (selected, source, true);
        if (const auto* block = grid->getBlockById (selected))
            grid->setBlockBypass (selected, block->bypass, false);
    }

    if (services.pasteEffectData)
        services.pasteEffectData (target, settings.data(), (int) settings.size(), record->model);
    // The grid made this change itself and holds it already: announced as a new preset, the grid
    // would reload from the engine and lose its undo history.
    setPresetEditedAndNotify (true, false);
    return true;
}

//==============================================================================
bool PresetManager::setEditorSource (const juce::String& path, int type, int index)
{
    auto* source = getSourceDocumentIfMade();
    // A folder's database names it with a trailing separator: the same place either way.
    const auto samePlace = [] (const juce::String& a, const juce::String& b)
    {
        return a == b || (juce::File::isAbsolutePath (a) && juce::File::isAbsolutePath (b) && juce::File (a) == juce::File (b));
    };
    const bool changed = source == nullptr || ! samePlace (path, getSourceText()) || ! samePlace (path, source->getLocationPath());
    if (! changed)
    {
        // The list's double click is the user's: another preset of the source asks as any does.
        if (sourceChangeWarningArmed.load() == 0)
            recall (index + 1, -1);
        else
            recallPreset (index + 1, -1);
        return ! recallDeclined;
    }

    // The list's double click asks; the program's own changes of source (the start, a save to
    // a new folder) lose no edits.
    if (! confirmSourceChange (sourceChangeWarningArmed.load() != 0 ? this : nullptr))
        return false;

    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    // The remembered source at start-up comes this way too: what is no bank (a pipe, a device, a
    // folder, a link that leads round in a loop, a huge file, a bank cut short) is said so, and
    // never read past a bank's length.
    if (type == bankFileSource)
    {
        juce::MemoryBlock data;
        const auto read = readBankSource (file, data);
        if (read == bankSourceAbsent || read == bankSourceRefused)
            return false;
        if (SysexCodec::getAssetType (static_cast<const uint8_t*> (data.getData()), (int) data.getSize()) != ASSET_BANK)
        {
            refuseBankSource (file, "This file is not a bank file.");
            return false;
        }
    }

    if (! file.exists())
        return false;

    if (file.existsAsFile())
    {

        auto* assets = AssetManager::getInstance();
        auto bank = assets->openDB (path);
        // A row beyond the bank's slots: its first preset stands for the bank.
        auto* record = bank != nullptr ? bank->getAsset (index, ASSET_ANY) : nullptr;
        if (record == nullptr && bank != nullptr)
            record = bank->getAsset (0, ASSET_ANY);
        if (record == nullptr || ! confirmModelForActions (record->getRawData(), record->getDataSize()))
            return false;
    }

    // Opening a folder or bank file without asking answers false by design: the path was
    // checked above, so the source is open either way.
    setSourcePath (path, type, true);
    recall (1, -1);
    return true;
}

bool PresetManager::editPresetAtSource (AssetDB* db, int index)
{
    if (db == nullptr)
        return false;

    const int kind = db->getKind();
    const bool sourceOpened = db != getSourceDocumentIfMade();
    if (sourceOpened)
    {
        if (kind != DB_FOLDER && kind != DB_BANK_FILE && kind != DB_DEVICE_BANK)
            return false;   // cabinets, packages and the rest cannot be a preset source
        if (! confirmSourceChange (this))
            return false;
        if (! juce::File (db->getLocationPath()).isDirectory())
        {
            const auto* record = db->getAsset (index, ASSET_ANY);
            if (record == nullptr || ! confirmModelForActions (record->getRawData(), record->getDataSize()))
                return false;
        }
        const int type = kind == DB_FOLDER ? presetFolderSource : kind == DB_BANK_FILE ? bankFileSource : processorSource;
        setSourcePath (db->getLocationPath(), type, true);
    }
    int number = index + 1;
    if (kind == DB_DEVICE_BANK)
        number = juce::jlimit (1, numSlots, index + 1 + slotsPerBank * db->getBankIndex());
    else if (kind == DB_FOLDER)
        number = juce::jlimit (1, juce::jmax (1, db->getNumAssets()), db->getTypedIndex (index, ASSET_PRESET) + 1);
    else
        number = juce::jlimit (1, juce::jmax (1, db->getNumAssets()), index + 1);

    // A source just opened was asked about above; another preset of the same source asks in the
    // recall, as every road to another preset does.
    if (sourceOpened)
        recall (number, -1);
    else
        recallPreset (number, -1);
    return ! recallDeclined;
}
