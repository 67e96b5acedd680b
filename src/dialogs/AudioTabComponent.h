#pragma once

#include "uiframe/TickBox.h"
#include <juce_audio_utils/juce_audio_utils.h>

/*  The "MONITORS" page: what calls the document's audio callback, which meters levels and
    drives the software processor's time-based parts. Either the program's internal clock
    ("Simulated Audio I/O") or a real audio device chosen with the framework's selector, or
    neither; the two exclude each other. MIDI ports are never chosen here: the selector's MIDI
    options are off, since it would open inputs behind the port registry's back.           */
class AudioTabComponent : public juce::Component,
                          private juce::Button::Listener
{
public:
    AudioTabComponent (juce::AudioDeviceManager& deviceManager, int minInputChannels, int maxInputChannels,
                       int minOutputChannels, int maxOutputChannels);
    ~AudioTabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    static const char* const notesText;

    juce::ToggleButton& getSimulatedToggle() noexcept   { return *simulatedToggle; }
    juce::ToggleButton& getMonitorToggle() noexcept     { return *monitorToggle; }
    juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept   { return *deviceSelector; }

private:
    void buttonClicked (juce::Button* button) override;

    std::unique_ptr<juce::GroupComponent> monitorGroup, simulatedGroup;
    std::unique_ptr<TickBox> simulatedToggle, monitorToggle;
    std::unique_ptr<juce::GroupComponent> notesGroup;
    std::unique_ptr<juce::Label> notesLabel;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    juce::AudioDeviceManager& deviceManager;

    JUCE_DECLARE_NON_COPYABLE (AudioTabComponent)
};
