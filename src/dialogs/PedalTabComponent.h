#pragma once

#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

class WynAudioFilterStreamingDeviceManager;

/*  The "MERGE" page: the foot controller's MIDI ports (opened under its device id), the channel
    the program listens to it on, and the switches the merge threads read at every message: echo
    the controller to the processor, echo the processor back, act on its program and control
    changes. The two merge boxes only show the processor's ports, which the MIDI page chooses. */
class PedalTabComponent : public juce::Component,
                          private juce::ComboBox::Listener,
                          private juce::Button::Listener,
                          private juce::ChangeListener
{
public:
    explicit PedalTabComponent (WynAudioFilterStreamingDeviceManager& deviceManager);
    ~PedalTabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // The channel a typed or chosen text stands for, 1 to 16; 0 when the text holds no number.
    static int channelFromText (const juce::String& text) noexcept;

    juce::ComboBox& getInputBox() noexcept        { return *pedalIn; }
    juce::ComboBox& getOutputBox() noexcept       { return *pedalOut; }
    juce::ComboBox& getMergeInputBox() noexcept   { return *mergeIn; }
    juce::ComboBox& getMergeOutputBox() noexcept  { return *mergeOut; }
    juce::ComboBox& getChannelBox() noexcept      { return *channelBox; }
    juce::ToggleButton& getEchoToOutput() noexcept   { return *echoToOutput; }
    juce::ToggleButton& getEchoToInput() noexcept    { return *echoToInput; }
    juce::ToggleButton& getProgramChanges() noexcept { return *handlesPCs; }
    juce::ToggleButton& getControlChanges() noexcept { return *handlesCCs; }

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void refresh();

    std::unique_ptr<juce::GroupComponent> ioGroup;
    std::unique_ptr<juce::Label> inputLabel, outputLabel;
    std::unique_ptr<juce::ComboBox> pedalOut, pedalIn;
    std::unique_ptr<juce::GroupComponent> channelGroup;
    std::unique_ptr<juce::ComboBox> channelBox;
    std::unique_ptr<juce::Label> channelLabel;
    std::unique_ptr<juce::GroupComponent> mergeGroup;
    std::unique_ptr<TickBox> echoToOutput;
    std::unique_ptr<juce::ComboBox> mergeOut;
    std::unique_ptr<TickBox> echoToInput;
    std::unique_ptr<juce::ComboBox> mergeIn;
    std::unique_ptr<juce::GroupComponent> eventsGroup;
    std::unique_ptr<TickBox> handlesPCs, handlesCCs;

    WynAudioFilterStreamingDeviceManager& deviceManager;
    int controllerDeviceId = 2;
    int processorDeviceId = 1;

    JUCE_DECLARE_NON_COPYABLE (PedalTabComponent)
};
