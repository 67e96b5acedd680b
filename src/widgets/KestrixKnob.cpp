#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"
#include "widgets/WidgetMath.h"
#include "widgets/WidgetReadoutParts.h"
#include "config/SkinManager.h"
#include <cmath>

namespace
{
    constexpr float lockedOpacity = 0.5f;
    constexpr float shortFormLockedOpacity = 0.7f;
}

KestrixKnob::KestrixKnob (const juce::String& name, const juce::String& label,
                          const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                          int labelJustification, juce::Rectangle<int> labelBounds,
                          const juce::String& overlayImage, int overlayCentreX, int overlayCentreY,
                          const juce::String& backgroundImage, const juce::String& readoutImage,
                          int readoutX, int readoutY, const juce::String& readoutFont, juce::Colour readoutColour,
                          float readoutFontHeight, int, const juce::String&,
                          const juce::String& unitFont, juce::Colour unitColour, float unitFontHeight,
                          int unitX, int unitY, const juce::String& overlayModifierImage,
                          const juce::String& modifierBackgroundImage)
    : labelText (label), parameterName (name)
{
    setName (name);
    background = getSkinImageByHash (backgroundImage.hashCode64());
    if (modifierBackgroundImage.isNotEmpty())
        modifierBackground = getSkinImageByHash (modifierBackgroundImage.hashCode64());

    dimming = std::make_unique<ReduceOpacityEffect> (lockedOpacity);

    // Children placed left of or above the knob's corner shift everything, so that none lies at a
    // negative position.
    juce::Point<int> readoutPosition (readoutX, readoutY);
    const auto offset = WidgetMath::shiftToNonNegative (readoutPosition, labelBounds);
    offsetX = offset.x;
    offsetY = offset.y;
    readoutX = readoutPosition.x;
    readoutY = readoutPosition.y;

    auto parts = WidgetReadoutParts::make (*this, *this,
                                           { readoutImage, readoutFont, readoutFontHeight, readoutColour,
                                             { readoutX, readoutY }, unitFont, labelFont, unitColour,
                                             unitFontHeight, { unitX, unitY }, unitText },
                                           offset);
    readout = std::move (parts.readout);
    unitLabel = std::move (parts.unitLabel);

    nameLabel = std::make_unique<KestrixLabel> (labelText, labelFont, labelFontHeight, labelColour,
                                                juce::Justification (labelJustification));
    addAndMakeVisible (*nameLabel);
    nameLabel->setBounds (labelBounds);

    overlay = std::make_unique<KestrixKnobRotaryOverlay> (labelText, overlayImage, readout.get(), overlayModifierImage);
    addAndMakeVisible (*overlay);
    overlay->addChangeListener (this);
    overlay->setTopLeftPosition (overlayCentreX + offsetX - overlay->getWidth() / 2,
                                 overlayCentreY + offsetY - overlay->getHeight() / 2);

    readout->toFront (false);

    const auto width = std::max ({ unitLabel->getRight(), readout->getRight(),
                                   background.getWidth() + offsetX, labelBounds.getRight() });
    const auto height = std::max ({ unitLabel->getBottom(), readout->getBottom(),
                                    background.getHeight() + offsetY, labelBounds.getBottom() });
    setSize (width, height);
}

KestrixKnob::KestrixKnob (const juce::String& name, const juce::String& label,
                          const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                          int labelJustification, const juce::String& overlayImage, const juce::String& backgroundImage)
    : labelText (label), parameterName (name)
{
    constexpr int area = 68;
    setName (name);
    background = getSkinImageByHash (backgroundImage.hashCode64());
    dimming = std::make_unique<ReduceOpacityEffect> (shortFormLockedOpacity);

    nameLabel = std::make_unique<KestrixLabel> (labelText, labelFont, labelFontHeight, labelColour,
                                                juce::Justification (labelJustification));
    addAndMakeVisible (*nameLabel);
    nameLabel->setBounds (0, 0, area, area);

    overlay = std::make_unique<KestrixKnobRotaryOverlay> (labelText, overlayImage, nullptr);
    addAndMakeVisible (*overlay);
    overlay->addChangeListener (this);
    overlay->setTopLeftPosition (area / 2 - overlay->getWidth() / 2, area / 2 - overlay->getHeight() / 2);

    setSize (std::max (area, background.getWidth()), std::max (area, background.getHeight()));
}

KestrixKnob::~KestrixKnob()
{
    if (readout != nullptr)
        readout->removeChangeListener (this);
    overlay->removeChangeListener (this);
    setComponentEffect (nullptr);
    // The overlay writes into the readout: it goes first.
    overlay.reset();
}

//==============================================================================
void KestrixKnob::setModifierIndex (int index)
{
    modifierIndex = index;
    modifierAttached = iKestrixWidget::isModifierAttached (index);
    overlay->setModifierAttached (modifierAttached);
    repaint();
}

void KestrixKnob::setValue (double x, bool notify)
{
    if (isSecondGenerationModel() && scaleType != "INT")
    {
        highValue = truncateToInt (x / 256.0);
        overlay->setValueByScaleType (x / 256.0, notify);
        setValueLowByte ((double) (truncateToInt (x) % 256));
    }
    else
    {
        highValue = truncateToInt (x);
        overlay->setValueByScaleType (x, notify);
    }
}

void KestrixKnob::setValueLowByte (double x)
{
    lowByte = WidgetMath::roundHalfEven (x);
    overlay->setRealValue (WidgetMath::sixteenBitRealValue (highValue, lowByte, rawMinimum, rawMaximum, minimum, maximum,
                                                            isSecondGenerationModel() && scaleType == "LOG"),
                           false);
}

double KestrixKnob::getValue()
{
    return overlay->getValue();
}

int KestrixKnob::getIntValue()
{
    if (! isSecondGenerationModel())
        return overlay->getIntValue();

    const auto high = overlay->getIntValue();
    const auto low = getValueLowByte();
    return low >= 0 ? high * 256 + low : high;
}

int KestrixKnob::getValueLowByte()
{
    const auto v = (float) overlay->getValue();
    int n;
    if (isSecondGenerationModel())
    {
        if (scaleType == "INT")
            return -1;

        if (scaleType.equalsIgnoreCase ("LOG"))
        {
            const auto toDegrees = [] (float radians) { return (double) radians * 180.0 / juce::MathConstants<double>::pi; };
            n = WidgetMath::roundHalfEven (WidgetMath::proportion (toDegrees (overlay->getAngle()),
                                                                   toDegrees (overlay->getStartAngle()),
                                                                   toDegrees (overlay->getEndAngle())) * 65534.0);
        }
        else
        {
            n = truncateToInt (WidgetMath::proportion (v, rawMinimum, rawMaximum) * 65534.0 + 0.5);
        }
    }
    else
    {
        n = truncateToInt ((float) (WidgetMath::proportion (v, rawMinimum, rawMaximum) * 65534.0f + 0.5f));
    }

    n = juce::jlimit (0, 65534, n);
    lowByte = n & 0xFF;
    return lowByte;
}

void KestrixKnob::increment (int steps)   { step (steps, true); }
void KestrixKnob::decrement (int steps)   { step (steps, false); }

void KestrixKnob::step (int steps, bool up)
{
    const auto sign = up ? 1 : -1;

    if (scaleType == "NONE")
    {
        setValue ((overlay->getIntValue() + sign * steps) / 254.0, true);
        return;
    }

    if (isSecondGenerationModel())
    {
        double amount;
        if (scaleType == "INT" && ! overlay->isContiguous())
        {
            // Stepping over the skipped -1 and 0 takes three units.
            const auto shown = truncateToInt (overlay->getDisplayValue());
            amount = shown == (up ? -2 : 1) ? 3.0 : 1.0;
        }
        else
        {
            amount = WidgetMath::stepForInterval (interval);
        }
        overlay->setRealValue (overlay->getValue() + sign * amount, true);
        return;
    }

    if (secondaryParameterId >= 0)
    {
        overlay->setRealValue (overlay->getValue() + sign * 0.001, true);
        return;
    }

    setValue (overlay->getIntValue() + sign * steps, true);
}

bool KestrixKnob::isBeingDragged() const   { return overlay->isDragging(); }
bool KestrixKnob::is16Bit() const          { return overlay->is16Bit(); }

bool KestrixKnob::consumeResetRequest()
{
    const auto request = resetRequest;
    resetRequest = false;
    return request;
}

void KestrixKnob::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    overlay->setLocked (shouldBeLocked);
    if (readout != nullptr)
        readout->setEditingAllowed (! shouldBeLocked);
    setComponentEffect (shouldBeLocked ? dimming.get() : nullptr);
}

void KestrixKnob::setScaleType (const juce::String& type)
{
    scaleType = type.toUpperCase().trim();
    overlay->setScaleType (scaleType);
}

//==============================================================================
void KestrixKnob::setRange (double newMinimum, double newMaximum, double newInterval,
                            double newRawMinimum, double newRawMaximum, double newScale)
{
    minimum = (float) newMinimum;
    maximum = (float) newMaximum;
    interval = newInterval;
    rawMinimum = newRawMinimum;
    rawMaximum = newRawMaximum;
    overlay->setRange (newMinimum, newMaximum, newInterval, newRawMinimum, newRawMaximum, newScale);
}

void KestrixKnob::setRange (double newMinimum, double newMaximum, double newInterval)
{
    minimum = (float) newMinimum;
    maximum = (float) newMaximum;
    interval = newInterval;
    overlay->setRange (newMinimum, newMaximum, newInterval, newMinimum, newMaximum, 1.0);
}

void KestrixKnob::setRangeAndInterval (double newMinimum, double newMaximum, double newInterval)
{
    setRange (newMinimum, newMaximum, newInterval);
}

void KestrixKnob::setUnitText (const juce::String& unit)
{
    unitText = " " + unit;
    if (unitLabel != nullptr)
        unitLabel->setText (unitText);
    overlay->setUnitText (unit);
}

void KestrixKnob::setZeroText (const juce::String& text)   { overlay->setZeroText (text); }
const juce::String& KestrixKnob::getZeroText() const        { return overlay->getZeroText(); }
void KestrixKnob::setShowZeroText (bool show)               { overlay->setShowZeroText (show); }
void KestrixKnob::setTruncateIntegerValue (bool truncate)   { overlay->setTruncateIntegerValue (truncate); }
void KestrixKnob::setDragDivisor (int divisor)              { overlay->setDragDivisor (divisor); }
void KestrixKnob::setValueBubble (bool show)                { overlay->setValueBubble (show); }

void KestrixKnob::setContiguous (bool isContiguous)
{
    contiguous = isContiguous;
    overlay->setContiguous (isContiguous);
}

void KestrixKnob::setSecondaryParameterId (int id)
{
    secondaryParameterId = id;
    overlay->set16Bit (true);
}

//==============================================================================
void KestrixKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (locked)
        return;

    if (readout != nullptr && source == readout.get())
    {
        const auto text = readout->getText();
        const auto f = (double) juce::jlimit (minimum, maximum, text.getFloatValue());
        const auto i = text.getIntValue();
        const auto overlayMinimum = overlay->getMinimum();
        const auto overlayMaximum = overlay->getMaximum();

        if (scaleType == "16B")
        {
            overlay->setRealValue (WidgetMath::proportion (f, overlayMinimum, overlayMaximum) * rawSpan() + rawMinimum, false);
        }
        else
        {
            const auto full = isSecondGenerationModel() ? 65534.0 : 254.0;
            double r;
            if (scaleType == "LOG")
            {
                const auto low = WidgetMath::logFloor (overlayMinimum, overlayMaximum);
                const auto top = std::log (std::max (overlayMaximum, low) / low);
                r = top != 0.0 ? full * std::log (std::max (f, low) / low) / top : 0.0;
            }
            else if (scaleType == "INT")
            {
                r = f - overlayMinimum + rawMinimum;
                if (! contiguous && i > -2)
                    r -= 2.0;
            }
            else
            {
                r = WidgetMath::proportion (f, overlayMinimum, overlayMaximum) * full;
            }
            setValue (r, false);
        }
    }

    sendChangeMessage();
}

void KestrixKnob::mouseDown (const juce::MouseEvent&)
{
    if (readout != nullptr)
        readout->endEditing();
}

void KestrixKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! locked && e.eventComponent == overlay.get())
    {
        resetRequest = true;
        sendChangeMessage();
    }
}

void KestrixKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (locked)
        return;
    if (wheel.deltaY == 0.0f)
        juce::Component::mouseWheelMove (e, wheel);
    else
        wheelStep (wheel.deltaY > 0.0f);
}

double KestrixKnob::wheelTarget (double current, bool up) const
{
    // A wheel notch moves a hundredth of the knob's travel, at least one step of the shown
    // precision: a step of the smallest digit alone (0.01 dB) is too little to be felt.
    const double shown = WidgetMath::stepForInterval (interval);
    const double sign = up ? 1.0 : -1.0;
    const double low = juce::jmin (rawMinimum, rawMaximum), high = juce::jmax (rawMinimum, rawMaximum);
    if (high <= low)
        return current;

    double target;
    if (scaleType.equalsIgnoreCase ("LOG"))
    {
        // Along a logarithmic scale the hundredth is one of the knob's turn, not of its values.
        const double floor = WidgetMath::logFloor (low, high);
        const double top = std::log (high / floor);
        const double here = std::log (juce::jmax (current, floor) / floor);
        const double t = top > 0.0 ? here / top + sign * 0.01 : 0.0;
        target = floor * std::exp (juce::jlimit (0.0, 1.0, t) * top);
    }
    else
    {
        target = current + sign * (high - low) / 100.0;
    }

    target = std::round (target / shown) * shown;
    if (std::abs (target - current) < shown * 0.999)
        target = current + sign * shown;
    return juce::jlimit (low, high, target);
}

void KestrixKnob::wheelStep (bool up)
{
    const bool continuous = scaleType != "NONE" && scaleType != "INT";
    if (! continuous)
    {
        step (1, up);
        return;
    }

    if (isSecondGenerationModel() || secondaryParameterId >= 0)
    {
        overlay->setRealValue (wheelTarget (overlay->getValue(), up), true);
        return;
    }

    // A first-generation knob sends 255 positions: a hundredth of them, at least one.
    const int units = juce::jmax (1, WidgetMath::roundHalfEven (254.0 / 100.0));
    setValue (overlay->getIntValue() + (up ? units : -units), true);
}

void KestrixKnob::paint (juce::Graphics& g)
{
    const auto& image = modifierAttached && modifierBackground.isValid() ? modifierBackground : background;
    if (image.isValid())
        g.drawImageAt (image, offsetX, offsetY);
}
