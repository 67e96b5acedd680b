#pragma once

#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The "POLL" page: whether and when the effect editor asks a second-generation processor for
    the selected block's parameter values, how fast, and what else follows the processor (CPU
    meter, tempo pulse, user cabinet names). For the other models everything but the two tempo
    options is shown greyed. Each control writes its setting at once; readers take it at their
    next use.                                                                                  */
class PollingTabComponent : public juce::Component,
                            private juce::Button::Listener,
                            private juce::Slider::Listener
{
public:
    explicit PollingTabComponent (juce::AudioDeviceManager* unusedDeviceManager = nullptr);
    ~PollingTabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Greys what the model and the master switch leave without effect.
    void updateEnabledStates();

    enum Toggle { enable, usbOnly, syncCpu, syncTempoPulse, syncTempoInterval, userCabNames,
                  onPlace, onSelect, onModelChange, onParameterChange, numToggles };
    juce::ToggleButton& getToggle (Toggle which) noexcept   { return *toggles[which]; }
    juce::Slider& getRateSlider() noexcept                   { return *rateSlider; }
    juce::Label& getTriggerLabel() noexcept                  { return *triggerLabel; }
    juce::Label& getRateLabel() noexcept                     { return *rateLabel; }

private:
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    std::unique_ptr<juce::GroupComponent> pollingGroup, syncGroup, advancedGroup;
    std::unique_ptr<TickBox> toggles[numToggles];
    std::unique_ptr<juce::Label> triggerLabel, rateLabel;
    std::unique_ptr<juce::Slider> rateSlider;

    JUCE_DECLARE_NON_COPYABLE (PollingTabComponent)
};
