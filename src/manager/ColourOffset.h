#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The manager's two colour rules. A colour offset o brightens a colour for o >= 0 (each of red,
    green and blue c becomes 255 - (255 - c) / (1 + o)) and darkens it for o < 0 (c / (1 - o)),
    fractions dropped, alpha kept. The contrasting colour of a colour is black when its red,
    green and blue add up to 384 or more, else white.                                          */
namespace ColourOffset
{
    inline juce::uint8 offsetComponent (juce::uint8 c, double offset)
    {
        const double v = offset >= 0.0 ? 255.0 - (255.0 - c) / (1.0 + offset) : c / (1.0 - offset);
        return (juce::uint8) juce::jlimit (0, 255, (int) v);
    }

    inline juce::Colour apply (juce::Colour colour, double offset)
    {
        return juce::Colour (offsetComponent (colour.getRed(), offset), offsetComponent (colour.getGreen(), offset),
                             offsetComponent (colour.getBlue(), offset), colour.getAlpha());
    }

    inline juce::Colour contrasting (juce::Colour colour)
    {
        return colour.getRed() + colour.getGreen() + colour.getBlue() >= 384 ? juce::Colours::black : juce::Colours::white;
    }
}
