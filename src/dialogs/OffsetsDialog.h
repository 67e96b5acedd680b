#pragma once

#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>

class TunerComponent;
class KestrixKnob;

/*  "Tuner Offsets...": the six per-string offsets of the tuner, in cents, from the high E string
    ("E 1") to the low E string ("E 6"). Each knob writes its engine global the moment it turns;
    OK only closes the window, and closing it any other way keeps every change too.             */
class OffsetsDialog : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeListener
{
public:
    explicit OffsetsDialog (TunerComponent* tunerPanel);
    ~OffsetsDialog() override;

    static constexpr int stringCount = 6;
    static constexpr int firstParameterId = 15;

    // Shows the dialog centred over the given component (the screen when null).
    static int run (TunerComponent* tunerPanel, juce::Component* centreAround);

    void refreshValues();

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

    KestrixKnob& getKnob (int index) noexcept   { return *offsetKnobs[(size_t) index]; }
    juce::TextButton& getOkButton() noexcept    { return okButton; }

private:
    TunerComponent* tunerPanel = nullptr;
    std::array<std::unique_ptr<KestrixKnob>, stringCount> offsetKnobs;
    OrvoTextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OffsetsDialog)
};
