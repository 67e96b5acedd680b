#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/ports/JuceMidiBackend.h"

namespace
{
std::shared_ptr<iMidiBackend> orSystemBackend (std::shared_ptr<iMidiBackend> backend)
{
    if (backend != nullptr)
        return backend;
    return std::make_shared<JuceMidiBackend>();
}

void stripMidi (juce::XmlElement& xml)
{
    for (auto* tag : { "MIDIINPUT", "MIDIOUTPUT" })
        while (auto* child = xml.getChildByName (tag))
            xml.removeChildElement (child, true);

    xml.removeAttribute ("defaultMidiOutput");
    xml.removeAttribute ("defaultMidiOutputDevice");
}
} // namespace

WynAudioFilterStreamingDeviceManager::WynAudioFilterStreamingDeviceManager (std::shared_ptr<iMidiBackend> backend)
    : ports (orSystemBackend (std::move (backend)))
{
    ports.onChange = [this] { sendChangeMessage(); };
    addAudioCallback (&player);
}

WynAudioFilterStreamingDeviceManager::~WynAudioFilterStreamingDeviceManager()
{
    player.setProcessor (nullptr);
    removeAudioCallback (&player);
    closeAudioDevice();
    ports.onChange = nullptr;
    ports.closeAll();
}

juce::String WynAudioFilterStreamingDeviceManager::initialise (int numInputChannelsNeeded, int numOutputChannelsNeeded,
                                                               const juce::XmlElement* savedState, bool selectDefaultDeviceOnFailure,
                                                               const juce::String& preferredDefaultDeviceName,
                                                               const AudioDeviceSetup* preferredSetupOptions)
{
    std::unique_ptr<juce::XmlElement> audioOnly;
    if (savedState != nullptr && savedState->hasTagName ("DEVICESETUP"))
    {
        audioOnly = std::make_unique<juce::XmlElement> (*savedState);
        stripMidi (*audioOnly);
    }

    auto error = juce::AudioDeviceManager::initialise (numInputChannelsNeeded, numOutputChannelsNeeded,
                                                       audioOnly.get(), selectDefaultDeviceOnFailure,
                                                       preferredDefaultDeviceName, preferredSetupOptions);

    if (audioOnly != nullptr)
        ports.restoreState (*savedState);

    return error;
}

std::unique_ptr<juce::XmlElement> WynAudioFilterStreamingDeviceManager::createStateXml() const
{
    auto xml = juce::AudioDeviceManager::createStateXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("DEVICESETUP");

    stripMidi (*xml);
    ports.writeState (*xml);
    return xml;
}
