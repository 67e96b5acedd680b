#include "dialogs/GUITabComponent.h"
#include "dialogs/ApplicationSettings.h"
#include "dialogs/SettingsPageStyle.h"
#include "mdi/MDIPanelWindow.h"
#include "config/AccessibilityColours.h"
#include "config/SettingsGlobals.h"
#include "widgets/Wyn_MagnifierComponent.h"
#include "widgets/Wyn_MagnifierContainer.h"

namespace
{
    void setUpRateSlider (juce::Slider& slider, const juce::String& id, int value, juce::Slider::Listener& page,
                          juce::Component& bubbleParent)
    {
        slider.setComponentID (id);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (1.0, 100.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setPopupDisplayEnabled (true, false, &bubbleParent);
        slider.addListener (&page);
    }

    void setUpColourSlider (juce::Slider& slider, const juce::String& name, double min, double max, double step,
                            float value, juce::Slider::Listener& page)
    {
        slider.setName (name);
        slider.setComponentID (name);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 80, 20);
        slider.setRange (min, max, step);
        slider.setValue (value, juce::dontSendNotification);
        slider.addListener (&page);
    }
}

juce::String GUITabComponent::actualOffsetText (int o)
{
    return "Bank File Offset = Actual (e.g. B:" + juce::String (o + 128) + "-" + juce::String (o + 255) + ")";
}

juce::String GUITabComponent::relativeOffsetText (int o)
{
    return "Bank File Offset = Relative (e.g. B:" + juce::String (o) + "-" + juce::String (o + 127) + ")";
}

GUITabComponent::GUITabComponent()
{
    setName ("GUITabComponent");

    offsetGroup.setText ("Preset Display Offset");
    drawingGroup.setText ("GUI Drawing");
    accessibilityGroup.setText ("Accessibility (experimental)");
    for (auto* group : { &offsetGroup, &drawingGroup, &accessibilityGroup })
        addAndMakeVisible (*group);

    const int offset = presetDisplayOffset.load();
    const int actual = ShowAcutalPresetNumbersInBankFiles.load();
    SettingsPageStyle::setUpToggle (offset0Toggle, "offset0", offset == 0, *this, 1);
    SettingsPageStyle::setUpToggle (offset1Toggle, "offset1", offset == 1, *this, 1);
    SettingsPageStyle::setUpToggle (actualToggle, "actual", actual == 1, *this, 2);
    SettingsPageStyle::setUpToggle (relativeToggle, "relative", actual == 0, *this, 2);
    updateBankFileTexts();
    for (auto* toggle : { &offset0Toggle, &offset1Toggle, &actualToggle, &relativeToggle })
        addAndMakeVisible (*toggle);

    SettingsPageStyle::styleLabel (guiRateLabel, "GUI Refresh Rate:");
    SettingsPageStyle::styleLabel (meterRateLabel, "Meter Refresh Rate:");
    setUpRateSlider (guiRateSlider, "guiRate", guiUpdateRate.load(), *this, *this);
    setUpRateSlider (meterRateSlider, "meterRate", meterUpdfateRate.load(), *this, *this);

    SettingsPageStyle::styleLabel (hueLabel, "Hue");
    SettingsPageStyle::styleLabel (saturationLabel, "Saturation");
    SettingsPageStyle::styleLabel (brightnessLabel, "Brightness");
    SettingsPageStyle::styleLabel (contrastLabel, "Contrast");
    setUpColourSlider (hueSlider, "hueSlider", -0.5, 0.5, 0.01, accessibilityHueShift.load(), *this);
    setUpColourSlider (saturationSlider, "saturationSlider", -8.0, 10.0, 0.05, accessibilitySaturation.load(), *this);
    setUpColourSlider (brightnessSlider, "brightnessSlider", 0.0, 2.0, 0.05, accessibilityBrightness.load(), *this);
    setUpColourSlider (contrastSlider, "constrastSlider", -100.0, 100.0, 1.0, accessibilityContrast.load(), *this);

    invertToggle.setName ("invertToggle");
    SettingsPageStyle::setUpToggle (invertToggle, "invertToggle", accessibilityInvertColours.load(), *this);
    resetButton.setName ("resetButton");
    resetButton.setComponentID ("resetButton");
    resetButton.addListener (this);

    for (juce::Component* c : { (juce::Component*) &guiRateLabel, (juce::Component*) &meterRateLabel,
                                (juce::Component*) &guiRateSlider, (juce::Component*) &meterRateSlider,
                                (juce::Component*) &hueLabel, (juce::Component*) &saturationLabel,
                                (juce::Component*) &brightnessLabel, (juce::Component*) &contrastLabel,
                                (juce::Component*) &hueSlider, (juce::Component*) &saturationSlider,
                                (juce::Component*) &brightnessSlider, (juce::Component*) &contrastSlider,
                                (juce::Component*) &invertToggle, (juce::Component*) &resetButton })
        addAndMakeVisible (*c);

    setSize (600, 400);
}

GUITabComponent::~GUITabComponent()
{
    for (auto* b : { &offset0Toggle, &offset1Toggle, &actualToggle, &relativeToggle, &invertToggle })
        b->removeListener (this);
    resetButton.removeListener (this);
    for (auto* s : { &guiRateSlider, &meterRateSlider, &hueSlider, &saturationSlider, &brightnessSlider, &contrastSlider })
        s->removeListener (this);
}

void GUITabComponent::resized()
{
    offsetGroup.setBounds (10, 5, 340, 160);
    offset0Toggle.setBounds (20, 28, 320, 24);
    offset1Toggle.setBounds (20, 56, 320, 24);
    actualToggle.setBounds (20, 96, 320, 24);
    relativeToggle.setBounds (20, 124, 320, 24);

    drawingGroup.setBounds (10, 172, 340, 100);
    guiRateLabel.setBounds (20, 196, 140, 24);
    guiRateSlider.setBounds (160, 196, 180, 24);
    meterRateLabel.setBounds (20, 232, 140, 24);
    meterRateSlider.setBounds (160, 232, 180, 24);

    accessibilityGroup.setBounds (360, 5, 358, 220);
    int y = 28;
    const std::pair<juce::Label*, juce::Slider*> rows[] = { { &hueLabel, &hueSlider },
                                                            { &saturationLabel, &saturationSlider },
                                                            { &brightnessLabel, &brightnessSlider },
                                                            { &contrastLabel, &contrastSlider } };
    for (auto [label, slider] : rows)
    {
        label->setBounds (370, y, 90, 24);
        slider->setBounds (460, y, 250, 24);
        y += 34;
    }
    invertToggle.setBounds (370, y + 4, 160, 24);
    resetButton.setBounds (610, y + 4, 100, 24);
}

void GUITabComponent::updateBankFileTexts()
{
    const int offset = presetDisplayOffset.load();
    actualToggle.setButtonText (actualOffsetText (offset));
    relativeToggle.setButtonText (relativeOffsetText (offset));
}

void GUITabComponent::accessibilityColoursChanged()
{
    accessibilityAdjustmentsActive = true;
    ++accessibilityChanged;
}

void GUITabComponent::buttonClicked (juce::Button* button)
{
    // Radio toggles also report being switched off by their partner: only the one now on acts.
    const bool on = button->getToggleState();
    if (button == &offset0Toggle && on)
    {
        presetDisplayOffset = 0;
        offset1Toggle.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &offset1Toggle && on)
    {
        presetDisplayOffset = 1;
        offset0Toggle.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &actualToggle && on)
    {
        ShowAcutalPresetNumbersInBankFiles = 1;
        relativeToggle.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &relativeToggle && on)
    {
        ShowAcutalPresetNumbersInBankFiles = 0;
        actualToggle.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &invertToggle)
    {
        accessibilityInvertColours = on;
        accessibilityColoursChanged();
    }
    else if (button == &resetButton)
    {
        resetAccessibilityColours();
        ++accessibilityChanged;
        invertToggle.setToggleState (false, juce::dontSendNotification);
        hueSlider.setValue (0.0, juce::dontSendNotification);
        saturationSlider.setValue (1.0, juce::dontSendNotification);
        brightnessSlider.setValue (1.0, juce::dontSendNotification);
        contrastSlider.setValue (0.0, juce::dontSendNotification);
    }

    windowStep();
    updateBankFileTexts();
    repaintOwner();
}

void GUITabComponent::sliderValueChanged (juce::Slider* slider)
{
    const auto value = slider->getValue();
    if (slider == &guiRateSlider)             guiUpdateRate = (int) value;
    else if (slider == &meterRateSlider)      meterUpdfateRate = (int) value;
    else if (slider == &hueSlider)            { accessibilityHueShift = (float) value; accessibilityColoursChanged(); }
    else if (slider == &saturationSlider)     { accessibilitySaturation = (float) value; accessibilityColoursChanged(); }
    else if (slider == &brightnessSlider)     { accessibilityBrightness = (float) value; accessibilityColoursChanged(); }
    else if (slider == &contrastSlider)       { accessibilityContrast = (float) value; accessibilityColoursChanged(); }

    windowStep();
    repaintOwner();
}

Wyn_MagnifierContainer* GUITabComponent::findMagnifierContainer() const
{
    auto* settings = findParentComponentOfClass<ApplicationSettings>();
    auto* opener = settings != nullptr ? settings->getOwnerComponent() : nullptr;
    return opener != nullptr ? Wyn_MagnifierContainer::findEnclosing (*opener) : nullptr;
}

void GUITabComponent::windowStep()
{
    // The filter shows only while the interface is drawn at a scale other than 1: an unscaled
    // window is widened a little to show it.
    auto* container = findMagnifierContainer();
    auto* window = container != nullptr ? container->getHostWindow() : nullptr;
    auto* magnifier = container != nullptr ? container->getMagnifier() : nullptr;
    if (window == nullptr || magnifier == nullptr)
        return;

    const bool active = accessibilityAdjustmentsActive.load();
    if (! windowWidened && active)
    {
        if (magnifier->getScaleFactor() != 1.0)
            return;
        windowWidened = true;
        widthBeforeWidening = window->getWidth();
        window->setSize (widenedWidth (window->getWidth()), window->getHeight());
    }
    else if (! active && windowWidened)
    {
        windowWidened = false;
        if (auto* main = MDIPanelWindow::asMainWindow (window))
            main->resizeToEditor (false);
        else
            window->setSize (widthBeforeWidening, window->getHeight());
    }
}

void GUITabComponent::repaintOwner()
{
    auto* settings = findParentComponentOfClass<ApplicationSettings>();
    if (auto* opener = settings != nullptr ? settings->getOwnerComponent() : nullptr)
        opener->getTopLevelComponent()->repaint();
}
