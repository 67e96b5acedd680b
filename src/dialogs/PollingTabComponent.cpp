#include "dialogs/PollingTabComponent.h"
#include "dialogs/SettingsPageParts.h"
#include "config/ModelNumbers.h"
#include "config/SettingsGlobals.h"


namespace
{
    struct PollingToggleRow
    {
        const char* text;
        std::atomic<int>& setting;
    };

    // In the order of PollingTabComponent::Toggle.
    const PollingToggleRow pollingToggleRows[PollingTabComponent::numToggles]
    {
        { "Enable Kestrix Quartz Parameter Polling", ParamPolling },
        { "... via Kestrix Quartz USB only (recommended).", ParamPollingUSB },
        { "Sync CPU Meter to Kestrix Quartz", syncCPU },
        { "Sync Tempo Pulse to Kestrix Quartz", syncTempoTime },
        { "Sync Tempo Interval to Kestrix Quartz", syncTempoInterval },
        { "Get User Cab Names from Kestrix Quartz", pollUserCabNames },
        { "...placing a new Effect.", ParamPollingPlaceEffect },
        { "...placing or selecting an Effect.", ParamPollingSelectEffect },
        { "...changing the type/model of an Effect.", ParamPollingModelSelect },
        { "...changing any parameter of an Effect.", ParamPollingParamChange },
    };
}

PollingTabComponent::PollingTabComponent (juce::AudioDeviceManager*)
{
    setName ("PollingTabComponent");

    pollingGroup = SettingsPageParts::makeGroup ("Parameter Polling");
    addAndMakeVisible (*pollingGroup);
    auto addToggle = [this] (Toggle which)
    {
        toggles[which] = SettingsPageParts::makeToggle (pollingToggleRows[which].text, pollingToggleRows[which].setting.load() != 0);
        toggles[which]->addListener (this);
        addAndMakeVisible (*toggles[which]);
    };
    addToggle (enable);
    addToggle (usbOnly);

    syncGroup = SettingsPageParts::makeGroup ("Sync Options");
    addAndMakeVisible (*syncGroup);
    for (auto t : { syncCpu, syncTempoPulse, syncTempoInterval, userCabNames })
        addToggle (t);

    advancedGroup = SettingsPageParts::makeGroup ("Parameter Polling Advanced");
    addAndMakeVisible (*advancedGroup);
    triggerLabel = SettingsPageParts::makeLabel ("Poll Parameter Values When...\n");
    addAndMakeVisible (*triggerLabel);
    for (auto t : { onPlace, onSelect, onModelChange, onParameterChange })
        addToggle (t);
    rateLabel = SettingsPageParts::makeLabel ("Parameter Polling Interval...\n");
    addAndMakeVisible (*rateLabel);

    // The value goes in with an asynchronous notification: once the page is up, a stored rate
    // outside 1-500 is stored back as the slider shows it.
    rateSlider = std::make_unique<SettingsPageParts::ValueBoxSlider>();
    rateSlider->setRange (1.0, 500.0, 1.0);
    rateSlider->setValue (ParamPollingRate.load(), juce::sendNotificationAsync);
    rateSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    rateSlider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 96, 20);
    rateSlider->setPopupDisplayEnabled (true, false, nullptr);
    rateSlider->setTextValueSuffix (" ms");
    rateSlider->addListener (this);
    addAndMakeVisible (*rateSlider);

    updateEnabledStates();
    setSize (600, 400);
}

PollingTabComponent::~PollingTabComponent()
{
    // A dependent option left ticked under a switched-off parent is dropped as the dialog closes.
    if (ParamPollingPlaceEffect.load() == 0)
        ParamPollingSelectEffect = 0;
    if (ParamPollingModelSelect.load() == 0)
        ParamPollingParamChange = 0;
}

void PollingTabComponent::resized()
{
    pollingGroup->setBounds (8, 4, 352, 88);
    toggles[enable]->setBounds (18, 24, 336, 24);
    toggles[usbOnly]->setBounds (38, 56, 316, 24);

    syncGroup->setBounds (8, 96, 352, 150);
    int y = 116;
    for (auto t : { syncCpu, syncTempoPulse, syncTempoInterval, userCabNames })
    {
        toggles[t]->setBounds (18, y, 336, 24);
        y += 31;
    }

    advancedGroup->setBounds (368, 4, 352, 242);
    triggerLabel->setBounds (378, 24, 330, 24);
    toggles[onPlace]->setBounds (378, 52, 330, 24);
    toggles[onSelect]->setBounds (398, 80, 310, 24);
    toggles[onModelChange]->setBounds (378, 108, 330, 24);
    toggles[onParameterChange]->setBounds (398, 136, 310, 24);
    rateLabel->setBounds (378, 170, 330, 24);
    rateSlider->setBounds (378, 200, 330, 24);
}

void PollingTabComponent::updateEnabledStates()
{
    const bool secondGeneration = DefaultProfile.load() == secondGenerationModel;
    const bool polling = ParamPolling.load() != 0;

    toggles[syncTempoPulse]->setEnabled (true);
    toggles[syncTempoInterval]->setEnabled (true);
    toggles[syncCpu]->setEnabled (secondGeneration);
    toggles[userCabNames]->setEnabled (secondGeneration);
    toggles[enable]->setEnabled (secondGeneration);

    const bool active = secondGeneration && polling;
    if (active)
    {
        toggles[enable]->setToggleState (true, juce::dontSendNotification);
        toggles[onPlace]->setToggleState (ParamPollingPlaceEffect.load() != 0, juce::dontSendNotification);
        toggles[onModelChange]->setToggleState (ParamPollingModelSelect.load() != 0, juce::dontSendNotification);
    }

    toggles[usbOnly]->setEnabled (active);
    toggles[onPlace]->setEnabled (active);
    toggles[onSelect]->setEnabled (active && ParamPollingPlaceEffect.load() != 0);
    toggles[onModelChange]->setEnabled (active);
    toggles[onParameterChange]->setEnabled (active && ParamPollingModelSelect.load() != 0);
    rateSlider->setEnabled (active);
    triggerLabel->setEnabled (active);
    rateLabel->setEnabled (active);
}

void PollingTabComponent::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < numToggles; ++i)
    {
        if (button != toggles[i].get())
            continue;

        pollingToggleRows[i].setting = button->getToggleState() ? 1 : 0;
        const bool syncOption = i == syncCpu || i == syncTempoPulse || i == syncTempoInterval || i == userCabNames;
        if (! syncOption)
            updateEnabledStates();
        return;
    }
}

void PollingTabComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != rateSlider.get())
        return;
    const int rate = (int) slider->getValue();
    ParamPollingRate = rate;
    ParamPollingRateParams = rate;
}
