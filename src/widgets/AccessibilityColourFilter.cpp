#include "widgets/AccessibilityColourFilter.h"
#include "config/SettingsGlobals.h"

AccessibilityColourFilter::Settings AccessibilityColourFilter::Settings::current()
{
    Settings s;
    s.invert = accessibilityInvertColours.load();
    s.colourAdjustEnabled = accessibilityColourAdjustEnabled.load();
    s.hueShift = accessibilityHueShift.load();
    s.saturation = accessibilitySaturation.load();
    s.brightness = accessibilityBrightness.load();
    s.contrast = accessibilityContrast.load();
    return s;
}

bool AccessibilityColourFilter::Settings::adjustsColour() const noexcept
{
    return colourAdjustEnabled && (hueShift != 0.0f || saturation != 1.0f || brightness != 1.0f || contrast != 0.0f);
}

double AccessibilityColourFilter::contrastFactor (float contrast) noexcept
{
    const double f = ((double) contrast + 100.0) / 100.0;
    return f * f;
}

juce::uint8 AccessibilityColourFilter::applyContrast (juce::uint8 channel, double k) noexcept
{
    const double v = (((double) channel / 255.0 - 0.5) * k + 0.5) * 255.0;
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v));
}

juce::Colour AccessibilityColourFilter::filterColour (juce::Colour colour, const Settings& s)
{
    if (s.invert)
        colour = juce::Colour ((juce::uint8) (255 - colour.getRed()), (juce::uint8) (255 - colour.getGreen()),
                               (juce::uint8) (255 - colour.getBlue()), colour.getAlpha());

    if (! s.adjustsColour())
        return colour;

    float h = 0.0f, sat = 0.0f, b = 0.0f;
    colour.getHSB (h, sat, b);
    // The colour constructor wraps the hue and limits saturation and brightness to 0..1.
    colour = juce::Colour (h + s.hueShift, sat * s.saturation, b * s.brightness, colour.getAlpha());

    if (s.contrast != 0.0f)
    {
        const auto k = contrastFactor (s.contrast);
        colour = juce::Colour (applyContrast (colour.getRed(), k), applyContrast (colour.getGreen(), k),
                               applyContrast (colour.getBlue(), k), colour.getAlpha());
    }
    return colour;
}

void AccessibilityColourFilter::filterImage (juce::Image& image, const Settings& s)
{
    if (! s.invert && ! s.adjustsColour())
        return;

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.setPixelColour (x, y, filterColour (pixels.getPixelColour (x, y), s));
}

void AccessibilityColourFilter::applyEffect (juce::Image& image, juce::Graphics& g, float, float alpha)
{
    filterImage (image, Settings::current());
    g.setOpacity (alpha);
    g.drawImageAt (image, 0, 0);
}
