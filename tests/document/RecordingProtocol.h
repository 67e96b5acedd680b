#pragma once

#include "device/protocol/iKestrixMidiProtocol.h"
#include <vector>

// A protocol that records what the signal-chain model asks of it and answers the model's
// questions from its fields.
class RecordingProtocol : public iKestrixMidiProtocol
{
public:
    struct Call { juce::String what; int a = 0, b = 0, c = 0; bool operator== (const Call& o) const { return what == o.what && a == o.a && b == o.b && c == o.c; } };

    std::vector<Call> calls;
    bool online = true;
    void* transferOwner = nullptr;

    void setParameter (int effectId, int paramId, int value, bool) override   { calls.push_back ({ "setParameter", effectId, paramId, value }); }
    void placeEffect (int effectId, int cell) override                        { calls.push_back ({ "placeEffect", effectId, cell, 0 }); }
    void* getTransferOwner() override                                         { return transferOwner; }
    bool isOnline() override                                                  { return online; }

    void open (iKestrixMidiProtocolHost*, const ProtocolServices&) override {}
    void close () override {}
    void getVersionInfo (KestrixVersionInfo&) override {}
    void getTunerInfo (KestrixTunerInfo&) override {}
    void getTempoTiming (KestrixTempoTiming&) override {}
    void getStatusMessage (KestrixStatusReply&) override {}
    void getParameterValue (KestrixParameterValue&) override {}
    juce::String getStatusText () override { return {}; }
    const std::atomic<double>& getProgressValue () override { return progress; }
    void cancel () override {}
    int getCurrentFunctionId () override { return 0; }
    int getLastError () override { return 0; }
    bool isReceiving () override { return false; }
    bool isSending () override { return false; }
    juce::String getFunctionName (int) override { return {}; }
    void queryVersion (int, int) override {}
    void queryParameter (int, int, int) override {}
    void queryModifier (int, int, int, int) override {}
    void setModifier (int, int, int, int, bool) override {}
    void connectEffect (int, int, int) override {}
    void setGrid (const KestrixGridCell (&)[kestrixGridCellCount]) override {}
    void queryPatchChecksum (int, bool) override {}
    void queryPatchName (int, int) override {}
    void setPresetName (const juce::String&, int, int) override {}
    void requestPatchDump (int, bool) override {}
    void sendPatchDump (int, const juce::uint32*, bool) override {}
    void sendCab (const juce::uint8*, int, int) override {}
    void sendControlChange (int, int) override {}
    void sendProgramChange (int) override {}
    void requestPreset (int, bool) override {}
    void requestBank (int) override {}
    void sendPreset (int, const juce::uint8*, int, bool) override {}
    void sendPresetToEditBuffer (const juce::uint8*, int) override {}
    bool setTransferOwner (void*) override { return false; }
    int isEditBufferPatch () override { return 0; }
    bool hasReceiveError () override { return false; }
    bool isPlacingEffect () override { return false; }
    bool isReceivingPatch () override { return false; }
    WynAudioFilterStreamingDeviceManager* getDeviceManager () override { return nullptr; }
    void sendMidiMessage (const juce::MidiMessage&) override {}
    juce::String getMidiInputName () override { return {}; }
    juce::String getMidiOutputName () override { return {}; }
    bool isSendingSysEx () override { return false; }
    void sendSysExBlock (const juce::uint8*, int, int) override {}
    bool isSettingGrid () override { return false; }
    void setGridSendFlag (bool) override {}
    bool isPatchRequestPending () override { return false; }
    int getProtocolVersion () override { return 0; }
    void setXY (int, int, bool) override {}
    void resetParameterCache () override {}

private:
    std::atomic<double> progress { 0.0 };
};

inline std::ostream& operator<< (std::ostream& os, const RecordingProtocol::Call& c)
{
    return os << c.what << "(" << c.a << ", " << c.b << ", " << c.c << ")";
}
