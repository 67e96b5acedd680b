#pragma once

#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>

/*  "Editor Settings...": how presets are recalled, the controller numbers the editor sends for
    the tuner, the tempo and the two loopers, and the MIDI transfer's advanced values. Every
    control stores its setting the moment it reports a change; closing keeps every change.
    No menu entry opens it; the utilities menu's handler knows it.                          */
class EditorSettingsDialog : public juce::Component,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener,
                             public juce::Slider::Listener,
                             public juce::TextEditor::Listener
{
public:
    EditorSettingsDialog();
    ~EditorSettingsDialog() override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider* slider) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override {}

    static constexpr const char* title = "Editor Settings...";
    static constexpr int numControllerBoxes = 12;

    juce::ToggleButton& getAutoRecallToggle() noexcept    { return *autoRecall; }
    juce::ToggleButton& getAutoRefreshToggle() noexcept   { return *autoRefresh; }
    juce::ToggleButton& getLogToggle() noexcept           { return *logToggle; }
    juce::TextEditor& getBufferSizeEditor() noexcept      { return *bufferSize; }
    juce::Slider& getDelaySlider() noexcept               { return *delaySlider; }
    juce::Slider& getRefreshSlider() noexcept             { return *refreshSlider; }
    // The box named after its setting's key in lower case ("tunercc", "looper2rev"), or null.
    juce::ComboBox* findControllerBox (const juce::String& name) const;

private:
    struct ControllerRow
    {
        juce::ComboBox* box = nullptr;
        std::atomic<int>* setting = nullptr;
    };

    std::unique_ptr<juce::GroupComponent> presetsGroup, controllersGroup, advancedGroup;
    std::unique_ptr<TickBox> autoRecall, autoRefresh, logToggle;
    juce::OwnedArray<juce::ComboBox> controllerBoxes;
    juce::OwnedArray<juce::Label> controllerLabels;
    juce::Array<ControllerRow> controllerRows;
    std::unique_ptr<juce::Label> warningLabel, bufferSizeLabel, delayCaption, refreshCaption;
    std::unique_ptr<juce::TextEditor> bufferSize;
    std::unique_ptr<juce::Slider> delaySlider, refreshSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSettingsDialog)
};
