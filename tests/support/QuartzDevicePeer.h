#pragma once

#include "support/DevicePeerTransport.h"
#include "support/ParameterKinds.h"
#include <array>
#include <map>

/*  A second-generation processor (Quartz) at the far end of the in-process MIDI link. It answers
    the program's requests as the processor does, from a small table of its own: version, status
    answers, parameter sets and queries with a value text, modifiers, placements, the grid, names,
    preset dumps (PATCH_START / DATA / END) both ways, cabinets and the CPU load.

    It holds whole presets, as the processor stores them (made by the firmware model, see
    FirmwarePresets), and an edit buffer: the preset it has loaded until the editor sends one
    into it. Every parameter set, name and grid the editor sends goes into the edit buffer, and
    the edit buffer's dump is built from it, so what the editor fetches back holds its edits.   */
class QuartzDevicePeer : public DevicePeerTransport
{
public:
    using Image = std::array<juce::uint32, 2048>;

    QuartzDevicePeer (InProcessMidiBackend& backend, juce::String programInputName = "Quartz MIDI In",
                      juce::String programOutputName = "Quartz MIDI Out");
    ~QuartzDevicePeer() override;

    int version = 2, revision = 5, cpuLoad = 42;

    // The text the processor shows for a raw value.
    static juce::String valueTextFor (int effectId, int paramId, int value);
    // The image the peer holds in a preset slot until one is sent to it: a whole preset named
    // "Sim <slot + 1>" with an amp (106) and a cabinet (108) in the grid's first column.
    Image factoryImage (int slot) const;
    // Makes those presets again through the firmware model as it stands now (the block lengths
    // follow the profile the engine has), on the calling thread (the peer's constructor makes
    // them first); the slots sent since are kept.
    void makeFactoryPresets();

    // A table of parameter kinds, as a profiler finds them: while it holds an entry for an effect's
    // parameter, a set value is held within 0..maximum and answered with the entry's text.
    using ParameterKind = ParameterKinds::Kind;
    void setParameterKind (int effectId, int paramId, ParameterKind kind)   { kinds.set (effectId, paramId, std::move (kind)); }
    ParameterKinds& getParameterKinds() noexcept   { return kinds; }
    // The text the peer answers for a raw value: the table's, else valueTextFor's.
    juce::String answerText (int effectId, int paramId, int value) const   { return kinds.text (effectId, paramId, value, valueTextFor); }

    // What the edit buffer holds for the parameter in the block's current set (the last value
    // set where the preset does not record it; 0 for neither).
    int getParameter (int effectId, int paramId) const;
    // A value the processor takes, as from a parameter set: into the edit buffer.
    void setParameterValue (int effectId, int paramId, int value);
    Image getPresetImage (int slot) const;      // slot -1: edit buffer (the current program's preset until one is sent)
    void setPresetImage (int slot, const Image& image);   // what the processor holds in a slot
    Image getCabinet (int slot) const;
    juce::String getPresetName() const;
    std::vector<std::pair<int, int>> getPlacements() const;

    // The name the processor reports for a cabinet, and how many names it has been asked for.
    static juce::String cabNameFor (int index)   { return "Cab " + juce::String (index); }
    std::atomic<int> cabNamesAsked { 0 };

    // The next preset dump sent to the program carries one changed data word.
    std::atomic<bool> corruptNextDumpWord { false };
    // No answers at all while set; what the program sends is still taken in and kept.
    std::atomic<bool> silent { false };
    // The peer falls silent (as above) when it is asked for this preset (0-383) or a later one;
    // -1: never.
    std::atomic<int> silentFromPreset { -1 };

    // Firmware: the update's messages (FW_UPDATE_START / DATA / END) are taken in and counted,
    // unanswered, as the processor does while it is 'AWAITING FILE'. After the last one it
    // restarts with restartVersion / restartRevision when they are 0 or more.
    std::atomic<int> firmwareMessages { 0 };
    std::atomic<size_t> firmwareBytes { 0 };
    std::atomic<int> restartVersion { -1 }, restartRevision { -1 };
    // After the restart the processor answers version queries as this model (0-2: in the first
    // generation's form); -1: as itself.
    std::atomic<int> restartModel { -1 };
    std::atomic<int> restarts { 0 };
    // The processor never comes back from the update: silent from its last message on.
    std::atomic<bool> silentAfterFirmware { false };

    void sendFrame (int functionId, const Bytes& payload);
    void sendPresetDump (int slot);        // as answer to a dump request; slot -1 = edit buffer
    Bytes buildPresetDump (int slot) const;   // the dump sendPresetDump sends, whole
    // A tuner message, as the processor sends one while its tuner is on: note 0-11 from A, string
    // 0-5, deviation raw (63 in tune). The values go out as given, out of range ones too.
    void sendTuner (int note, int string, int rawCents);

protected:
    void handleMessage (const Bytes& message) override;
    void programChanged (int program) override;

private:
    void answerStatus (int functionId, int result);
    void receivePresetFrame (int functionId, const Bytes& m);
    void receiveCabFrame (int functionId, const Bytes& m);
    void receiveFirmwareFrame (int functionId, const Bytes& m);
    // The edit buffer, made from the loaded preset on its first change (under stateLock).
    Image& editBuffer();
    const Image* heldPreset (int slot) const;
    Image factoryImageLocked (int slot) const;

    mutable std::mutex stateLock;
    std::map<std::pair<int, int>, int> parameters;
    ParameterKinds kinds;
    std::map<int, Image> presets;
    Image blankPreset {};                   // the factory preset without its name
    std::map<int, Image> cabinets;
    juce::String presetName;
    std::vector<std::pair<int, int>> placements;

    Bytes incomingPreset, incomingCab;
};
