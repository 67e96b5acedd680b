#pragma once

#include "device/protocol/KestrixProtocolRecords.h"
#include "device/protocol/ProtocolServices.h"
#include <juce_events/juce_events.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

class iKestrixMidiProtocolHost;
class WynAudioFilterStreamingDeviceManager;

/*  The one interface through which the program talks to the connected processor, whichever
    generation of SysEx it speaks. Requests return at once; answers arrive on the MIDI input
    thread, are kept in the protocol and announced by a change message, after which listeners read
    getCurrentFunctionId and then the matching query.

    The order of the operations is fixed: other parts of the program name them by position.
    File and dump images are always passed with their size, which each generation checks.       */
class iKestrixMidiProtocol : public juce::ChangeBroadcaster
{
public:
    virtual ~iKestrixMidiProtocol() = default;                                                         // 0

    // Binds the ports of the services' device manager, logs to their MIDI log and serves their
    // document, until close.
    virtual void open (iKestrixMidiProtocolHost* host, const ProtocolServices& services) = 0;          // 1
    virtual void close() = 0;                                                                          // 2
    virtual void getVersionInfo (KestrixVersionInfo& info) = 0;                                        // 3
    virtual void getTunerInfo (KestrixTunerInfo& info) = 0;                                            // 4
    virtual void getTempoTiming (KestrixTempoTiming& timing) = 0;                                      // 5
    virtual void getStatusMessage (KestrixStatusReply& reply) = 0;                                     // 6
    virtual void getParameterValue (KestrixParameterValue& value) = 0;                                 // 7
    virtual juce::String getStatusText() = 0;                                                          // 8
    // Progress bars keep the reference and read it on their own timers.
    virtual const std::atomic<double>& getProgressValue() = 0;                                         // 9
    virtual void cancel() = 0;                                                                         // 10
    virtual int getCurrentFunctionId() = 0;                                                            // 11
    virtual int getLastError() = 0;                                                                    // 12
    virtual bool isReceiving() = 0;                                                                    // 13
    virtual bool isSending() = 0;                                                                      // 14
    virtual juce::String getFunctionName (int functionId) = 0;                                         // 15
    virtual void queryVersion (int sysexId, int model) = 0;                                            // 16
    virtual void queryParameter (int effectId, int paramId, int value) = 0;                            // 17
    virtual void setParameter (int effectId, int paramId, int value, bool set) = 0;                    // 18
    virtual void queryModifier (int effectId, int paramId, int modifierParam, int value) = 0;          // 19
    virtual void setModifier (int effectId, int paramId, int modifierParam, int value, bool deferRepeats) = 0; // 20
    virtual void placeEffect (int effectId, int cell) = 0;                                             // 21
    virtual void connectEffect (int source, int destination, int mode) = 0;                            // 22
    virtual void setGrid (const KestrixGridCell (&cells)[kestrixGridCellCount]) = 0;                   // 23
    virtual void queryPatchChecksum (int preset, bool editBuffer) = 0;                                 // 24
    virtual void queryPatchName (int preset, int option) = 0;                                          // 25
    virtual void setPresetName (const juce::String& name, int unused1, int unused2) = 0;               // 26
    virtual void requestPatchDump (int index, bool fromEditBuffer) = 0;                                // 27
    virtual void sendPatchDump (int index, const juce::uint32* image2048, bool toEditBuffer) = 0;      // 28
    virtual void sendCab (const juce::uint8* fileImage, int size, int slot) = 0;                       // 29
    virtual void sendControlChange (int controller, int value) = 0;                                    // 30
    virtual void sendProgramChange (int presetNumber) = 0;                                             // 31
    virtual void requestPreset (int presetNumber, bool selected) = 0;                                  // 32
    virtual void requestBank (int bank) = 0;                                                           // 33
    virtual void sendPreset (int presetNumber, const juce::uint8* fileImage, int size, bool selected) = 0; // 34
    virtual void sendPresetToEditBuffer (const juce::uint8* data, int size) = 0;                       // 35
    virtual void* getTransferOwner() = 0;                                                              // 36
    virtual bool isOnline() = 0;                                                                       // 37
    virtual bool setTransferOwner (void* owner) = 0;                                                   // 38
    virtual int isEditBufferPatch() = 0;                                                               // 39
    virtual bool hasReceiveError() = 0;                                                                // 40
    virtual bool isPlacingEffect() = 0;                                                                // 41
    virtual bool isReceivingPatch() = 0;                                                               // 42
    virtual WynAudioFilterStreamingDeviceManager* getDeviceManager() = 0;                              // 43
    virtual void sendMidiMessage (const juce::MidiMessage& message) = 0;                               // 44
    virtual juce::String getMidiInputName() = 0;                                                       // 45
    virtual juce::String getMidiOutputName() = 0;                                                      // 46
    virtual bool isSendingSysEx() = 0;                                                                 // 47
    virtual void sendSysExBlock (const juce::uint8* data, int size, int option) = 0;                   // 48
    virtual bool isSettingGrid() = 0;                                                                  // 49
    virtual void setGridSendFlag (bool flag) = 0;                                                      // 50
    virtual bool isPatchRequestPending() = 0;                                                          // 51
    virtual int getProtocolVersion() = 0;                                                              // 52
    virtual void setXY (int effectId, int parameterSet, bool set) = 0;                                 // 53
    virtual void resetParameterCache() = 0;                                                            // 54
    // How many times the processor has said it took a preset (a status answering the preset
    // receive with success) since the protocol was made. Change messages merge, and a later
    // answer replaces the status record before a listener reads it: the count still moves.
    virtual int getPresetsTakenCount() const   { return 0; }                                           // 55
    // How many parameter replies have arrived; -1 where the protocol does not count them. A change
    // message also comes at the end of a send, while the record still holds the reply before.
    virtual int getParameterRepliesCount() const   { return -1; }                                      // 56
    // How many preset dumps have finished arriving (whole or not), and how many program-number
    // answers have come; -1 where the protocol does not count them. A keep-alive's reply can
    // follow a dump at once and replace the record before the editor reads it: the count moves.
    virtual int getPresetDumpsReceivedCount() const   { return -1; }                                   // 57
    virtual int getProgramNumberRepliesCount() const   { return -1; }                                  // 58
    // How many statuses have answered a preset sent to the processor, whether it took it or not;
    // -1 where the protocol does not count them. Counted after getPresetsTakenCount, so a count
    // seen moved has the taken count of the same answer moved too.
    virtual int getPresetAnswersCount() const   { return -1; }                                         // 59
    // A block's next piece is due and its send thread has not sent it yet (a thread held up by
    // a busy machine). Whoever moves a protocol clock by hand holds it here: time that passes
    // before a piece has gone is no silence of the processor's.
    virtual bool isPieceDue()   { return false; }                                                      // 60
    // How many blocks did not go out whole: refused (too large, another block on the wire, no
    // output) or cut short (the output lost, a cancel); -1 where the protocol does not count
    // them. A store that never reached the processor whole is no silence of the processor's.
    virtual int getBlocksCutCount() const   { return -1; }                                            // 61
};
