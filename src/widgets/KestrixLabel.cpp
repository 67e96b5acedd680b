#include "widgets/KestrixLabel.h"
#include "uiframe/iEditorRoot.h"
#include "config/SkinManager.h"

KestrixLabel::KestrixLabel (const juce::String& initialText, const juce::String& font, float height,
                            juce::Colour textColour, juce::Justification just, bool flagToKeep)
    : text (initialText), fontName (font), fontHeight (height), colour (textColour),
      justification (just), flag (flagToKeep)
{
    setName (initialText);
}

KestrixLabel::~KestrixLabel() = default;

void KestrixLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

juce::Font KestrixLabel::getFontForPaint()
{
    if (iEditorRoot::holding (*this) == nullptr || fontName.isEmpty())
    {
        if (defaultFont == nullptr)
            defaultFont = std::make_unique<juce::Font> (13.0f);
        return *defaultFont;
    }

    if (skinFont == nullptr)
    {
        juce::Typeface::Ptr face (getSkinTypeface (fontName));
        skinFont = face != nullptr ? std::make_unique<juce::Font> (face) : std::make_unique<juce::Font>();
    }
    skinFont->setHeight (fontHeight);
    return *skinFont;
}

void KestrixLabel::paint (juce::Graphics& g)
{
    g.setFont (getFontForPaint());
    g.setColour (colour);
    g.drawFittedText (text, getLocalBounds(), justification, 3, 1.0f);
}
