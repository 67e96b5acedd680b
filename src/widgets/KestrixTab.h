#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A tab button drawn on a skin background image, with its name in a skin font. The name shows
    only while the tab is inside the editor. Nothing in the editor builds one: it belongs to the
    widget set for a panel that wants skinned tabs.                                           */
class KestrixTab : public juce::Button,
                   public juce::ChangeBroadcaster
{
public:
    // The tab takes the background image's size.
    KestrixTab (const juce::String& tabName, const juce::String& skinFontName, juce::Colour textColour,
                const juce::String& backgroundImage);

    const juce::String& getTabName() const noexcept   { return tabName; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void resized() override   {}

    static constexpr float textHeight = 14.0f;

private:
    juce::String tabName, fontName;
    juce::Colour textColour;
    juce::Image background, secondImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixTab)
};
