#pragma once

#include "widgets/KestrixDisplayWidget.h"

class KestrixLabel;

/*  An on/off lamp with an optional caption to its left. With auto-off it goes dark by itself one
    GUI refresh period after it was last painted lit, so a short pulse (activity) stays visible.
    It edits nothing; it is a widget so pages and the strip can hold it like the others.           */
class KestrixLed : public KestrixDisplayWidget,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    // The justification is not used: a caption is always right-aligned and vertically centred.
    KestrixLed (const juce::String& name, const juce::String& labelText, const juce::String& fontName,
                juce::Colour fontColour, float fontSize, juce::Justification justification,
                const juce::String& imageOn, const juce::String& imageOff, int autoOff);
    // Without caption, sized to the off image.
    KestrixLed (const juce::String& name, const juce::String& imageOn, const juce::String& imageOff, int autoOff);
    ~KestrixLed() override;

    // Repaints only when the state changes.
    void setState (bool shouldBeLit);
    bool isLit() const noexcept   { return lit; }
    // Lights the lamp and turns it off one GUI refresh period later (a beat of the tempo).
    void flash();

    static constexpr int captionWidth = 32;

    // iKestrixWidget
    void setValue (double newValue, bool notify) override;
    double getValue() override                              { return value; }
    juce::String getWidgetType() const override             { return "Led"; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override       {}
    void resized() override                                 {}

    // The end of a lit period (public so that a test steps it by hand instead of waiting a
    // refresh period); isTimerRunning tells that the period was started.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    juce::String labelText;
    int lampX = 0, lampY = 0;
    juce::Image offImage, onImage;
    bool lit = false;
    double value = 0.0;
    int autoOff = 0;
    std::unique_ptr<KestrixLabel> caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixLed)
};
