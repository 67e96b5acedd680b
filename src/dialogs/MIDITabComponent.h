#pragma once

#include "dialogs/LoopbackTest.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

class WynAudioFilterStreamingDeviceManager;

/*  The "MIDI" page of the audio and MIDI settings: the processor's MIDI ports (opened under its
    device id on the device manager's port registry), its SysEx id and channel, the connection
    test, the loopback test, the SysEx pacing and the MIDI log. Each control writes its setting
    when it changes and then asks the processor for its version; the status label follows the
    MIDI manager's status line.                                                               */
class MIDITabComponent : public juce::Component,
                         private juce::ComboBox::Listener,
                         private juce::Button::Listener,
                         private juce::Slider::Listener,
                         private juce::ChangeListener,
                         private juce::TextEditor::Listener,
                         private juce::Timer
{
public:
    explicit MIDITabComponent (WynAudioFilterStreamingDeviceManager& deviceManager,
                               std::shared_ptr<iProtocolClock> loopbackClock = nullptr);
    ~MIDITabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Only ids whose three bytes are 7-bit can go into a SysEx frame.
    static bool isSevenBitId (int id) noexcept;
    static constexpr int largestListedId = 11593;   // the default manufacturer id
    // The largest piece a transfer is cut into is the protocols' send buffer.
    static int clampBufferSize (int size) noexcept;
    static constexpr double maxBufferDelayMs = 500.0;

    juce::ComboBox& getInputBox() noexcept          { return *midiIn; }
    juce::ComboBox& getOutputBox() noexcept         { return *midiOut; }
    juce::ComboBox& getDecimalIdBox() noexcept      { return *sysexIdDecimal; }
    juce::ComboBox& getIdByteBox (int index) noexcept;   // 0 is the first byte on the wire
    juce::ComboBox& getChannelBox() noexcept        { return *channelBox; }
    juce::TextButton& getTestConnectionButton() noexcept   { return *testSettings; }
    juce::TextButton& getLoopbackButton() noexcept  { return *testLoopback; }
    juce::Label& getLoopbackResultLabel() noexcept  { return *loopbackResult; }
    juce::Label& getStatusLabel() noexcept          { return *statusLabel; }
    juce::Label& getDelayLabel() noexcept           { return *delayLabel; }
    juce::TextEditor& getBufferSizeEditor() noexcept   { return *bufferSize; }
    juce::Slider& getDelaySlider() noexcept         { return *delaySlider; }
    juce::ToggleButton& getLogToggle() noexcept     { return *logToggle; }
    LoopbackTest& getLoopbackTest() noexcept        { return *loopbackTest; }

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void timerCallback() override;

    void refreshPorts();
    void applyUsbDelayRule();
    void decimalIdChanged();
    void idByteChanged();
    void showId (int id);
    void showStoredBufferSize();
    void queryVersion();

    std::unique_ptr<juce::GroupComponent> idGroup, ioGroup;
    std::unique_ptr<juce::Label> inputLabel, outputLabel;
    std::unique_ptr<juce::ComboBox> midiOut, midiIn;
    std::unique_ptr<juce::ComboBox> sysexIdDecimal, sysexIdByte2, sysexIdByte1, sysexIdByte0;
    std::unique_ptr<juce::Label> decimalLabel;
    std::unique_ptr<juce::GroupComponent> channelGroup;
    std::unique_ptr<juce::ComboBox> channelBox;
    std::unique_ptr<juce::Label> channelLabel;
    std::unique_ptr<OrvoTextButton> testSettings, testLoopback;
    std::unique_ptr<juce::Label> loopbackResult, instructions, statusLabel;
    std::unique_ptr<juce::GroupComponent> advancedGroup, loopbackGroup;
    std::unique_ptr<juce::Label> bufferSizeLabel, delayLabel;
    std::unique_ptr<juce::TextEditor> bufferSize;
    std::unique_ptr<juce::Slider> delaySlider;
    std::unique_ptr<TickBox> logToggle;

    WynAudioFilterStreamingDeviceManager& deviceManager;
    int processorDeviceId = 1;
    std::unique_ptr<LoopbackTest> loopbackTest;

    JUCE_DECLARE_NON_COPYABLE (MIDITabComponent)
};
