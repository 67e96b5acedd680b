#pragma once

#include "device/ports/MidiPortRegistry.h"
#include <juce_audio_utils/juce_audio_utils.h>

/*  The program's one audio device manager. Audio is the framework's own; MIDI ports are ours:
    they open through the MIDI backend into the port registry, carry device ids, any number of
    outputs stay open, and the saved DEVICESETUP keeps them (with the ports that are unplugged).

    The framework's own MIDI-input handling is never used: the MIDIINPUT/MIDIOUTPUT children are
    taken out of the state before the framework sees it, since it would otherwise open inputs
    itself without ids, and its default MIDI output is neither saved nor restored.

    It streams the processor document: its own player is its audio callback, and setFilter
    hands the player the document (null: nothing is processed).                              */
class WynAudioFilterStreamingDeviceManager : public juce::AudioDeviceManager
{
public:
    // Without a backend the system's MIDI ports are used.
    explicit WynAudioFilterStreamingDeviceManager (std::shared_ptr<iMidiBackend> backend = nullptr);
    ~WynAudioFilterStreamingDeviceManager() override;

    juce::String initialise (int numInputChannelsNeeded, int numOutputChannelsNeeded,
                             const juce::XmlElement* savedState, bool selectDefaultDeviceOnFailure,
                             const juce::String& preferredDefaultDeviceName = {},
                             const AudioDeviceSetup* preferredSetupOptions = nullptr);

    std::unique_ptr<juce::XmlElement> createStateXml() const;

    // The processor the device's callback runs, or null.
    void setFilter (juce::AudioProcessor* processor)   { player.setProcessor (processor); }
    juce::AudioProcessor* getFilter() const            { return player.getCurrentProcessor(); }

    // The MIDI part of a saved state alone (what initialise does after the audio set-up).
    void restoreMidiState (const juce::XmlElement& deviceSetup)   { ports.restoreState (deviceSetup); }

    void setMidiInputEnabled (const juce::String& name, bool enabled, int deviceId)   { ports.setMidiInputEnabled (name, enabled, deviceId); }
    void setMidiOutputEnabled (const juce::String& name, bool enabled, int deviceId)  { ports.setMidiOutputEnabled (name, enabled, deviceId); }
    bool isMidiInputEnabled (const juce::String& name) const                          { return ports.isMidiInputEnabled (name); }
    bool isMidiOutputEnabled (const juce::String& name) const                         { return ports.isMidiOutputEnabled (name); }
    int getMidiInputDeviceId (const juce::String& name) const                         { return ports.getMidiInputDeviceId (name); }
    int getMidiOutputDeviceId (const juce::String& name) const                        { return ports.getMidiOutputDeviceId (name); }
    bool isMidiInputEnabledForDevice (const juce::String& name, int id) const         { return ports.isMidiInputEnabledForDevice (name, id); }
    bool isMidiOutputEnabledForDevice (const juce::String& name, int id) const        { return ports.isMidiOutputEnabledForDevice (name, id); }
    std::shared_ptr<MidiOutputPort> getMidiOutputByName (const juce::String& name) const { return ports.getMidiOutputByName (name); }
    MidiInputPort* getMidiInputByName (const juce::String& name) const                { return ports.getMidiInputByName (name); }
    void addMidiInputCallback (const juce::String& name, juce::MidiInputCallback* cb)    { ports.addMidiInputCallback (name, cb); }
    void removeMidiInputCallback (const juce::String& name, juce::MidiInputCallback* cb) { ports.removeMidiInputCallback (name, cb); }

    // The names of the MIDI ports the system lists now (through the backend).
    juce::StringArray getMidiInputNames()    { return ports.getBackend().getInputNames(); }
    juce::StringArray getMidiOutputNames()   { return ports.getBackend().getOutputNames(); }

    MidiPortRegistry& getMidiPorts() noexcept   { return ports; }

private:
    MidiPortRegistry ports;
    juce::AudioProcessorPlayer player;

    JUCE_DECLARE_NON_COPYABLE (WynAudioFilterStreamingDeviceManager)
};
