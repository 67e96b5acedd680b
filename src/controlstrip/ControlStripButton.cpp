#include "controlstrip/ControlStripButton.h"

namespace
{
    std::unique_ptr<juce::Drawable> stripButtonDrawable (const juce::Image& image)
    {
        if (! image.isValid())
            return {};
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }
}

ControlStripButton::ControlStripButton (const juce::String& name, bool drawsText)
    : juce::DrawableButton (name, juce::DrawableButton::ImageRaw), withText (drawsText)
{
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The skin's images draw no keyboard focus, so a strip button never takes it, not even by a
    // click: Return or Space pressed later would press it again unseen.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    if (drawsText)
        setButtonText (name);
}

void ControlStripButton::setStateImages (const std::array<juce::Image, numStates>& images)
{
    std::array<std::unique_ptr<juce::Drawable>, numStates> d;
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = stripButtonDrawable (images[i]);

    setImages (d[offNormal].get(), d[offOver].get(), d[offDown].get(), d[offDisabled].get(),
               d[onNormal].get(), d[onOver].get(), d[onDown].get(), d[onDisabled].get());
}

void ControlStripButton::setTextColours (const std::array<juce::Colour, numStates>& colours)
{
    textColours = colours;
    repaint();
}

void ControlStripButton::setTextFont (juce::Typeface* face, int height)
{
    typeface = face;
    fontHeight = height;
    repaint();
}

juce::Font ControlStripButton::getTextFont() const
{
    if (typeface == nullptr)
        return juce::Font ((float) getHeight());
    juce::Font font (typeface);
    font.setHeight ((float) fontHeight);
    return font;
}

ControlStripButton::State ControlStripButton::getCurrentState() const noexcept
{
    const int base = getToggleState() ? onNormal : offNormal;
    if (! isEnabled())
        return (State) (base + 3);
    if (isDown())
        return (State) (base + 2);
    if (isOver())
        return (State) (base + 1);
    return (State) base;
}

juce::Rectangle<int> ControlStripButton::getTextArea() const noexcept
{
    return { 10, 0, getWidth() - 2, getHeight() };
}

void ControlStripButton::paintOverChildren (juce::Graphics& g)
{
    if (! withText)
        return;

    g.setFont (getTextFont());
    g.setColour (getTextColour (getCurrentState()));
    g.drawFittedText (getButtonText(), getTextArea(), juce::Justification::centredLeft, 1, 0.7f);
}
