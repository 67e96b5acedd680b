#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class WynAudioFilterStreamingDeviceManager;

/*  Chooses the audio device, one MIDI input and one MIDI output of the device manager: the
    framework's selector with its own MIDI options off, and below it one box for the input and
    one for the output, each opening exactly the port it shows (without a device tag). After
    every change the processor is asked for its version again. Nothing builds it yet: the
    processor's ports are chosen on the MIDI page.                                          */
class AudioMIDIDeviceSelector : public juce::Component,
                                public juce::ComboBox::Listener,
                                public juce::Button::Listener,
                                public juce::ChangeListener
{
public:
    AudioMIDIDeviceSelector (WynAudioFilterStreamingDeviceManager& deviceManager,
                             int minAudioInputChannels, int maxAudioInputChannels,
                             int minAudioOutputChannels, int maxAudioOutputChannels,
                             bool showMidiInputOptions, bool showMidiOutputSelector,
                             bool showChannelsAsStereoPairs, bool hideAdvancedOptionsWithButton);
    ~AudioMIDIDeviceSelector() override;

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::AudioDeviceSelectorComponent& getAudioSelector() noexcept   { return *audioSelector; }
    juce::ComboBox* getMidiInputBox() noexcept    { return midiInputBox.get(); }
    juce::ComboBox* getMidiOutputBox() noexcept   { return midiOutputBox.get(); }

private:
    void refreshMidiBoxes();
    void askForVersion();

    WynAudioFilterStreamingDeviceManager& deviceManager;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> audioSelector;
    std::unique_ptr<juce::ComboBox> midiInputBox, midiOutputBox;
    std::unique_ptr<juce::Label> midiInputLabel, midiOutputLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMIDIDeviceSelector)
};
