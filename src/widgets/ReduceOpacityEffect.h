#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Draws a component at a fraction of its opacity: the dimming of a locked widget. Kept for the
    widget's whole life and set as its component effect while locked.                         */
class ReduceOpacityEffect : public juce::ImageEffectFilter
{
public:
    explicit ReduceOpacityEffect (float opacityToUse) noexcept : opacity (opacityToUse) {}

    float getOpacity() const noexcept   { return opacity; }

    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext,
                      float scaleFactor, float alpha) override;

private:
    float opacity;
};
