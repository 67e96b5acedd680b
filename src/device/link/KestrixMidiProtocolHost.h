#pragma once

#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/KestrixBatchState.h"
#include "device/protocol/iProtocolClock.h"
#include "device/protocol/KestrixProtocolRecords.h"
#include <vector>

class AssetRecord;
class AssetManager;

/*  The protocol host of a first-generation processor (Basalt, Granite), and the base of the
    second generation's. It owns and opens one protocol object and runs the librarian's batches
    on it as chains driven by the processor's answers: a selector marks items, a walker starts
    the first marked one, the change listener stores each answered item and starts the next.
    Before each item the host claims the protocol and releases the claim when the answer comes;
    every path that ends an item or a batch releases it.

    Timer 0 is the stall watchdog: a batch whose protocol progress stands still for a period
    ends, so no transfer hangs. Timers, waits between items and the watchdog run on the
    injectable clock. The batch state is guarded by one lock, as bank sync's worker starts bank
    receives and ends transfers from its own thread.                                          */
class KestrixMidiProtocolHost : public iKestrixMidiProtocolHost,
                                public juce::ChangeListener
{
public:
    explicit KestrixMidiProtocolHost (int kind = 1, std::shared_ptr<iProtocolClock> clock = RealProtocolClock::getShared());
    ~KestrixMidiProtocolHost() override;

    // --- iKestrixMidiProtocolHost ----------------------------------------------------------------
    int getDeviceId() override                    { return deviceId; }
    void setDeviceId (int id) override            { deviceId = id; }
    int getModel() override                       { return model; }
    void setModel (int m) override                { model = m; }
    int getProtocolVersion() override             { return 1; }
    void sendAllBanks() override;
    void receiveAllBanks() override;
    void sendBank (int bank, AssetDB* db) override;
    void sendAllCabs() override;
    bool sendPreset (int index, AssetDB* db) override;
    void sendSelectedBanks (const int (&flags)[3]) override;
    void sendSelectedPresets (int bank, AssetDB* db) override;
    void sendSelectedCabs() override;
    void sendModifiedCabs() override;
    void sendModifiedPresets (int bank, AssetDB* db) override;
    void receiveSelectedBanks (const int (&flags)[3]) override;
    void receiveMissingPresets (int bank, AssetDB* db) override;
    void receiveModifiedPresets (int bank, AssetDB* db) override;
    bool receiveBank (int bank, AssetDB* db) override;
    void receiveSelectedPresets (int bank, AssetDB* db) override;
    bool receivePreset (int number, AssetDB* db) override;
    bool isBusy() override;
    void storeReceivedPreset (int index, bool notify) override;
    void storeReceivedCab (int slot, bool notify) override;
    void storeReceivedBank (int bank) override;
    const std::atomic<double>& getProgressValue() override   { return progress; }
    void sendBankImage (int bank, const juce::uint8* image, int size) override;
    bool sendCab (const juce::uint8* data, int size, int slot) override;
    void sendPresetToEditBuffer (const juce::uint8* data, int size) override;
    void auditionCab (const juce::uint8* data, int size, int item, bool direct, int step) override;
    void detachProtocol() override;
    void finishTransfer() override;
    /*  The user's Stop: ends the batch as finishTransfer does, except that a preset whose last
        piece has already gone waits for the processor's answer (at most a watchdog period), so
        what the processor acknowledged is counted and said.                                 */
    void stopTransfer();
    void setSysexId (int id) override             { sysexId = id; }
    iKestrixMidiProtocol* getProtocol() override  { return protocol.get(); }
    MidiLogger* getLogger() override              { return logger; }
    KestrixTransferResult getLastOutcome() override;
    int getBanksReceivedWhole() override          { return banksReceivedWhole.load(); }
    KestrixTransferResult getOutcomeAfter (int serial) override;
    bool hasBatchUnderWay() override;
    bool hasUsersBatchUnderWay() override;
    // What stopping the batch under way now leaves behind on the processor or in the library
    // ("Bank A on the processor is then partly written ..."); empty when nothing runs.
    juce::String describeWhatStoppingLeaves();
    // While a run of presets or cabinets is under way: where it stands in words ("Preset 36 of
    // 128", "Bank A: preset 36 of 128") and the share of its items done, which the footer bar and
    // the title bar's status both show. False for anything else (a bank that goes as one block).
    bool getBatchCount (juce::String& text, double& share);

    // --- the host's own hooks and walkers ---------------------------------------------------------
    virtual void transferStarting (bool starting);
    virtual void nextBankToReceive (int start);
    virtual void nextBankToSend (int start);
    virtual void nextPresetToReceive (int start);
    virtual void nextPresetToSend (int start);
    virtual void nextCabToSend (int start);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerId);

    // --- what tests and the progress views read --------------------------------------------------
    KestrixBatchState getBatchState() const;
    double getLastSeenProgress() const            { return lastSeenProgress; }
    KestrixVersionInfo getVersionReply() const;
    int getSysexId() const noexcept               { return sysexId; }
    // The last transfer that ended in a fault the processor's answers could not mend (a bank that
    // kept arriving faulty, a bank that could not be staged for sending); empty when none.
    juce::String getLastTransferFault() const;
    void clearLastTransferFault();
    // Banks received whole whose backup could not be written (bits 1 A, 2 B, 4 C).
    int getFailedBackupBanks() const noexcept     { return failedBackupBanks.load(); }
    void clearFailedBackupBanks() noexcept        { failedBackupBanks = 0; }
    bool isWatchdogRunning() const;
    int getWatchdogInterval() const;

    // A faulty first-generation bank is requested again at most this many times.
    static constexpr int maxBankReceiveRetries = 2;
    static constexpr int watchdogMs = 3333;
    static constexpr int bankSendWatchdogMs = 20000;
    static constexpr int bankSendGapMs = 50;
    static constexpr int gen1BankSize = 262156;
    static constexpr int gen1PresetSize = 2060;
    static constexpr int gen1CabSize = 8204;
    static constexpr int bankImageHeaderSize = 9;
    static constexpr int bankImageDataSize = 262144;

    // The first generation's whole-bank dump (262,156 bytes) for bank 0-2, made from a bank file
    // image: its header from the settings, the image's data nibbles, a fresh checksum. Empty,
    // with the reason, when the image is too short or its data are not nibbles.
    static std::vector<juce::uint8> buildBankDumpFromImage (int bank, const juce::uint8* image, int size, juce::String& whyNot);
    // The bank of the image send still waiting for the processor's answer; -1 none.
    int getBankImageInFlight() const;

protected:
    // The number of user cabinet slots of the configured model.
    int getUserCabSlotCount() const;
    // The container a batch reads or writes: the given one, else the device bank of `bank`.
    AssetDB* resolveSource (int& bank, AssetDB* db) const;
    static AssetDB* deviceBankDb (int bank);
    // The start of a preset send: the hook, the claim, then the source's asset at the index
    // (the batch's bank is settled on the way). Null when the claim is refused; `claimed` tells
    // whether the caller must give the claim back when it sends nothing.
    const AssetRecord* startPresetSend (int index, AssetDB* db, AssetDB*& source, bool& claimed);
    // Called by the preset-send walker when no marked preset is left: every marked preset was
    // acknowledged, so the batch is done (ending it from outside would call it cancelled).
    virtual void presetSendsDone()                { endBatch (KestrixTransferOutcome::done); }
    bool claim();
    void release();
    /*  Ends the batch with its outcome: records it with the reason given (or the outcome's own
        words for what the batch was doing), writes a fault to the MIDI log and tells the host's
        listeners, returns the batch to idle and releases the claim. A block of the batch still
        on its way to the processor is stopped. finishTransfer() from outside ends a running batch
        as cancelled.                                                                          */
    void endBatch (KestrixTransferOutcome outcome, const juce::String& reason = {});
    void resetBatch();
    /*  True when a status reply acknowledges a preset, bank or cabinet (the generation's two
        function ids) that a send of this host waits for; its block has then arrived whole, so
        ending the batch stops nothing, and the send's turn is spent. Any other status (another
        function's, the editor's own store, the same reply read again on a later broadcast)
        moves no batch.                                                                        */
    bool answersOwnSend (int answeredFunction, int presetFunction, int cabFunction);
    // The first-generation protocol's count of finished dumps (0 for the second generation).
    int dumpsFinished() const;
    // A bank starts arriving: it no longer counts as received whole.
    void bankReceiveStarting (int bank);
    void bankReceivedWhole (int bank);
    void watch (int periodMs);
    void pause (int milliseconds);
    // Runs the first step of an acknowledgement of a preset or bank (success or failure).
    void presetOrBankAcknowledged (bool success, int waitBeforeNextMs);
    // Notes the protocol's answer counts as a preset or bank goes out; call before sending it.
    void noteAnswerCountsAtSend();
    /*  The answer to the preset or bank in flight, when the protocol counted one since it went
        out that this host never read: change messages merge, so a later message (a query's
        reply) can replace the status before it is read, and a message thread held up (a
        question being drawn on a loaded machine) fires the watchdog before the message the
        answer posted. Taken as the status would have been; false when there is none.       */
    bool takeMissedAnswer();
    /*  True when a status answering a preset or bank (the generation's function id) is left to
        takeMissedAnswer(), which reads the protocol's answer counts: the status record stays
        readable after its answer was taken (by the watchdog, or by an earlier change message
        that found it), and read again once the next preset is in flight it would credit that
        preset as stored before the processor had it. False where the protocol counts nothing. */
    bool presetAnswerIsCounted (int answeredFunction, int presetFunction) const;
    // How long the processor is given after a preset it took before the next goes.
    virtual int answerGapMs() const               { return 500; }
    void cabAcknowledged (bool success, bool mayRetry);
    void continueAudition (const KestrixParameterValue& reply, int userCabValue, int directItem);
    void runAudition (int item, bool direct, int step, int directSlot, int userCabValue);
    void reportFault (const juce::String& text);
    // The image send shared by both generations, once the generation's own checks have passed.
    void sendBankDumpFromImage (int bank, const juce::uint8* image, int size);
    /*  An answer to the dump function while an image send waits for one: records its outcome
        (success or refusal; neither for an answer that means nothing) and returns true, so the
        batches' own acknowledgement handling leaves it alone.                               */
    bool bankImageAnswered (int answeredFunction, bool success, bool failure);
    // Records how an image send ended and tells it as a batch's end is told, without touching a
    // batch that may be under way.
    void recordBankImageOutcome (KestrixTransferOutcome outcome, int bank, const juce::String& reason = {});
    bool ownsProtocolBroadcast (juce::ChangeBroadcaster* source);
    void selectPresets (int bank, AssetDB* db, int property);
    void selectCabs (int property);
    // The object that holds the protocol's claim (the second generation keeps it privately).
    virtual void* currentTransferOwner();
    // Something of this host is under way: a busy flag, an item in progress, or its claim.
    bool transferActive();
    // What the watchdog compares between ticks: the protocol's progress and the batch's own, so
    // an item that ends and the next that starts count as progress too.
    double progressSignature() const;

    enum { propertySelected, propertyModified, propertyMissing, propertyAll };

    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;
    mutable juce::CriticalSection batchLock;
    KestrixBatchState batch;

    std::atomic<int> sysexId, model, deviceId;
    MidiLogger* logger = nullptr;
    std::unique_ptr<iKestrixMidiProtocol> protocol;
    KestrixVersionInfo versionReply {};
    juce::StringArray cabNames;
    std::atomic<double> progress { 0.0 };
    const std::atomic<double>* watchedProgress = nullptr;
    std::atomic<double> lastSeenProgress { -1.0 };
    std::vector<juce::uint8> cabMessage;
    std::vector<juce::uint8> bankImage;
    int bankImageInFlight = -1;
    juce::String lastFault;
    KestrixTransferResult lastOutcome;
    // The last few outcomes, oldest first, so a caller finds the end of the batch it started.
    std::vector<KestrixTransferResult> recentOutcomes;
    std::atomic<int> banksReceivedWhole { 0 }, failedBackupBanks { 0 };

private:
    void gen1ChangeListener();
    void gen1DumpArrived();
    void sendGen1Bank (int bank, AssetDB* db);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixMidiProtocolHost)
};
