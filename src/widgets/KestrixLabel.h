#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  A short caption in a skin typeface, fitted into at most three lines: a knob's name and unit, a
    slider's name, the captions of the other widgets. A press on it goes nowhere.               */
class KestrixLabel : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    KestrixLabel (const juce::String& text, const juce::String& fontName, float fontHeight,
                  juce::Colour colour, juce::Justification justification, bool flag = false);
    ~KestrixLabel() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept   { return text; }

    // The font the next paint draws with (the default at height 13 outside the editor window or
    // without a font name).
    juce::Font getFontForPaint();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override   {}
    void resized() override                              {}

private:
    juce::String text;
    juce::String fontName;
    float fontHeight;
    juce::Colour colour;
    juce::Justification justification;
    bool flag;
    std::unique_ptr<juce::Font> skinFont, defaultFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixLabel)
};
