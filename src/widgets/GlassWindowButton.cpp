#include "widgets/GlassWindowButton.h"

GlassWindowButton::GlassWindowButton (const juce::String& name, juce::Colour buttonColour, const juce::Path& normal,
                                      const juce::Path& toggled)
    : juce::Button (name), colour (buttonColour), normalShape (normal), toggledShape (toggled)
{
}

GlassWindowButton::~GlassWindowButton() = default;

juce::Rectangle<float> GlassWindowButton::squareFor (float width, float height) noexcept
{
    float diam, x, y;
    if (width < height)
    {
        diam = width;
        x = 0.0f;
        y = (height - width) * 0.5f;
    }
    else
    {
        diam = height;
        x = (width - height) * 0.5f;
        y = 0.0f;
    }

    x += diam * 0.05f;
    y += diam * 0.05f;
    diam = diam * 0.9f - 2.0f;
    return { x, y, diam, diam };
}

void GlassWindowButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    float alpha = isButtonDown ? 1.0f : isMouseOver ? 0.8f : 0.55f;
    if (! isEnabled())
        alpha *= 0.5f;

    const auto square = squareFor ((float) getWidth(), (float) getHeight());
    const auto x = square.getX(), y = square.getY(), diam = square.getWidth();
    juce::LookAndFeel_V2::drawGlassLozenge (g, x, y, diam, diam, colour.withAlpha (alpha), 1.0f, 2.0f, false, false,
                                            false, false);

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    g.setColour (juce::Colours::white.withAlpha (alpha * 0.6f));
    g.fillPath (shape, shape.getTransformToScaleToFit (x + diam * 0.3f, y + diam * 0.3f, diam * 0.4f, diam * 0.4f, true));
}
