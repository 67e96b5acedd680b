#include "editor/EditorPageTab.h"
#include "uiframe/NoKeyboard.h"

EditorPageTab::EditorPageTab (const juce::String& pageName, const Looks& looksToUse, juce::Typeface* typeface,
                              float fontHeight, juce::Point<int> offset)
    : juce::Button (pageName), looks (looksToUse), textOffset (offset)
{
    setButtonText (pageName);
    font = typeface != nullptr ? juce::Font (juce::Typeface::Ptr (typeface)) : juce::Font();
    font.setHeight (fontHeight);
    setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    // The tab is deleted by the page it asks for, and is drawn with no ring: a click leaves the
    // keyboard where it was.
    NoKeyboard::keepOff (*this);
}

void EditorPageTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const juce::Image* image = &looks.normal;
    juce::Colour text = looks.normalText;

    if (! isEnabled())
    {
        image = &looks.disabled;
        text = looks.disabledText;
    }
    else if (down)
    {
        image = &looks.down;
        text = looks.downText;
    }
    else if (highlighted)
    {
        image = &looks.over;
        text = looks.overText;
    }

    if (image->isValid())
        g.drawImageAt (*image, 0, 0);

    if (! text.isTransparent())
    {
        g.setColour (text);
        g.setFont (font);
        g.drawText (getButtonText(), getLocalBounds().translated (textOffset.x, textOffset.y),
                    juce::Justification::centred, false);
    }
}
