#include "device/link/MidiMergeThreadHost.h"

ORVO_IMPLEMENT_SINGLETON (MidiMergeThreadHost)

MidiMergeThreadHost::~MidiMergeThreadHost()
{
    while (! threads.isEmpty())
        threads.removeLast();
    clearSingletonInstance();
}

MidiMergeThread* MidiMergeThreadHost::createMergeThread (MergePorts ports, WynAudioFilterStreamingDeviceManager* deviceManager)
{
    return threads.add (new MidiMergeThread (ports.inputDeviceId, ports.outputDeviceId, deviceManager));
}

void MidiMergeThreadHost::pushEnabledAll (bool enabled)
{
    for (auto* thread : threads)
        thread->pushEnabled (enabled);
}

void MidiMergeThreadHost::popEnabledAll()
{
    for (auto* thread : threads)
        thread->popEnabled();
}

void MidiMergeThreadHost::stopAllMerging()
{
    for (auto* thread : threads)
        thread->stopMerging();
}
