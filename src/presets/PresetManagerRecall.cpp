// Recalling a preset of the source and loading one image into the editor: the one road every
// preset change takes, with the processor's reply matched to the request that waits for it.
#include "presets/PresetManager.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include "device/link/ProcessorSlotKeeper.h"
#include "config/ModalRunner.h"
#include "config/PresetImageUtilities.h"
#include "config/SettingsGlobals.h"
#include "document/KestrixFilter.h"
#include "config/ModelNumbers.h"
#include <utility>

namespace
{

    AssetDB* deviceBankOfSlot (int slot)
    {
        auto* assets = AssetManager::getInstanceWithoutCreating();
        if (assets == nullptr || ! juce::isPositiveAndBelow (slot, PresetManager::numSlots))
            return nullptr;
        return assets->getBankDB (slot / PresetManager::slotsPerBank).get();
    }

    // Holds the audio callback off while the engine's preset state is replaced.
    struct SuspendedProcessing
    {
        explicit SuspendedProcessing (KestrixFilter* f) : filter (f)   { if (filter != nullptr) filter->suspendProcessing (true); }
        ~SuspendedProcessing()                                          { if (filter != nullptr) filter->suspendProcessing (false); }
        KestrixFilter* filter;
    };
}

//==============================================================================
bool PresetManager::recallPreset (int number, int mode)
{
    // Taken here, so that a user's recall made inside a modal loop of this one still asks.
    const bool ownRecall = std::exchange (programRecall, false);
    recallDeclined = false;
    if (! ownRecall && ! mayReplaceEditorPreset (number == -1 ? currentPreset : number, mode))
    {
        recallDeclined = true;
        return false;
    }

    // Another preset is on its way: an edit still waiting for the link must not land on it, nor
    // a processor's late answer about its current preset take the editor away from this one.
    cancelPendingEditBufferStore();
    programNumberAsked = false;
    programNumberStillWelcome = false;
    stopTimer (programNumberTimerId);
    stopTimer (1001);
    if (number == -1)
        number = currentPreset;

    // A folder still being listed cannot tell its count yet: the recall waits for the listing
    // (timer 1000 limits the number to what the folder holds and recalls it).
    if (sourceType == presetFolderSource && heldSourceDocument != nullptr && ! heldSourceDocument->isListingComplete())
    {
        currentPreset = juce::jlimit (1, (int) numSlots, number);
        startTimer (1000, 5);
        return false;
    }

    // Every table holds 384 presets at most and a source holds its own count: a number outside
    // both reaches no table; a source without presets loads nothing.
    number = clampPresetNumber (number);
    if (number < 1)
        return false;

    // Leaving the current preset.
    if (storesEditsOnLeaving (number, mode))
    {
        storeBeforeLeaving (currentPreset);
    }
    else if (sourceType == processorSource && bankEditAutoSaveToDB.load() == 0)
    {
        // Edits never saved to the library are dropped: the processor's copy is what counts.
        if (auto* bank = deviceBankOfSlot (currentPreset - 1))
            bank->reloadAssetFromFile (currentPreset - 1);
    }

    previousSourceType = sourceType;
    recallTarget = currentPreset = number;
    lastRecallMode = 8;
    // A reply to any earlier request no longer answers what the editor waits for.
    awaitingPatchDump = false;
    recalledPresetAwaited = false;
    requestedDumpSlot = -1;
    editBufferAfterStored = false;

    bool imported = false;

    if (mode == recallNormal)
    {
        setPresetEdited (false);
        if (sourceType == processorSource)
        {
            if (autoRecallPreset.load() == 1)
                mode = recallStoredPreset;
            else
                loadPresetIntoEditor (number, loadSourceAsset);
        }
        else if (sourceType == singleFileSource)
        {
            loadPresetIntoEditor (1, loadSlotImage);
        }
        else
        {
            loadPresetIntoEditor (number, loadSourceAsset);
        }
    }

    if (mode == recallImportPreset || mode == recallImportCsv)
    {
        auto* source = getSourceDocument();
        const int slot = getSlotIndex (number);
        if (source == nullptr || ! source->importPresets (slot, mode == recallImportCsv))
        {
            mode = recallImportFailed;
        }
        else
        {
            setPresetEdited (true);
            const auto size = (size_t) getPresetSysexSize();
            std::fill_n (getImportImage(), size, (uint8_t) 0);
            if (auto* record = source->getAsset (slot, ASSET_ANY))
                if (record->getRawData() != nullptr)
                    std::memcpy (getImportImage(), record->getRawData(), juce::jmin (size, (size_t) record->getDataSize()));
            loadPresetIntoEditor (number, loadImport);
            sendSynchronousChangeMessage();
            waitMs (333);
            setPresetEditedAndNotify (true, true);
            imported = true;
        }
    }

    // Audition: the processor plays what the editor now holds.
    const bool fileSourceRecall = mode == recallNormal && sourceType != singleFileSource && sourceType != processorSource;
    const bool deviceWithoutAutoRecall = sourceType == processorSource && autoRecallPreset.load() == 0;
    if (autoAuditionPreset.load() != 0 && deviceVersionValid && ! reloadingFromSource
        && (imported || fileSourceRecall || deviceWithoutAutoRecall))
        auditionPreset (number);

    if (mode == recallEditBuffer || mode == recallStoredPreset)
    {
        if (! deviceVersionValid || (services.hasTransferOwner && services.hasTransferOwner()))
            return false;

        const bool busy = (services.isSettingGrid && services.isSettingGrid())
                       || (services.isSendingSysEx && services.isSendingSysEx());
        if (busy)
        {
            pendingRecallMode = mode;
            startTimer (2, 500);
            return false;
        }

        // A bank file's preset n is the processor's preset n of the bank the file stands for.
        const int stored = processorNumberOf (number);
        // The processor's edit buffer is an edit only where it differs from the preset stored in
        // its slot: unless the library holds that preset in step, it is asked for first (and
        // kept), and the edit buffer after it.
        editBufferAfterStored = mode == recallEditBuffer && sourceType == processorSource
                                && storedSlotInStep (number) == nullptr;
        const bool askStored = mode == recallStoredPreset || editBufferAfterStored;
        awaitingPatchDump = true;
        recalledPresetAwaited = true;
        requestedDumpSlot = askStored ? stored - 1 : -1;
        setPresetEdited (true);
        if (mode == recallStoredPreset)
            setPresetEdited (false);
        lastRecallMode = mode;
        if (services.requestPreset)
            services.requestPreset (askStored ? stored : number, askStored);
        return true;
    }

    return false;
}

bool PresetManager::storesEditsOnLeaving (int number, int mode) const
{
    const bool autoSave = bankEditAutoSaveToDB.load() != 0 || KestrixBankEditAutoSave.load() != 0;
    const bool savesOnLeaving = sourceType == bankFileSource || (sourceType == processorSource && mode != recallEditBuffer);
    return presetEdited && savesOnLeaving && autoSave && previousSourceType == sourceType
           && mode != replacedByImage && number != currentPreset;
}

bool PresetManager::mayReplaceEditorPreset (int number, int mode)
{
    if (! storesEditsOnLeaving (number, mode) && ! confirmDiscardingEdits())
        return false;
    // A copy: a listener may go away while it is told.
    const auto listeners = replacementListeners;
    for (auto* listener : listeners)
        if (replacementListeners.contains (listener))
            listener->editorPresetReplacing();
    return true;
}

bool PresetManager::auditionPreset (int number)
{
    if (sourceType == presetFolderSource && getPresetAssetData (number) == nullptr)
        return false;

    const bool sending = services.isSendingSysEx && services.isSendingSysEx();
    if (autoAuditionPresetNumbered.load() != 0 && ! sending && sourceType != presetFolderSource)
    {
        int program = number;
        if (sourceType == bankFileSource)
            if (auto* source = getSourceDocument())
                program = number + slotsPerBank * source->getBankIndex();

        if (! (services.hasTransferOwner && services.hasTransferOwner()) && services.sendProgramChange)
            services.sendProgramChange (program);
        // The processor switches presets before it takes the edit buffer.
        waitMs (200);
    }

    sendEditorPresetToEditBuffer (number);
    return true;
}

void PresetManager::reloadCurrentPresetFromSource()
{
    const juce::ScopedValueSetter<bool> quiet (reloadingFromSource, true);
    recall (currentPreset, -1);
}

//==============================================================================
// The store's "edit buffer" mode for the audition: the image the editor loaded goes to the
// processor's edit buffer in the form its generation takes.
void PresetManager::sendEditorPresetToEditBuffer (int number)
{
    juce::ignoreUnused (number);
    if (loadedImage == nullptr || ! services.sendPresetToEditBuffer)
        return;
    if (services.hasTransferOwner && services.hasTransferOwner())
        return;

    const int size = getPresetSysexSize();
    if (isSecondGeneration())
        services.sendPresetToEditBuffer (loadedImage, size);
    else
        services.sendPresetToEditBuffer (loadedImage + SysexSize::headerLength, size - SysexSize::headerLength);
}

// An edited preset is kept in the source's library before another is recalled (and, with the
// processor auto-save on, in the processor too): the store's database-only mode does both.
bool PresetManager::storeBeforeLeaving (int number)
{
    return storePreset (number, storeToDatabaseOnly);
}

//==============================================================================
bool PresetManager::takeReceivedDump (const uint8_t* dump, size_t size)
{
    if (dump == nullptr || size != (size_t) getPresetSysexSize())
        return false;

    const bool editBuffer = isEditBufferDump (dump);
    const int k = getDumpPresetNumber (dump);

    bool answersRequest = false;
    if (requestedDumpSlot < 0)
        answersRequest = editBuffer;
    else if (! editBuffer)
        // A first-generation dump carries an 8-bit slot: bank C's presets come as 256 less.
        answersRequest = isSecondGeneration() ? k == requestedDumpSlot : k == (requestedDumpSlot & 0xff);

    if (! answersRequest)
    {
        // Another stored preset: kept in its own slot of the processor's banks when the number
        // names one, never loaded as the one the editor waits for, and never asked for again.
        int slot = -1;
        if (! editBuffer && k >= 0)
        {
            if (isSecondGeneration())
                slot = k;
            else if (requestedDumpSlot >= 2 * slotsPerBank)
                slot = k < slotsPerBank ? k + 2 * slotsPerBank : -1;
            else
                slot = k;
        }

        keepStoredDump (slot, dump, size);
        return false;
    }

    // The stored preset asked for before the edit buffer: kept in its slot, and now the edit
    // buffer, which is what the editor waits for.
    if (editBufferAfterStored)
    {
        keepStoredDump (requestedDumpSlot, dump, size);
        askForEditBufferAfterStored();
        return false;
    }

    std::memcpy (getReceivedDumpImage(), dump, size);
    loadPresetIntoEditor (currentPreset, loadReceivedDump);
    requestedDumpSlot = -1;
    return true;
}

void PresetManager::askForEditBufferAfterStored()
{
    editBufferAfterStored = false;
    requestedDumpSlot = -1;

    const bool busy = (services.hasTransferOwner && services.hasTransferOwner())
                   || (services.isSettingGrid && services.isSettingGrid())
                   || (services.isSendingSysEx && services.isSendingSysEx());
    if (busy)
    {
        // The whole recall is repeated once the link is free.
        awaitingPatchDump = false;
        pendingRecallMode = recallEditBuffer;
        startTimer (2, 500);
    }
    else if (services.requestPreset)
    {
        awaitingPatchDump = true;
        recalledPresetAwaited = true;
        services.requestPreset (currentPreset, false);
    }
}

void PresetManager::keepStoredDump (int slot, const uint8_t* dump, size_t size)
{
    if (sourceType != processorSource || ! juce::isPositiveAndBelow (slot, numSlots) || AssetUtilities::namesNoSlot (dump, (int) size))
        return;

    ProcessorSlotKeeper::slotNowHolds (slot, dump, (int) size, ProcessorSlotKeeper::Road::editorFetch);
}

const AssetRecord* PresetManager::storedSlotInStep (int number) const
{
    auto* bank = deviceBankOfSlot (number - 1);
    const auto* record = bank != nullptr ? bank->getAsset ((number - 1) % slotsPerBank, ASSET_ANY) : nullptr;
    if (record == nullptr || ! record->stateFlags[AssetRecord::syncedFlag])
        return nullptr;

    const auto* image = record->getRawData();
    const int size = record->getDataSize();
    if (image == nullptr || size != getPresetSysexSize() || AssetUtilities::namesNoSlot (image, size)
        || SysexCodec::getAssetType (image, size) != ASSET_PRESET)
        return nullptr;

    // A first-generation processor numbers bank C's presets in 8 bits.
    const int k = SysexCodec::getSysexNumber (image, size);
    return k == number - 1 || (! isSecondGeneration() && k == ((number - 1) & 0xff)) ? record : nullptr;
}

//==============================================================================
const uint8_t* PresetManager::blankPresetImage()
{
    const int format = isSecondGeneration() ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
    const auto image = SysexCodec::createSysexImage (format, 0, "empty", sysexID.load());
    blankImage.assign ((size_t) getPresetSysexSize(), 0);
    std::copy_n (image.begin(), juce::jmin (image.size(), blankImage.size()), blankImage.begin());
    return blankImage.data();
}

bool PresetManager::loadPresetIntoEditor (int number, int origin)
{
    if (number == -1)
        number = currentPreset;
    number = clampPresetNumber (number);
    if (number < 1)
        return false;

    const int size = getPresetSysexSize();
    recallTarget = currentPreset = number;
    loadingPreset = true;
    // The edit waiting for the link belonged to the preset this one replaces.
    cancelPendingEditBufferStore();

    auto* source = getSourceDocument();
    // Another program may have saved into the bank file since it was read: the slot is loaded
    // as the file holds it now, never from the copy read before (a SAVE would write that back).
    if (origin == loadSourceAsset && sourceType == bankFileSource && source != nullptr)
        source->reloadAssetFromFile ((number - 1) % slotsPerBank);
    rememberBankSlotAtLoad (number);
    const auto* record = getPresetAssetData (number);
    currentPresetName = source != nullptr && record != nullptr ? record->name : juce::String ("(EMPTY)");

    const uint8_t* chosen = nullptr;
    // What the editor shows in place of a preset it could not take; empty when it took it.
    juce::String refusal;
    switch (origin)
    {
        case loadImport:        chosen = getImportImage(); break;
        case loadReceivedDump:  chosen = getReceivedDumpImage(); break;

        case loadSourceAsset:
        {
            const auto* asset = getPresetAsset (number);
            const bool usable = asset != nullptr && asset->getRawData() != nullptr && asset->getDataSize() == size
                                && AssetUtilities::isModelCompatible (SysexCodec::getSysExModelByte (asset->getRawData(), asset->getDataSize()),
                                                                      DefaultProfile.load());
            // A file of the other generation (a folder holds whatever was put in it) is not this
            // model's preset: the blank preset stands in, and the strip says what the file is.
            if (asset != nullptr && ! usable)
            {
                // The library says why the file could not be taken (gone, changed, a name it cannot open).
                const bool unreadable = asset->readImage().failed();
                const auto problem = asset->getImageProblem();
                refusal = ! unreadable ? "not a " + AssetUtilities::getModelName (DefaultProfile.load()) + " preset"
                        : problem.isNotEmpty() ? problem : juce::String ("its file could not be read");
            }
            chosen = usable ? asset->getRawData() : blankPresetImage();
            break;
        }

        default:                chosen = getPresetDumpSlot (number - 1); break;
    }

    if (chosen == nullptr)
        chosen = blankPresetImage();

    // The editor keeps its own copy: an asset's image goes away when its database rereads it.
    loadedCopy.assign (chosen, chosen + size);
    loadedImage = loadedCopy.data();

    // The processor's edit buffer is the editor's alone: the slot's asset and its file keep the
    // preset stored in the slot, and the edit buffer counts as edited only where it differs
    // from that preset (which the recall had the library hold in step).
    const bool editBufferOfProcessor = sourceType == processorSource && origin == loadReceivedDump
                                       && isEditBufferDump (loadedImage);
    bool editBufferAsStored = false;
    if (editBufferOfProcessor)
        if (const auto* stored = storedSlotInStep (number))
            editBufferAsStored = AssetUtilities::samePresetContents (stored->getRawData(), loadedImage, size);

    if (sourceType == processorSource)
    {
        if (! editBufferOfProcessor)
            if (auto* asset = getPresetAsset (number))
                asset->setData (loadedImage, size, true, false);
        markSlotLoaded (number, true, false);

        if (origin == loadReceivedDump && ! editBufferOfProcessor)
        {
            ProcessorSlotKeeper::slotNowHolds (number - 1, loadedImage, size, ProcessorSlotKeeper::Road::editorFetch);
            markSlotLoaded (number, true, false);
        }
    }
    else if (source != nullptr)
    {
        markSlotLoaded (number, true, false);
    }

    bool parsed = true;
    {
        const SuspendedProcessing hold (processor);

        auto* dump = getPresetDumpBuffer();
        std::memcpy (dump, loadedImage, (size_t) size);
        imageEmpty = std::none_of (dump, dump + size, [] (uint8_t b) { return b > 0; });
        if (imageEmpty)
        {
            // An empty slot holds the blank preset from now on.
            auto* slot = getPresetDumpSlot (number - 1);
            std::memcpy (slot, blankPresetImage(), (size_t) size);
            loadedImage = slot;
        }

        // The engine refuses a dump it cannot read (checksum, format version, counts) and keeps
        // the preset it had: the editor must not pass that one off as this one.
        parsed = ! services.parseDeviceDump
                 || services.parseDeviceDump (1, currentPreset, loadedImage, (size_t) size);
        if (! parsed && refusal.isEmpty())
            refusal = "not loaded: damaged";
        currentPresetRefused = refusal.isNotEmpty();

        if (parsed)
            presetNames[(size_t) (currentPreset - 1)] = getEnginePresetName();
        const bool fromImportOrEditBuffer = origin == loadImport || lastRecallMode == recallEditBuffer
                                            || (sourceType != processorSource && lastRecallMode == recallStoredPreset);
        slotStates[(size_t) (currentPreset - 1)] = fromImportOrEditBuffer && ! editBufferAsStored ? 3 : 2;
        if (editBufferOfProcessor)
            setPresetEdited (! editBufferAsStored);

        // A preset the processor sent into a file source's slot is the processor's, named as
        // it names it: the file's record still holds the file's own preset. So is an edit
        // buffer that differs from the processor's stored preset.
        const bool sentByProcessor = origin == loadReceivedDump
                                     && (sourceType != processorSource || (editBufferOfProcessor && ! editBufferAsStored));
        const bool namedBySource = source != nullptr && ! sentByProcessor && getPresetAssetData (currentPreset) != nullptr;
        if (namedBySource)
            currentPresetName = getPresetAssetData (currentPreset)->name;
        else
            currentPresetName = presetNames[(size_t) (currentPreset - 1)];
        if (currentPresetRefused)
            currentPresetName = currentPresetName.trimEnd() + " (" + refusal + ")";

        const bool hardware = services.isHardwareMode && services.isHardwareMode();
        // A preset shown again because its slot changed under the editor is what the processor
        // holds already: it is not switched to it.
        if (hardware && sourceType == processorSource && (origin != loadReceivedDump || autoRecallPreset.load() != 0)
            && deviceVersionValid && ! reloadingFromSource)
        {
            const bool editBufferPatch = services.isEditBufferPatch && services.isEditBufferPatch() == 1;
            if (! editBufferPatch && ! (services.hasTransferOwner && services.hasTransferOwner()) && services.sendProgramChange)
                services.sendProgramChange (currentPreset);
        }

        rememberRowKnownToEditor();
        // The listeners (grid, effect editor, strip) rebuild from the engine on this message.
        setPresetEditedAndNotify (presetEdited, true);
        loadingPreset = false;
    }

    if (! parsed)
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst loading",
                                  "Preset " + juce::String (currentPreset) + " could not be read: its data is damaged or of a "
                                  "version this editor does not know.\nThe editor still holds the preset it had before, "
                                  "and SAVE will not write it over this one.");
    return parsed;
}

//==============================================================================
void PresetManager::showRecallMenu (juce::Component* recallButton, int number)
{
    auto* utilities = AssetUtilities::getInstance();
    auto* source = getSourceDocument();
    const auto numberText = utilities->getPresetNumberText (number - 1, true, true, source);

    juce::PopupMenu menu;
    // The saved version's name, not the edited one the strip shows.
    menu.addItem (1, "Last Saved Version - " + numberText + " : " + getPresetNameText (number, true));
    menu.addSeparator();
    menu.addItem (2, "Refresh From Hardware");
    if (sourceType == bankFileSource)
        menu.addItem (3, "Kestrix Preset - " + numberText + " : " + getDevicePresetName (processorNumberOf (number)));
    menu.addSeparator();
    menu.addItem (4, "Import From Preset File");
    menu.addItem (5, "Import From CSV File");
    if (sourceType == processorSource)
    {
        menu.addSeparator();
        menu.addItem (6, "Auto-Recall From Kestrix on Preset Change", true, autoRecallPreset.load() != 0);
    }

    auto options = juce::PopupMenu::Options();
    if (recallButton != nullptr)
        options = options.withTargetComponent (recallButton);

    // Each item replaces the editor's preset: the recall asks about edits it would drop.
    switch (ModalRunner::showPopupMenu (menu, options))
    {
        case 1:  recallPreset (number, sourceType == processorSource ? recallStoredPreset : recallNormal); break;
        case 2:  recallPreset (number, recallEditBuffer); break;
        case 3:  recallPreset (number, recallStoredPreset); break;
        case 4:  recallPreset (number, recallImportPreset); break;
        case 5:  recallPreset (number, recallImportCsv); break;
        case 6:  autoRecallPreset = autoRecallPreset.load() == 1 ? 0 : 1; break;
        default: break;
    }
}
