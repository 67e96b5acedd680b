#include "dialogs/AudioTabComponent.h"
#include "dialogs/SettingsPageParts.h"
#include "device/ports/TimerThread.h"
#include "config/SettingsGlobals.h"


const char* const AudioTabComponent::notesText =
    "Using the audio monitor or simulator will provide a 'clock' for simulation of LFOs and other time-based graphs in the MIDI "
    "connected hardware.  This clock is not synchronized with the hardware, nor does the monitor do any audio signal processing.  "
    "Therefore, these options are not intended to accurately represent the states of modifiers, meters and graphs present in the "
    "hardware. Rather, they are provided as optional indicators providing some level of feedback which may be helpful while "
    "editing presets when hardware is not visible and/or connected.  The audio monitor has the benefit of monitoring signal "
    "levels in the editor when a real audio device is present in the system.  \n\n"
    "These options can be turned off and will not otherwise affect editor functionality.";

AudioTabComponent::AudioTabComponent (juce::AudioDeviceManager& manager, int minInputChannels, int maxInputChannels,
                                      int minOutputChannels, int maxOutputChannels)
    : deviceManager (manager)
{
    setName ("AudioTabComponent");

    monitorGroup = SettingsPageParts::makeGroup ("Audio I/O Device Monitor");
    simulatedGroup = SettingsPageParts::makeGroup ("Simulated Audio I/O");
    simulatedToggle = SettingsPageParts::makeToggle ("Simulate audio processing loop for LFOs / realtime graphs.", false);
    simulatedToggle->setName ("toggleSimlulatedAudio");
    simulatedToggle->setExplicitFocusOrder (1);
    monitorToggle = SettingsPageParts::makeToggle ("Audio signal monitor / throughput.", false);
    monitorToggle->setName ("toggleAudioDeviceMonitor");
    notesGroup = SettingsPageParts::makeGroup ("Notes");
    notesLabel = SettingsPageParts::makeLabel (notesText, juce::Justification::topLeft);
    deviceSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (deviceManager, minInputChannels, maxInputChannels,
                                                                             minOutputChannels, maxOutputChannels,
                                                                             false, false, false, false);

    for (juce::Component* c : { (juce::Component*) monitorGroup.get(), (juce::Component*) simulatedGroup.get(),
                                (juce::Component*) simulatedToggle.get(), (juce::Component*) monitorToggle.get(),
                                (juce::Component*) notesGroup.get(), (juce::Component*) notesLabel.get(),
                                (juce::Component*) deviceSelector.get() })
        addAndMakeVisible (c);

    simulatedToggle->addListener (this);
    monitorToggle->addListener (this);

    setSize (600, 400);

    // A stored "on" runs its click handler once, the monitor first: with both stored on, the
    // clock wins.
    monitorToggle->setToggleState (useRealAudioDevice.load() != 0, juce::sendNotificationSync);
    simulatedToggle->setToggleState (useTimerDevice.load() != 0, juce::sendNotificationSync);
}

AudioTabComponent::~AudioTabComponent()
{
    simulatedToggle->removeListener (this);
    monitorToggle->removeListener (this);
}

void AudioTabComponent::resized()
{
    monitorGroup->setBounds (8, 4, 352, 360);
    monitorToggle->setBounds (18, 24, 336, 24);
    deviceSelector->setBounds (14, 52, 340, 306);

    simulatedGroup->setBounds (368, 4, 352, 60);
    simulatedToggle->setBounds (378, 24, 336, 24);
    notesGroup->setBounds (368, 68, 352, 296);
    notesLabel->setBounds (376, 86, 336, 272);
}

void AudioTabComponent::buttonClicked (juce::Button* button)
{
    auto* clock = TimerThread::getInstance();

    if (button == simulatedToggle.get())
    {
        const bool on = simulatedToggle->getToggleState();
        useTimerDevice = on ? 1 : 0;
        if (on)
        {
            deviceSelector->setEnabled (false);
            monitorToggle->setToggleState (false, juce::sendNotificationSync);
            if (clock != nullptr)
                clock->startWithDeviceManager (&deviceManager);
        }
        else if (clock != nullptr)
        {
            clock->stop();
        }
    }
    else if (button == monitorToggle.get())
    {
        const bool on = monitorToggle->getToggleState();
        useRealAudioDevice = on ? 1 : 0;
        deviceSelector->setEnabled (on);
        if (on)
            simulatedToggle->setToggleState (false, juce::sendNotificationSync);
    }
}
