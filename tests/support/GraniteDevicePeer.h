#pragma once

#include "support/DevicePeerTransport.h"
#include "support/ParameterKinds.h"
#include <map>

/*  A first-generation processor (Basalt or Granite) at the far end of the in-process MIDI link.
    It answers as the processor does: version, parameter replies with a value text, the
    acknowledgements of placements, connections and modifiers, status replies to grids, presets
    and cabinets it is sent, and preset (2,060-byte) and bank (262,156-byte) dumps on request.

    It holds whole presets, as the processor stores them (made by the firmware model, see
    FirmwarePresets), and an edit buffer: the preset it has loaded until the editor sends one
    into it. Every parameter set, name and grid the editor sends goes into the edit buffer, and
    the edit buffer's dump is built from it, so what the editor fetches back holds its edits. */
class GraniteDevicePeer : public DevicePeerTransport
{
public:
    explicit GraniteDevicePeer (InProcessMidiBackend& backend, int model = 1,
                                juce::String programInputName = "Granite MIDI In",
                                juce::String programOutputName = "Granite MIDI Out");
    ~GraniteDevicePeer() override;

    int model, version = 9, revision = 3;

    // The processor's text for a raw value.
    static juce::String valueTextFor (int effectId, int paramId, int value);
    // The 1,024 data bytes the peer holds in a preset slot until one is sent to it: a whole
    // preset named "Sim <slot + 1>" with an amp (106) in the grid's first cell.
    std::vector<juce::uint32> factoryPreset (int slot) const;
    // Makes those presets again through the firmware model as it stands now, on the calling
    // thread (the peer's constructor makes them first); the slots sent since are kept.
    void makeFactoryPresets();

    // A table of parameter kinds, as a profiler finds them: while it holds an entry for an effect's
    // parameter, a set value is held within 0..maximum and answered with the entry's text.
    using ParameterKind = ParameterKinds::Kind;
    void setParameterKind (int effectId, int paramId, ParameterKind kind)   { kinds.set (effectId, paramId, std::move (kind)); }
    ParameterKinds& getParameterKinds() noexcept   { return kinds; }
    // The text the peer answers for a raw value: the table's, else valueTextFor's.
    juce::String answerText (int effectId, int paramId, int value) const   { return kinds.text (effectId, paramId, value, valueTextFor); }

    // What the edit buffer holds for the parameter (the last value set where the preset does not
    // record it; 0 for neither).
    int getParameter (int effectId, int paramId) const;
    std::vector<juce::uint32> getPreset (int slot) const;     // slot -1: edit buffer (the current program's preset until one is sent)
    void setPreset (int slot, const std::vector<juce::uint32>& words);   // what the processor holds in a slot
    juce::String getPresetName() const;
    int getCabinetSlotsReceived() const;
    // The 4,096 data bytes of the last sound cabinet sent to a slot; empty when none came.
    std::vector<juce::uint8> getCabinet (int slot) const;
    // The model byte of the last sound bank dump taken in; -1 before any.
    int getLastBankModel() const;
    std::vector<std::pair<int, int>> getPlacements() const;

    // The next dump the peer sends has one data byte changed after its checksum was computed.
    mutable std::atomic<bool> corruptNextDump { false };
    // Answers to single requests are held back while set.
    std::atomic<bool> silent { false };
    // Every dump the peer sends is damaged, as through a bad cable.
    std::atomic<bool> corruptEveryDump { false };
    // A dump sent to the peer is refused (status 0) while set, sound or not.
    std::atomic<bool> refuseDumps { false };

    Bytes buildPresetDump (int kind, int slot) const;

    // A tuner message, as the processor sends one while its tuner is on: note 0-11 from A, string
    // 0-5, deviation raw (63 in tune). The values go out as given, out of range ones too.
    void sendTuner (int note, int string, int rawCents);
    // A status message answering `answeredFunction` with `result`, unasked.
    void sendStatus (int answeredFunction, int result)   { answerStatus (answeredFunction, result); }
    Bytes buildBankDump (int bank) const;

protected:
    void handleMessage (const Bytes& message) override;
    void programChanged (int program) override;

private:
    Bytes frame (int function, std::initializer_list<int> payload) const;
    void answerStatus (int answeredFunction, int result);
    void receiveDump (const Bytes& message);
    // The edit buffer, made from the loaded preset on its first change (under stateLock).
    std::vector<juce::uint32>& editBuffer();
    const std::vector<juce::uint32>* heldPreset (int slot) const;
    std::vector<juce::uint32> factoryPresetLocked (int slot) const;

    mutable std::mutex stateLock;
    std::map<std::pair<int, int>, int> parameters;
    ParameterKinds kinds;
    std::map<int, std::vector<juce::uint32>> presets;
    std::vector<juce::uint32> blankPreset;      // the factory preset without its name
    std::vector<std::pair<int, int>> placements;
    juce::String presetName;
    int cabinetSlotsReceived = 0;
    std::map<int, std::vector<juce::uint8>> cabinets;
    int lastBankModel = -1;
};
