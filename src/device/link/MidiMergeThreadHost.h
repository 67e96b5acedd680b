#pragma once

#include "config/iResourceManager.h"
#include "device/link/MidiMergeThread.h"

/*  The owner of the merge threads, made by the editor's build: one from the processor's input to
    the foot controller's output, one the other way. Deleted at shut-down, last thread first.  */
class MidiMergeThreadHost : public iResourceManager
{
public:
    // Which ports a thread joins, by device id.
    struct MergePorts
    {
        int inputDeviceId = -1;
        int outputDeviceId = -1;
    };

    MidiMergeThreadHost() = default;
    ~MidiMergeThreadHost() override;

    juce::String getResourceName() const override   { return "MidiMergeThreadHost"; }

    MidiMergeThread* createMergeThread (MergePorts ports, WynAudioFilterStreamingDeviceManager* deviceManager);

    void pushEnabledAll (bool enabled);
    void popEnabledAll();
    void stopAllMerging();

    int getNumThreads() const noexcept   { return threads.size(); }
    MidiMergeThread* getThread (int index) const noexcept   { return threads[index]; }

    ORVO_DECLARE_SINGLETON (MidiMergeThreadHost)

private:
    juce::OwnedArray<MidiMergeThread> threads;
};
