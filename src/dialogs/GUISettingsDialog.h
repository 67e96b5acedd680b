#pragma once

#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  "GUI Settings...": how knobs follow the mouse, the preset number offset, the drawing rates,
    tooltips and the grid's undo depth. Toggles store at a click, sliders only when a drag ends;
    nothing is reverted on closing. No menu entry opens it; the utilities menu's handler knows
    it and switches the editor's tooltips after it closes.                                    */
class GUISettingsDialog : public juce::Component,
                          public juce::Button::Listener,
                          public juce::Slider::Listener,
                          public juce::ComboBox::Listener
{
public:
    GUISettingsDialog();
    ~GUISettingsDialog() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    static constexpr const char* title = "GUI Settings...";

    // The toggle with that text, or null.
    juce::ToggleButton* findToggle (const juce::String& text) const;
    // The slider with that name ("Acceleration:", "GUI Refresh Rate:", ...), or null.
    juce::Slider* findSlider (const juce::String& name) const;
    juce::Label& getAccelerationLabel() noexcept   { return *accelerationLabel; }

private:
    juce::ToggleButton* addToggle (const juce::String& text, bool on, int x, int y, int radioGroup = 0);
    juce::Slider* addSlider (const juce::String& name, const juce::String& caption, const juce::String& captionName,
                             double maximum, int stored, const juce::String& suffix, int x, int y);
    void enableForMode (bool circular);

    juce::OwnedArray<juce::GroupComponent> groups;
    juce::OwnedArray<TickBox> toggles;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::Label> captions;
    juce::ToggleButton *circular = nullptr, *wrap = nullptr, *linear = nullptr, *horizontal = nullptr,
                       *vertical = nullptr, *reverse = nullptr, *offsetOne = nullptr, *offsetZero = nullptr,
                       *tooltipsToggle = nullptr, *widgetTooltipsToggle = nullptr;
    juce::Slider *acceleration = nullptr, *guiRate = nullptr, *meterRate = nullptr, *undoLevels = nullptr;
    juce::Label* accelerationLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUISettingsDialog)
};
