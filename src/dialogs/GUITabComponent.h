#pragma once

#include "dialogs/SettingsPageParts.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

class Wyn_MagnifierContainer;

/*  The "GUI" page: preset number offsets, the interface and meter refresh intervals and the
    accessibility colour filter of the whole interface. The filter shows only while the interface
    is drawn at a scale other than 1.0, so the first change of it widens an unscaled main window
    by 1 % (once per opening); "Reset" in the same opening puts the window back. The window and
    its scale are found through the magnifier that shows the settings' opener.              */
class GUITabComponent : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Slider::Listener
{
public:
    GUITabComponent();
    ~GUITabComponent() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    bool hasWidenedWindow() const noexcept   { return windowWidened; }

    // The widened width: 1 % more, truncated to whole pixels.
    static int widenedWidth (int width) noexcept   { return (int) ((double) width * 1.01); }

    static juce::String actualOffsetText (int offset);
    static juce::String relativeOffsetText (int offset);

private:
    void windowStep();
    void updateBankFileTexts();
    void repaintOwner();
    void accessibilityColoursChanged();
    // The magnifier that shows the opener of the settings, when there is one.
    Wyn_MagnifierContainer* findMagnifierContainer() const;

    bool windowWidened = false;
    int widthBeforeWidening = 0;

    juce::GroupComponent offsetGroup, drawingGroup, accessibilityGroup;
    TickBox offset0Toggle { "Display Offset = 0 (e.g. 0-127)" };
    TickBox offset1Toggle { "Display Offset = 1 (e.g. 1-128)" };
    TickBox actualToggle, relativeToggle;
    juce::Label guiRateLabel, meterRateLabel, hueLabel, saturationLabel, brightnessLabel, contrastLabel;
    SettingsPageParts::ValueBoxSlider guiRateSlider, meterRateSlider, hueSlider, saturationSlider, brightnessSlider, contrastSlider;
    TickBox invertToggle { "Invert Colors" };
    OrvoTextButton resetButton { "Reset" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUITabComponent)
};
