#include "app/CustomSplash.h"
#include "config/SkinManager.h"

CustomSplash::CustomSplash()
    : juce::SplashScreen ("Loading Orvo-Edit...", width, height, true),
      splashImage (getSkinImageByHash (juce::String ("splash.png").hashCode64()))
{
}

void CustomSplash::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImageAt (splashImage, 0, 0, false);
    g.setColour (juce::Colours::white);
    g.drawText ("LOADING Orvo-Edit...", 10, 100, 200, 24, juce::Justification::centredLeft, false);
}

CustomSplash* CustomSplash::showSplash()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return nullptr;

    auto* splash = new CustomSplash();
    splash->deleteAfterDelay (juce::RelativeTime::milliseconds (minimumShowMs), true);
    return splash;
}
