#include "widgets/KestrixSliderKnobLinearOverlay.h"
#include "widgets/KestrixReadout.h"
#include "widgets/WidgetMath.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include <cmath>

KestrixSliderKnobLinearOverlay::KestrixSliderKnobLinearOverlay (const juce::String& thumbImage,
                                                                const juce::String& thumbHoverImage,
                                                                const juce::String& thumbPressedImage,
                                                                const juce::String&,
                                                                KestrixReadout* readoutToWrite, bool isHorizontal)
    : readout (readoutToWrite), horizontal (isHorizontal)
{
    setThumbImages (thumbImage, thumbHoverImage, thumbPressedImage);
}

void KestrixSliderKnobLinearOverlay::setThumbImages (const juce::String& normal, const juce::String& over,
                                                     const juce::String& down)
{
    thumb = getSkinImageByHash (normal.hashCode64());
    thumbHover = getSkinImageByHash (over.hashCode64());
    thumbPressed = getSkinImageByHash (down.hashCode64());
    repaint();
}

KestrixSliderKnobLinearOverlay::~KestrixSliderKnobLinearOverlay() = default;

void KestrixSliderKnobLinearOverlay::setRange (double newMinimum, double newMaximum, double newInterval,
                                               double newRawMinimum, double newRawMaximum, double newScale)
{
    minimum = newMinimum;
    maximum = newMaximum;
    interval = newInterval;
    rawMinimum = newRawMinimum;
    rawMaximum = newRawMaximum;
    scale = newScale;
    decimals = WidgetMath::decimalsForInterval (interval);
}

void KestrixSliderKnobLinearOverlay::updatePosition()
{
    position = (float) (1.0 - WidgetMath::proportion (value, minimum, maximum));
}

void KestrixSliderKnobLinearOverlay::setValue (double x, bool notify)
{
    if (scaleType == "LIN" || scaleType == "REAL" || scaleType == "LOG")
        x = juce::jlimit (0.0, 1.0, x / 254.0);

    value = x * (maximum - minimum) + minimum;
    updatePosition();

    if (readout != nullptr)
        readout->setText (value == minimum && zeroText.isNotEmpty() ? juce::String ("(OFF)")
                                                                     : WidgetMath::formatValue (value, decimals));
    repaint();
    if (notify)
        sendChangeMessage();
}

void KestrixSliderKnobLinearOverlay::setRealValue (double x, bool notify)
{
    value = WidgetMath::clampBetween (WidgetMath::proportion (x, rawMinimum, rawMaximum) * (maximum - minimum) + minimum,
                                      minimum, maximum);
    updatePosition();

    if (readout != nullptr)
        readout->setText (value == minimum && zeroText.isNotEmpty() ? zeroText
                                                                     : WidgetMath::formatValue (value, decimals));
    repaint();
    if (notify)
        sendChangeMessage();
}

double KestrixSliderKnobLinearOverlay::getRawValue() const noexcept
{
    return WidgetMath::proportion (value, minimum, maximum) * (rawMaximum - rawMinimum) + rawMinimum;
}

juce::Rectangle<int> KestrixSliderKnobLinearOverlay::getThumbBounds() const
{
    if (horizontal)
        return { WidgetMath::roundHalfEven ((getWidth() - thumb.getWidth()) * (double) position), 0,
                 thumb.getWidth(), thumb.getHeight() };
    return { 0, WidgetMath::roundHalfEven ((getHeight() - thumb.getHeight()) * (double) position),
             thumb.getWidth(), thumb.getHeight() };
}

//==============================================================================
void KestrixSliderKnobLinearOverlay::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    if (auto* parent = getParentComponent())
        parent->mouseDown (e);
}

void KestrixSliderKnobLinearOverlay::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    repaint();
    if (auto* parent = getParentComponent())
        parent->mouseUp (e);
}

void KestrixSliderKnobLinearOverlay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void KestrixSliderKnobLinearOverlay::mouseMove (const juce::MouseEvent& e)
{
    const bool over = e.eventComponent == this && contains (e.getPosition());
    if (over && showWidgettooltips.load() != 0)
    {
        showBubble (500);
        return;
    }

    const auto thumbArea = getThumbBounds();
    const bool nowHover = over && e.position.x > (float) thumbArea.getX() && e.position.x < (float) thumbArea.getRight();
    if (nowHover != hover)
    {
        hover = nowHover;
        repaint();
    }
}

void KestrixSliderKnobLinearOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const auto before = value;

    // The travel is the overlay less one thumb; an overlay no larger than its thumb has none, and
    // the thumb stays where it is.
    const auto travel = horizontal ? getWidth() - thumb.getWidth() : getHeight() - thumb.getHeight();
    if (travel > 0)
    {
        const auto along = horizontal ? (double) e.position.x - 4.0
                                      : (double) e.position.y - (double) (thumb.getHeight() / 2);
        position = (float) juce::jlimit (0.0, 1.0, along / travel);
    }

    const auto span = maximum - minimum;
    if (interval == 0.0)
        value = span * (1.0 - position) + minimum;
    else
        value = std::nearbyint (span / interval * (1.0 - position)) * interval + minimum;

    if (showWidgettooltips.load() != 0)
        showBubble (1000);

    if (readout != nullptr)
        readout->setText (WidgetMath::formatValue (value, decimals));
    if (value != before)
        sendChangeMessage();
    repaint();
}

void KestrixSliderKnobLinearOverlay::showBubble (int milliseconds)
{
    // Made on first use: a bubble is a desktop window, which a slider built without a display must
    // not need.
    if (bubble == nullptr)
    {
        bubble = std::make_unique<juce::BubbleMessageComponent> (150);
        bubble->setAlwaysOnTop (true);
        bubble->addToDesktop (0);
    }
    juce::AttributedString text;
    text.append (WidgetMath::formatValue (value, decimals) + unitText);
    bubble->showAt (this, text, milliseconds, true, false);
}

void KestrixSliderKnobLinearOverlay::paint (juce::Graphics& g)
{
    const auto& image = pressed ? thumbPressed : (hover ? thumbHover : thumb);
    if (! image.isValid())
        return;
    const auto area = getThumbBounds();
    g.drawImageAt (image, area.getX(), area.getY());
}
