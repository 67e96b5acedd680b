#pragma once

#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/protocol/iProtocolClock.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/KestrixMidiError.h"
#include "device/protocol/ProtocolPortBinding.h"
#include "device/ports/MidiBackend.h"
#include <optional>

class MidiLogger;

/*  The protocol object of the second-generation processor (Quartz).

    Threads: requests, timers and the port re-bind run on the message thread; incoming MIDI on the
    input's thread; block sends on the "Wyn MIDI" thread. Reply records, the status and log texts
    and the held parameter message are guarded by `lock`; flags, counters and progress are atomic;
    the incoming copy and the preset receive buffer belong to the receiving thread (`receiveLock`);
    the send buffer is filled only while no block is being sent.

    Timer ids: 1 end of block send, 2 end of receive, 3 version time-out (unarmed), 4 receive
    watchdog, 5 send time-out (unarmed), 6 status poll, 7 sending indicator, 8 receiving indicator,
    9 log flush, 10 held parameter send, 11 CPU load request, 12 send thread stop.              */
class KestrixMIDIProtocol2 : public iKestrixMidiProtocol,
                             public juce::MidiInputCallback,
                             public juce::ChangeListener,
                             private juce::Thread
{
public:
    explicit KestrixMIDIProtocol2 (std::shared_ptr<iProtocolClock> clock = RealProtocolClock::getShared());
    ~KestrixMIDIProtocol2() override;

    // --- iKestrixMidiProtocol -----------------------------------------------------------------
    void open (iKestrixMidiProtocolHost* host, const ProtocolServices& services) override;
    void close() override;
    void getVersionInfo (KestrixVersionInfo& info) override;
    void getTunerInfo (KestrixTunerInfo& info) override;
    void getTempoTiming (KestrixTempoTiming& timing) override;
    void getStatusMessage (KestrixStatusReply& reply) override;
    void getParameterValue (KestrixParameterValue& value) override;
    juce::String getStatusText() override;
    const std::atomic<double>& getProgressValue() override   { return progress; }
    void cancel() override;
    int getCurrentFunctionId() override   { return currentFunction; }
    int getParameterRepliesCount() const override   { return parameterReplies.load(); }
    int getPresetDumpsReceivedCount() const override   { return presetDumpsReceived.load(); }
    int getPresetsTakenCount() const override   { return presetsTaken.load(); }
    int getPresetAnswersCount() const override   { return presetAnswers.load(); }
    int getBlocksCutCount() const override   { return blocksCut.load(); }
    bool isPieceDue() override;
    int getProgramNumberRepliesCount() const override   { return programNumberReplies.load(); }
    int getLastError() override           { return lastError; }
    bool isReceiving() override           { return receivingFlag; }
    bool isSending() override             { return sendingFlag; }
    juce::String getFunctionName (int functionId) override   { return getKestrixFunction2Name (functionId); }
    void queryVersion (int sysexId, int model) override;
    void queryParameter (int effectId, int paramId, int value) override   { setParameter (effectId, paramId, value, false); }
    void setParameter (int effectId, int paramId, int value, bool set) override;
    void queryModifier (int effectId, int paramId, int modifierParam, int value) override;
    void setModifier (int effectId, int paramId, int modifierParam, int value, bool deferRepeats) override;
    void placeEffect (int effectId, int cell) override;
    void connectEffect (int source, int destination, int mode) override;
    void setGrid (const KestrixGridCell (&cells)[kestrixGridCellCount]) override;
    void queryPatchChecksum (int preset, bool editBuffer) override;
    void queryPatchName (int preset, int option) override;
    void setPresetName (const juce::String& name, int, int) override;
    void requestPatchDump (int index, bool fromEditBuffer) override;
    void sendPatchDump (int index, const juce::uint32* image2048, bool toEditBuffer) override;
    void sendCab (const juce::uint8* fileImage, int size, int slot) override;
    void sendControlChange (int controller, int value) override;
    void sendProgramChange (int presetNumber) override;
    void requestPreset (int presetNumber, bool selected) override   { requestPatchDump (presetNumber - 1, ! selected); }
    void requestBank (int) override   {}
    void sendPreset (int presetNumber, const juce::uint8* fileImage, int size, bool selected) override;
    void sendPresetToEditBuffer (const juce::uint8* data, int size) override;
    // The host that holds the protocol for a batch, as the first generation reports it: the
    // effect panel and the grid hold their sends back while it is set.
    void* getTransferOwner() override   { return transferOwner; }
    bool isOnline() override            { return true; }
    bool setTransferOwner (void* owner) override;
    int isEditBufferPatch() override    { return editBufferPatchFlag; }
    bool hasReceiveError() override     { return false; }
    bool isPlacingEffect() override     { return false; }
    bool isReceivingPatch() override    { return false; }
    WynAudioFilterStreamingDeviceManager* getDeviceManager() override   { return ports.getDeviceManager(); }
    void sendMidiMessage (const juce::MidiMessage& message) override;
    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    // Also true while a block is under way between its pieces.
    bool isSendingSysEx() override      { return sendingSysEx || blockActive; }
    void sendSysExBlock (const juce::uint8* data, int size, int pieceLimit) override;
    bool isSettingGrid() override       { return false; }
    void setGridSendFlag (bool) override {}
    bool isPatchRequestPending() override { return false; }
    int getProtocolVersion() override   { return 2; }
    void setXY (int effectId, int parameterSet, bool set) override;
    void resetParameterCache() override { lastParameterId = -1; }

    // --- framework callbacks -------------------------------------------------------------------
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerId);

    // --- further operations ----------------------------------------------------------------------
    void sendModifier (int effectId, int paramId, int modifierParam, int value, bool set);
    void sendCabImage (int slot, const juce::uint32* image2048, bool toEditBuffer);
    void requestCpuUsage();
    void requestProgramNumber();
    void getCabNameReply (KestrixCabNameReply& reply);
    // Asks the processor for the name of one cabinet (its answer is a cabinet-name reply).
    void queryCabName (int index);
    void getModifierReply (KestrixParameterValue& reply);
    int getCpuLoad() const noexcept          { return cpuLoad; }
    // The program number of the processor's last program-number reply; -1 before any.
    int getReportedProgramNumber() const noexcept   { return programNumber; }
    void* getStoredTransferOwner() const noexcept { return transferOwner; }
    static bool tunerInfoDiffers (const KestrixTunerInfo& a, const KestrixTunerInfo& b);
    static juce::String getErrorName (int code)   { return getKestrixMidiErrorName (code); }
    // The 2048 words of a 6487-byte preset dump; false when it is not one.
    static bool decodeReceivedPreset (const juce::uint8* dump, int size, juce::uint32* image2048);
    // The 1,024 values of a 2,060-byte first-generation preset dump, in a 2,048-word image the
    // object holds (the words after them zero). Null, with the image left as it was, when the
    // data is not such a dump or its checksum does not match.
    const juce::uint32* unpackFirstGenerationPreset (const juce::uint8* dump, int size);

    void logMidiTraffic (const juce::String& title, const juce::String& text, bool incoming, const juce::String& deviceName);
    void markSending();
    void endSysExSend (bool notify);
    void endSysExReceive (bool notify);

    bool isProtocolOpen() const noexcept   { return isOpen; }
    iProtocolTimerSet& getTimers() noexcept   { return *timers; }

    static constexpr int maxIncomingSize = 2234567;
    static constexpr int minimumPieceLimit = 8;     // the smallest whole frame
    static constexpr int watchdogMs = 3333;

private:
    // receive path
    void handleChannelMessage (const juce::uint8* data, int size, const juce::String& deviceName);
    bool handleOtherModelVersion (const juce::uint8* data, int size, const juce::String& deviceName);
    void dispatch (int functionId, const juce::uint8* payload, int payloadSize, int messageSize, const juce::String& deviceName);
    bool payloadFits (int functionId, int payloadSize, int needed, int messageSize, const juce::String& deviceName);
    void handleParameterReply (const juce::uint8* p, int n, const juce::String& device);
    void handleModifierReply (const juce::uint8* p, int n, const juce::String& device);
    void handleVersionReply (const juce::uint8* p, int n, const juce::String& device);
    void handleTunerReply (const juce::uint8* p, int n, const juce::String& device);
    void handleTempo();
    void handleXYReply (const juce::uint8* p, int n, const juce::String& device);
    void handleCabNameReply (const juce::uint8* p, int n, const juce::String& device);
    void handleCpuReply (const juce::uint8* p, int n, const juce::String& device);
    void handleProgramNumberReply (const juce::uint8* p, int n, const juce::String& device);
    void handleStatusReply (const juce::uint8* p, int n, const juce::String& device);
    int handlePatchStart (const juce::uint8* message, int size, const juce::String& device);
    int handlePatchData (const juce::uint8* message, int size, const juce::String& device);
    int handlePatchEnd (const juce::uint8* message, int size, const juce::String& device);
    void receivePatchStart (int size, const juce::String& device);
    void receivePatchData (int size, const juce::String& device);
    void receivePatchEnd (int size, const juce::String& device);

    // send path
    void run() override;
    void sendNextPiece();
    // A block with a head message (or none) that goes out first, at once, with nothing between the two.
    void startBlock (const juce::MidiMessage* head, const juce::uint8* data, int size, int pieceLimit);
    // Every single message goes out here, in the wire's order (see MidiOutputPort::send): a
    // message with a key that waits for a block gives way to a later one of the same key.
    void sendOrdered (const juce::MidiMessage& message, juce::int64 replaceKey);
    void releaseWire();
    int pieceLengthAt (int start) const noexcept;
    void failBlock (int functionByte, int errorCode, const juce::String& reason);
    // A block refused before any of it went out: said, counted as cut, and told.
    void refuseBlock (int functionByte, int errorCode, const juce::String& why, const juce::String& statusWord);
    bool refuseTransferWhileBusy (int functionId);
    void stopSendThread();
    void logOut (const juce::String& title, const juce::String& text);

    // status and log
    void setStatus (const juce::String& text, int holdPolls);
    void statusPoll();
    void flushLog();
    juce::String connectionLine (const KestrixVersionInfo& info) const;

    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;

    juce::CriticalSection lock;

    iKestrixMidiProtocolHost* host = nullptr;
    iProcessorDocument* processor = nullptr;
    ProtocolPortBinding ports { *this, *this, lock };
    MidiLogger* logger = nullptr;
    std::shared_ptr<MidiOutputPort> blockOutput;
    std::atomic<int> deviceId;
    std::atomic<double> progress { 0.0 };
    std::atomic<void*> transferOwner { nullptr };
    KestrixVersionInfo versionInfo { 11593, 3, 1, 0 };
    KestrixTunerInfo tunerInfo;
    KestrixTempoTiming tempoTiming;
    KestrixStatusReply statusReply;
    KestrixParameterValue parameterReply, modifierReply;
    std::atomic<int> cpuLoad { 1 }, programNumber { -1 }, programNumberReplies { 0 }, presetDumpsReceived { 0 },
                     presetsTaken { 0 }, presetAnswers { 0 }, blocksCut { 0 };
    KestrixCabNameReply cabNameReply;
    KestrixParameterValue throttledParameter;
    std::atomic<juce::uint32> lastPieceTime { 0 };
    std::atomic<bool> isOpen { false }, sendingSysEx { false };
    std::atomic<int> blockPieceLimit, blockBytesSent { 0 }, blockSize { 0 }, blockFunction { 0 };
    std::atomic<bool> blockActive { false }, blockFailed { false }, suppressThreadEnd { false };
    std::atomic<int> pendingFunction { -1 }, currentFunction { -1 }, lastError { 0 }, parameterReplies { 0 };
    std::atomic<int> lastParameterId { -1 };
    std::optional<juce::MidiMessage> heldParameterMessage;
    juce::uint32 cabImage[2048] {};
    juce::uint32 firstGenerationImage[2048] {};

    // receive side
    std::atomic<bool> notifyOnReceiveEnd { false }, downloading { false }, receivingFlag { false };
    juce::CriticalSection receiveLock;
    juce::HeapBlock<juce::uint8> incomingCopy;

    // preset transfer
    std::atomic<int> presetBytesReceived { 0 }, editBufferPatchFlag { -1 };
    std::atomic<bool> presetOverflow { false };
    // The preset a dump being received carries (-1: the edit buffer), for the status line's words.
    std::atomic<int> receivingPreset { -2 };
    juce::uint8 presetReceiveBuffer[6487] {};

    // timers, status, send thread
    juce::String pendingStatusText;
    int statusHoldCount = 0;
    std::atomic<bool> lastPieceQueued { false }, sendingFlag { false };
    juce::String pendingLogText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixMIDIProtocol2)
};
