#include "device/ports/MidiPortRegistry.h"

class MidiPortRegistry::InputRouter : public juce::MidiInputCallback
{
public:
    InputRouter (MidiPortRegistry& r, juce::String n) : registry (r), name (std::move (n)) {}

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        registry.routeComplete (name, source, message);
    }

    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes, double time) override
    {
        registry.routePartial (name, source, data, numBytes, time);
    }

private:
    MidiPortRegistry& registry;
    juce::String name;
};

MidiPortRegistry::MidiPortRegistry (std::shared_ptr<iMidiBackend> b) : backend (std::move (b))
{
    jassert (backend != nullptr);
}

MidiPortRegistry::~MidiPortRegistry()
{
    closeAll();
}

void MidiPortRegistry::changed()
{
    if (onChange)
        onChange();
}

void MidiPortRegistry::setMidiInputEnabled (const juce::String& name, bool enabled, int deviceId)
{
    if (isMidiInputEnabled (name) == enabled)
        return;

    if (enabled)
    {
        if (backend->getInputNames().contains (name))
        {
            EnabledInput entry;
            entry.name = name;
            entry.deviceId = deviceId;
            entry.router = std::make_unique<InputRouter> (*this, name);
            entry.port = backend->openInput (name, entry.router.get());

            if (entry.port != nullptr)
            {
                auto* port = entry.port.get();
                {
                    const juce::ScopedLock sl (portLock);
                    enabledInputs.push_back (std::move (entry));
                }
                port->start();
            }
        }
    }
    else
    {
        std::vector<EnabledInput> closing;
        {
            const juce::ScopedLock sl (portLock);
            for (int i = (int) enabledInputs.size(); --i >= 0;)
            {
                if (enabledInputs[(size_t) i].name == name)
                {
                    closing.push_back (std::move (enabledInputs[(size_t) i]));
                    enabledInputs.erase (enabledInputs.begin() + i);
                }
            }
        }
        // Closed outside the lock: an input's thread may be delivering into the router right now.
        for (auto& c : closing)
            c.port.reset();
    }

    changed();
}

void MidiPortRegistry::setMidiOutputEnabled (const juce::String& name, bool enabled, int deviceId)
{
    if (isMidiOutputEnabled (name) == enabled)
        return;

    if (enabled)
    {
        if (backend->getOutputNames().contains (name))
        {
            if (auto port = backend->openOutput (name))
            {
                const juce::ScopedLock sl (portLock);
                enabledOutputs.push_back ({ name, deviceId, std::move (port) });
            }
        }
    }
    else
    {
        const juce::ScopedLock sl (portLock);
        for (int i = (int) enabledOutputs.size(); --i >= 0;)
        {
            auto& entry = enabledOutputs[(size_t) i];
            if (entry.name == name)
            {
                entry.port->clearAllPendingMessages();
                entry.port->stopBackgroundThread();
                entry.port->close();
                enabledOutputs.erase (enabledOutputs.begin() + i);
            }
        }
    }

    changed();
}

bool MidiPortRegistry::isMidiInputEnabled (const juce::String& name) const
{
    return getMidiInputDeviceId (name) >= 0;
}

bool MidiPortRegistry::isMidiOutputEnabled (const juce::String& name) const
{
    return getMidiOutputDeviceId (name) >= 0;
}

int MidiPortRegistry::getMidiInputDeviceId (const juce::String& name) const
{
    const juce::ScopedLock sl (portLock);
    for (auto i = enabledInputs.rbegin(); i != enabledInputs.rend(); ++i)
        if (i->name == name)
            return i->deviceId;
    return -1;
}

int MidiPortRegistry::getMidiOutputDeviceId (const juce::String& name) const
{
    const juce::ScopedLock sl (portLock);
    for (auto i = enabledOutputs.rbegin(); i != enabledOutputs.rend(); ++i)
        if (i->name == name)
            return i->deviceId;
    return -1;
}

bool MidiPortRegistry::isMidiInputEnabledForDevice (const juce::String& name, int deviceId) const
{
    const juce::ScopedLock sl (portLock);
    for (auto i = enabledInputs.rbegin(); i != enabledInputs.rend(); ++i)
        if (i->name == name && i->deviceId == deviceId)
            return true;
    return false;
}

bool MidiPortRegistry::isMidiOutputEnabledForDevice (const juce::String& name, int deviceId) const
{
    const juce::ScopedLock sl (portLock);
    for (auto i = enabledOutputs.rbegin(); i != enabledOutputs.rend(); ++i)
        if (i->name == name && i->deviceId == deviceId)
            return true;
    return false;
}

std::shared_ptr<MidiOutputPort> MidiPortRegistry::getMidiOutputByName (const juce::String& name) const
{
    const juce::ScopedLock sl (portLock);
    for (auto i = enabledOutputs.rbegin(); i != enabledOutputs.rend(); ++i)
        if (i->name == name)
            return i->port;
    return {};
}

MidiInputPort* MidiPortRegistry::getMidiInputByName (const juce::String& name) const
{
    const juce::ScopedLock cl (midiCallbackLock);
    const juce::ScopedLock sl (portLock);

    // Registrations may outlive their input (disabling leaves them): only inputs still open count.
    for (auto r = registrations.rbegin(); r != registrations.rend(); ++r)
        if (r->inputName == name)
            for (auto& input : enabledInputs)
                if (input.name == name)
                    return input.port.get();
    return nullptr;
}

void MidiPortRegistry::addMidiInputCallback (const juce::String& inputName, juce::MidiInputCallback* callback)
{
    removeMidiInputCallback (inputName, callback);

    if (inputName.isEmpty() || callback == nullptr || ! isMidiInputEnabled (inputName))
        return;

    const juce::ScopedLock sl (midiCallbackLock);
    registrations.push_back ({ inputName, callback });
}

void MidiPortRegistry::removeMidiInputCallback (const juce::String&, juce::MidiInputCallback* callback)
{
    const juce::ScopedLock sl (midiCallbackLock);
    registrations.erase (std::remove_if (registrations.begin(), registrations.end(),
                                         [callback] (const Registration& r) { return r.callback == callback; }),
                         registrations.end());
}

void MidiPortRegistry::routeComplete (const juce::String& inputName, juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (message.isActiveSense())
        return;

    const juce::ScopedLock sl (midiCallbackLock);
    for (auto& r : registrations)
        if (r.inputName == inputName)
            r.callback->handleIncomingMidiMessage (source, message);
}

void MidiPortRegistry::routePartial (const juce::String& inputName, juce::MidiInput* source, const juce::uint8* data, int numBytes, double time)
{
    const juce::ScopedLock sl (midiCallbackLock);
    for (auto r = registrations.rbegin(); r != registrations.rend(); ++r)
        if (r->inputName == inputName)
            r->callback->handlePartialSysexMessage (source, data, numBytes, time);
}

juce::StringArray MidiPortRegistry::getEnabledMidiInputNames() const
{
    const juce::ScopedLock sl (portLock);
    juce::StringArray names;
    for (auto& i : enabledInputs)
        names.add (i.name);
    return names;
}

juce::StringArray MidiPortRegistry::getEnabledMidiOutputNames() const
{
    const juce::ScopedLock sl (portLock);
    juce::StringArray names;
    for (auto& o : enabledOutputs)
        names.add (o.name);
    return names;
}

void MidiPortRegistry::writeState (juce::XmlElement& xml) const
{
    const auto systemInputs = backend->getInputNames();
    const auto systemOutputs = backend->getOutputNames();
    const juce::ScopedLock sl (portLock);

    auto addPort = [&xml] (const char* tag, const juce::String& name, int id)
    {
        auto* child = xml.createNewChildElement (tag);
        child->setAttribute ("name", name);
        child->setAttribute ("device", id);
    };

    for (auto& i : enabledInputs)
        addPort ("MIDIINPUT", i.name, i.deviceId);

    for (int i = 0; i < midiInsFromXml.size(); ++i)
        if (! systemInputs.contains (midiInsFromXml[i], true))
            addPort ("MIDIINPUT", midiInsFromXml[i], midiInDeviceIdsFromXml[i]);

    for (auto& o : enabledOutputs)
        addPort ("MIDIOUTPUT", o.name, o.deviceId);

    for (int i = 0; i < midiOutsFromXml.size(); ++i)
        if (! systemOutputs.contains (midiOutsFromXml[i], true))
            addPort ("MIDIOUTPUT", midiOutsFromXml[i], midiOutDeviceIdsFromXml[i]);
}

void MidiPortRegistry::restoreState (const juce::XmlElement& xml)
{
    // The saved ports of one direction; each port present now is enabled when saved, under its
    // saved device id, and disabled when not.
    auto restore = [&xml] (const char* tag, juce::StringArray& savedNames, juce::Array<int>& savedIds,
                           const juce::StringArray& present, auto&& setEnabled)
    {
        savedNames.clear();
        savedIds.clear();
        for (auto* c : xml.getChildWithTagNameIterator (tag))
        {
            savedNames.add (c->getStringAttribute ("name"));
            savedIds.add (c->getIntAttribute ("device", 0));
        }

        for (int i = present.size(); --i >= 0;)
        {
            const int index = savedNames.indexOf (present[i]);
            setEnabled (present[i], index >= 0, index >= 0 ? savedIds[index] : 0);
        }
    };

    restore ("MIDIINPUT", midiInsFromXml, midiInDeviceIdsFromXml, backend->getInputNames(),
             [this] (const juce::String& name, bool on, int id) { setMidiInputEnabled (name, on, id); });
    restore ("MIDIOUTPUT", midiOutsFromXml, midiOutDeviceIdsFromXml, backend->getOutputNames(),
             [this] (const juce::String& name, bool on, int id) { setMidiOutputEnabled (name, on, id); });
}

void MidiPortRegistry::closeAll()
{
    std::vector<EnabledInput> inputs;
    std::vector<EnabledOutput> outputs;
    {
        const juce::ScopedLock sl (portLock);
        inputs.swap (enabledInputs);
        outputs.swap (enabledOutputs);
    }

    for (auto i = outputs.rbegin(); i != outputs.rend(); ++i)
    {
        i->port->clearAllPendingMessages();
        i->port->stopBackgroundThread();
        i->port->close();
    }

    for (auto& i : inputs)
        i.port.reset();
}
