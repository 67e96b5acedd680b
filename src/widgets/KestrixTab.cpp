#include "widgets/KestrixTab.h"
#include "uiframe/iEditorRoot.h"
#include "config/SkinManager.h"

KestrixTab::KestrixTab (const juce::String& name, const juce::String& skinFontName, juce::Colour colour,
                        const juce::String& backgroundImage)
    : juce::Button (name), tabName (name), fontName (skinFontName), textColour (colour)
{
    background = getSkinImageByHash (backgroundImage.hashCode64());
    setSize (background.getWidth(), background.getHeight());
}

void KestrixTab::paintButton (juce::Graphics& g, bool, bool)
{
    g.drawImageAt (background, 0, 0);

    if (iEditorRoot::holding (*this) == nullptr)
        return;

    juce::Typeface::Ptr face (getSkinTypeface (fontName));
    g.setFont ((face != nullptr ? juce::Font (face) : juce::Font()).withHeight (textHeight));
    g.setColour (textColour);
    g.drawFittedText (tabName, 0, 0, background.getWidth(), background.getHeight(), juce::Justification::centred, 1);
}
