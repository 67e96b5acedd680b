#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace SkinDrawables
{
    // A skin image as a drawable, for the framework's image buttons (drawn at its natural size).
    inline std::unique_ptr<juce::Drawable> of (const juce::Image& image)
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }
}
