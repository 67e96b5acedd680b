#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/SysexBuffers.h"
#include "library/AssetManager.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/ProfilingActive.h"

KestrixMidiProtocol2Host::KestrixMidiProtocol2Host (std::shared_ptr<iProtocolClock> c)
    : KestrixMidiProtocolHost (2, std::move (c))
{
    sysexId = sysexID.load();
    deviceId = kestrixDeviceID.load();
    model = 3;
}

int KestrixMidiProtocol2Host::getFactoryCabCount() const
{
    const int count = factoryCabCount.load();
    return count > 0 ? count : 70;
}

int KestrixMidiProtocol2Host::getCabNameCount() const
{
    const int users = userCabCount.load();
    return juce::jmin (KestrixBatchState::maxItems, getFactoryCabCount() + (users > 0 ? users : 50));
}

void* KestrixMidiProtocol2Host::currentTransferOwner()
{
    auto* gen2 = dynamic_cast<KestrixMIDIProtocol2*> (protocol.get());
    return gen2 != nullptr ? gen2->getStoredTransferOwner() : nullptr;
}

bool KestrixMidiProtocol2Host::checkModel (int assetModel)
{
    if (assetModel == DefaultProfile.load())
        return true;

    // Whichever button closes it, the asset is not sent.
    if (OMEditWarnOnAudition.load() != 0)
    {
        ModalRunner::Question question;
        question.kind = ModalRunner::Question::Kind::okCancel;
        question.icon = juce::MessageBoxIconType::WarningIcon;
        question.title = "MIDI Protocol Error...";
        question.message = "Wrong asset type for current model config!";
        question.button1 = "OK";
        question.button2 = "Cancel";
        ModalRunner::ask (question);
    }
    return false;
}

//==============================================================================
void KestrixMidiProtocol2Host::sendBank (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    batch.bank = bank;
    batch.bankDb = db;
    batch.bankSend = true;
    progress = 0.0;
    std::fill (std::begin (batch.itemFlags), std::end (batch.itemFlags), 0);

    auto* source = resolveSource (batch.bank, db);
    if (source == nullptr || ! checkModel (source->getDeviceModel()))
    {
        endBatch (KestrixTransferOutcome::faulty, source == nullptr
                      ? "Bank " + KestrixTransferWords::bankLetter (batch.bank) + " has no presets to send; nothing was sent"
                      : "Bank " + KestrixTransferWords::bankLetter (batch.bank) + " is of another model; nothing was sent");
        return;
    }

    std::fill (std::begin (batch.itemFlags), std::end (batch.itemFlags), 1);
    nextPresetToSend (0);
}

bool KestrixMidiProtocol2Host::receiveBank (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    batch.bankDb = db;
    progress = 0.0;
    batch.bankBusy = true;
    batch.bank = bank;
    bankReceiveStarting (bank);
    std::fill (std::begin (batch.itemFlags), std::end (batch.itemFlags), 1);

    // The bank arrives preset by preset: until its preset has come, a cache record no longer
    // says what the processor holds, so one that never comes stays unknown. (Bank sync starts
    // its receives from its worker, which leaves the records alone.)
    if (db == nullptr && juce::MessageManager::getInstance()->isThisTheMessageThread())
        if (auto* cache = deviceBankDb (bank))
            for (int i = 0; i < KestrixBatchState::maxItems; ++i)
                if (auto* record = cache->getAsset (i, ASSET_ANY))
                    record->stateFlags[AssetRecord::syncedFlag] = false;

    watch (watchdogMs);
    nextPresetToReceive (0);
    return true;
}

bool KestrixMidiProtocol2Host::sendPreset (int index, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    AssetDB* source = nullptr;
    bool claimed = false;
    const auto* record = startPresetSend (index, db, source, claimed);
    if (! claimed)
        return false;

    const int number = batch.bank * 128 + index;
    const auto* words = record != nullptr ? record->getDecodedImage() : nullptr;

    // Every path that sends nothing gives the claim back.
    if (source == nullptr || ! checkModel (source->getDeviceModel()) || words == nullptr
        || record->getDecodedSize() < 2048)
    {
        release();
        return false;
    }

    for (int i = 0; i < 2048; ++i)
        presetImage[i] = (juce::uint32) words[i];

    watch (watchdogMs);
    noteAnswerCountsAtSend();
    batch.sendInFlight = true;
    protocol->sendPatchDump (number, presetImage, false);
    return true;
}

void KestrixMidiProtocol2Host::sendPresetToEditBuffer (const juce::uint8* data, int size)
{
    if (protocol == nullptr || data == nullptr || size < 5)
        return;
    if (! checkModel (SysexCodec::getSysExModelByte (data, size)))
        return;
    protocol->sendPreset (0, data, size, false);
}

void KestrixMidiProtocol2Host::auditionCab (const juce::uint8* data, int size, int item, bool direct, int step)
{
    const juce::ScopedLock sl (batchLock);
    if (data == nullptr || size <= 0)
        return;
    if (data != cabMessage.data())
    {
        if (! checkModel (SysexCodec::getSysExModelByte (data, size)))
            return;
        cabMessage.assign (data, data + juce::jmin (size, cabDumpSize));
    }

    batch.auditionNameItem = -1;
    runAudition (item, direct, step, 127, getFactoryCabCount());
    if (direct || step == 109)
        batch.auditionNameItem = item;
}

//==============================================================================
void KestrixMidiProtocol2Host::presetSendsDone()
{
    // A bank send is a preset batch: when a bank batch runs, its next flagged bank follows.
    if (batch.bankToSendCursor >= 0)
    {
        batch.presetToSendCursor = -1;
        nextBankToSend (batch.bankToSendCursor + 1);
        return;
    }
    endBatch (KestrixTransferOutcome::done);
}

//==============================================================================
// Cabinet names

bool KestrixMidiProtocol2Host::isRequestingCabNames()
{
    const juce::ScopedLock sl (batchLock);
    return batch.cabNameCursor >= 0;
}

void KestrixMidiProtocol2Host::requestCabNames (int index)
{
    const juce::ScopedLock sl (batchLock);
    if (protocol == nullptr || currentTransferOwner() != nullptr || protocol->isPatchRequestPending() || protocol->isSendingSysEx())
        return;

    std::fill (std::begin (batch.cabNameFlags), std::end (batch.cabNameFlags), 0);
    const int n = pollUserCabNames.load() != 0 ? getCabNameCount() : getFactoryCabCount();
    for (int i = 0; i < juce::jmin (n, KestrixBatchState::maxItems); ++i)
        batch.cabNameFlags[i] = (index == i || index == -1) ? 1 : 0;
    startCabNameWalk();
}

void KestrixMidiProtocol2Host::requestUserCabNames()
{
    const juce::ScopedLock sl (batchLock);
    if (protocol == nullptr || currentTransferOwner() != nullptr || protocol->isPatchRequestPending() || protocol->isSendingSysEx())
        return;

    std::fill (std::begin (batch.cabNameFlags), std::end (batch.cabNameFlags), 0);
    for (int i = getFactoryCabCount(); i < getCabNameCount(); ++i)
        batch.cabNameFlags[i] = 1;
    startCabNameWalk();
}

void KestrixMidiProtocol2Host::startCabNameWalk()
{
    watch (watchdogMs);
    nextCabNameToRequest (0);
}

void KestrixMidiProtocol2Host::requestCabName (int index)
{
    const juce::ScopedLock sl (batchLock);
    auto* gen2 = dynamic_cast<KestrixMIDIProtocol2*> (protocol.get());
    if (gen2 == nullptr || currentTransferOwner() != nullptr)
        return;
    gen2->queryCabName (index);
}

void KestrixMidiProtocol2Host::nextCabNameToRequest (int start)
{
    const juce::ScopedLock sl (batchLock);
    for (int i = juce::jmax (0, start); i < getCabNameCount(); ++i)
    {
        if (batch.cabNameFlags[i] == 0)
            continue;
        batch.cabNameCursor = i;
        requestCabName (i);
        return;
    }

    batch.cabNameCursor = -1;
    endBatch (KestrixTransferOutcome::done);
    sendChangeMessage();
}

juce::String KestrixMidiProtocol2Host::getCabName (int index)
{
    const juce::ScopedLock sl (batchLock);
    return juce::isPositiveAndBelow (index, cabNames.size()) ? cabNames[index] : juce::String();
}

//==============================================================================
void KestrixMidiProtocol2Host::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (profilingActive.load() || ! ownsProtocolBroadcast (source))
        return;

    const juce::ScopedLock sl (batchLock);
    auto* gen2 = dynamic_cast<KestrixMIDIProtocol2*> (protocol.get());
    if (gen2 == nullptr)
        return;

    switch (protocol->getCurrentFunctionId())
    {
        case SYSEX_QUERY_VERSION:
        {
            KestrixVersionInfo info;
            protocol->getVersionInfo (info);
            versionReply = info;
            if (info.model == -1 || info.version < 1)
                break;
            sysexId = info.sysexId;
            if (info.model == 3 || info.model < 0)
                model = info.model;
            break;
        }

        case SYSEX_PATCH_END:
            presetArrived();
            break;

        case SYSEX_STATUS_MSG:
        {
            KestrixStatusReply status;
            protocol->getStatusMessage (status);
            release();
            if (bankImageAnswered (status.functionId, status.result == 0, status.result > 0))
                break;
            if (presetAnswerIsCounted (status.functionId, SYSEX_PATCH_END))
                break;      // taken below, from the counts
            if (! answersOwnSend (status.functionId, SYSEX_PATCH_END, SYSEX_CABIR_END))
                break;
            if (status.functionId == SYSEX_PATCH_END)
            {
                if (status.result >= 0)
                    presetOrBankAcknowledged (status.result == 0, 0);
            }
            else if (status.functionId == SYSEX_CABIR_END)
            {
                if (status.result == 0)
                {
                    if (batch.cabToSendCursor < 0)
                    {
                        const int item = batch.auditionNameItem;
                        batch.auditionNameItem = -1;
                        if (item >= 0)
                            requestCabNames (item);
                    }
                    else
                    {
                        cabAcknowledged (true, true);
                    }
                }
                else
                {
                    cabAcknowledged (false, status.result > 0);
                }
            }
            break;
        }

        case SYSEX_PARAM_SET:
        {
            KestrixParameterValue reply;
            protocol->getParameterValue (reply);
            release();
            continueAudition (reply, getFactoryCabCount(), reply.value);
            break;
        }

        case SYSEX_CABNAME:
        {
            KestrixCabNameReply reply;
            gen2->getCabNameReply (reply);
            release();
            if (juce::isPositiveAndBelow (reply.cabIndex, cabNames.size()))
                cabNames.set (reply.cabIndex, reply.name);
            if (batch.cabNameCursor >= 0)
                nextCabNameToRequest (batch.cabNameCursor + 1);
            break;
        }

        default:
            break;
    }

    takeMissedAnswer();
}

void KestrixMidiProtocol2Host::presetArrived()
{
    // A preset nobody of this host asked for (the editor's own recall) drives no batch.
    if (! batch.presetBusy && ! batch.bankBusy)
        return;

    release();
    const int cursor = batch.presetToReceiveCursor;
    bool stored = false;

    if (protocol->getLastError() != 0)
    {
        if (! batch.receiveRetried)
        {
            batch.receiveRetried = true;
            nextPresetToReceive (cursor);
        }
        else
        {
            const juce::String preset = batch.bankBusy
                ? "Preset " + juce::String (cursor + 1) + " of bank " + KestrixTransferWords::bankLetter (batch.bank)
                : "Preset " + juce::String (batch.bank * 128 + cursor + 1);
            endBatch (KestrixTransferOutcome::faulty, preset + " kept arriving faulty (2 attempts)");
        }
        return;
    }

    if (cursor >= 0)
    {
        std::vector<juce::uint8> dump ((size_t) presetDumpSize);
        {
            const juce::ScopedLock dl (lastReceivedPresetLock());
            std::copy (lastReceivedPresetDump, lastReceivedPresetDump + presetDumpSize, dump.begin());
        }

        auto* target = batch.bankDb != nullptr ? batch.bankDb : deviceBankDb (batch.bank);
        if (auto* record = target != nullptr ? target->getAsset (cursor, ASSET_ANY) : nullptr)
        {
            record->setData (dump.data(), presetDumpSize, true, false);
            if (batch.bankDb == nullptr)
                storeReceivedPreset (cursor, true);
            stored = true;
            ++batch.itemsDone;
        }
    }

    // A bank counts as received only once its last preset is stored, not when it is asked for.
    if (batch.bankBusy && cursor == 127 && stored)
        bankReceivedWhole (batch.bank);

    if (batch.bankBusy && cursor == 127 && batch.bankToReceiveCursor >= 0)
        nextBankToReceive (batch.bankToReceiveCursor + 1);
    else
        nextPresetToReceive (cursor + 1);
}
