#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The transfer bar in a view's footer: the device link's current progress, read afresh at
    every refresh (the link points it elsewhere whenever another processor host becomes
    current), and a cancel button that ends the current host's transfers.                    */
class Wyn_ProgressWidgetComponent : public juce::Component,
                                    public juce::Button::Listener,
                                    private juce::Timer
{
public:
    Wyn_ProgressWidgetComponent();
    ~Wyn_ProgressWidgetComponent() override;

    // Where the value comes from: the device link's by default (-1 when it has none).
    using ProgressSource = std::function<double()>;
    void setProgressSource (ProgressSource source)   { progressSource = std::move (source); }

    // One refresh: reads the value, shows it, and returns the delay before the next refresh
    // (100 ms once complete, 3 ms from half way, else 10 ms).
    int refresh();
    double getShownValue() const noexcept   { return shown; }
    juce::String getText() const;
    int getRepaintCount() const noexcept    { return repaints; }
    juce::ImageButton& getCancelButton() noexcept   { return cancelButton; }
    juce::Rectangle<int> getBarBounds() const noexcept   { return barBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void buttonClicked (juce::Button*) override;

private:
    void timerCallback() override   { startTimer (refresh()); }

    ProgressSource progressSource;
    juce::ImageButton cancelButton { "Cancel" };
    juce::Rectangle<int> barBounds;
    double shown = 0.0;
    juce::String shownText;   // the batch's own words ("Preset 36 of 128"); empty: a percentage
    bool hasShown = false;
    int repaints = 0;
};
