#pragma once

#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/protocol/iProtocolClock.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/ProtocolPortBinding.h"
#include "device/ports/MidiBackend.h"
#include <vector>

class MidiLogger;

/*  The protocol object of the first-generation processors (Basalt and Granite): 4-bit nibble
    values, preset and bank dumps that arrive as one long SysEx.

    Threads: requests, timers and the port re-bind run on the message thread; incoming MIDI on the
    input's thread; block sends on the "Wyn MIDI" thread. Reply records, status and log texts and
    the held parameter changes are guarded by `lock`; the dump being assembled by `receiveLock`;
    flags, counters and progress are atomic. The block being sent lives in the process-wide send
    buffer, the dump being received in buffers of this object: never one buffer for both.

    Timer ids: 2 paced parameter send, 7 end of block send, 8 end of receive, 9 version time-out,
    10 transfer watchdog, 11 sending flag off, 12 end of grid send, 13 status poll,
    14 change message after a send, 9991 receiving flag off, 111111 log flush.               */
class KestrixMIDIProtocol : public iKestrixMidiProtocol,
                            public juce::MidiInputCallback,
                            public juce::ChangeListener,
                            private juce::Thread
{
public:
    explicit KestrixMIDIProtocol (std::shared_ptr<iProtocolClock> clock = RealProtocolClock::getShared());
    ~KestrixMIDIProtocol() override;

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
    int getCurrentFunctionId() override   { return currentFunctionId; }
    int getPresetsTakenCount() const override   { return presetsTaken.load(); }
    int getPresetAnswersCount() const override   { return presetAnswers.load(); }
    bool isPieceDue() override;
    int getParameterRepliesCount() const override   { return parameterReplies.load(); }
    int getPresetDumpsReceivedCount() const override   { return dumpsFinished.load(); }
    int getBlocksCutCount() const override   { return blocksCut.load(); }
    int getLastError() override           { return 0; }
    bool isReceiving() override           { return receiving; }
    bool isSending() override             { return isSendingSysEx(); }
    juce::String getFunctionName (int functionId) override   { return getKestrixSysexFunctionName (functionId); }
    void queryVersion (int sysexId, int model) override;
    void queryParameter (int effectId, int paramId, int value) override;
    void setParameter (int effectId, int paramId, int value, bool set) override;
    void queryModifier (int effectId, int paramId, int modifierParam, int value) override;
    void setModifier (int effectId, int paramId, int modifierParam, int value, bool deferRepeats) override;
    void placeEffect (int effectId, int cell) override;
    void connectEffect (int source, int destination, int mode) override;
    void setGrid (const KestrixGridCell (&cells)[kestrixGridCellCount]) override;
    void queryPatchChecksum (int, bool) override   {}
    void queryPatchName (int, int) override         {}
    void setPresetName (const juce::String& name, int, int) override;
    void requestPatchDump (int index, bool fromEditBuffer) override   { requestPreset (index, ! fromEditBuffer); }
    void sendPatchDump (int, const juce::uint32*, bool) override      {}
    void sendCab (const juce::uint8* fileImage, int size, int slot) override;
    void sendControlChange (int controller, int value) override;
    void sendProgramChange (int presetNumber) override;
    void requestPreset (int presetNumber, bool selected) override;
    void requestBank (int bank) override;
    void sendPreset (int presetNumber, const juce::uint8* fileImage, int size, bool selected) override;
    void sendPresetToEditBuffer (const juce::uint8* data, int size) override;
    void* getTransferOwner() override   { return transferOwner; }
    bool isOnline() override;
    bool setTransferOwner (void* owner) override;
    int isEditBufferPatch() override    { return dumpKind; }
    bool hasReceiveError() override     { return receiveError; }
    bool isPlacingEffect() override     { return placingEffect; }
    bool isReceivingPatch() override    { return receivingPatch; }
    WynAudioFilterStreamingDeviceManager* getDeviceManager() override   { return ports.getDeviceManager(); }
    void sendMidiMessage (const juce::MidiMessage& message) override;
    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    bool isSendingSysEx() override      { return sendingSysEx || blockActive; }
    void sendSysExBlock (const juce::uint8* data, int size, int option) override;
    bool isSettingGrid() override       { return settingGrid; }
    void setGridSendFlag (bool flag) override   { gridSendFlag = flag; }
    bool isPatchRequestPending() override { return exchangeActive; }
    int getProtocolVersion() override   { return 1; }
    void setXY (int, int, bool) override {}
    void resetParameterCache() override { lastParamId = -1; }

    // --- framework callbacks -------------------------------------------------------------------
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar, double timestamp) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerId);

    // The same entry points for a raw piece of MIDI data (a driver's continuation buffer of a dump,
    // which a juce::MidiMessage cannot carry when it starts with a data byte).
    void handleIncomingData (const juce::String& sourceName, const juce::uint8* data, int size);

    // --- what the hosts and the preset manager read after a dump arrived ----------------------------
    // The last dump received, whole (2060 or 262156 bytes); empty when none arrived whole.
    std::vector<juce::uint8> getReceivedDump() const;
    bool getReceivedDumpWasSound() const noexcept   { return receivedDumpSound; }
    // How many dumps have finished arriving (sound or not): a listener tells a new one from a
    // change message that came late, or twice, for one it has handled.
    int getDumpsFinished() const noexcept   { return dumpsFinished.load(); }

    void endSysExSend (bool announce);
    void endSysExReceive (bool notify);
    void logMidiTraffic (const juce::String& text, const juce::String& detail, bool incoming, const juce::String& port);

    static int readSysExManufacturerId (const juce::uint8* data, int size);

    bool isProtocolOpen() const noexcept   { return isOpen; }
    iProtocolTimerSet& getTimers() noexcept   { return *timers; }
    int getExpectedDumpSize() const noexcept   { return expectedSize; }

    static constexpr int versionTimeoutMs = 2000;
    static constexpr int watchdogMs = 3333;
    static constexpr int minimumPieceSize = 16;

private:
    struct HeldChange
    {
        bool modifier = false;
        int effectId = -1, paramId = -1, modifierParam = -1, value = -1;
        juce::MidiMessage message;
    };

    // requests
    void sendBytes (const KestrixSysexFrame1::Bytes& bytes);
    // Every single message goes out here, in the wire's order (see MidiOutputPort::send); a
    // parameter change carries its target as the key, so only its latest value waits for a block.
    void sendOrdered (const juce::MidiMessage& message, juce::int64 replaceKey);
    static juce::int64 keyOf (const HeldChange& change) noexcept;
    void holdChange (const HeldChange& change);
    void sendHeldChanges();
    bool isOutputBound();
    void logOut (const juce::String& text, const juce::String& detail);

    // receive
    void receive (const juce::String& sourceName, const juce::uint8* data, int size, bool isChannelMessage, int channel);
    void logChannelMessage (const juce::MidiMessage& m, const juce::String& port);
    void decode (int functionId, const juce::uint8* msg, int size, bool& sizeError, const juce::String& port);
    void startDump (const juce::uint8* msg, int size, const juce::String& port);
    void continueDump (const juce::uint8* data, int size, const juce::String& port);
    void finishDump (bool sawEnd, const juce::String& port);
    void decodeStatusReply (const juce::uint8* msg, int size, bool& sizeError, const juce::String& port);
    void decodeVersionReply (const juce::uint8* msg, int size, const juce::String& port);
    void stampTempo();
    void endReceiveAfter (int delayMs, bool notify);

    // send thread
    void run() override;
    int pieceLengthAt (int start) const noexcept;
    std::shared_ptr<MidiOutputPort> getSendOutput() const;
    void releaseWire();
    void failBlock (const juce::String& reason);

    // status and log
    void setStatus (const juce::String& text, int holdPolls);
    void statusPoll();
    void flushLog();
    juce::String connectionLine (const KestrixVersionInfo& info) const;

    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;
    mutable juce::CriticalSection lock;

    iKestrixMidiProtocolHost* ownerHost = nullptr;
    iProcessorDocument* processor = nullptr;
    ProtocolPortBinding ports { *this, *this, lock };
    MidiLogger* midiLogger = nullptr;
    std::shared_ptr<MidiOutputPort> sendOutput;     // guarded by lock
    juce::CriticalSection sendLock;                 // a block starts or ends as one step
    std::atomic<int> deviceId;
    juce::String pendingStatusText, pendingLogText;
    int statusHoldCount = 0;
    std::atomic<void*> transferOwner { nullptr };

    KestrixVersionInfo versionInfo;
    KestrixTunerInfo tunerInfo;
    KestrixTempoTiming tempoTiming;
    KestrixStatusReply statusReply;
    std::atomic<int> presetsTaken { 0 }, presetAnswers { 0 }, parameterReplies { 0 };
    KestrixParameterValue parameterReply;

    std::atomic<bool> isOpen { false }, gridSendFlag { true }, notifyPending { false }, placingEffect { false },
                      settingGrid { false }, exchangeActive { false }, sendingSysEx { false },
                      receivingPatch { false }, receiveError { false }, receiving { false },
                      blockActive { false }, sendFinished { true }, receivedDumpSound { false };
    std::atomic<int> dumpsFinished { 0 }, blocksCut { 0 };
    std::atomic<int> bytesSent { 0 }, bytesTotal { 0 }, requestedSize { 0 }, dumpKind { -1 },
                     currentFunctionId { -1 }, expectedSize { 0 };
    std::atomic<juce::uint32> lastSendTime { 0 };
    std::atomic<double> progress { 0.0 };

    // parameter and modifier caches; changes held back for pacing, latest value per target
    int lastParamId = -1, lastEffectId = -1, lastValue = -1;
    int lastModifierParam = -1, lastModifierValue = -1, lastModifierParamId = -1;
    std::vector<HeldChange> heldChanges;

    // the dump being received, and the last one received whole
    mutable juce::CriticalSection receiveLock;
    std::vector<juce::uint8> presetDumpBuffer, bankDumpBuffer;
    juce::uint8* receiveBuffer = nullptr;
    int bytesReceived = 0;
    bool dumpOverflowed = false;
    std::vector<juce::uint8> lastDump;

    // what sendPresetToEditBuffer builds: apart from the receive buffers
    std::vector<juce::uint8> editBufferMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixMIDIProtocol)
};
