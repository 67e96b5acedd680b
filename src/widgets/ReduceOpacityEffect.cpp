#include "widgets/ReduceOpacityEffect.h"

void ReduceOpacityEffect::applyEffect (juce::Image& sourceImage, juce::Graphics& destContext,
                                       float /*scaleFactor*/, float alpha)
{
    // The context is already scaled back to the component's size by the caller.
    destContext.setOpacity (alpha * opacity);
    destContext.drawImageAt (sourceImage, 0, 0);
}
