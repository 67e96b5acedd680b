#pragma once

#include "device/ports/MidiBackend.h"
#include <atomic>
#include <mutex>
#include <vector>

/*  Named virtual MIDI ports that live inside the process, for tests and benchmarks.

    Ports are "plugged in" by name (addInput, addOutput) and listed like system ports. A patch cord
    (connect) joins an output to an input: whatever is sent on an open output of that name reaches
    every open, started input of the other name. Each open input delivers on a thread of its own,
    as a driver does: a SysEx message longer than the partial size is first handed out in growing
    partial deliveries, then whole. Unplugging a port (removeInput, removeOutput) closes it under
    its holders, who then find that nothing goes out or comes in.                                 */
class InProcessMidiBackend : public iMidiBackend
{
public:
    explicit InProcessMidiBackend (int partialSysExBytes = 256);
    ~InProcessMidiBackend() override;

    void addInput (const juce::String& name);
    void addOutput (const juce::String& name);
    void removeInput (const juce::String& name);
    void removeOutput (const juce::String& name);
    void connect (const juce::String& outputName, const juce::String& inputName);
    void disconnect (const juce::String& outputName, const juce::String& inputName);

    // True when every message sent on a corded output has been handed to its input's callback
    // and the callback has returned: a test that steps a clock by hand steps it only then, so a
    // slow delivery thread never sees a time-out that real time would not have brought.
    bool isQuiet() const;

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& name, juce::MidiInputCallback* callback) override;
    std::shared_ptr<MidiOutputPort> openOutput (const juce::String& name) override;

    struct Hub;

private:
    std::shared_ptr<Hub> hub;
};
