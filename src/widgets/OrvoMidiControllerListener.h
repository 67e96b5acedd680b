#pragma once

#include "widgets/KestrixDisplayWidget.h"
#include "widgets/KestrixFunctors.h"

class KestrixLabel;
class KestrixReadout;

/*  Shows the number of the last MIDI controller the document received, polled from a functor
    that every listener of a page shares (not owned). It edits nothing and, alone among the
    widgets, broadcasts no changes.                                                               */
class OrvoMidiControllerListener : public KestrixDisplayWidget,
                                   private juce::Timer
{
public:
    // The label justification and the last argument are not used: the caption is left-aligned.
    OrvoMidiControllerListener (const juce::String& name, const juce::String& labelText,
                                const juce::String& labelFontName, juce::Colour labelFontColour,
                                float labelFontSize, juce::Justification labelJustification,
                                const juce::String& readoutImageName, const juce::String& readoutFontName,
                                juce::Colour readoutFontColour, float readoutFontSize,
                                juce::Justification readoutJustification);
    ~OrvoMidiControllerListener() override;

    void setValueSource (TIntFunctor* source)   { valueSource = source; }
    // The first tick comes after the polling period, every later one after a GUI refresh period.
    void startPolling();

    KestrixReadout& getReadout() noexcept        { return *readout; }

    static constexpr int leftMargin = 10;
    static constexpr int widgetWidth = 250;

    // iKestrixWidget
    // Stores the nearest number (halves to even); the readout changes only at the next tick.
    void setValue (double value, bool notify) override;
    double getValue() override                              { return controllerNumber; }
    juce::String getWidgetType() const override             { return "MidiControllerListener"; }

    void mouseDown (const juce::MouseEvent&) override       {}
    void paint (juce::Graphics&) override                   {}
    void resized() override                                 {}

    // One poll (public so that a test steps it by hand instead of waiting for the timer);
    // isTimerRunning tells that polling was started.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    juce::String labelText;
    int controllerNumber = 0;
    TIntFunctor* valueSource = nullptr;
    std::unique_ptr<KestrixReadout> readout;
    std::unique_ptr<KestrixLabel> caption;
    int pollingPeriod;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoMidiControllerListener)
};
