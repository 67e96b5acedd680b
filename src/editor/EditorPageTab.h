#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  One page tab of the effect editor: an image button that shows the page name. Its images and
    text colours follow its state (normal, mouse over, pressed, disabled); the selected tab has
    its own normal and mouse-over looks, and nothing while disabled. The button's name is the page
    name, which is what the panel acts on when it is clicked.                                  */
class EditorPageTab : public juce::Button
{
public:
    struct Looks
    {
        juce::Image normal, over, down, disabled;
        juce::Colour normalText, overText, downText, disabledText;
    };

    EditorPageTab (const juce::String& pageName, const Looks& looks, juce::Typeface* typeface,
                   float fontHeight, juce::Point<int> textOffset);

    const Looks& getLooks() const noexcept          { return looks; }
    juce::Point<int> getTextOffset() const noexcept { return textOffset; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    Looks looks;
    juce::Font font;
    juce::Point<int> textOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPageTab)
};
