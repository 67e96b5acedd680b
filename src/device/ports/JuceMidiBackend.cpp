#include "device/ports/JuceMidiBackend.h"

namespace
{
juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& infos)
{
    juce::StringArray names;
    for (auto& info : infos)
        names.add (info.name);
    return names;
}

juce::String identifierOf (const juce::Array<juce::MidiDeviceInfo>& infos, const juce::String& name)
{
    for (auto& info : infos)
        if (info.name == name)
            return info.identifier;
    return {};
}

class JuceOutputPort : public MidiOutputPort
{
public:
    JuceOutputPort (std::unique_ptr<juce::MidiOutput> o, juce::String n) : output (std::move (o)), name (std::move (n)) {}

    juce::String getName() const override   { return name; }

    bool sendMessageNow (const juce::MidiMessage& message, bool, int) override
    {
        const juce::ScopedLock sl (lock);
        if (output == nullptr)
            return false;
        output->sendMessageNow (message);
        return true;
    }

    void clearAllPendingMessages() override
    {
        const juce::ScopedLock sl (lock);
        if (output != nullptr)
            output->clearAllPendingMessages();
    }

    void stopBackgroundThread() override
    {
        const juce::ScopedLock sl (lock);
        if (output != nullptr)
            output->stopBackgroundThread();
    }

    bool isPortOpen() const override   { const juce::ScopedLock sl (lock); return output != nullptr; }

    void close() override
    {
        const juce::ScopedLock sl (lock);
        output.reset();
    }

private:
    juce::CriticalSection lock;
    std::unique_ptr<juce::MidiOutput> output;
    juce::String name;
};

class JuceInputPort : public MidiInputPort
{
public:
    JuceInputPort (std::unique_ptr<juce::MidiInput> i, juce::String n) : input (std::move (i)), name (std::move (n)) {}
    ~JuceInputPort() override   { input->stop(); }

    juce::String getName() const override   { return name; }
    void start() override                   { input->start(); }
    void stop() override                    { input->stop(); }
    juce::MidiInput* getJuceInput() noexcept override   { return input.get(); }

private:
    std::unique_ptr<juce::MidiInput> input;
    juce::String name;
};
} // namespace

juce::StringArray JuceMidiBackend::getInputNames()    { return namesOf (juce::MidiInput::getAvailableDevices()); }
juce::StringArray JuceMidiBackend::getOutputNames()   { return namesOf (juce::MidiOutput::getAvailableDevices()); }

std::unique_ptr<MidiInputPort> JuceMidiBackend::openInput (const juce::String& name, juce::MidiInputCallback* callback)
{
    auto id = identifierOf (juce::MidiInput::getAvailableDevices(), name);
    if (id.isEmpty() || callback == nullptr)
        return {};

    auto input = juce::MidiInput::openDevice (id, callback);
    if (input == nullptr)
        return {};

    return std::make_unique<JuceInputPort> (std::move (input), name);
}

std::shared_ptr<MidiOutputPort> JuceMidiBackend::openOutput (const juce::String& name)
{
    auto id = identifierOf (juce::MidiOutput::getAvailableDevices(), name);
    if (id.isEmpty())
        return {};

    auto output = juce::MidiOutput::openDevice (id);
    if (output == nullptr)
        return {};

    return std::make_shared<JuceOutputPort> (std::move (output), name);
}
