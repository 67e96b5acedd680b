// Which database holds the current source: the current preset's device bank, the Temp folder's
// single "freeform" preset, or the folder or bank file opened as the source.
#include "presets/PresetManager.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "config/SettingsGlobals.h"
#include "config/ModelNumbers.h"

void PresetManager::releaseSourceDocument()
{
    if (heldSourceDocument == nullptr)
        return;
    heldSourceDocument->removeChangeListener (this);
    heldSourceDocument = nullptr;
}

void PresetManager::holdSourceDocument (AssetDB::Ptr db)
{
    const AssetDB::Ptr left = heldSourceDocument;
    releaseSourceDocument();
    heldSourceDocument = db;
    if (heldSourceDocument != nullptr)
        heldSourceDocument->addChangeListener (this);
    // The editor's preset is no longer one of the database left (the processor's other bank,
    // the source before): none of its rows shows it loaded.
    if (left != nullptr && left != db)
        left->setLoadedMarker (-1, false, false);
}

AssetDB* PresetManager::getSourceDocument()
{
    auto* assets = AssetManager::getInstanceWithoutCreating();

    if (sourceType == processorSource && assets != nullptr)
    {
        const int index = juce::jlimit (0, numSlots - 1, currentPreset - 1);
        auto bank = assets->getBankDB (index / slotsPerBank);
        // The bank's open database itself: opening its path again would rescan it and drop
        // the marks its records carry.
        if (bank != nullptr && bank.get() != heldSourceDocument.get())
            holdSourceDocument (bank);
    }
    else if (sourceType == singleFileSource && assets != nullptr)
    {
        // Every look-up selects all of the Temp records, as the manager's views expect.
        auto temp = assets->getTempFolderDB (true);
        if (temp != nullptr && temp.get() != heldSourceDocument.get())
        {
            if (heldSourceDocument != nullptr)
                heldSourceDocument->setLoadedMarker (-1, false, false);
            releaseSourceDocument();
            heldSourceDocument = temp;
            tempPresetWriteFailed = false;

            temp->emptyFolder();
            const int format = isSecondGeneration() ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
            currentPresetName = "freeform";
            auto* utilities = AssetUtilities::getInstance();
            const auto image = utilities->createSysexImage (format, 0, currentPresetName);
            const int length = juce::jmin ((int) image.size(), utilities->getExpectedFileSize (format));

            bool written = length > 0 && temp->writeAssetFile (image.data(), length, currentPresetName, true) >= 0;
            if (written)
            {
                // The write restarted the scan, which runs on the database's thread: wait for it,
                // but not for ever.
                auto* listing = temp->getListing();
                int steps = 0;
                while (listing != nullptr && (listing->isStillLoading() || listing->getNumFiles() <= 0)
                       && steps++ < tempScanMaxWaitSteps)
                    waitMs (tempScanWaitStepMs);
                written = listing != nullptr && ! listing->isStillLoading() && listing->getNumFiles() > 0;
                if (written)
                    temp->buildFolderAssets (listing);
            }

            if (! written)
            {
                tempPresetWriteFailed = true;
                juce::Logger::writeToLog ("The single preset could not be written to " + temp->getLocationPath());
            }
        }
    }

    return heldSourceDocument.get();
}

// Marking, comparing and naming only look at the source document: for the single preset they
// must not be the call that empties Temp and renames the current preset "freeform".
AssetDB* PresetManager::getSourceDocumentIfMade()
{
    if (sourceType != singleFileSource)
        return getSourceDocument();

    auto* assets = AssetManager::getInstanceWithoutCreating();
    auto temp = assets != nullptr ? assets->getTempFolderDB (false) : AssetDB::Ptr();
    return temp != nullptr && temp.get() == heldSourceDocument.get() ? heldSourceDocument.get() : nullptr;
}

int PresetManager::getPresetSyncState (int index) const
{
    return juce::isPositiveAndBelow (index, (int) slotStates.size()) ? slotStates[(size_t) index] : -1;
}

void PresetManager::renameCurrentPreset (const juce::String& name)
{
    currentPresetName = name;
    setEnginePresetName (name);

    const bool hardware = services.isHardwareMode && services.isHardwareMode();
    const bool sending = services.isSendingSysEx && services.isSendingSysEx();
    if (hardware && ! sending && services.setPresetName)
        services.setPresetName (name);

    setPresetEdited (true);
}
