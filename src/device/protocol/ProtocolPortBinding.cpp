#include "device/protocol/ProtocolPortBinding.h"

ProtocolPortBinding::ProtocolPortBinding (juce::MidiInputCallback& in, juce::ChangeListener& l, juce::CriticalSection& protocolLock)
    : input (in), listener (l), lock (protocolLock)
{
}

void ProtocolPortBinding::attach (WynAudioFilterStreamingDeviceManager* manager)
{
    deviceManager = manager;
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (&listener);
}

bool ProtocolPortBinding::isFrom (const juce::ChangeBroadcaster* source) const noexcept
{
    return source != nullptr && source == deviceManager;
}

void ProtocolPortBinding::rebind (int deviceId)
{
    if (deviceManager == nullptr)
        return;

    const auto newInput = firstInputFor (*deviceManager, deviceId);
    const auto oldInput = getInputName();
    if (newInput != oldInput)
    {
        if (oldInput.isNotEmpty())
            deviceManager->removeMidiInputCallback (oldInput, &input);
        {
            const juce::ScopedLock sl (lock);
            inputName = newInput;
        }
        if (newInput.isNotEmpty())
            deviceManager->addMidiInputCallback (newInput, &input);
    }

    const auto newOutput = firstOutputFor (*deviceManager, deviceId);

    const juce::ScopedLock sl (lock);
    outputName = newOutput;
}

void ProtocolPortBinding::detach()
{
    if (deviceManager == nullptr)
        return;

    juce::String name;
    {
        // The callback is off the input from here: a later rebind must put it on again, even
        // when the same input is chosen (a protocol closed and opened again).
        const juce::ScopedLock sl (lock);
        name.swapWith (inputName);
    }
    if (name.isNotEmpty())
        deviceManager->removeMidiInputCallback (name, &input);
    deviceManager->removeChangeListener (&listener);

    // Detached for good: a second detach (the destructor after a close) must not reach a device
    // manager that may be gone by then.
    deviceManager = nullptr;
}

juce::String ProtocolPortBinding::getInputName() const    { const juce::ScopedLock sl (lock); return inputName; }
juce::String ProtocolPortBinding::getOutputName() const   { const juce::ScopedLock sl (lock); return outputName; }

std::shared_ptr<MidiOutputPort> ProtocolPortBinding::findOutput() const
{
    const auto name = getOutputName();
    if (deviceManager == nullptr || name.isEmpty())
        return nullptr;
    return deviceManager->getMidiOutputByName (name);
}

juce::String ProtocolPortBinding::firstInputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId)
{
    for (auto& name : manager.getMidiInputNames())
        if (manager.isMidiInputEnabled (name) && manager.getMidiInputDeviceId (name) == deviceId)
            return name;
    return {};
}

juce::String ProtocolPortBinding::firstOutputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId)
{
    for (auto& name : manager.getMidiOutputNames())
        if (manager.isMidiOutputEnabled (name) && manager.getMidiOutputDeviceId (name) == deviceId)
            return name;
    return {};
}
