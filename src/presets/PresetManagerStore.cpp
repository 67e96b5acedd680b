// Storing the editor's preset: to its source, the processor, a new location, a file or CSV;
// building the preset's dump from the engine; snapshots.
#include "presets/PresetManager.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "library/PresetCSV.h"
#include "config/FileWriting.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/KestrixDumpBuilder.h"
#include "engine/core/engine_state.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/preset2_image.h"
#include <cstring>
#include "config/ModelNumbers.h"
#include "config/ModalRunner.h"
#include "library/SysexCodec.h"
#include "device/link/ProcessorSlotKeeper.h"

bool PresetManager::protocolIsFree() const
{
    return ! (services.hasTransferOwner && services.hasTransferOwner());
}

void PresetManager::giveImageToAsset (int number, bool writeFile)
{
    if (auto* record = getPresetAsset (number))
        record->setData (getPresetDumpBuffer(), getPresetSysexSize(), true, writeFile);
}

void PresetManager::sendStoreToProcessor (int number, int size)
{
    // A block cut short is told only by its count moving: the count is read before the store
    // goes out, so a cut of this store's block is never taken as the count's first reading,
    // however soon it comes.
    if (services.readProtocolMessage)
        if (const int cut = services.readProtocolMessage().blocksCut; cut >= 0)
            blocksCutHeard = cut;
    if (services.sendPreset)
        services.sendPreset (number, getPresetDumpBuffer(), size, true);
    markStoreSent (true);
}

void PresetManager::markStoreSent (bool deviceStore)
{
    editSerialAtStore = editSerial;
    awaitingPatchDump = true;
    recalledPresetAwaited = false;
    showStoredAfterStatus = 0;
    if (deviceStore)
        statusReplyPending = true;
    // A status that never comes must not leave the flags for an unrelated later reply.
    startTimer (storeReplyTimerId, storeReplyTimeoutMs);
}

void PresetManager::clearStoreFlagsAfterTimeout()
{
    // A store to the source that the processor never confirmed did not happen.
    if (deviceStoreNumber > 0)
    {
        const auto what = describePreset (deviceStoreNumber, deviceStoreName);
        deviceStoreNumber = 0;
        refuseStore (what + " was not stored: the processor did not answer the store.\n"
                            "The edits are kept. Save again once it answers (\"Status : Not Connected...\" shows when it has fallen silent).");
    }

    // The processor never confirmed: a later, unrelated status must not send a program change,
    // and a later dump must not be taken as the answer.
    awaitingPatchDump = false;
    statusReplyPending = false;
    programChangeAfterStatus = false;
    showStoredAfterStatus = 0;
}

void PresetManager::failStoreNotSentWhole()
{
    stopTimer (storeReplyTimerId);
    if (deviceStoreNumber > 0)
    {
        const auto what = describePreset (deviceStoreNumber, deviceStoreName);
        deviceStoreNumber = 0;
        refuseStore (what + " was not stored: it could not be sent to the processor whole (the MIDI output was busy "
                            "with another transfer, or was lost while the preset went out).\n"
                            "The edits are kept. Save again once the transfer has ended or the processor is connected.");
    }
    awaitingPatchDump = false;
    statusReplyPending = false;
    programChangeAfterStatus = false;
    showStoredAfterStatus = 0;
}

bool PresetManager::refuseStore (const juce::String& message)
{
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst saving", message);
    return false;
}

bool PresetManager::refuseStoreBeforeRecallArrives()
{
    // A recall waiting for a free link (timer 2) has moved the number but fetched nothing yet.
    const bool onItsWay = (awaitingPatchDump && recalledPresetAwaited) || isTimerRunning (2);
    if (! onItsWay)
        return false;
    refuseStore (describePreset (currentPreset, currentPresetName) + " was not stored: it is still on its way from the processor, "
                 "and until it comes the editor holds the preset shown before it.\n"
                 "Nothing was saved. Save again once the editor shows it, or recall it again if the processor does not send it.");
    return true;
}

bool PresetManager::needsIdentifiedProcessor()
{
    if (deviceVersionValid)
        return true;
    return refuseStore ("No Kestrix processor is connected and identified, so nothing was stored in it.\n"
                        "Connect the processor (MIDI settings) and save again.");
}

int PresetManager::processorNumberOf (int number)
{
    // A bank file stands for one of the processor's banks, as the audition's program change says.
    if (sourceType == bankFileSource)
        if (auto* source = getSourceDocument())
            return (number - 1) % slotsPerBank + 1 + slotsPerBank * juce::jlimit (0, 2, source->getBankIndex());
    return number;
}

namespace
{
    juce::String couldNotWrite (const juce::String& path)
    {
        return "Couldn't write to the specified file!\n" + path;
    }

    // Why a bank file cannot take a SAVE; empty when it can.
    juce::String bankRefusal (AssetDB& db)
    {
        const auto path = db.getBankFilePath();
        if (db.getNumAssets() < PresetManager::slotsPerBank)
            return path + "\nThis bank file is damaged: only " + juce::String (db.getNumAssets())
                   + " of its 128 presets could be read. Nothing was written to it.";
        const auto reason = db.describeBankWriteRefusal();
        if (reason.isNotEmpty())
            return path + "\n" + reason + " Nothing was written to it.";
        return {};
    }
}

juce::String PresetManager::describePreset (int number, const juce::String& name)
{
    // Numbered as the strip shows it ("A001" on the processor, "001" elsewhere), so the message
    // names the preset the user sees.
    auto* utilities = AssetUtilities::getInstance();
    const AssetDB* source = sourceType == processorSource ? nullptr : getSourceDocumentIfMade();
    const auto shown = utilities != nullptr ? utilities->getPresetNumberText (number - 1, sourceType == processorSource, true, source)
                                            : juce::String (number);
    const auto trimmed = name.trimEnd();
    return "Preset " + shown + (trimmed.isNotEmpty() ? " \"" + trimmed + "\"" : juce::String());
}

void PresetManager::completeDeviceStore()
{
    const int number = deviceStoreNumber;
    deviceStoreNumber = 0;
    if (number < 1 || number > numSlots || sourceType != processorSource
        || deviceStoreImage.size() != (size_t) getPresetSysexSize())
        return;

    // The processor holds the stored preset: its row and cache file follow, as for every road.
    const bool cached = ProcessorSlotKeeper::slotNowHolds (number - 1, deviceStoreImage.data(), (int) deviceStoreImage.size(),
                                                           ProcessorSlotKeeper::Road::editorStore);
    auto* assets = AssetManager::getInstanceWithoutCreating();
    // The processor has the preset; only the library's copy of it is missing.
    if (! cached)
        if (const auto* record = assets != nullptr ? assets->getDevicePresetAsset (number - 1) : nullptr)
            refuseStore (couldNotWrite (record->path));
    slotStates[(size_t) (number - 1)] = 2;
    if (number == currentPreset)
    {
        rememberRowKnownToEditor();
        // An edit made while the store waited for this confirmation is not in what was stored.
        if (editSerial == editSerialAtStore)
            setPresetEdited (false);
    }
}

void PresetManager::rememberRowKnownToEditor()
{
    rowKnownToEditor.clear();
    rowKnownNumber = -1;
    auto* assets = sourceType == processorSource ? AssetManager::getInstanceWithoutCreating() : nullptr;
    const auto* row = assets != nullptr ? assets->getDevicePresetAsset (currentPreset - 1) : nullptr;
    if (row == nullptr || row->getRawData() == nullptr)
        return;
    rowKnownToEditor.assign (row->getRawData(), row->getRawData() + row->getDataSize());
    rowKnownNumber = currentPreset;
}

bool PresetManager::confirmSavingOverProcessorRow (int number)
{
    auto* assets = AssetManager::getInstanceWithoutCreating();
    const auto* row = assets != nullptr ? assets->getDevicePresetAsset (number - 1) : nullptr;
    const int size = getPresetSysexSize();
    // A row the editor never knew (none when it loaded) has nothing of another road's to lose.
    if (row == nullptr || row->getRawData() == nullptr || row->getDataSize() != size || number != rowKnownNumber)
        return true;
    if ((int) rowKnownToEditor.size() == size
        && AssetUtilities::samePresetContents (row->getRawData(), rowKnownToEditor.data(), size))
        return true;

    auto* utilities = AssetUtilities::getInstance();
    const auto theirs = utilities != nullptr ? utilities->getPresetNameFromSysex (row->getRawData(), size).trimEnd() : juce::String();
    const auto named = theirs.isNotEmpty() ? "\"" + theirs + "\"" : juce::String ("another preset");
    const auto what = row->hasUnsavedChange()
        ? " its row in the manager holds " + named + ", a change that was not sent to the processor."
        : " the processor's slot now holds " + named + ", sent or restored to it since the editor loaded the preset.";
    return ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Save Preset...",
                                            describePreset (number, currentPresetName) + ":" + what + "\n"
                                            "Overwrite it with the editor's preset? Cancel stores nothing and keeps the edits.",
                                            "Overwrite", "Cancel");
}

void PresetManager::processorSlotChanged (int slot, bool byEditor)
{
    if (byEditor || loadingPreset || sourceType != processorSource || slot != currentPreset - 1)
        return;

    // The editor shows the slot as stored: it shows what the slot holds now. Nothing goes to the
    // processor, which holds it.
    if (! presetEdited && deviceStoreNumber != currentPreset)
    {
        const juce::ScopedValueSetter<bool> quiet (reloadingFromSource, true);
        loadPresetIntoEditor (currentPreset, loadSourceAsset);
        return;
    }

    // The edit stays, lit (also one whose store still waits: the slot no longer holds what it
    // was made on); SAVE asks before it writes over the slot.
    setPresetEditedAndNotify (true, false);
}

void PresetManager::setSaveTarget (int number, const juce::String& name, const juce::String& path)
{
    recallTarget = number;
    targetPresetName = name;
    targetPresetPath = path;
    if (number == currentPreset)
        currentPresetName = name;
}

void PresetManager::rememberBankSlotAtLoad (int number)
{
    auto* db = sourceType == bankFileSource ? getSourceDocumentIfMade() : nullptr;
    bankSlotAtLoad = db != nullptr && number >= 1 ? db->getSlotAsLoaded ((number - 1) % slotsPerBank) : std::vector<uint8_t>();
    bankSlotAtLoadNumber = bankSlotAtLoad.empty() ? -1 : number;
    bankSlotAtLoadFile = db != nullptr ? db->getBankFilePath() : juce::String();
}

bool PresetManager::confirmSavingOverChangedBankSlot (AssetDB& db, int number)
{
    // The bytes the editor's preset came from; the source's own copy of a slot it did not load.
    // The source takes another program's save into a slot whenever it rereads the file, so only
    // the editor's copy still tells what its edits were made on.
    const int slot = (number - 1) % slotsPerBank;
    const bool loadedHere = number == bankSlotAtLoadNumber && bankSlotAtLoadFile == db.getBankFilePath();
    std::vector<uint8_t> now;
    if (! db.readSlotChangedOnDisk (slot, loadedHere ? bankSlotAtLoad : db.getSlotAsLoaded (slot), now))
        return true;

    auto* utilities = AssetUtilities::getInstance();
    const auto theirs = utilities != nullptr ? utilities->getPresetNameFromSysex (now.data(), (int) now.size()).trimEnd()
                                             : juce::String();
    const auto file = juce::File (db.getBankFilePath()).getFileName();
    return ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Preset File Changed...",
                                            describePreset (number, number == currentPreset ? currentPresetName : targetPresetName)
                                            + ": its slot in \"" + file + "\" changed on disk since it was loaded (another program saved "
                                            + (theirs.isNotEmpty() ? "\"" + theirs + "\"" : juce::String ("a preset")) + " into it).\n"
                                            "Overwrite it with the editor's preset? Cancel writes nothing and keeps the edits.",
                                            "Overwrite", "Cancel");
}

//==============================================================================
bool PresetManager::storePreset (int number, int mode)
{
    if (number == -1)
        number = currentPreset;

    // Modes that go to no slot of the source work on an empty source as preset 1.
    const bool needsSlot = ! (mode == storeToEditBuffer || mode == exportToPresetFile || mode == exportToCSV
                              || mode == storeToNewLocation);

    // A SAVE into a folder goes to the preset's own file, found before any number is clamped to
    // the folder's count: with files gone the clamped number is another preset's.
    juce::File folderFile;
    if (mode == storeToSource && sourceType == presetFolderSource)
    {
        if (number == currentPreset && ! findCurrentPresetFileForStore (folderFile))
            return false;
        int listedAt = 0;
        if (folderFile != juce::File() && (listedAt = presetNumberOfFile (folderFile.getFullPathName())) > 0)
            number = listedAt;
        else if (folderFile == juce::File() && getPresetAsset (number) == nullptr)
            return refuseStore ("The preset folder holds no preset " + juce::String (number) + ". Nothing was saved.");
    }

    const int clamped = clampPresetNumber (number);
    if (clamped < 1 && needsSlot)
        return false;
    // A mode that goes to no slot of the source leaves the editor's number alone: a folder that
    // lost its files since (renamed away) would otherwise move the preset to another number.
    if (needsSlot || number < 1 || number > numSlots)
        number = juce::jmax (1, clamped);

    recallTarget = currentPreset = number;
    const int size = getPresetSysexSize();
    const auto slot = (size_t) (currentPreset - 1);
    const int bankSlot = (currentPreset - 1) % slotsPerBank;

    // The editor does not hold the source's preset n: storing it there would write another over it.
    const bool overwritesOwnSlot = mode == storeToSource || mode == storeToDatabaseOnly;
    if (overwritesOwnSlot && currentPresetRefused && sourceType != singleFileSource)
    {
        const auto* record = getPresetAssetData (currentPreset);
        const auto where = record != nullptr && record->path.isNotEmpty() ? record->path + "\n" : juce::String();
        return refuseStore (where + "Preset " + juce::String (currentPreset) + " could not be loaded into the editor, "
                            "so saving would write another preset over it. Nothing was saved.\n"
                            "Use \"Save To New Location...\" to keep what the editor holds.");
    }

    if (mode == storeToSource)
    {
        switch (sourceType)
        {
            case processorSource:
            {
                if (! protocolIsFree())
                    return refuseStore ("The processor is busy with a transfer, so preset " + juce::String (currentPreset)
                                        + " was not stored in it. Save again when the transfer has ended.");
                // A processor that never answered, or has fallen silent, would take the store nowhere.
                const bool silent = services.isDeviceConnected && ! services.isDeviceConnected();
                if (! deviceVersionValid || silent)
                    return refuseStore (describePreset (currentPreset, currentPresetName) + " was not stored: "
                                        + (silent ? "the processor does not answer (\"Status : Not Connected...\")."
                                                  : "no Kestrix processor is connected and identified.")
                                        + "\nThe edits are kept. Connect the processor (MIDI settings) and save again.");
                if (refuseStoreBeforeRecallArrives() || ! confirmSavingOverProcessorRow (currentPreset))
                    return false;
                if (! buildPresetImage (currentPreset, currentPresetName, true))
                    return false;
                sendStoreToProcessor (currentPreset, size);
                // The store counts once the processor confirms it (completeDeviceStore): until then
                // the preset stays edited and the library's copy stays as it was.
                deviceStoreNumber = currentPreset;
                deviceStoreName = currentPresetName;
                deviceStoreImage.assign (getPresetDumpBuffer(), getPresetDumpBuffer() + size);
                return true;
            }

            case presetFolderSource:
            {
                writeEditBufferOnSave = false;
                // The listing may not have seen a rename yet: the renamed file is then written itself.
                auto* record = getPresetAsset (currentPreset);
                if (folderFile != juce::File() && (record == nullptr || record->path != folderFile.getFullPathName()))
                    record = nullptr;
                else if (record == nullptr)
                    return refuseStore ("The preset folder holds no preset " + juce::String (currentPreset) + ". Nothing was saved.");

                juce::MemoryBlock onDisk;
                if (record == nullptr && ! LibraryFiles::readAssetFile (folderFile, onDisk))
                    return refuseStore (folderFile.getFullPathName() + "\nThe file could not be read. Nothing was saved.");
                const auto* fileBytes = record != nullptr ? record->getRawData() : static_cast<const uint8_t*> (onDisk.getData());
                const int fileSize = record != nullptr ? record->getDataSize() : (int) onDisk.getSize();
                const auto filePath = record != nullptr ? record->path : folderFile.getFullPathName();

                // Checked at the store as well as at the load: a model change since leaves the
                // editor on this number while the file is still the other generation's.
                const int fileModel = SysexCodec::getSysExModelByte (fileBytes, fileSize);
                if (fileSize != size || ! AssetUtilities::isModelCompatible (fileModel, DefaultProfile.load()))
                    return refuseStore (filePath + "\nThis file is not a " + AssetUtilities::getModelName (DefaultProfile.load())
                                        + " preset: saving would write a preset of another model over it. Nothing was saved.");
                if (! buildPresetImage (currentPreset, currentPresetName, true))
                    return false;

                if (record != nullptr)
                {
                    if (! record->setData (getPresetDumpBuffer(), size, true, true))
                        return refuseStore (couldNotWrite (record->path));   // the file kept its old bytes: still edited
                    record->stateFlags[AssetRecord::syncedFlag] = true;
                    setPresetEdited (false);
                }
                else
                {
                    if (! FileWriting::replaceWithBytes (folderFile, getPresetDumpBuffer(), (size_t) size))
                        return refuseStore (couldNotWrite (filePath));
                    setPresetEdited (false);
                    rememberPresetFile (filePath, std::vector<uint8_t> (getPresetDumpBuffer(), getPresetDumpBuffer() + size));
                    if (auto* folder = getHeldSourceDocument())
                        folder->refresh (false);
                }
                slotStates[slot] = 2;
                return true;
            }

            case bankFileSource:
            {
                auto* db = getSourceDocument();
                if (db == nullptr)
                    return refuseStore ("The bank file " + bankFile + " is not open. Nothing was saved.");
                const auto refusal = bankRefusal (*db);
                if (refusal.isNotEmpty())
                    return refuseStore (refusal);
                if (! confirmSavingOverChangedBankSlot (*db, currentPreset))
                    return false;
                if (! buildPresetImage (currentPreset, currentPresetName, true))
                    return false;
                giveImageToAsset (currentPreset, false);
                if (! db->saveBankFile (true, bankSlot))
                    return refuseStore (couldNotWrite (db->getBankFilePath()));
                rememberBankSlotAtLoad (currentPreset);
                setPresetEdited (false);
                slotStates[slot] = 2;
                return true;
            }

            default:
            {
                // A single preset (the first start's, an imported file) has no file or slot of its
                // own to go back to: saying so beats a SAVE that does nothing.
                const auto name = currentPresetName.trimEnd();
                return refuseStore ((name.isNotEmpty() ? "The preset \"" + name + "\"" : juce::String ("The preset"))
                                    + " has no file or slot behind it, so SAVE has nowhere to store it. Nothing was saved.\n"
                                      "Use \"Export To Preset File\" in the SAVE AS menu to keep it as a file.");
            }
        }
    }

    if (mode == storeToDatabaseOnly && (sourceType == bankFileSource || sourceType == processorSource))
    {
        // The row is overwritten as SAVE overwrites it: a change of the row's own that was not
        // sent, or a preset sent or restored since the editor loaded, is not lost without a word.
        if (sourceType == processorSource && (refuseStoreBeforeRecallArrives() || ! confirmSavingOverProcessorRow (currentPreset)))
            return false;
        auto* db = getSourceDocument();
        if (db == nullptr || ! buildPresetImage (currentPreset, currentPresetName, true))
            return false;
        giveImageToAsset (currentPreset, false);

        if (sourceType == processorSource)
        {
            db->storeSlotAssetByUid (currentPreset - 1, currentPreset - 1);
            db->applySlotNumbers (true, true);
            // Only a preset that went out waits for the processor's status, and only one that
            // answered can have it: without one, the slot stays unsynced.
            if (KestrixBankEditAutoSave.load() != 0 && protocolIsFree() && needsIdentifiedProcessor())
            {
                sendStoreToProcessor (currentPreset, size);
                db->markAssetSynced (bankSlot, true, true);
            }
            // The row holds the editor's preset now, put there by the editor itself.
            rememberRowKnownToEditor();
        }
        else
        {
            db->applySlotNumbers (true, true);
        }

        setPresetEdited (false);
        return true;
    }

    if (mode == storeToNewLocation)
        return storeNewLocation (number);

    if (mode == exportToPresetFile)
    {
        writeEditBufferOnSave = false;
        auto* db = getSourceDocument();
        if (db == nullptr || ! buildPresetImage (currentPreset, currentPresetName, false))
            return false;
        exportPath = db->exportPresetImage (getPresetDumpBuffer(), size);   // says itself when it cannot write
        if (exportPath.getNumBytesAsUTF8() < defaultPresetFile.capacity())
            defaultPresetFile.set (exportPath);
        return exportPath.isNotEmpty();
    }

    if (mode == storeToEditBuffer || mode == storeToNumberedPreset)
    {
        const bool sending = services.isSendingSysEx && services.isSendingSysEx();
        // A busy processor got nothing: the preset keeps its EDIT mark. A live edit is sent
        // again once the link is free; a numbered store is the user's to repeat.
        if (! protocolIsFree() || sending)
        {
            if (mode == storeToEditBuffer)
            {
                editBufferStorePending = true;
                startTimer (editBufferRetryTimerId, editBufferRetryMs);
            }
            return false;
        }
        if (mode == storeToEditBuffer)
            cancelPendingEditBufferStore();
        if (mode == storeToNumberedPreset && ! needsIdentifiedProcessor())
            return false;
        if (! buildPresetImage (currentPreset, currentPresetName, mode == storeToNumberedPreset))
            return false;
        awaitingPatchDump = true;
        startTimer (storeReplyTimerId, storeReplyTimeoutMs);
        if (services.sendPreset)
            services.sendPreset (mode == storeToNumberedPreset ? processorNumberOf (currentPreset) : currentPreset,
                                 getPresetDumpBuffer(), size, mode == storeToNumberedPreset);
        return true;
    }

    if (mode == exportToCSV)
    {
        if (! buildPresetImage (currentPreset, currentPresetName, false))
            return false;
        auto* csv = PresetCSV::getInstance();
        return csv != nullptr && csv->exportPresetAsCSV (getPresetDumpBuffer(), size, currentPresetName, DefaultProfile.load(), true);
    }

    if (saveDialogCancelled)
        saveDialogCancelled = false;
    else
        setPresetEditedAndNotify (false, false);
    return true;
}

bool PresetManager::storeNewLocation (int number)
{
    // The dialog says where: recallTarget, targetPresetName and targetPresetPath.
    if (! services.runSavePresetDialog || ! services.runSavePresetDialog (number))
    {
        saveDialogCancelled = true;
        return false;
    }

    const int target = juce::jlimit (1, (int) numSlots, recallTarget);
    recallTarget = target;
    const int size = getPresetSysexSize();
    if (! buildPresetImage (target, targetPresetName, false))
        return false;

    const bool openAfter = openAfterSaveToNewLocation.load() != 0;

    if (sourceType == processorSource)
    {
        if (auto* record = AssetManager::getInstance()->getDevicePresetAsset (target - 1))
            record->setData (getPresetDumpBuffer(), size, true, false);
        if (auto bank = AssetManager::getInstance()->getBankDB ((target - 1) / slotsPerBank))
            bank->storeSlotAssetByUid (target - 1, target - 1);
    }
    else if (sourceType == bankFileSource)
    {
        if (auto* db = getSourceDocument())
        {
            if (savePresetLocally.load() != 0)
            {
                const auto refusal = bankRefusal (*db);
                if (refusal.isNotEmpty())
                    return refuseStore (refusal);
                if (! confirmSavingOverChangedBankSlot (*db, target))
                    return false;
                giveImageToAsset (target, false);
                if (! db->saveBankFile (true, (target - 1) % slotsPerBank))
                    return refuseStore (couldNotWrite (db->getBankFilePath()));
                if (target == currentPreset)
                    rememberBankSlotAtLoad (target);
            }
            else
            {
                giveImageToAsset (target, false);
            }
            db->refresh (false);
        }
    }
    else if (sourceType == presetFolderSource || sourceType == singleFileSource)
    {
        juce::File file (juce::File::isAbsolutePath (targetPresetPath) ? juce::File (targetPresetPath) : juce::File());
        if (file == juce::File())
            return refuseStore ("No file was named for the preset. Nothing was saved.");

        if (! file.isDirectory())
        {
            // A folder lists only ".syx" files whose names do not begin with a dot: any other name
            // would be written where no preset folder ever shows it.
            if (file.getFileName().startsWithChar ('.'))
                return refuseStore (file.getFullPathName() + "\nA preset file name must not begin with a dot: the preset folder "
                                    "would not list it. Nothing was saved.");
            if (file.getFileExtension() != ".syx")
            {
                file = file.getFileExtension().equalsIgnoreCase (".syx") ? file.withFileExtension (".syx")
                                                                        : file.getSiblingFile (file.getFileName() + ".syx");
                targetPresetPath = file.getFullPathName();
            }

            const auto folder = file.getParentDirectory();
            if (! folder.isDirectory())
                return refuseStore (folder.getFullPathName() + "\nThis folder is no longer there (renamed, moved or removed). Nothing was saved.\n"
                                    "Choose another folder with BROWSE in \"Save To New Location...\".");

            // Another preset's file, whatever was typed: replaced only when the user says so, and
            // the question's default keeps it. An empty file holds no preset to lose (BROWSE makes one).
            if (file.existsAsFile() && file.getSize() > 0
                && ! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Save Preset...",
                                                      "\"" + file.getFileName() + "\" already exists in " + folder.getFullPathName() + ".\n"
                                                      "Replace it with this preset?", "Replace", "Cancel"))
                return false;

            if (! FileWriting::replaceWithBytes (file, getPresetDumpBuffer(), (size_t) size))
                return refuseStore (couldNotWrite (file.getFullPathName()));

            // The single preset, or one whose folder has gone, has no file of its own to come back
            // from: the file written now holds what the editor holds.
            auto* held = getHeldSourceDocument();
            const auto heldPath = held != nullptr ? held->getLocationPath() : juce::String();
            const bool withoutFolder = sourceType == singleFileSource || ! juce::File::isAbsolutePath (heldPath)
                                       || ! juce::File (heldPath).isDirectory();

            auto folderDb = AssetManager::getInstance()->openDB (folder.getFullPathName());
            const bool switches = folderDb != nullptr && folderDb.get() != held && openAfter && services.setEditorSource;
            if (withoutFolder && ! switches)
            {
                currentPresetName = targetPresetName;
                recallTarget = currentPreset;
                setPresetEditedAndNotify (false, false);
                return true;
            }
            if (switches)
                services.setEditorSource (folder.getFullPathName(), presetFolderSource, target);
            if (auto* db = getSourceDocument())
                db->refresh (false);

            // Timer 999 waits for the rescan, then recalls the written preset.
            pendingPresetName = targetPresetName;
            startTimer (999, 500);
            return true;
        }
    }

    if (savePresetRemotely.load() != 0 && protocolIsFree() && needsIdentifiedProcessor())
    {
        programChangeAfterStatus = openAfter;
        sendStoreToProcessor (processorNumberOf (target), size);
        // The processor takes the preset at the target slot: its row and cache file follow.
        if (sourceType == processorSource)
            ProcessorSlotKeeper::slotNowHolds (target - 1, getPresetDumpBuffer(), size, ProcessorSlotKeeper::Road::editorStore);
        slotStates[(size_t) (target - 1)] = 2;
        presetNames[(size_t) (target - 1)] = targetPresetName;
        if (openAfter)
            currentPresetName = targetPresetName;
        else
            recallTarget = currentPreset;
        // Left on another preset, the processor goes back to it as it is stored once it confirms
        // the store, and the editor then shows that too. Until then the editor holds the edits,
        // which that preset does not: EDIT stays lit.
        if (! openAfter && target != currentPreset)
            showStoredAfterStatus = currentPreset;
        else
            setPresetEdited (false);
        return true;
    }

    if (openAfter && (sourceType == bankFileSource || sourceType == presetFolderSource))
    {
        recall (target, -1);
        setPresetEditedAndNotify (false, true);
    }
    return true;
}

//==============================================================================
bool PresetManager::buildPresetImage (int number, const juce::String& name, bool alsoCache)
{
    if (number < 1 || number > numSlots)
        return false;

    presetNames[(size_t) (number - 1)] = name;
    setEnginePresetName (name);
    updateEngineGridSummary();
    encodeEnginePreset (number - 1);

    const auto dump = KestrixDumpBuilder::buildDeviceDumpSysEx (1, number - 1);
    const auto size = (size_t) getPresetSysexSize();
    if (dump.size() < size)
        return false;

    std::memcpy (getPresetDumpBuffer(), dump.data(), size);
    if (alsoCache)
        if (auto* cached = getPresetDumpSlot (number - 1))
            std::memcpy (cached, dump.data(), size);
    return true;
}

void PresetManager::setEnginePresetName (const juce::String& name)
{
    const auto field = AssetUtilities::getInstance()->makeSysexName (name);

    // The name field is eight whole words: written word by word, the audio side never reads
    // half a word.
    int32_t words[8] {};
    std::memcpy (words, field.data(), sizeof (words));

    if (isSecondGeneration())
    {
        int32_t* state = engine2_state();
        for (int k = 0; k < 8; ++k)
            engine2_store (state[PRESET2_NAME_WORD + k], words[k]);
    }
    else
    {
        for (int k = 0; k < 8; ++k)
            preset_words[PRESET_WORD_NAME + k] = words[k];
    }
}

namespace
{
    // One cell's words: the id of the engine's block placed there and, past column 0, which of its
    // four inputs come from a block (neither none nor the empty-cell block).
    template <class Block, class Find>
    void summariseCell (const Block* placed, Find findById, const Block* empty, int column, int32_t& id, int32_t& mask)
    {
        id = mask = 0;
        const Block* block = placed != nullptr && placed->id > 0 ? findById (placed->id) : nullptr;
        if (block == nullptr)
            return;
        id = block->id;
        if (column < 1)
            return;
        for (int k = 0; k < 4; ++k)
            if (block->inputs[k] != nullptr && block->inputs[k] != empty)
                mask |= 1 << k;
    }
}

void PresetManager::updateEngineGridSummary()
{
    Engine2AudioSuspension busy;

    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
    {
        const int column = cell / ENGINE_GRID_ROWS;
        int32_t id = 0, mask = 0;

        if (isSecondGeneration())
        {
            summariseCell<engine2_block> (grid2_cell_blocks()[cell], [] (int blockId) { return findEngineBlockById (blockId); },
                                          engine2_empty_block(), column, id, mask);
            int32_t* state = engine2_state();
            engine2_store (state[PRESET2_CELLS_WORD + 2 * cell], id);
            engine2_store (state[PRESET2_CELLS_WORD + 2 * cell + 1], mask);
        }
        else
        {
            summariseCell<fx_block> (grid_cells[cell], [] (int blockId) { return block_find_by_id (blockId); },
                                     getGen1EmptyBlock(), column, id, mask);
            preset_words[PRESET_WORD_GRID + 2 * cell] = id;
            preset_words[PRESET_WORD_GRID + 2 * cell + 1] = mask;
        }
    }
}

void PresetManager::encodeEnginePreset (int slotIndex)
{
    Engine2AudioSuspension busy;
    if (isSecondGeneration())
        preset2_image_encode (slotIndex);
    else
        preset_image_build (slotIndex);
}

//==============================================================================
bool PresetManager::takeSnapshot()
{
    if (! buildPresetImage (currentPreset, currentPresetName, true))
        return false;

    auto* assets = AssetManager::getInstance();
    auto snapshots = assets != nullptr ? assets->openSnapshotsDB() : AssetDB::Ptr();
    if (snapshots == nullptr)
        return false;

    // writeAssetFile makes the name a legal, free file name in the Snapshots folder.
    auto name = currentPresetName.trimEnd();
    if (name.isEmpty())
        name = "Snapshot";
    if (snapshots->writeAssetFile (getPresetDumpBuffer(), getPresetSysexSize(), name, true) < 0)
        return refuseStore (couldNotWrite (juce::File (snapshots->getLocationPath()).getChildFile (name + ".syx").getFullPathName()));

    // A name already taken gets a number ("Lead(2).syx"): the user is told which file it is.
    ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Snapshot...",
                              describePreset (currentPreset, currentPresetName) + " was written to\n"
                              + snapshots->getLastWrittenFile().getFullPathName());
    return true;
}
