#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A title-bar button (close, minimise, maximise): a glass lozenge in the button's colour with
    its shape in white on top, the toggled shape while the button is on (a maximised window).
    The lozenge is a square in the middle of the button, brighter under the mouse.            */
class GlassWindowButton : public juce::Button
{
public:
    GlassWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                       const juce::Path& toggledShape);
    ~GlassWindowButton() override;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    // The lozenge's square in a button of that size.
    static juce::Rectangle<float> squareFor (float width, float height) noexcept;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassWindowButton)
};
