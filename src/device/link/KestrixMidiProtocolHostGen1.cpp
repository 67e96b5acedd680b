#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/ports/MidiLogger.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "library/AssetManager.h"
#include "library/LibraryFiles.h"
#include "library/OMXMLParserHelper.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"

namespace
{
    // The first free "bankTemp.syx", "bankTemp(2).syx", ... in the folder.
    juce::File freeBankTempFile (const juce::File& folder)
    {
        auto file = folder.getChildFile ("bankTemp.syx");
        for (int n = 2; file.exists() && n < 10000; ++n)
            file = folder.getChildFile ("bankTemp(" + juce::String (n) + ").syx");
        return file;
    }

    juce::String bankLetter (int bank)   { return KestrixTransferWords::bankLetter (bank); }
}

//==============================================================================
bool KestrixMidiProtocolHost::receiveBank (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    if (! claim())
        return false;

    batch.bankDb = db;
    batch.bankBusy = true;
    batch.bank = bank;
    batch.dumpsSeen = dumpsFinished();
    bankReceiveStarting (bank);
    watch (watchdogMs);
    protocol->requestBank (bank);
    return true;
}

void KestrixMidiProtocolHost::sendBank (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    if (! claim())
    {
        // A bank batch that cannot start its item ends rather than waiting for nothing.
        if (batch.bankToSendCursor >= 0)
            endBatch (KestrixTransferOutcome::faulty, "Bank " + bankLetter (bank) + " could not be sent; the link was busy");
        return;
    }
    // The acknowledgement brings the bank's rows into line with what was sent, a file's included.
    batch.bankDb = db;
    sendGen1Bank (bank, db);
}

void KestrixMidiProtocolHost::sendGen1Bank (int bank, AssetDB* db)
{
    auto* source = resolveSource (bank, db);
    batch.bank = bank;
    batch.bankSend = true;

    // The bank goes out through a file in the workspace's Temp folder, read back before sending;
    // anything short of a whole bank sends nothing, and the file goes once it has been read.
    const juce::File tempFolder (OMXMLParserHelper::getInstance()->getLocationSubPath (26));
    const auto file = tempFolder.createDirectory() ? freeBankTempFile (tempFolder) : juce::File();
    juce::MemoryBlock readBack;

    const bool staged = source != nullptr && file != juce::File()
                        && file.create()
                        && source->writeBankImage (file.getFullPathName(), bank)
                        && LibraryFiles::readAssetFile (file, readBack)
                        && (int) readBack.getSize() >= gen1BankSize;
    file.deleteFile();

    if (! staged)
    {
        endBatch (KestrixTransferOutcome::faulty, "Bank " + bankLetter (bank) + " could not be prepared for sending; nothing was sent");
        return;
    }

    batch.bankBusy = true;
    noteAnswerCountsAtSend();
    batch.sendInFlight = true;
    watch (bankSendWatchdogMs);
    protocol->sendSysExBlock (static_cast<const juce::uint8*> (readBack.getData()), gen1BankSize, 256);
}

bool KestrixMidiProtocolHost::sendPreset (int index, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    AssetDB* source = nullptr;
    bool claimed = false;
    const auto* record = startPresetSend (index, db, source, claimed);
    if (record == nullptr || record->getRawData() == nullptr || record->getDataSize() < gen1PresetSize)
    {
        if (claimed)
            release();
        return false;
    }

    const int number = batch.bank * 128 + index;
    std::vector<juce::uint8> message ((size_t) gen1PresetSize, 0);
    const int id = sysexID.load();
    message[0] = 0xF0;
    message[1] = (juce::uint8) ((id >> 16) & 0x7F);
    message[2] = (juce::uint8) ((id >> 8) & 0x7F);
    message[3] = (juce::uint8) (id & 0x7F);
    message[4] = (juce::uint8) (DefaultProfile.load() & 0x7F);
    message[5] = 0x04;
    std::copy (record->getRawData() + 9, record->getRawData() + 9 + 2048, message.begin() + 9);
    message.back() = 0xF7;
    SysexCodec::updateSysexChecksum (message.data(), gen1PresetSize);

    watch (watchdogMs);
    noteAnswerCountsAtSend();
    batch.sendInFlight = true;
    protocol->sendPreset (number + 1, message.data(), gen1PresetSize, true);
    return true;
}

//==============================================================================
void KestrixMidiProtocolHost::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! ownsProtocolBroadcast (source))
        return;
    gen1ChangeListener();
    takeMissedAnswer();
}

void KestrixMidiProtocolHost::gen1ChangeListener()
{
    const juce::ScopedLock sl (batchLock);

    switch (protocol->getCurrentFunctionId())
    {
        case KESTRIX_QUERY_VERSION:
        {
            KestrixVersionInfo info;
            protocol->getVersionInfo (info);
            versionReply = info;
            if (info.model == -1 || info.version < 1)
                break;
            model = info.model;
            sysexId = info.sysexId;
            break;
        }

        case KESTRIX_PATCH_RCV:
            gen1DumpArrived();
            break;

        case KESTRIX_CHECKSUM:
        {
            KestrixStatusReply status;
            protocol->getStatusMessage (status);
            release();
            if (bankImageAnswered (status.functionId, status.result == 1, status.result == 0))
                break;
            if (presetAnswerIsCounted (status.functionId, KESTRIX_PATCH_RCV))
                break;      // taken after this message, from the counts
            if (! answersOwnSend (status.functionId, KESTRIX_PATCH_RCV, KESTRIX_CAB_IR))
                break;
            if (status.functionId == KESTRIX_PATCH_RCV)
            {
                if (status.result == 1 || status.result == 0)
                    presetOrBankAcknowledged (status.result == 1, 500);
            }
            else if (status.functionId == KESTRIX_CAB_IR)
            {
                if (status.result == 1)      cabAcknowledged (true, true);
                else if (status.result == 0) cabAcknowledged (false, true);
                else                         cabAcknowledged (false, false);
            }
            break;
        }

        case 128:
            transferStarting (false);
            if (bankImageInFlight >= 0)
                recordBankImageOutcome (KestrixTransferOutcome::cancelled, bankImageInFlight);
            // The protocol's own cancel ends whatever this host had under way.
            if (transferActive())
                endBatch (KestrixTransferOutcome::cancelled);
            else
                release();
            break;

        case KESTRIX_PATCH_DUMP:
            release();
            break;

        case KESTRIX_PARAM_SET:
        {
            KestrixParameterValue reply;
            protocol->getParameterValue (reply);
            release();
            continueAudition (reply, 39, batch.auditionItem);
            break;
        }

        default:
            break;
    }
}

void KestrixMidiProtocolHost::gen1DumpArrived()
{
    // Only a dump that finished arriving since the request (or since the last one handled) is an
    // answer: a change message that comes late or twice would hand on the last dump again.
    const int finished = dumpsFinished();
    if (finished == batch.dumpsSeen)
        return;
    batch.dumpsSeen = finished;

    const int kind = protocol->isEditBufferPatch();
    auto* gen1 = dynamic_cast<KestrixMIDIProtocol*> (protocol.get());
    const bool faulty = protocol->hasReceiveError() || gen1 == nullptr || ! gen1->getReceivedDumpWasSound();

    if (kind == 0)
    {
        if (! batch.presetBusy)
            return;
        release();

        const int cursor = batch.presetToReceiveCursor;
        const auto dump = faulty ? std::vector<juce::uint8>() : gen1->getReceivedDump();
        if (cursor >= 0 && (int) dump.size() != gen1PresetSize)
        {
            if (batch.faultyPresets++ == 0)
                batch.firstFaultyPreset = batch.bank * 128 + cursor;
            if (logger != nullptr)
                logger->logMessage ("TRANSFER : Preset " + juce::String (batch.bank * 128 + cursor + 1) + " arrived faulty; it was not stored");
            // Its record no longer says what the processor holds.
            if (batch.bankDb == nullptr)
                if (auto* cache = deviceBankDb (batch.bank))
                    if (auto* record = cache->getAsset (cursor, ASSET_ANY))
                        record->stateFlags[AssetRecord::syncedFlag] = false;
        }
        else if (cursor >= 0)
        {
            auto* target = batch.bankDb != nullptr ? batch.bankDb : deviceBankDb (batch.bank);
            if (auto* record = target != nullptr ? target->getAsset (cursor, ASSET_ANY) : nullptr)
            {
                record->setData (dump.data(), gen1PresetSize, true, false);
                if (batch.bankDb == nullptr)
                {
                    target->markAssetSynced (cursor, true, false);
                    storeReceivedPreset (cursor, true);
                }
                ++batch.itemsDone;
            }
        }
        nextPresetToReceive (cursor + 1);
        return;
    }

    if (kind == 1)
    {
        if (! batch.presetBusy)
            return;
        endBatch (KestrixTransferOutcome::done);
        return;
    }

    // A bank being sent is answered by a status, never by a dump: a change message that names
    // the last dump while the send is under way must not end it as received and acknowledged.
    if (kind < 2 || kind > 4 || ! batch.bankBusy || batch.bankSend)
        return;

    release();
    const int bank = kind - 2;
    const bool inBatch = batch.bankToReceiveCursor >= 0;

    // A faulty dump is never stored nor backed up: the bank is asked for again a bounded number
    // of times, then the transfer ends and says why.
    if (faulty)
    {
        if (batch.bankReceiveFaults < maxBankReceiveRetries)
        {
            ++batch.bankReceiveFaults;
            if (logger != nullptr)
                logger->logMessage ("TRANSFER : Bank " + bankLetter (bank) + " arrived faulty; requesting it again");
            const int retryBank = inBatch ? batch.bankToReceiveCursor : bank;
            AssetDB* const keptDb = batch.bankDb;
            pause (MIDIRequestTimeout.load());
            if (! receiveBank (retryBank, keptDb))
                endBatch (KestrixTransferOutcome::faulty, "Bank " + bankLetter (retryBank) + " could not be requested again; the link was busy");
            return;
        }

        endBatch (KestrixTransferOutcome::faulty, "Bank " + bankLetter (bank) + " kept arriving faulty ("
                                                  + juce::String (maxBankReceiveRetries + 1) + " attempts); nothing was stored");
        return;
    }

    const auto dump = gen1->getReceivedDump();
    if ((int) dump.size() != gen1BankSize)
    {
        endBatch (KestrixTransferOutcome::faulty, "Bank " + bankLetter (bank) + " arrived incomplete; nothing was stored");
        return;
    }

    batch.bankReceiveFaults = 0;
    model = dump[4];

    if (batch.bankDb == nullptr)
    {
        // A backup is the sync's to write, when it was asked for one: a bank downloaded from
        // the manager, or synced without the backup box, leaves the Backups folder alone.
        if (auto* target = deviceBankDb (bank))
        {
            target->importBankSysEx (dump.data(), gen1BankSize);
            storeReceivedBank (bank);
        }
    }
    else
    {
        batch.bankDb->importBankSysEx (dump.data(), gen1BankSize);
    }
    bankReceivedWhole (bank);

    if (inBatch)
    {
        batch.bankBusy = false;
        nextBankToReceive (batch.bankToReceiveCursor + 1);
    }
    else
    {
        endBatch (KestrixTransferOutcome::done);
    }
}
