#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/MidiManager.h"
#include "device/link/ProcessorSlotKeeper.h"
#include "device/ports/MidiLogger.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "library/AssetManager.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"

KestrixMidiProtocolHost::KestrixMidiProtocolHost (int kind, std::shared_ptr<iProtocolClock> c)
    : clock (c != nullptr ? std::move (c) : RealProtocolClock::getShared()),
      sysexId (sysexID.load()), model (kind == 1 ? 1 : 3), deviceId (kestrixDeviceID.load())
{
    for (int i = 0; i < 128; ++i)
        cabNames.add ({});

    logger = MidiManager::getInstance()->getLogger();
    timers = clock->createTimers ([this] (int id) { timerCallback (id); });

    if (kind == 1)
        protocol = std::make_unique<KestrixMIDIProtocol> (clock);
    else
        protocol = std::make_unique<KestrixMIDIProtocol2> (clock);

    watchedProgress = &protocol->getProgressValue();
    protocol->addChangeListener (this);
    protocol->open (this, MidiManager::getInstance()->getProtocolServices());
}

KestrixMidiProtocolHost::~KestrixMidiProtocolHost()
{
    // The timers go first, so no watchdog tick reaches a half-destroyed host.
    timers.reset();
    detachProtocol();
}

void KestrixMidiProtocolHost::detachProtocol()
{
    if (protocol == nullptr)
        return;

    protocol->removeChangeListener (this);
    protocol->close();
    {
        const juce::ScopedLock sl (batchLock);
        watchedProgress = nullptr;
    }
    protocol.reset();
}

//==============================================================================
KestrixBatchState KestrixMidiProtocolHost::getBatchState() const
{
    const juce::ScopedLock sl (batchLock);
    return batch;
}

KestrixVersionInfo KestrixMidiProtocolHost::getVersionReply() const
{
    const juce::ScopedLock sl (batchLock);
    return versionReply;
}

juce::String KestrixMidiProtocolHost::getLastTransferFault() const
{
    const juce::ScopedLock sl (batchLock);
    return lastFault;
}

void KestrixMidiProtocolHost::clearLastTransferFault()
{
    const juce::ScopedLock sl (batchLock);
    lastFault = {};
}

KestrixTransferResult KestrixMidiProtocolHost::getLastOutcome()
{
    const juce::ScopedLock sl (batchLock);
    return lastOutcome;
}

KestrixTransferResult KestrixMidiProtocolHost::getOutcomeAfter (int serial)
{
    const juce::ScopedLock sl (batchLock);
    for (const auto& result : recentOutcomes)
        if (result.serial > serial)
            return result;
    return lastOutcome;
}

bool KestrixMidiProtocolHost::hasBatchUnderWay()
{
    const juce::ScopedLock sl (batchLock);
    return transferActive() || batch.bankToSendNext >= 0;
}

bool KestrixMidiProtocolHost::hasUsersBatchUnderWay()
{
    const juce::ScopedLock sl (batchLock);
    if (! hasBatchUnderWay())
        return false;
    // The walk that fetches the cabinets' names (at start-up and after a cabinet send) holds no
    // claim and writes nothing: with no processor answering it runs until the watchdog ends it,
    // and stopping it loses nothing.
    const bool onlyCabNames = batch.cabNameCursor >= 0 && ! batch.bankBusy && ! batch.presetBusy
                              && batch.presetToSendCursor < 0 && batch.presetToReceiveCursor < 0 && batch.cabToSendCursor < 0
                              && batch.bankToSendCursor < 0 && batch.bankToReceiveCursor < 0 && batch.bankToSendNext < 0
                              && currentTransferOwner() != this;
    return ! onlyCabNames;
}

juce::String KestrixMidiProtocolHost::describeWhatStoppingLeaves()
{
    const juce::ScopedLock sl (batchLock);
    if (! hasBatchUnderWay())
        return {};

    const auto letter = KestrixTransferWords::bankLetter (batch.bank);
    const int marked = (int) std::count_if (std::begin (batch.itemFlags), std::end (batch.itemFlags), [] (int f) { return f != 0; });
    const juce::String done (batch.itemsDone);
    // A bank that goes preset by preset is written on the processor as it goes.
    if (batch.bankSend && batch.presetToSendCursor >= 0)
        return "Bank " + letter + " on the processor is then partly written: " + done + " of its 128 presets were sent.";
    // A bank that goes as one dump is written only from the whole dump.
    if (batch.bankSend || batch.bankToSendCursor >= 0 || batch.bankToSendNext >= 0)
        return "Bank " + letter + " on the processor is then left as it was, unless its whole dump has already gone.";
    if (batch.presetToSendCursor >= 0)
        return done + " of " + juce::String (marked) + " presets were sent; the processor keeps its own presets in the slots not yet sent.";
    if (batch.cabToSendCursor >= 0)
        return done + " of " + juce::String (marked) + " cabinets were sent; the processor keeps its own cabinets in the slots not yet sent.";
    if (batch.bankToReceiveCursor >= 0)
        return "Bank " + letter + " is then not received whole; its presets that did not arrive are marked unknown.";
    if (batch.presetToReceiveCursor >= 0)
        return done + " of " + juce::String (marked) + " presets were received; the others are kept as they were.";
    return {};
}

bool KestrixMidiProtocolHost::getBatchCount (juce::String& text, double& share)
{
    const juce::ScopedLock sl (batchLock);
    const int cursor = batch.presetToSendCursor >= 0 ? batch.presetToSendCursor
                     : batch.presetToReceiveCursor >= 0 ? batch.presetToReceiveCursor
                     : batch.cabToSendCursor;
    int marked = 0, position = 0;
    for (int i = 0; i < KestrixBatchState::maxItems; ++i)
        if (batch.itemFlags[i] != 0)
        {
            ++marked;
            if (i <= cursor)
                ++position;
        }
    if (cursor < 0 || marked == 0)
        return false;

    const bool cabs = batch.presetToSendCursor < 0 && batch.presetToReceiveCursor < 0;
    text = (cabs ? "Cabinet " : "Preset ") + juce::String (position) + " of " + juce::String (marked);
    if (batch.bankToReceiveCursor >= 0 || batch.bankToSendCursor >= 0)
        text = "Bank " + KestrixTransferWords::bankLetter (batch.bank) + ": " + text.toLowerCase();
    share = juce::jlimit (0.0, 1.0, (double) (position - 1) / marked);
    return true;
}

bool KestrixMidiProtocolHost::answersOwnSend (int answeredFunction, int presetFunction, int cabFunction)
{
    const juce::ScopedLock sl (batchLock);
    if (answeredFunction != presetFunction && answeredFunction != cabFunction)
        return false;
    const bool awaited = batch.sendInFlight;
    batch.sendInFlight = false;
    return awaited;
}

int KestrixMidiProtocolHost::dumpsFinished() const
{
    auto* gen1 = dynamic_cast<KestrixMIDIProtocol*> (protocol.get());
    return gen1 != nullptr ? gen1->getDumpsFinished() : 0;
}

void KestrixMidiProtocolHost::bankReceiveStarting (int bank)
{
    if (juce::isPositiveAndBelow (bank, 3))
        banksReceivedWhole &= ~(1 << bank);
}

void KestrixMidiProtocolHost::bankReceivedWhole (int bank)
{
    if (juce::isPositiveAndBelow (bank, 3))
        banksReceivedWhole |= 1 << bank;
}

bool KestrixMidiProtocolHost::isWatchdogRunning() const   { return timers != nullptr && timers->isTimerRunning (0); }
int KestrixMidiProtocolHost::getWatchdogInterval() const  { return timers != nullptr ? timers->getTimerInterval (0) : 0; }

bool KestrixMidiProtocolHost::isBusy()
{
    const juce::ScopedLock sl (batchLock);
    return batch.bankBusy;
}

void KestrixMidiProtocolHost::reportFault (const juce::String& text)
{
    lastFault = text;
    if (logger != nullptr)
        logger->logMessage ("TRANSFER : " + text);
    sendChangeMessage();
}

//==============================================================================
bool KestrixMidiProtocolHost::claim()
{
    return protocol != nullptr && protocol->setTransferOwner (this);
}

void KestrixMidiProtocolHost::release()
{
    if (protocol != nullptr)
        protocol->setTransferOwner (nullptr);
}

void KestrixMidiProtocolHost::watch (int periodMs)
{
    if (timers != nullptr)
        timers->startTimer (0, periodMs);
}

void KestrixMidiProtocolHost::pause (int milliseconds)
{
    if (milliseconds > 0)
        clock->sleep (milliseconds);
}

void KestrixMidiProtocolHost::transferStarting (bool) {}

AssetDB* KestrixMidiProtocolHost::deviceBankDb (int bank)
{
    auto* manager = AssetManager::getInstance();
    return manager != nullptr ? manager->getBankDB (bank).get() : nullptr;
}

AssetDB* KestrixMidiProtocolHost::resolveSource (int& bank, AssetDB* db) const
{
    if (db != nullptr)
    {
        if (bank == -1)
            bank = db->getBankIndex();
        return db;
    }
    return deviceBankDb (bank);
}

int KestrixMidiProtocolHost::getUserCabSlotCount() const
{
    if (DefaultProfile.load() != 3)
        return 10;
    const int count = AssetLibraryEnvironment::getNumUserCabs();
    return juce::jlimit (0, KestrixBatchState::maxItems, count > 0 ? count : 50);
}

void* KestrixMidiProtocolHost::currentTransferOwner()
{
    return protocol != nullptr ? protocol->getTransferOwner() : nullptr;
}

bool KestrixMidiProtocolHost::ownsProtocolBroadcast (juce::ChangeBroadcaster* source)
{
    if (protocol == nullptr || source != protocol.get())
        return false;
    auto* owner = currentTransferOwner();
    return owner == nullptr || owner == this;
}

bool KestrixMidiProtocolHost::transferActive()
{
    return batch.bankBusy || batch.presetBusy || batch.presetToSendCursor >= 0 || batch.cabToSendCursor >= 0
        || batch.cabNameCursor >= 0 || batch.bankToSendCursor >= 0 || batch.bankToReceiveCursor >= 0
        || currentTransferOwner() == this;
}

double KestrixMidiProtocolHost::progressSignature() const
{
    const double protocolProgress = watchedProgress != nullptr ? watchedProgress->load() : 0.0;
    const int cursors = batch.presetToSendCursor + 1 + (batch.cabToSendCursor + 1) * 256 + (batch.cabNameCursor + 1) * 65536;
    return protocolProgress + 2.0 * (progress.load() * 128.0 + cursors);
}

//==============================================================================
// Selectors

void KestrixMidiProtocolHost::sendAllBanks()
{
    const juce::ScopedLock sl (batchLock);
    for (int i = 0; i < 3; ++i)
        batch.bankFlags[i] = 1;
    nextBankToSend (0);
}

void KestrixMidiProtocolHost::receiveAllBanks()
{
    const juce::ScopedLock sl (batchLock);
    banksReceivedWhole = 0;
    for (int i = 0; i < 3; ++i)
        batch.bankFlags[i] = 1;
    nextBankToReceive (0);
}

void KestrixMidiProtocolHost::sendSelectedBanks (const int (&flags)[3])
{
    const juce::ScopedLock sl (batchLock);
    for (int i = 0; i < 3; ++i)
        batch.bankFlags[i] = flags[i];
    nextBankToSend (0);
}

void KestrixMidiProtocolHost::receiveSelectedBanks (const int (&flags)[3])
{
    const juce::ScopedLock sl (batchLock);
    banksReceivedWhole = 0;
    for (int i = 0; i < 3; ++i)
        batch.bankFlags[i] = flags[i];
    nextBankToReceive (0);
}

void KestrixMidiProtocolHost::selectPresets (int bank, AssetDB* db, int property)
{
    batch.bank = bank;
    batch.bankDb = db;
    std::fill (std::begin (batch.itemFlags), std::end (batch.itemFlags), 0);

    auto* source = resolveSource (batch.bank, db);
    if (source == nullptr)
        return;

    for (int i = 0; i < KestrixBatchState::maxItems; ++i)
    {
        const auto* record = source->getAssetUnchecked (i, ASSET_ANY);
        if (record == nullptr)
            continue;
        switch (property)
        {
            case propertySelected: batch.itemFlags[i] = record->isSelected ? 1 : 0; break;
            case propertyModified: batch.itemFlags[i] = record->modified ? 1 : 0; break;
            case propertyMissing:  batch.itemFlags[i] = (! record->stateFlags[AssetRecord::syncedFlag] && ! record->modified) ? 1 : 0; break;
            default:               batch.itemFlags[i] = 1; break;
        }
    }
}

void KestrixMidiProtocolHost::sendSelectedPresets (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    selectPresets (bank, db, propertySelected);
    nextPresetToSend (0);
}

void KestrixMidiProtocolHost::sendModifiedPresets (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    selectPresets (bank, db, propertyModified);
    nextPresetToSend (0);
}

void KestrixMidiProtocolHost::receiveMissingPresets (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    selectPresets (bank, db, propertyMissing);
    nextPresetToReceive (0);
}

void KestrixMidiProtocolHost::receiveModifiedPresets (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    selectPresets (bank, db, propertyModified);
    nextPresetToReceive (0);
}

void KestrixMidiProtocolHost::receiveSelectedPresets (int bank, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    selectPresets (bank, db, propertySelected);
    nextPresetToReceive (0);
}

void KestrixMidiProtocolHost::selectCabs (int property)
{
    std::fill (std::begin (batch.itemFlags), std::end (batch.itemFlags), 0);
    const int slots = getUserCabSlotCount();

    AssetDB::Ptr cabs;
    if (property != propertyAll)
        if (auto* manager = AssetManager::getInstance())
            cabs = manager->getDeviceCabDB();

    for (int i = 0; i < slots; ++i)
    {
        if (property == propertyAll)
        {
            batch.itemFlags[i] = 1;
            continue;
        }
        const auto* record = cabs != nullptr ? cabs->getAssetUnchecked (i, ASSET_ANY) : nullptr;
        if (record != nullptr)
            batch.itemFlags[i] = (property == propertySelected ? record->isSelected : record->modified) ? 1 : 0;
    }
}

void KestrixMidiProtocolHost::sendAllCabs()
{
    const juce::ScopedLock sl (batchLock);
    selectCabs (propertyAll);
    nextCabToSend (0);
}

void KestrixMidiProtocolHost::sendSelectedCabs()
{
    const juce::ScopedLock sl (batchLock);
    selectCabs (propertySelected);
    nextCabToSend (0);
}

void KestrixMidiProtocolHost::sendModifiedCabs()
{
    const juce::ScopedLock sl (batchLock);
    selectCabs (propertyModified);
    nextCabToSend (0);
}

//==============================================================================
// Walkers

void KestrixMidiProtocolHost::nextBankToReceive (int start)
{
    const juce::ScopedLock sl (batchLock);
    for (int i = juce::jmax (0, start); i < 3; ++i)
    {
        if (batch.bankFlags[i] == 0)
            continue;
        batch.bankToReceiveCursor = i;
        pause (MIDIRequestTimeout.load());
        if (! receiveBank (i, nullptr))
            endBatch (KestrixTransferOutcome::faulty, "Bank " + KestrixTransferWords::bankLetter (i) + " could not be requested; the link was busy");
        return;
    }
    endBatch (KestrixTransferOutcome::done);
}

void KestrixMidiProtocolHost::nextBankToSend (int start)
{
    const juce::ScopedLock sl (batchLock);
    for (int i = juce::jmax (0, start); i < 3; ++i)
    {
        if (batch.bankFlags[i] == 0)
            continue;
        batch.bankToSendCursor = i;
        pause (MIDIRequestTimeout.load());
        sendBank (i, nullptr);
        return;
    }
    endBatch (KestrixTransferOutcome::done);
}

void KestrixMidiProtocolHost::nextPresetToReceive (int start)
{
    const juce::ScopedLock sl (batchLock);
    for (int i = juce::jmax (0, start); i < KestrixBatchState::maxItems; ++i)
    {
        if (batch.itemFlags[i] == 0)
            continue;
        batch.presetToReceiveCursor = i;
        progress = (i + 1) / 128.0;
        // A refused claim starts nothing; the batch must not hang on it.
        if (! receivePreset (batch.bank * 128 + i, batch.bankDb))
            endBatch (KestrixTransferOutcome::faulty, "Preset " + juce::String (batch.bank * 128 + i + 1)
                                                        + " could not be requested; the link was busy");
        return;
    }
    // Every marked preset was asked for and answered: none is still on its way.
    batch.presetToReceiveCursor = -1;

    // Presets that arrived faulty were skipped: the batch went on, but it is not done.
    if (batch.faultyPresets > 0)
    {
        juce::String reason = "Preset " + juce::String (batch.firstFaultyPreset + 1) + " arrived faulty and was not stored";
        if (batch.faultyPresets > 1)
            reason << " (and " << (batch.faultyPresets - 1) << " more)";
        endBatch (KestrixTransferOutcome::faulty, reason);
        return;
    }
    endBatch (KestrixTransferOutcome::done);
}

void KestrixMidiProtocolHost::nextPresetToSend (int start)
{
    const juce::ScopedLock sl (batchLock);
    for (int i = juce::jmax (0, start); i < KestrixBatchState::maxItems; ++i)
    {
        if (batch.itemFlags[i] == 0)
            continue;
        batch.presetToSendCursor = i;
        pause (MIDIRequestTimeout.load());
        progress = (i + 1) / 128.0;
        if (! sendPreset (i, batch.bankDb))
            endBatch (KestrixTransferOutcome::faulty);
        return;
    }
    presetSendsDone();
}

void KestrixMidiProtocolHost::nextCabToSend (int start)
{
    const juce::ScopedLock sl (batchLock);
    const int slots = getUserCabSlotCount();
    for (int i = juce::jmax (0, start); i < slots; ++i)
    {
        if (batch.itemFlags[i] == 0)
            continue;
        batch.cabToSendCursor = i;
        pause (MIDIRequestTimeout.load());

        auto* manager = AssetManager::getInstance();
        auto* record = manager != nullptr ? manager->getDeviceCabAsset (i) : nullptr;
        const int slot = DefaultProfile.load() == 3 ? i : i + 1;
        if (record == nullptr || record->getRawData() == nullptr
            || ! sendCab (record->getRawData(), record->getDataSize(), slot))
            endBatch (KestrixTransferOutcome::faulty, "Cabinet " + juce::String (i + 1) + " could not be sent");
        return;
    }
    endBatch (KestrixTransferOutcome::done);
    requestUserCabNames();
}

//==============================================================================
// Common single items

const AssetRecord* KestrixMidiProtocolHost::startPresetSend (int index, AssetDB* db, AssetDB*& source, bool& claimed)
{
    transferStarting (true);
    claimed = claim();
    source = nullptr;
    if (! claimed)
        return nullptr;

    int bank = batch.bank;
    source = resolveSource (bank, db);
    batch.bank = bank;
    return source != nullptr ? source->getAsset (index, ASSET_ANY) : nullptr;
}

bool KestrixMidiProtocolHost::receivePreset (int number, AssetDB* db)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    if (! claim())
        return false;

    batch.bankDb = db;
    batch.presetToReceiveCursor = ((number % 128) + 128) % 128;
    batch.presetBusy = true;
    batch.dumpsSeen = dumpsFinished();
    watch (watchdogMs);
    protocol->requestPreset (batch.bank * 128 + batch.presetToReceiveCursor + 1, true);
    return true;
}

bool KestrixMidiProtocolHost::sendCab (const juce::uint8* data, int size, int slot)
{
    const juce::ScopedLock sl (batchLock);
    transferStarting (true);
    if (data == nullptr || size <= 0 || ! claim())
        return false;

    // Watched like every other item: with no acknowledgement and no progress for a period the
    // claim is given back.
    watch (watchdogMs);
    batch.sendInFlight = true;
    protocol->sendCab (data, size, slot);
    return true;
}

void KestrixMidiProtocolHost::finishTransfer()
{
    const juce::ScopedLock sl (batchLock);
    if (transferActive())
        endBatch (KestrixTransferOutcome::cancelled);
    else
        resetBatch();
}

void KestrixMidiProtocolHost::stopTransfer()
{
    const juce::ScopedLock sl (batchLock);
    if (batch.presetToSendCursor >= 0 && batch.sendInFlight && ! batch.bankBusy && ! batch.stopOnAnswer
        && protocol != nullptr && ! protocol->isSendingSysEx())
    {
        batch.stopOnAnswer = true;
        watch (watchdogMs);
        return;
    }
    finishTransfer();
}

void KestrixMidiProtocolHost::resetBatch()
{
    const juce::ScopedLock sl (batchLock);
    if (timers != nullptr)
    {
        timers->stopTimer (0);
        timers->stopTimer (1);
    }
    batch.reset();
    // Dumps that finished before this point answer nothing of what comes next.
    batch.dumpsSeen = dumpsFinished();
    lastSeenProgress = -1.0;
    release();
}

void KestrixMidiProtocolHost::endBatch (KestrixTransferOutcome outcome, const juce::String& reason)
{
    const juce::ScopedLock sl (batchLock);

    const bool wholeBank = batch.bankBusy || batch.bankSend || batch.bankToReceiveCursor >= 0 || batch.bankToSendCursor >= 0;
    const bool sending = batch.bankSend || batch.bankToSendCursor >= 0 || batch.presetToSendCursor >= 0
                         || batch.cabToSendCursor >= 0 || batch.sendInFlight;
    int item = batch.presetToReceiveCursor >= 0 ? batch.presetToReceiveCursor : batch.presetToSendCursor;
    // Outside a whole bank a preset is named by the processor's own number.
    if (item >= 0 && ! wholeBank)
        item += batch.bank * 128;

    KestrixTransferResult result;
    result.outcome = outcome;
    result.bank = wholeBank ? batch.bank : -1;
    result.item = item;
    result.sending = sending;
    result.itemsDone = batch.itemsDone;
    result.itemsMarked = (int) std::count_if (std::begin (batch.itemFlags), std::end (batch.itemFlags), [] (int f) { return f != 0; });
    result.reason = reason;
    // A bank that goes preset by preset is written on the processor as it goes: one that ends
    // early leaves the processor's bank partly written, and the words say so.
    if (result.reason.isEmpty() && batch.bankSend && sending && outcome != KestrixTransferOutcome::done
        && batch.presetToSendCursor >= 0 && result.bank >= 0)
        result.reason = KestrixTransferWords::partlySentBank (outcome, result.bank, batch.presetToSendCursor, batch.itemsDone);
    // A bank that goes as one dump is written on the processor only from the whole dump: the
    // words say whether its last piece had gone when it was stopped.
    if (result.reason.isEmpty() && outcome == KestrixTransferOutcome::cancelled && batch.bankSend && batch.bankBusy
        && batch.presetToSendCursor < 0 && result.bank >= 0 && protocol != nullptr)
        result.reason = KestrixTransferWords::stoppedBankDump (result.bank, protocol->getProgressValue().load() >= 1.0);
    // A cabinet run names the cabinet it stopped at.
    if (result.reason.isEmpty() && batch.cabToSendCursor >= 0 && outcome == KestrixTransferOutcome::noAnswer)
        result.reason = "The processor did not answer at cabinet " + juce::String (batch.cabToSendCursor + 1);
    // So does the walk that asks the cabinets' names, and what the names shown then are.
    if (result.reason.isEmpty() && batch.cabNameCursor >= 0 && outcome == KestrixTransferOutcome::noAnswer)
        result.reason = "The processor did not answer when cabinet " + juce::String (batch.cabNameCursor + 1)
                        + "'s name was asked; the cabinets keep the names they had";
    if (result.reason.isEmpty())
        result.reason = KestrixTransferWords::reasonFor (outcome, result.bank, item, sending);
    result.serial = lastOutcome.serial + 1;
    lastOutcome = result;
    recentOutcomes.push_back (result);
    if (recentOutcomes.size() > 8)
        recentOutcomes.erase (recentOutcomes.begin());

    // Presets of a receive into the processor's cache that never came no longer say what the
    // processor holds: they are unknown, not in step. (Bank sync's worker leaves the records to
    // the message thread.)
    if (! sending && outcome != KestrixTransferOutcome::done && batch.bankDb == nullptr
        && batch.presetToReceiveCursor >= 0 && juce::MessageManager::getInstance()->isThisTheMessageThread())
        if (auto* cache = deviceBankDb (batch.bank))
            for (int i = batch.presetToReceiveCursor; i < KestrixBatchState::maxItems; ++i)
                if (batch.itemFlags[i] != 0)
                    if (auto* record = cache->getAsset (i, ASSET_ANY))
                        record->stateFlags[AssetRecord::syncedFlag] = false;

    // A block still going out belongs to the batch that ends: it stops with it.
    const bool abandonSend = batch.sendInFlight && protocol != nullptr && protocol->isSendingSysEx();
    resetBatch();
    if (abandonSend)
        protocol->cancel();

    // Faults are logged and announced; of the batches that went well only whole banks are worth
    // a line (cabinet-name walks end often and quietly).
    if (outcome != KestrixTransferOutcome::done)
        reportFault (result.reason);
    else if (logger != nullptr && result.bank >= 0)
        logger->logMessage ("TRANSFER : " + result.reason);
}

//==============================================================================
// Storing into the device caches

void KestrixMidiProtocolHost::storeReceivedPreset (int index, bool notify)
{
    const juce::ScopedLock sl (batchLock);
    auto* db = deviceBankDb (batch.bank);
    if (db == nullptr)
        return;
    auto* record = db->getAsset (index, ASSET_ANY);
    if (record == nullptr || record->getRawData() == nullptr)
        return;

    // The row holds what the processor now holds in the slot (sent, or received from it): the
    // one keeper of the slots brings the row, its cache file and the editor into line.
    const std::vector<juce::uint8> image (record->getRawData(), record->getRawData() + record->getDataSize());
    ProcessorSlotKeeper::slotNowHolds (batch.bank * 128 + index, image.data(), (int) image.size(),
                                       batch.presetToReceiveCursor >= 0 || batch.bankToReceiveCursor >= 0 || (batch.bankBusy && ! batch.bankSend)
                                           ? ProcessorSlotKeeper::Road::received : ProcessorSlotKeeper::Road::managerSend,
                                       notify);
}

void KestrixMidiProtocolHost::storeReceivedCab (int slot, bool notify)
{
    const juce::ScopedLock sl (batchLock);
    auto* manager = AssetManager::getInstance();
    auto db = manager != nullptr ? manager->getDeviceCabDB() : AssetDB::Ptr();
    if (db == nullptr)
        return;
    auto* record = db->getAsset (slot, ASSET_ANY);
    if (record == nullptr || record->getRawData() == nullptr)
        return;

    std::vector<juce::uint8> image (record->getRawData(), record->getRawData() + record->getDataSize());
    SysexCodec::setDumpSlotNumber (slot, image.data(), (int) image.size(), false);
    record->setData (image.data(), (int) image.size(), true, false);
    record->number = DefaultProfile.load() == 3 ? slot : slot + 1;
    db->markAssetSynced (slot, true, notify);
}

void KestrixMidiProtocolHost::storeReceivedBank (int bank)
{
    const juce::ScopedLock sl (batchLock);
    batch.bank = bank;
    for (int i = 0; i < 128; ++i)
        storeReceivedPreset (i, false);
    if (auto* db = deviceBankDb (bank))
        db->refresh (true);
}

//==============================================================================
// Acknowledgements

void KestrixMidiProtocolHost::noteAnswerCountsAtSend()
{
    const juce::ScopedLock sl (batchLock);
    batch.presetAnswersAtSend = protocol != nullptr ? protocol->getPresetAnswersCount() : -1;
    batch.presetsTakenAtSend = protocol != nullptr ? protocol->getPresetsTakenCount() : -1;
}

bool KestrixMidiProtocolHost::takeMissedAnswer()
{
    const juce::ScopedLock sl (batchLock);
    const bool presetOrBank = batch.presetToSendCursor >= 0 || (batch.bankBusy && batch.bankSend);
    if (protocol == nullptr || ! batch.sendInFlight || ! presetOrBank || batch.cabToSendCursor >= 0 || bankImageInFlight >= 0
        || batch.presetAnswersAtSend < 0)
        return false;

    const int answers = protocol->getPresetAnswersCount();
    if (answers < 0 || answers == batch.presetAnswersAtSend)
        return false;

    // The taken count moves before the answers' count: a success is never read as a refusal.
    const bool taken = protocol->getPresetsTakenCount() != batch.presetsTakenAtSend;
    batch.sendInFlight = false;
    release();
    presetOrBankAcknowledged (taken, answerGapMs());
    return true;
}

bool KestrixMidiProtocolHost::presetAnswerIsCounted (int answeredFunction, int presetFunction) const
{
    return answeredFunction == presetFunction && protocol != nullptr && protocol->getPresetAnswersCount() >= 0;
}

void KestrixMidiProtocolHost::presetOrBankAcknowledged (bool success, int waitBeforeNextMs)
{
    const juce::ScopedLock sl (batchLock);
    if (success)
    {
        // A single bank sent outside a bank batch ends on the processor's acknowledgement: the
        // processor now holds the bank, and so do its rows and cache files, as in a batch.
        // A bank file sent into the processor's bank (a backup restored): its presets become the
        // bank's rows before they are stored as the processor's.
        const auto takeSentBank = [this] (int bank)
        {
            auto* source = batch.bankDb;
            auto* device = deviceBankDb (bank);
            if (source != nullptr && device != nullptr && source != device)
                for (int i = 0; i < KestrixBatchState::maxItems; ++i)
                    if (auto* from = source->getAsset (i, ASSET_ANY))
                        if (auto* to = device->getAsset (i, ASSET_ANY))
                            if (from->getRawData() != nullptr)
                                to->setData (from->getRawData(), from->getDataSize(), true, false);
            storeReceivedBank (bank);
        };
        if (batch.bankBusy && batch.bankSend && batch.bankToSendCursor < 0)
        {
            takeSentBank (batch.bank);
            endBatch (KestrixTransferOutcome::done);
        }
        else if (batch.bankBusy && batch.bankToSendCursor >= 0)
        {
            const int cursor = batch.bankToSendCursor;
            takeSentBank (cursor);
            batch.bankBusy = false;
            // The acknowledgement can overtake the end of the block just sent: the next bank
            // starts from timer 1, once the protocol has finished that block.
            batch.bankToSendNext = cursor + 1;
            if (timers != nullptr)
                timers->startTimer (1, bankSendGapMs);
        }
        else if (batch.presetToSendCursor >= 0)
        {
            const int cursor = batch.presetToSendCursor;
            auto* device = deviceBankDb (batch.bank);
            if (batch.bankDb != nullptr && device != nullptr && batch.bankDb != device)
                if (auto* from = batch.bankDb->getAsset (cursor, ASSET_ANY))
                    if (auto* to = device->getAsset (cursor, ASSET_ANY))
                        if (from->getRawData() != nullptr)
                            to->setData (from->getRawData(), from->getDataSize(), true, false);
            storeReceivedPreset (cursor, true);
            ++batch.itemsDone;
            // Stopped while this answer was on its way: it is counted, and nothing more goes.
            if (batch.stopOnAnswer)
            {
                int next = cursor + 1;
                while (next < KestrixBatchState::maxItems && batch.itemFlags[next] == 0)
                    ++next;
                if (next >= KestrixBatchState::maxItems && batch.bankToSendCursor < 0)
                {
                    endBatch (KestrixTransferOutcome::done);
                }
                else
                {
                    batch.presetToSendCursor = juce::jmin (next, KestrixBatchState::maxItems - 1);
                    endBatch (KestrixTransferOutcome::cancelled);
                }
                return;
            }
            pause (waitBeforeNextMs);
            nextPresetToSend (cursor + 1);
        }
        return;
    }

    if (batch.stopOnAnswer)
    {
        endBatch (KestrixTransferOutcome::cancelled);
        return;
    }

    if (batch.bankBusy)
    {
        endBatch (KestrixTransferOutcome::refused);
    }
    else if (batch.presetToSendCursor >= 0 && ! batch.sendRetried)
    {
        batch.sendRetried = true;
        nextPresetToSend (batch.presetToSendCursor);
    }
    else
    {
        endBatch (KestrixTransferOutcome::refused);
    }
}

void KestrixMidiProtocolHost::cabAcknowledged (bool success, bool mayRetry)
{
    const juce::ScopedLock sl (batchLock);
    if (batch.cabToSendCursor < 0)
        return;

    const int cursor = batch.cabToSendCursor;
    if (success)
    {
        storeReceivedCab (cursor, true);
        ++batch.itemsDone;
        nextCabToSend (cursor + 1);
    }
    else if (mayRetry && ! batch.sendRetried)
    {
        batch.sendRetried = true;
        nextCabToSend (cursor);
    }
    else
    {
        endBatch (KestrixTransferOutcome::refused, "The processor refused cabinet " + juce::String (cursor + 1));
    }
}

//==============================================================================
// Cabinet audition

void KestrixMidiProtocolHost::runAudition (int item, bool direct, int step, int directSlot, int userCabValue)
{
    const juce::ScopedLock sl (batchLock);
    batch.auditionItem = item;

    if (direct)
    {
        batch.auditionItem = -1;
        sendCab (cabMessage.data(), (int) cabMessage.size(), directSlot);
        return;
    }

    if (protocol == nullptr)
        return;

    switch (step)
    {
        case -1:  protocol->queryParameter (108, 0, 1); break;
        case 108: protocol->queryParameter (109, 0, 1); break;
        case 109:
            protocol->setParameter (108, 0, userCabValue, true);
            pause (100);
            protocol->setParameter (109, 0, userCabValue, true);
            pause (500);
            batch.auditionItem = -1;
            sendCab (cabMessage.data(), (int) cabMessage.size(), 0);
            break;
        default:
            batch.auditionItem = -1;
            break;
    }
}

void KestrixMidiProtocolHost::continueAudition (const KestrixParameterValue& reply, int userCabValue, int directItem)
{
    const juce::ScopedLock sl (batchLock);
    if (batch.auditionItem < 0 || (reply.effectId != 108 && reply.effectId != 109) || cabMessage.empty())
        return;

    const bool direct = reply.paramId == 0 && reply.value >= userCabValue;
    const auto data = cabMessage;
    auditionCab (data.data(), (int) data.size(), direct ? directItem : batch.auditionItem, direct, reply.effectId);
}

void KestrixMidiProtocolHost::auditionCab (const juce::uint8* data, int size, int item, bool direct, int step)
{
    const juce::ScopedLock sl (batchLock);
    if (data == nullptr || size <= 0)
        return;
    if (data != cabMessage.data())
        cabMessage.assign (data, data + juce::jmin (size, gen1CabSize));
    runAudition (item, direct, step, 0, 39);
}

void KestrixMidiProtocolHost::sendPresetToEditBuffer (const juce::uint8* data, int size)
{
    if (protocol != nullptr && data != nullptr && size > 0)
        protocol->sendPreset (0, data, size, false);
}

//==============================================================================
// Stall watchdog

void KestrixMidiProtocolHost::timerCallback (int timerId)
{
    if (timerId == 1)
    {
        const juce::ScopedLock sl (batchLock);
        if (protocol != nullptr && protocol->isSendingSysEx())
            return;     // the timer repeats
        timers->stopTimer (1);
        const int next = batch.bankToSendNext;
        batch.bankToSendNext = -1;
        if (next >= 0)
            nextBankToSend (next);
        return;
    }

    if (timerId != 0)
        return;

    const juce::ScopedLock sl (batchLock);
    if (! transferActive())
    {
        timers->stopTimer (0);
        return;
    }

    const double now = progressSignature();
    if (now != lastSeenProgress.load())
    {
        lastSeenProgress = now;
        timers->startTimer (0, watchdogMs);
        return;
    }

    // An answer that came while nothing read it is no silence.
    if (takeMissedAnswer())
        return;

    // A Stop that waited for the last preset's answer ends as stopped, answered or not.
    if (batch.stopOnAnswer)
    {
        endBatch (KestrixTransferOutcome::cancelled);
        return;
    }
    endBatch (KestrixTransferOutcome::noAnswer);
    if (protocol != nullptr)
        protocol->queryVersion (sysexID.load(), -1);
}
