#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class KestrixLabel;
class KestrixReadout;

/*  The value readout and the unit label beside it, made and placed as the knob and the slider
    place them: the readout centred at its (already shifted) position, the unit label 30 pixels
    wide, as high as the readout, right of it unless a unit font and position are given.       */
struct WidgetReadoutParts
{
    std::unique_ptr<KestrixReadout> readout;
    std::unique_ptr<KestrixLabel> unitLabel;

    struct Look
    {
        juce::String readoutImage, readoutFont;
        float readoutFontHeight = 12.0f;
        juce::Colour readoutColour;
        juce::Point<int> readoutPosition;     // shifted by the offset already
        juce::String unitFont, labelFont;     // an empty unit font takes the label font and the defaults
        juce::Colour unitColour;
        float unitFontHeight = 12.0f;
        juce::Point<int> unitPosition;
        juce::String unitText;
    };

    // Adds both to the owner as visible children and has the listener hear the readout.
    static WidgetReadoutParts make (juce::Component& owner, juce::ChangeListener& listener,
                                    const Look& look, juce::Point<int> offset);
};
