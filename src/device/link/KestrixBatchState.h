#pragma once

class AssetDB;

/*  Where a protocol host's batch stands: the container it reads from or writes to, what is
    marked, which item is in progress and whether an item has been retried. reset() returns
    everything but the bank and the audition item to idle; the host guards it with its lock.   */
struct KestrixBatchState
{
    static constexpr int maxItems = 128;
    static constexpr int maxBanks = 26;

    AssetDB* bankDb = nullptr;       // not owned; null: the device bank container of `bank`
    int bank = 0;
    bool bankBusy = false;
    bool presetBusy = false;
    int itemFlags[maxItems] {};
    int bankFlags[maxBanks] {};
    int cabNameFlags[maxItems] {};
    int presetToSendCursor = -1, cabToSendCursor = -1, presetToReceiveCursor = -1;
    int cabNameCursor = -1, bankToReceiveCursor = -1, bankToSendCursor = -1;
    bool sendRetried = false;
    bool receiveRetried = false;
    int auditionItem = -1;
    // Second generation: the cabinet whose name is fetched again once an audition is acknowledged.
    int auditionNameItem = -1;
    // First generation: faulty dumps of the bank in progress, bounded before the batch gives up.
    int bankReceiveFaults = 0;
    // The bank a bank batch sends next, once the protocol has ended the block before it.
    int bankToSendNext = -1;
    // A whole bank is being sent (the first generation's one block, the second's preset run).
    bool bankSend = false;
    // A block of this batch is on its way to the processor and not yet acknowledged: ending the
    // batch stops it, so a cancelled send does not go on to its end.
    bool sendInFlight = false;
    // First generation: presets of a receive batch that arrived faulty and were not stored.
    int faultyPresets = 0;
    int firstFaultyPreset = -1;
    // First generation: the protocol's count of finished dumps when the item was requested or
    // its dump handled; a broadcast with no newer dump moves nothing.
    int dumpsSeen = -1;
    // Items of this batch the processor acknowledged (sends) or that were stored (receives).
    int itemsDone = 0;
    // Stopped while a preset's last piece had gone and its answer was still to come: the batch
    // ends at that answer (or at the watchdog), so a preset the processor took is counted.
    bool stopOnAnswer = false;
    // The protocol's counts of answers to presets sent and of presets taken when the preset in
    // flight went out (-1 where it does not count): an answer whose message was merged with a
    // later one, or came after the watchdog's tick, still moved them.
    int presetAnswersAtSend = -1, presetsTakenAtSend = -1;

    void reset() noexcept
    {
        const int keptBank = bank, keptAudition = auditionItem;
        *this = KestrixBatchState();
        bank = keptBank;
        auditionItem = keptAudition;
    }
};
