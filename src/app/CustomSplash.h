#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/*  The splash shown while the editor is built: the skin's "splash.png" with the loading line.
    It removes itself after 4 seconds or at the first click; one still open at shut-down goes
    with the other objects deleted then.                                                     */
class CustomSplash : public juce::SplashScreen   // the framework's splash is already deleted at shut-down
{
public:
    CustomSplash();

    void paint (juce::Graphics&) override;

    static constexpr int width = 314;
    static constexpr int height = 150;
    static constexpr int minimumShowMs = 4000;

    // Shows the splash when there is a screen to show it on; returns it (or null).
    static CustomSplash* showSplash();

private:
    juce::Image splashImage;
};
