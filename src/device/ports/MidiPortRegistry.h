#pragma once

#include "device/ports/MidiBackend.h"
#include <functional>
#include <vector>

/*  The program's own list of MIDI ports: every enabled input and output carries the id of the
    device it belongs to (the processor, the foot controller; 0 = none), any number of outputs stay
    open at once, and ports are found by name. Inputs deliver to callbacks registered by input
    name; partly-arrived SysEx is passed on as well as whole messages. The saved device state keeps
    the enabled ports with their ids, and keeps remembering saved ports that are unplugged.

    Ports are enabled, disabled and restored on the message thread; lookups may come from any
    thread and are guarded by the port lock. Outputs are handed out shared, so a holder on another
    thread never sees one deleted under it: a closed port just stops sending.                     */
class MidiPortRegistry
{
public:
    explicit MidiPortRegistry (std::shared_ptr<iMidiBackend> backend);
    ~MidiPortRegistry();

    iMidiBackend& getBackend() noexcept   { return *backend; }

    // Called after every change of a port's enabled state (also when nothing could be opened).
    std::function<void()> onChange;

    void setMidiInputEnabled (const juce::String& name, bool enabled, int deviceId);
    void setMidiOutputEnabled (const juce::String& name, bool enabled, int deviceId);

    bool isMidiInputEnabled (const juce::String& name) const;
    bool isMidiOutputEnabled (const juce::String& name) const;
    int getMidiInputDeviceId (const juce::String& name) const;    // -1 when not enabled
    int getMidiOutputDeviceId (const juce::String& name) const;
    bool isMidiInputEnabledForDevice (const juce::String& name, int deviceId) const;
    bool isMidiOutputEnabledForDevice (const juce::String& name, int deviceId) const;

    std::shared_ptr<MidiOutputPort> getMidiOutputByName (const juce::String& name) const;
    // The enabled input with that name among those that callbacks are registered for, or null.
    MidiInputPort* getMidiInputByName (const juce::String& name) const;

    // An empty or not-enabled name registers nothing; an earlier registration of the callback goes first.
    void addMidiInputCallback (const juce::String& inputName, juce::MidiInputCallback* callback);
    void removeMidiInputCallback (const juce::String& inputName, juce::MidiInputCallback* callback);

    juce::StringArray getEnabledMidiInputNames() const;
    juce::StringArray getEnabledMidiOutputNames() const;

    // Appends the MIDIINPUT and MIDIOUTPUT children of the saved device state.
    void writeState (juce::XmlElement& deviceSetup) const;
    // Reads those children and opens the saved ports that the system lists, with their ids.
    void restoreState (const juce::XmlElement& deviceSetup);
    // Closes every port (outputs last to first), as when the device manager goes.
    void closeAll();

private:
    class InputRouter;

    struct EnabledInput
    {
        juce::String name;
        int deviceId = 0;
        std::unique_ptr<InputRouter> router;
        std::unique_ptr<MidiInputPort> port;
    };

    struct EnabledOutput
    {
        juce::String name;
        int deviceId = 0;
        std::shared_ptr<MidiOutputPort> port;
    };

    struct Registration
    {
        juce::String inputName;
        juce::MidiInputCallback* callback = nullptr;
    };

    void routeComplete (const juce::String& inputName, juce::MidiInput* source, const juce::MidiMessage& message);
    void routePartial (const juce::String& inputName, juce::MidiInput* source, const juce::uint8* data, int numBytes, double time);
    void changed();

    std::shared_ptr<iMidiBackend> backend;

    juce::StringArray midiInsFromXml;
    juce::Array<int> midiInDeviceIdsFromXml;
    juce::StringArray midiOutsFromXml;
    juce::Array<int> midiOutDeviceIdsFromXml;

    std::vector<EnabledInput> enabledInputs;
    std::vector<EnabledOutput> enabledOutputs;

    mutable juce::CriticalSection portLock;       // the two enabled lists
    mutable juce::CriticalSection midiCallbackLock;
    std::vector<Registration> registrations;
};
