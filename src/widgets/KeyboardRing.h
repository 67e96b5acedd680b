#pragma once

#include "widgets/Wyn_LookAndFeel.h"

/*  The keyboard ring of a control that draws itself and takes its own keys (the manager's lists
    and trees, where the arrows, Return and Delete act): the look-and-feel's ring round its
    edge while it holds the keyboard, so that of two lists side by side the one the keys reach
    shows. Call from paintOverChildren, and repaint on focus changes.                        */
namespace KeyboardRing
{
    inline void drawIfFocused (juce::Graphics& g, juce::Component& c)
    {
        if (! c.hasKeyboardFocus (true))
            return;
        const auto* look = Wyn_LookAndFeel::getGlobal();
        Wyn_LookAndFeel::drawFocusRing (g, c.getLocalBounds().toFloat(),
                                        look != nullptr ? look->getFocusRingColour() : juce::Colour (0xffe8a33d));
    }
}
