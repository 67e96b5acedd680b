#pragma once

#include "widgets/KestrixDisplayWidget.h"
#include "widgets/KestrixFunctors.h"

class KestrixLabel;

/*  A horizontal bar meter with a caption in the first 32 pixels. It holds peaks and lets them
    decay, either fed by its owner (setValue, or on request by a change message at each tick) or
    pulling its level from a functor it owns.                                                     */
class KestrixMeter : public KestrixDisplayWidget,
                     private juce::Timer,
                     public juce::ChangeBroadcaster
{
public:
    // The justification is not used: the caption is always right-aligned and vertically centred.
    KestrixMeter (const juce::String& name, const juce::String& labelText, const juce::String& fontName,
                  juce::Colour fontColour, float fontSize, juce::Justification justification,
                  const juce::String& levelImageName, const juce::String& baseImageName);
    ~KestrixMeter() override;

    // A fixed period: the timer keeps it instead of following the setting meterUpdfateRate.
    void setRefreshInterval (int milliseconds);
    void startRefreshTimer();
    // Multiplier from the held level to the shown fraction of the bar.
    void setScale (int multiplier);
    void setDecayFactor (double factor)                        { decayFactor = factor; }
    void setValueSource (std::unique_ptr<TDoubleFunctor> source);

    int getScale() const noexcept                  { return scale; }
    double getDecayFactor() const noexcept         { return decayFactor; }
    int getRefreshInterval() const noexcept        { return refreshPeriod; }
    bool hasFixedRefreshInterval() const noexcept  { return fixedPeriod; }
    double getShownFraction() const noexcept       { return shownFraction; }

    // One step of peak hold and decay: a higher level (or any level when there is no decay) is
    // taken; otherwise the held level decays, and below 0.001 drops to 0.
    static double holdAndDecay (double held, double level, double decayFactor) noexcept;
    // The part of the bar a held level fills: held x scale within 0..1.
    static double fractionFor (double held, int scale) noexcept;

    static constexpr int captionWidth = 32;
    // What a meter reports as its range: the level's own 0..1.
    static constexpr Range levelRange { 0.0, 1.0, 0.001 };

    // iKestrixWidget
    // One decay step with the value; sends no change message.
    void setValue (double value, bool notify) override;
    double getValue() override                              { return heldLevel; }
    juce::String getWidgetType() const override             { return "Meter"; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override       {}
    void resized() override                                 {}

    // One refresh (public so that a test steps the meter by hand instead of waiting for its
    // timer); isTimerRunning tells that the refresh timer was started.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    void step (double level);

    juce::String labelText;
    double heldLevel = 0.0;
    int barX = captionWidth, barY = 0;
    juce::Image baseImage, levelImage;
    std::unique_ptr<TDoubleFunctor> valueSource;
    int refreshPeriod;
    double decayFactor = 0.9;
    double shownFraction = 0.0;
    bool fixedPeriod = false;
    int barHeight = 0, barWidth = 0;
    int scale = 10;
    std::unique_ptr<KestrixLabel> caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixMeter)
};
