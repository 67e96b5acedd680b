#include "presets/PresetManager.h"
#include "config/ModalRunner.h"
#include "library/AssetDB.h"
#include "config/AppProperties.h"
#include "config/DocumentLoader.h"
#include "config/FileWriting.h"
#include "config/PresetImageUtilities.h"
#include "config/SettingsGlobals.h"
#include "config/ModelNumbers.h"
#include "document/KestrixFilter.h"
#include "platform/FolderScan.h"

int32_t* dumpWorkBuffer = nullptr;

ORVO_IMPLEMENT_SINGLETON (PresetManager)

namespace
{
    constexpr int patchEnd2 = 121, patchReceive = 4, patchDump = 3, versionReplyId = 8,
                  statusReply2 = 100, statusReply = 11, versionQueryDue = 18, programNumber2 = 20;
    // The result a status carries when the processor took what it answers.
    constexpr int statusTaken2 = 0, statusTaken = 1;


    // Two texts name the same folder or file: "/a/b/" and "/a/b" do.
    bool namesSamePlace (const juce::String& a, const juce::String& b)
    {
        if (a.isEmpty() || b.isEmpty())
            return false;
        if (juce::File::isAbsolutePath (a) && juce::File::isAbsolutePath (b))
            return juce::File (a) == juce::File (b);
        return a == b;
    }

    iPresetManager* programPresetManager() noexcept
    {
        return PresetManager::getInstanceWithoutCreating();
    }
}

PresetManager::PresetManager()
    : juce::FileBasedDocument (".syx", "*.syx", "Load Preset", "Save Preset")
{
    dumpWork.assign (firstGenerationPresetSize, 0);
    dumpWorkBuffer = dumpWork.data();

    presetImages.assign ((size_t) numSlots * firstGenerationPresetSize, 0);
    presetImages2.assign ((size_t) numSlots * secondGenerationPresetSize, 0);
    bankImage.assign (PresetImageUtilities::firstGenerationBankSize, 0);
    bankImage2.assign (PresetImageUtilities::secondGenerationBankSize, 0);
    dumpBuffers.assign ((size_t) firstGenerationPresetSize + secondGenerationPresetSize, 0);

    bankSendCancelButton = std::make_unique<TransferStopButton> ("Abort");
    bankSendCancelButton->setComponentID ("bankSendAbort");
    bankSendCancelButton->setBounds (0, 10, 100, 24);
    bankSendCancelButton->addListener (this);

    // The link and the document below reach the program's preset manager, once there is one.
    iPresetManager::setProgramInstanceAccessor (programPresetManager);
}

PresetManager::~PresetManager()
{
    stopTimer (1); stopTimer (2); stopTimer (3); stopTimer (999); stopTimer (1000); stopTimer (1001); stopTimer (storeReplyTimerId);
    stopTimer (programNumberTimerId);
    storeSmartStartup();
    deleteBankSendWindow();
    bankSendCancelButton.reset();
    releaseSourceDocument();
    dumpWorkBuffer = nullptr;
    clearSingletonInstance();
}

void PresetManager::forgetProcessorDocument (juce::AudioProcessor* document) noexcept
{
    if (processor != nullptr && static_cast<juce::AudioProcessor*> (processor) == document)
        processor = nullptr;
}

void PresetManager::setServices (Services s)
{
    services = std::move (s);
    protocol = services.currentProtocol ? services.currentProtocol() : nullptr;
    if (protocol != nullptr)
        protocol->addChangeListener (this);
}

void PresetManager::waitMs (int ms)
{
    if (services.wait)
        services.wait (ms);
    else
        juce::Thread::sleep (ms);
}

bool PresetManager::recall (int number, int mode)
{
    programRecall = true;
    return recallPreset (number, mode);
}

void PresetManager::storeSmartStartup()
{
    // Without a source database the path of the source itself is kept, so the next start can
    // still find it.
    juce::String path;
    if (heldSourceDocument != nullptr)
        path = heldSourceDocument->getLocationPath();
    if (path.isEmpty())
        path = sourceType == presetFolderSource ? presetFolder
             : sourceType == bankFileSource     ? bankFile
             : sourceType == processorSource    ? cacheFolder
                                                : juce::String();

    OESmartStartupMode = sourceType;
    OESmartStartupIndex = currentPreset;
    OESmartStartupPath.set (path);

    auto* properties = AppProperties::getInstanceWithoutCreating();
    auto* settings = properties != nullptr ? properties->getUserSettings() : nullptr;
    if (settings == nullptr)
        return;

    settings->setValue ("OESmartStartup", OESmartStartup.load());
    settings->setValue ("OESmartStartupMode", sourceType);
    settings->setValue ("OESmartStartupIndex", currentPreset);
    settings->setValue ("OESmartStartupPath", OESmartStartupPath.get());
}

//==============================================================================
int PresetManager::getPresetSysexSize()
{
    return isSecondGeneration() ? secondGenerationPresetSize : firstGenerationPresetSize;
}

int PresetManager::getLastEffectId()
{
    return isSecondGeneration() ? 169 : 168;
}

std::vector<uint8_t>& PresetManager::imagesOfCurrentGeneration()
{
    return isSecondGeneration() ? presetImages2 : presetImages;
}

uint8_t* PresetManager::getPresetDumpSlot (int slot)
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return nullptr;
    return imagesOfCurrentGeneration().data() + (size_t) slot * (size_t) getPresetSysexSize();
}

void PresetManager::setBankPresetStates (int bank, int value)
{
    if (bank == -1)
        slotStates.fill (value);
    else if (juce::isPositiveAndBelow (bank, numSlots / slotsPerBank))
        std::fill_n (slotStates.begin() + bank * slotsPerBank, slotsPerBank, value);
}

int PresetManager::getSlotState (int slot) const
{
    return juce::isPositiveAndBelow (slot, numSlots) ? slotStates[(size_t) slot] : 0;
}

int PresetManager::getModifierForParameter (int effectId, int firstGenerationParameter, int secondGenerationParameter) const
{
    if (isSecondGeneration())
        return services.findModifier2 ? services.findModifier2 (effectId, secondGenerationParameter) : -1;
    return services.findModifierRow ? services.findModifierRow (effectId, firstGenerationParameter) : -1;
}

void PresetManager::clearPresetNames()
{
    slotStates.fill (0);
    const juce::String name = sourceType == processorSource ? "(unknown)" : "(empty)";
    presetNames.fill (name);
    std::fill (presetImages.begin(), presetImages.end(), (uint8_t) 0);
    std::fill (presetImages2.begin(), presetImages2.end(), (uint8_t) 0);

    if (sourceType == processorSource)
    {
        slotCount = numSlots;
    }
    else if (sourceType == presetFolderSource || sourceType == bankFileSource)
    {
        openSourceDocument ({});
        slotCount = slotsPerBank;
    }
}

void PresetManager::setPresetEditedAndNotify (bool edited, bool secondFlag)
{
    // A re-announcement of the edited state is no new edit.
    const bool same = edited == presetEdited;
    const auto serial = editSerial;
    setPresetEdited (edited);
    if (same)
        editSerial = serial;
    presetEdited2 = secondFlag;
    // The grid reloads from the engine only for a message that brings a preset (a load, a recall,
    // an import: each says so with the second flag). A re-announcement
    // of the edited state (amp names, a plain store, a patch-dump reply) brings none.
    newPresetContent = loadingPreset || secondFlag;
    if (newPresetContent)
        ++presetContentSerial;
    sendChangeMessage();
}

void PresetManager::refreshAmpNames (int)
{
    // The amp texts are read by the control strip's displays when they redraw on this message.
    setPresetEditedAndNotify (presetEdited, false);
}

void PresetManager::setEditBufferImage (const uint8_t* image, size_t size)
{
    editBufferImage.assign (image, image + size);
}

//==============================================================================
void PresetManager::connectToCurrentProtocol()
{
    // The protocol this manager listened to may already be gone: only the new one is touched.
    protocol = services.currentProtocol ? services.currentProtocol() : nullptr;
    if (protocol != nullptr)
        protocol->addChangeListener (this);
    // A new protocol counts from nought: the old one's counts say nothing of it.
    presetDumpsHeard = programNumberRepliesHeard = presetsTakenHeard = -1;

    if (! openDeviceAtStartup)
        return;
    openDeviceAtStartup = false;

    // The processor is the source from now on; its preset is recalled once it has answered
    // (timer 1001): a recall before that would find no processor to ask and load nothing.
    startupPreset = juce::jlimit (1, (int) numSlots, OESmartStartupIndex.load());
    if (sourceType != processorSource)
        openSource (processorSource, false);
    currentPreset = startupPreset;
    // Until it arrives the strip names no preset of another source ("freeform").
    currentPresetName = presetNames[(size_t) (startupPreset - 1)];
    startupTicks = 0;
    startTimer (1001, 101);
}

void PresetManager::requestProgramNumber()
{
    if (! services.requestProgramNumber)
        return recallProcessorPreset (currentPreset, recallNormal);

    programNumberAsked = true;
    programNumberStillWelcome = false;
    startTimer (programNumberTimerId, programNumberWaitMs);
    services.requestProgramNumber();
}

void PresetManager::recallProcessorPreset (int number, int mode)
{
    programNumberAsked = false;
    stopTimer (programNumberTimerId);
    stopTimer (1001);
    if (sourceType != processorSource)
        openSource (processorSource, false);
    recall (number, mode);
}

void PresetManager::giveUpOnProgramNumber (bool silent)
{
    // A processor whose firmware does not know the question, or that did not answer it: the
    // editor's number is recalled, as the first generation does at once. One that was only slow
    // (a busy computer can hold its answer back longer than the wait) may still answer.
    const bool recalled = programNumberAsked && sourceType == processorSource;
    if (recalled)
        recallProcessorPreset (currentPreset, recallNormal);
    programNumberAsked = false;
    programNumberStillWelcome = recalled && silent;
    stopTimer (programNumberTimerId);
}

void PresetManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* database = getHeldSourceDocument();
    if (database != nullptr && source == database && sourceType == presetFolderSource)
    {
        followCurrentPresetFile();
        return;
    }
    if (database != nullptr && source == database)
    {
        const bool processorRecallsItself = sourceType == processorSource && autoRecallPreset.load() != 0;
        // The editor holds the processor's preset (or an import) in this slot on purpose: it
        // differs from the slot's own, and recalling the slot would drop it without a word.
        const bool holdsAnotherPreset = getPresetSyncState (currentPreset - 1) == 3;
        // An edit stays, lit, when the slot changes under it: SAVE asks before it writes over
        // what the slot now holds.
        if (! processorRecallsItself && ! holdsAnotherPreset && ! presetEdited && sourceType != singleFileSource
            && presetAssetDiffersFromEditor (currentPreset))
            reloadCurrentPresetFromSource();
        return;
    }

    if (source == nullptr || source != protocol || ! services.readProtocolMessage)
        return;

    const auto message = services.readProtocolMessage();
    const bool ignored = (services.hasTransferOwner && services.hasTransferOwner())
                      || (services.isHardwareMode && ! services.isHardwareMode())
                      || (services.isProfiling && services.isProfiling());
    if (! ignored)
        handleProtocolMessage (message);
    else
        // What a transfer or the profiler was told is theirs: it never answers the editor later.
        noteProtocolCounts (message);
}

namespace
{
    // Whether a count has moved since it was last read; the first read only records it.
    bool countMoved (int count, int& heard)
    {
        const bool moved = count >= 0 && heard >= 0 && count != heard;
        if (count >= 0)
            heard = count;
        return moved;
    }
}

PresetManager::MovedCounts PresetManager::noteProtocolCounts (const ProtocolMessage& message)
{
    return { countMoved (message.programNumberReplies, programNumberRepliesHeard),
             countMoved (message.presetDumps, presetDumpsHeard),
             countMoved (message.presetsTaken, presetsTakenHeard),
             countMoved (message.blocksCut, blocksCutHeard) };
}

void PresetManager::handleProtocolMessage (const ProtocolMessage& message)
{
    // An answer the editor waits for that a later message replaced before this read is taken
    // as if it had been read, before the message that replaced it: otherwise a recall would wait
    // for it for ever (a grid left empty, a preset named "freeform"), and a store the processor
    // confirmed would be said to have failed.
    const bool secondGeneration = isSecondGeneration();
    const int dumpFunction = secondGeneration ? patchEnd2 : patchReceive;
    const int statusFunction = secondGeneration ? statusReply2 : statusReply;
    const auto moved = noteProtocolCounts (message);
    const bool missedNumber = moved.programNumberReplies && message.functionId != programNumber2;
    const bool missedDump = moved.presetDumps && message.functionId != dumpFunction;
    const bool takenSaid = message.functionId == statusFunction && message.status.function == dumpFunction;
    const bool missedTaken = moved.presetsTaken && statusReplyPending && ! takenSaid;
    auto handleMissed = [this, &message] (int function, int answered, int result)
    {
        auto missed = message;
        missed.functionId = function;
        if (answered >= 0)
            missed.status = { answered, result };
        handleOneProtocolMessage (missed);
    };
    // A store whose block could not go out whole will get no answer: that is not the processor's
    // silence, and is said in its own words.
    if (moved.blocksCut && statusReplyPending && ! takenSaid && ! moved.presetsTaken)
        failStoreNotSentWhole();
    // Only the store that waits for its confirmation takes it: the count also moves for presets
    // sent to the edit buffer.
    if (missedTaken)
        handleMissed (statusFunction, dumpFunction, secondGeneration ? statusTaken2 : statusTaken);
    if (missedNumber)
        handleMissed (programNumber2, -1, -1);
    if (missedDump)
        handleMissed (dumpFunction, -1, -1);
    handleOneProtocolMessage (message);
}

void PresetManager::handleOneProtocolMessage (const ProtocolMessage& message)
{
    const bool secondGeneration = isSecondGeneration();

    switch (message.functionId)
    {
        case patchEnd2:
        case patchReceive:
        {
            if (! awaitingPatchDump || (message.editBufferPatch != 0 && message.editBufferPatch != 1))
                break;

            const size_t expected = message.functionId == patchEnd2 ? (size_t) secondGenerationPresetSize
                                                                    : (size_t) firstGenerationPresetSize;
            const bool errorFree = message.functionId == patchReceive || message.lastError <= 0;

            // The stored preset asked for before the edit buffer did not come whole: the edit
            // buffer is still fetched (and shown edited, as nothing tells it is the stored one).
            if (! errorFree && editBufferAfterStored)
            {
                askForEditBufferAfterStored();
                break;
            }

            // A dump of another size than the generation's is not a preset image. A dump that
            // answers an earlier request than the waiting one is dropped and the request waits on.
            if (errorFree && message.receivedDump != nullptr && message.receivedDumpSize == expected)
            {
                if (! takeReceivedDump (message.receivedDump, expected))
                    break;
                if (services.receiveImageForEditor)
                    services.receiveImageForEditor (message.receivedDump, expected);
            }
            awaitingPatchDump = false;
            break;
        }

        case patchDump:
            if (message.editBufferPatch == 0 && recallTarget >= 1 && recallTarget != currentPreset)
            {
                waitMs (500);
                recall (recallTarget, -1);
            }
            awaitingPatchDump = false;
            setPresetEditedAndNotify (presetEdited, false);
            break;

        case versionReplyId:
        {
            versionReply.sysexId = message.version.sysexId;
            versionReply.model = message.version.model;
            versionReply.version = message.version.version;
            versionReply.revision = message.version.revision;

            const bool valid = versionReply.model != -1 && versionReply.sysexId == sysexID.load() && versionReply.version >= 1;
            if (valid && versionReply.model != namesModel)
            {
                namesModel = versionReply.model;
                clearPresetNames();
            }
            deviceVersionValid = valid;
            break;
        }

        case statusReply2:
        case statusReply:
        {
            const int answered = message.status.function;
            // The program-number question refused (a status instead of the number).
            if (secondGeneration && answered == programNumber2 && programNumberAsked)
            {
                giveUpOnProgramNumber (false);
                break;
            }
            const bool counts = secondGeneration
                                  ? (answered == patchEnd2 && message.status.result == statusTaken2)
                                  : ((answered == patchReceive || answered == patchDump || answered == 5) && message.status.result == statusTaken);
            if (! counts)
                break;

            // The store's wait ends here; a recall that follows its confirmation waits anew.
            awaitingPatchDump = false;
            if (statusReplyPending && answered == (secondGeneration ? patchEnd2 : patchReceive))
            {
                statusReplyPending = false;
                stopTimer (storeReplyTimerId);
                completeDeviceStore();
                if (programChangeAfterStatus)
                {
                    programChangeAfterStatus = false;
                    waitMs (333);
                    if (services.sendProgramChange)
                        services.sendProgramChange (recallTarget);
                    waitMs (333);
                    recall (recallTarget, -1);
                    setPresetEditedAndNotify (false, true);
                }
                else
                {
                    if (services.sendProgramChange)
                        services.sendProgramChange (currentPreset);
                    // Stored at a new location: the processor plays the preset left as it is
                    // stored, and the editor shows that, not the edits it saved elsewhere.
                    // An edit made while the store waited stays, lit: it is in neither preset.
                    if (showStoredAfterStatus == currentPreset && editSerial == editSerialAtStore)
                    {
                        setPresetEdited (false);
                        recall (currentPreset, recallNormal);
                    }
                }
                showStoredAfterStatus = 0;
            }
            break;
        }

        case versionQueryDue:
            startTimer (3, 1000);
            break;

        case programNumber2:
            // Only the answer to the question asked: a late one must not take the editor away
            // from a preset the user has chosen since.
            if ((programNumberAsked || (programNumberStillWelcome && ! presetEdited && sourceType == processorSource))
                && juce::isPositiveAndBelow (message.reportedProgramNumber, (int) numSlots))
            {
                programNumberAsked = false;
                stopTimer (programNumberTimerId);
                openSource (processorSource, false);
                waitMs (333);
                // What the processor plays now is its edit buffer, which may hold edits made on
                // the processor itself: it is fetched as it is (EDIT lights, since it may differ
                // from the stored preset). Asking for the stored preset instead would have the
                // processor reload it and drop those edits.
                recallProcessorPreset (message.reportedProgramNumber + 1, recallEditBuffer);
            }
            else if (programNumberAsked)
            {
                giveUpOnProgramNumber (false);
            }
            break;

        default:
            break;
    }

    startTimer (1, 333);
}

void PresetManager::cancelPendingEditBufferStore()
{
    editBufferStorePending = false;
    stopTimer (editBufferRetryTimerId);
}

void PresetManager::timerCallback (int timerID)
{
    switch (timerID)
    {
        case 1:
            stopTimer (1);
            if (bankSendWatched)
                checkBankSendEnd();
            else if (bankSendWindow != nullptr && bankSendProgress && bankSendProgress() == 1.0)
            {
                bankSendWindow->setVisible (false);
                bankSendWindow->removeFromDesktop();
            }
            break;

        case 2:
            stopTimer (2);
            recall (currentPreset, pendingRecallMode);
            break;

        case editBufferRetryTimerId:
            if (! editBufferStorePending)
                stopTimer (editBufferRetryTimerId);
            else if (protocolIsFree() && ! (services.isSendingSysEx && services.isSendingSysEx()))
                storePreset (currentPreset, storeToEditBuffer);
            break;

        case 3:
            if (services.queryVersion)
                services.queryVersion (sysexID.load(), -1);
            stopTimer (3);
            break;

        case 999:
        case 1000:
        {
            // Without a source database there is nothing to wait for.
            auto* database = getHeldSourceDocument();
            const bool haveSource = database != nullptr;
            if (haveSource && ! database->isListingComplete())
                break;
            stopTimer (timerID);
            if (! haveSource)
                break;

            if (timerID == 999)
            {
                const int index = database->indexOfNamedAsset (pendingPresetName, 2);
                if (index < 0)
                    break;     // the stored preset is not in the rescanned folder
                recallTarget = index + 1;
                recall (recallTarget, -1);
            }
            else
            {
                const int count = getPresetCount();
                if (count <= 0)
                    break;     // an empty source: nothing to recall
                currentPreset = juce::jlimit (1, count, currentPreset);
                recall (currentPreset, -1);
            }
            break;
        }

        case storeReplyTimerId:
            stopTimer (storeReplyTimerId);
            clearStoreFlagsAfterTimeout();
            break;

        case 1001:
        {
            // The start reopens the processor: once it has answered as ours (and, on the second
            // generation, has sent its cabinet names) its preset is recalled from it.
            const bool connected = services.isDeviceConnected && services.isDeviceConnected();
            const bool fetchingNames = services.isRequestingCabNames && services.isRequestingCabNames();
            if (connected && deviceVersionValid && ! (isSecondGeneration() && fetchingNames))
            {
                stopTimer (1001);
                if (isSecondGeneration())
                    requestProgramNumber();
                else
                    // The first generation cannot tell its number: the preset the editor was
                    // left on is recalled as any preset of the processor is (a program change
                    // brings the processor to it), so editor and processor agree.
                    recallProcessorPreset (startupPreset, recallNormal);
            }
            else if (! (connected && deviceVersionValid) && ++startupTicks >= startupWaitTicks)
            {
                // No processor answered: the library's copy of the preset, so the editor starts
                // with the preset it was left on.
                stopTimer (1001);
                if (sourceType == processorSource)
                    loadPresetIntoEditor (startupPreset, loadSourceAsset);
            }
            break;
        }

        case programNumberTimerId:
            giveUpOnProgramNumber (true);
            break;

        default:
            stopTimer (timerID);
            break;
    }
}

void PresetManager::buttonClicked (juce::Button* button)
{
    if (bankSendWindow == nullptr || button != bankSendCancelButton.get())
        return;

    bankSendWindow->setVisible (false);
    bankSendWindow->removeFromDesktop();
    // The user ended it: the cancelled outcome this makes is not news to them.
    bankSendWatched = false;
    if (services.finishTransfer)
        services.finishTransfer();
}

void PresetManager::checkBankSendEnd()
{
    if (! bankSendWatched || ! services.readBankSendOutcome)
        return;
    const auto outcome = services.readBankSendOutcome();
    if (outcome.serial == bankSendSerial)
        return;

    bankSendWatched = false;
    if (bankSendWindow == nullptr)
        bankBarTimer.stopTimer();
    else
    {
        bankSendWindow->setVisible (false);
        bankSendWindow->removeFromDesktop();
    }
    // The shared report has its own words for the end, whatever it was.
    if (! outcome.done && ! bankSendReported)
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "MIDI I/O...",
                                  (outcome.reason.isNotEmpty() ? outcome.reason : juce::String ("The bank was not sent")) + ".");
}

void PresetManager::setBankSendWindow (std::unique_ptr<juce::Component> window, std::function<double()> progress)
{
    bankSendWindow = std::move (window);
    bankSendProgress = std::move (progress);
}

void PresetManager::deleteBankSendWindow()
{
    bankSendWatched = false;
    bankSendBar = nullptr;
    bankBarTimer.stopTimer();
    bankSendWindow.reset();
    bankSendProgress = nullptr;
}

//==============================================================================
juce::String PresetManager::getDocumentTitle()
{
    auto file = getFile();
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String ("preset1");
}

juce::Result PresetManager::loadDocument (const juce::File& file)
{
    // The dump is handed to the parser of the current generation, so it must have that
    // generation's size.
    const auto expected = (juce::int64) getPresetSysexSize();
    juce::MemoryBlock data;
    if (! platform::readRegularFile (file, expected, data).wasRead() || (juce::int64) data.getSize() != expected)
        return juce::Result::fail ("Not a valid preset file!");

    if (! services.parseDeviceDump
        || ! services.parseDeviceDump (1, currentPreset, static_cast<const uint8_t*> (data.getData()), data.getSize()))
        return juce::Result::fail ("Not a valid preset file!");

    return juce::Result::ok();
}

juce::Result PresetManager::saveDocument (const juce::File& file)
{
    const auto size = (size_t) getPresetSysexSize();
    const void* data = nullptr;

    if (writeEditBufferOnSave)
    {
        if (editBufferImage.size() == size)
            data = editBufferImage.data();
    }
    else
    {
        data = getPresetDumpSlot (recallTarget - 1);
    }

    if (data == nullptr || ! FileWriting::replaceWithBytes (file, data, size))
        return juce::Result::fail ("Could not write preset!");
    return juce::Result::ok();
}

juce::File PresetManager::getLastDocumentOpened()
{
    return DocumentLoader::getLastDocumentOpened ("recentPresetFiles");
}

void PresetManager::setLastDocumentOpened (const juce::File& file)
{
    DocumentLoader::setLastDocumentOpened ("recentPresetFiles", file);
}

//==============================================================================
void PresetManager::storePresetElement (const juce::XmlElement& element)
{
    if (auto* existing = presetElement.getChildByName (element.getTagName()))
        presetElement.replaceChildElement (existing, new juce::XmlElement (element));
    else
        presetElement.addChildElement (new juce::XmlElement (element));
}

juce::File PresetManager::getSlotSourceFolder() const
{
    const juce::File folder (sourceType == processorSource ? cacheFolder : presetFolder);
    if (! juce::File::isAbsolutePath (folder.getFullPathName()) || ! folder.isDirectory())
        return {};
    return folder;
}

std::vector<PresetManager::FolderPreset> PresetManager::readFolderPresets (const juce::File& folder, int first, int end) const
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.syx");
    files.sort();

    const auto size = (size_t) getPresetSysexSize();
    std::vector<FolderPreset> found;
    std::vector<bool> filled ((size_t) numSlots, false);

    auto take = [&] (const juce::File& f, int slot)
    {
        FolderPreset preset { slot, f, {} };
        if (! platform::readRegularFile (f, (std::int64_t) size, preset.image).wasRead() || preset.image.getSize() != size)
            return;

        filled[(size_t) slot] = true;
        found.push_back (std::move (preset));
    };

    // Files named after their slot number first ("001" to "384")...
    for (auto& f : files)
    {
        auto name = f.getFileName();
        if (name.length() < 3 || ! name.substring (0, 3).containsOnly ("0123456789"))
            continue;
        const int slot = name.substring (0, 3).getIntValue() - 1;
        if (slot >= first && slot < end && ! filled[(size_t) slot])
            take (f, slot);
    }

    // ...then the rest, in name order, fill the free slots.
    int next = first;
    for (auto& f : files)
    {
        auto name = f.getFileName();
        if (name.length() >= 2 && juce::CharacterFunctions::isDigit (name[0]) && juce::CharacterFunctions::isDigit (name[1]))
            continue;
        while (next < end && filled[(size_t) next])
            ++next;
        if (next >= end)
            break;
        take (f, next);
    }

    return found;
}

void PresetManager::placeFolderPreset (const FolderPreset& preset)
{
    const auto* image = static_cast<const uint8_t*> (preset.image.getData());
    const auto slot = (size_t) preset.slot;

    std::memcpy (getPresetDumpSlot (preset.slot), image, preset.image.getSize());
    presetNames[slot] = PresetImageUtilities::getPresetNameFromSysex (image, preset.image.getSize());
    presetPaths[slot] = preset.file.getFullPathName();
    slotStates[slot] = sourceType == processorSource ? 1 : 2;
    slotCount = std::max (slotCount, preset.slot + 1);
}

void PresetManager::loadSlotsFromFolder (int bank)
{
    if (bank != -1 && ! juce::isPositiveAndBelow (bank, numSlots / slotsPerBank))
        return;

    const auto folder = getSlotSourceFolder();
    if (folder == juce::File())
        return;

    const int first = bank == -1 ? 0 : bank * slotsPerBank;
    const int end = bank == -1 ? numSlots : first + slotsPerBank;

    for (int s = first; s < end; ++s)
    {
        presetNames[(size_t) s].clear();
        presetPaths[(size_t) s].clear();
    }

    for (const auto& preset : readFolderPresets (folder, first, end))
        placeFolderPreset (preset);
}

bool PresetManager::isSlotSource (const juce::String& path) const
{
    return sourceType == processorSource
        || (sourceType == presetFolderSource && namesSamePlace (path, getSourceText()));
}

bool PresetManager::reloadBankSlots (const juce::String& path, int bank)
{
    if (! isSlotSource (path) || (bank != -1 && ! juce::isPositiveAndBelow (bank, numSlots / slotsPerBank))
        || getSlotSourceFolder() == juce::File())
        return false;

    loadSlotsFromFolder (bank);
    setBankPresetStates (bank, 2);
    return true;
}

bool PresetManager::reloadFlaggedSlots (const juce::String& path, int bank, const std::array<bool, slotsPerBank>& flags)
{
    if (! isSlotSource (path) || ! juce::isPositiveAndBelow (bank, numSlots / slotsPerBank))
        return false;

    const auto folder = getSlotSourceFolder();
    if (folder == juce::File())
        return false;

    // The files are given out over the whole bank, as a bank load would give them, so a
    // flagged slot takes the same file it would take then.
    const int first = bank * slotsPerBank;
    const auto found = readFolderPresets (folder, first, first + slotsPerBank);

    for (int i = 0; i < slotsPerBank; ++i)
    {
        if (! flags[(size_t) i])
            continue;

        const int slot = first + i;
        presetNames[(size_t) slot].clear();
        presetPaths[(size_t) slot].clear();

        for (const auto& preset : found)
            if (preset.slot == slot)
                placeFolderPreset (preset);

        slotStates[(size_t) slot] = 2;
    }

    return true;
}

bool PresetManager::clearPresetNamesForBankFile (const juce::String& path)
{
    if (sourceType != bankFileSource || ! namesSamePlace (path, bankFile))
        return false;

    clearPresetNames();
    return true;
}

bool PresetManager::writeSlotsToBankFile()
{
    const juce::File file (bankFile);
    if (! juce::File::isAbsolutePath (bankFile) || ! file.existsAsFile())
        return false;

    const auto size = file.getSize();

    if (size == (juce::int64) PresetImageUtilities::secondGenerationBankSize)
        return FileWriting::replaceWithBytes (file, presetImages2.data(), (size_t) slotsPerBank * secondGenerationPresetSize);

    if (size != (juce::int64) PresetImageUtilities::firstGenerationBankSize)
        return false;

    juce::MemoryBlock bank;
    if (! platform::readRegularFile (file, PresetImageUtilities::firstGenerationBankSize, bank).wasRead()
        || bank.getSize() != PresetImageUtilities::firstGenerationBankSize)
        return false;

    // Each slot's 1024 data bytes, as 2048 nibbles, follow the 9-byte header one after another;
    // the checksum is the exclusive OR of the data bytes, written as two nibbles.
    constexpr size_t header = 9, nibblesPerPreset = 2048;
    auto* bytes = static_cast<uint8_t*> (bank.getData());
    for (int slot = 0; slot < slotsPerBank; ++slot)
        std::memcpy (bytes + header + (size_t) slot * nibblesPerPreset,
                     presetImages.data() + (size_t) slot * firstGenerationPresetSize + header, nibblesPerPreset);

    uint8_t checksum = 0;
    const size_t dataNibbles = (size_t) slotsPerBank * nibblesPerPreset;
    for (size_t i = 0; i < dataNibbles; i += 2)
        checksum ^= (uint8_t) ((bytes[header + i] & 0x0F) | ((bytes[header + i + 1] & 0x0F) << 4));
    bytes[header + dataNibbles] = checksum & 0x0F;
    bytes[header + dataNibbles + 1] = (checksum >> 4) & 0x0F;

    return FileWriting::replaceWithBytes (file, bank.getData(), bank.getSize());
}
