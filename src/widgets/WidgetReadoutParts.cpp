#include "widgets/WidgetReadoutParts.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"

WidgetReadoutParts WidgetReadoutParts::make (juce::Component& owner, juce::ChangeListener& listener,
                                             const Look& look, juce::Point<int> offset)
{
    constexpr int centred = 36;
    constexpr int leftAndCentred = 33;

    WidgetReadoutParts parts;
    parts.readout = std::make_unique<KestrixReadout> (look.readoutImage, look.readoutFont, look.readoutFontHeight,
                                                      look.readoutColour, false, juce::Justification (centred));
    owner.addAndMakeVisible (*parts.readout);
    parts.readout->addChangeListener (&listener);
    parts.readout->setTopLeftPosition (look.readoutPosition);

    auto unitFontName = look.unitFont;
    auto unitFontHeight = look.unitFontHeight;
    auto unitColour = look.unitColour;
    auto unitPosition = look.unitPosition;
    if (look.unitFont.isEmpty())
    {
        unitFontName = look.labelFont;
        unitFontHeight = 12.0f;
        unitColour = juce::Colour (0xFF555555);
        unitPosition = { parts.readout->getRight() - offset.x, look.readoutPosition.y - offset.y };
    }

    parts.unitLabel = std::make_unique<KestrixLabel> (look.unitText, unitFontName, unitFontHeight, unitColour,
                                                      juce::Justification (leftAndCentred));
    owner.addAndMakeVisible (*parts.unitLabel);
    parts.unitLabel->setBounds (unitPosition.x + offset.x, unitPosition.y + offset.y, 30, parts.readout->getHeight());
    return parts;
}
