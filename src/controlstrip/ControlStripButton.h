#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <optional>

/*  A button of the control strip: eight state images (off: normal, over, pressed, disabled; on:
    the same four), each drawn at its own size at the button's top-left corner, and, for the text
    buttons, the button's name drawn over the image in the state's text colour.               */
class ControlStripButton : public juce::DrawableButton
{
public:
    // States in the order the images and colours are given.
    enum State { offNormal, offOver, offDown, offDisabled, onNormal, onOver, onDown, onDisabled, numStates };

    ControlStripButton (const juce::String& name, bool drawsText);

    // An invalid image leaves that state without one.
    void setStateImages (const std::array<juce::Image, numStates>& images);
    void setTextColours (const std::array<juce::Colour, numStates>& colours);
    // No typeface: a font as high as the button.
    void setTextFont (juce::Typeface* typeface, int height);

    bool drawsText() const noexcept   { return withText; }
    State getCurrentState() const noexcept;
    juce::Colour getTextColour (State state) const noexcept   { return textColours[(size_t) state]; }
    juce::Font getTextFont() const;
    // The box the text is fitted into: 10 pixels in from the left, 2 narrower than the button.
    juce::Rectangle<int> getTextArea() const noexcept;

    void paintOverChildren (juce::Graphics&) override;

private:
    bool withText = false;
    std::array<juce::Colour, numStates> textColours {};
    juce::Typeface::Ptr typeface;
    int fontHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlStripButton)
};
