#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The accessibility colour filter of the magnified interface: inversion, then hue, saturation
    and brightness, then contrast, over every pixel of the rendered editor. It reads the
    program-wide accessibility values when it draws; the magnifier sets it as its component
    effect only while adjustments are active and the scale is not exactly 1.                  */
class AccessibilityColourFilter : public juce::ImageEffectFilter
{
public:
    struct Settings
    {
        bool invert = false;
        bool colourAdjustEnabled = true;
        float hueShift = 0.0f, saturation = 1.0f, brightness = 1.0f, contrast = 0.0f;

        // The values as the GUI settings have set them at this moment.
        static Settings current();
        bool adjustsColour() const noexcept;
    };

    // k = ((contrast + 100) / 100) squared: 0 leaves a channel, 100 quadruples its distance from
    // the middle grey.
    static double contrastFactor (float contrast) noexcept;
    static juce::uint8 applyContrast (juce::uint8 channel, double k) noexcept;

    // One pixel as the filter leaves it (alpha kept).
    static juce::Colour filterColour (juce::Colour colour, const Settings& settings);
    static void filterImage (juce::Image& image, const Settings& settings);

    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext,
                      float scaleFactor, float alpha) override;
};
