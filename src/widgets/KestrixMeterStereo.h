#pragma once

#include "widgets/KestrixDisplayWidget.h"
#include "widgets/KestrixFunctors.h"

class KestrixLabel;
class KestrixSlider;

/*  A two-channel bar meter (left channel in the upper half, right in the lower) with a caption,
    a scale drawn over the bar and a level pin lying on top of it. The meter's value is the pin's
    position, inverted; moving the pin is reported as the meter's own change. The levels come
    from a functor that the meter owns.                                                          */
class KestrixMeterStereo : public KestrixDisplayWidget,
                           private juce::Timer,
                           public juce::ChangeBroadcaster,
                           private juce::ChangeListener
{
public:
    // The justification is not used: the caption is always right-aligned and vertically centred.
    KestrixMeterStereo (const juce::String& name, const juce::String& labelText, const juce::String& fontName,
                        juce::Colour fontColour, float fontSize, juce::Justification justification,
                        const juce::String& imageOn, const juce::String& imageOff, const juce::String& imageScale,
                        const juce::String& imagePinUp, const juce::String& imagePinOver, const juce::String& imagePinDown,
                        int imageScaleOffsetX, int imageScaleOffsetY);
    ~KestrixMeterStereo() override;

    void startRefreshTimer();
    // Active: the level pin shows its own images for mouse over and pressed; inactive: its
    // normal image in every state.
    void setPinImagesActive (bool active);
    bool arePinImagesActive() const noexcept               { return pinImagesActive; }
    void setValueSource (std::unique_ptr<TDoublePointerFunctor> source);

    double getShownFraction (int channel) const noexcept   { return shownFractions[channel & 1]; }
    double getHeldLevel (int channel) const noexcept       { return heldLevels[channel & 1]; }
    int getMeterY() const noexcept                         { return barY; }
    KestrixSlider& getPinSlider() noexcept                 { return *pinSlider; }
    KestrixLabel& getCaption() noexcept                    { return *caption; }

    static constexpr int captionWidth = 32;

    // iKestrixWidget
    // Places the pin at 1 - value, without a change message.
    void setValue (double value, bool notify) override;
    double getValue() override;
    juce::String getWidgetType() const override             { return "MeterStereo"; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override       {}
    void resized() override                                 {}

    // One refresh (public so that a test steps the meter by hand instead of waiting for its
    // timer); isTimerRunning tells that the refresh timer was started.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::String labelText;
    std::unique_ptr<KestrixSlider> pinSlider;
    double heldLevels[2] { 0.0, 0.0 };
    int barX = captionWidth, barY = 0;
    int overlayOffsetX = 0, overlayOffsetY = 0;
    juce::Image baseImage, levelImage, overlayImage;
    std::unique_ptr<TDoublePointerFunctor> valueSource;
    int refreshPeriod;
    double decayFactor = 0.9;
    double shownFractions[2] { 0.0, 0.0 };
    bool fixedPeriod = false;
    int scale = 1;
    int barWidth = 0, barHeight = 0;
    std::unique_ptr<KestrixLabel> caption;
    juce::String pinUpName, pinOverName, pinDownName;
    bool pinImagesActive = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixMeterStereo)
};
