#pragma once

#include "dialogs/SettingsPageParts.h"
#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

class KestrixKnob;

/*  The "Mouse" page: how the editor's knobs follow the mouse, the preset menu's mouse wheel,
    tooltips and the asset manager's drag and drop. A test knob, bound to nothing, lets the user
    feel the knob settings at once.                                                          */
class MouseTab : public juce::Component,
                 public juce::Button::Listener,
                 public juce::Slider::Listener,
                 public juce::ComboBox::Listener
{
public:
    MouseTab();
    ~MouseTab() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    KestrixKnob* getTestKnob() const noexcept   { return testKnob.get(); }

private:
    void applyTrackingEnables (bool circular);

    juce::GroupComponent knobGroup, testGroup, tooltipGroup, wheelGroup, dragGroup;
    TickBox circularToggle { "Circular Tracking" }, wrapToggle { "Wrap at Min/Max values" },
                       linearToggle { "Linear Tracking" }, horizontalToggle { "Horizontal Tracking" },
                       verticalToggle { "Vertical Tracking" }, reverseToggle { "Reverse Tracking" };
    SettingsPageParts::ValueBoxSlider accelSlider;
    std::unique_ptr<KestrixKnob> testKnob;
    TickBox tooltipsToggle { "Show Tooltips" }, widgetTooltipsToggle { "Show Widget Tooltips" };
    TickBox wheelToggle { "Enable Standard Mousewheel Spinbox Control" },
                       numberOnlyToggle { "...but only over the number field." };
    TickBox warnTreesToggle { "Warn when copying or moving files in OM treeviews." },
                       warnViewsToggle { "Warn when copying or moving files in OM viewports." },
                       banksAsVolumesToggle { "Default operation TO/FROM banks = copy.\n(Treat Banks as \"Volumes\".)" };
    juce::ComboBox withinBankBox;
    juce::Label withinBankLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseTab)
};
