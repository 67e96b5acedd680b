#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A plain button for the grid's input ("I N P U T") or output ("O U T P U T") end: a press
    makes its parent announce the noise gate's or the output's page. Nothing in the program makes
    one; the panel's own image buttons do this work.                                            */
class IOComponent : public juce::Button
{
public:
    explicit IOComponent (const juce::String& label);

    const juce::String& getLabel() const noexcept   { return label; }
    // The message a press sends through the parent's action broadcaster, empty for other labels.
    juce::String getPressMessage() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override   {}
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;

    static constexpr juce::uint32 downColour = 0x77004422, overColour = 0x770AFF33, normalColour = 0x770A7722;
    static constexpr juce::uint32 outlineColour = 0xFF009900, litOutlineColour = 0xFF00FF55;

private:
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOComponent)
};
