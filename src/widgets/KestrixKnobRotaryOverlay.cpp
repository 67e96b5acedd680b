#include "widgets/KestrixKnobRotaryOverlay.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixReadout.h"
#include "widgets/WidgetMath.h"
#include "widgets/iKestrixWidget.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include <cmath>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double pi = juce::MathConstants<double>::pi;

    double toDegrees (double radians) noexcept   { return radians * 180.0 / pi; }

    // Circular distance between two angles in radians.
    double circularDistance (double x, double y) noexcept
    {
        return std::min ({ std::abs (x - y), std::abs (x + twoPi - y), std::abs (y + twoPi - x) });
    }

    // Angle of a point around the centre: 0 straight up, clockwise, in [0, 2 pi).
    double pointAngle (double dx, double dy) noexcept
    {
        auto a = std::atan2 (dx, -dy);
        while (a < 0.0)
            a += twoPi;
        return a;
    }
}

KestrixKnobRotaryOverlay::KestrixKnobRotaryOverlay (const juce::String& name, const juce::String& imageName,
                                                    KestrixReadout* readoutToWrite, const juce::String& modifierImageName)
    : knobName (name), readout (readoutToWrite)
{
    setName ("knobOverlay");
    image = getSkinImageByHash (imageName.hashCode64());
    if (modifierImageName.isNotEmpty())
    {
        modifierImage = getSkinImageByHash (modifierImageName.hashCode64());
        modifierCapable = true;
    }

    if (readout != nullptr)
        writeText();
    setSize (image.getWidth(), image.getHeight());
}

KestrixKnobRotaryOverlay::~KestrixKnobRotaryOverlay() = default;

//==============================================================================
void KestrixKnobRotaryOverlay::setRange (double newMinimum, double newMaximum, double newInterval,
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

void KestrixKnobRotaryOverlay::setScaleType (const juce::String& type)
{
    scaleType = type.toUpperCase().trim();
}

void KestrixKnobRotaryOverlay::setUnitText (const juce::String& unit)
{
    unitText = " " + unit;
}

void KestrixKnobRotaryOverlay::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    if (readout != nullptr)
        readout->setText (getValueText (false));
}

void KestrixKnobRotaryOverlay::setModifierAttached (bool attached)
{
    modifierAttached = attached;
    repaint();
}

double KestrixKnobRotaryOverlay::rawSpan() const noexcept
{
    return rawMaximum - rawMinimum;
}

double KestrixKnobRotaryOverlay::logRawMinimum() const noexcept
{
    return WidgetMath::logFloor (rawMinimum, rawMaximum);
}

double KestrixKnobRotaryOverlay::logMinimum() const noexcept
{
    return WidgetMath::logFloor (minimum, maximum);
}

//==============================================================================
juce::String KestrixKnobRotaryOverlay::getValueText (bool allowZeroText) const
{
    juce::String text;
    if (allowZeroText && (value == minimum || alwaysShowZeroText) && zeroText.isNotEmpty())
        text = zeroText;
    else
        text = WidgetMath::formatValue (value, decimals);

    return locked ? "(" + text + ")" : text;
}

void KestrixKnobRotaryOverlay::writeText()
{
    if (readout != nullptr)
        readout->setText (getValueText (true));
}

void KestrixKnobRotaryOverlay::setAngleFromValue()
{
    const auto t = WidgetMath::proportion (value, minimum, maximum);
    angle = (float) WidgetMath::clampBetween (t * (endAngle - startAngle) + startAngle, startAngle, endAngle);
    referenceAngle = angle;
}

void KestrixKnobRotaryOverlay::setValueByScaleType (double x, bool notify)
{
    double v;
    if (scaleType == "NONE")
        v = x;
    else if (scaleType == "INT")
        v = WidgetMath::proportion (x, rawMinimum, rawMaximum);
    else
        v = x / 254.0;
    v = juce::jlimit (0.0, 1.0, v);

    if (scaleType != "INT" || contiguous)
    {
        value = v * (maximum - minimum) + minimum;
    }
    else
    {
        // The range skips -1 and 0: the scale is two shorter and the upper part moves up by two.
        value = v * (maximum - minimum - 2.0) + minimum;
        if (value > -2.0)
            value += 2.0;
    }

    setAngleFromValue();

    if (scaleType == "LOG")
    {
        const auto low = logRawMinimum();
        const auto r = low * std::pow (std::max (rawMaximum, low) / low, v);
        value = minimum + (maximum - minimum) * WidgetMath::proportion (r, rawMinimum, rawMaximum);
    }

    writeText();
    repaint();
    if (notify)
        sendChangeMessage();
}

void KestrixKnobRotaryOverlay::setRealValue (double x, bool notify)
{
    value = WidgetMath::clampBetween (WidgetMath::proportion (x, rawMinimum, rawMaximum) * (maximum - minimum) + minimum,
                                      minimum, maximum);

    if (iKestrixWidget::isSecondGenerationModel() && scaleType == "LOG")
    {
        const auto low = logMinimum();
        const auto top = std::log ((float) (std::max (maximum, low) / low));
        const auto here = std::log ((float) (std::max (value, low) / low));
        const auto a = top != 0.0f ? startAngle + (endAngle - startAngle) * here / top : startAngle;
        angle = (float) WidgetMath::clampBetween (a, startAngle, endAngle);
        referenceAngle = angle;
    }
    else
    {
        setAngleFromValue();
    }

    writeText();
    repaint();
    if (notify)
        sendChangeMessage();
}

double KestrixKnobRotaryOverlay::getValue() const
{
    const auto t = WidgetMath::proportion (value, minimum, maximum);
    double raw;
    if (scaleType == "LOGLOG")
    {
        const auto low = logRawMinimum();
        raw = low * std::pow (std::max (rawMaximum, low) / low, t);
    }
    else
    {
        raw = t * rawSpan() + rawMinimum;
    }

    if (scaleType == "INT" && decimals == 0)
        raw = std::nearbyint (raw);
    return raw;
}

int KestrixKnobRotaryOverlay::getIntValue() const
{
    if (scaleType == "INT")
    {
        const auto t = WidgetMath::proportion (value, minimum, maximum);
        auto r = WidgetMath::truncateToInt (t * rawSpan() + rawMinimum);
        if (! contiguous && t < 0.5)
            ++r;
        return r;
    }

    auto sixteenBitNumber = [this]
    {
        const auto n = (float) (WidgetMath::proportion (getValue(), rawMinimum, rawMaximum) * 65534.0 + 0.5);
        return juce::jlimit (0, 65534, WidgetMath::truncateToInt (n));
    };

    if (sixteenBit)
        return sixteenBitNumber() >> 8;

    const bool secondGeneration = iKestrixWidget::isSecondGenerationModel();
    const auto full = secondGeneration ? 65534.0 : 254.0;
    const auto start = toDegrees (startAngle), end = toDegrees (endAngle);
    const auto position = WidgetMath::proportion (toDegrees (angle), start, end) * full;
    // The angle is a float: a position that lands a hair below a whole step still truncates to it.
    int n = truncateIntegerValue ? WidgetMath::truncateToInt (position + 1.0e-4)
                                 : WidgetMath::roundHalfEven (position);
    if (! secondGeneration)
        return n;

    if (! scaleType.equalsIgnoreCase ("LOG"))
        n = sixteenBitNumber();
    n = juce::jlimit (0, 65534, n);
    return (n >> 8) & 0xFF;
}

//==============================================================================
float KestrixKnobRotaryOverlay::gestureCoordinate (const juce::MouseEvent& e) const
{
    auto m = e.position.y;
    if (mouseOrientation.load() == 1)
        m = -e.position.x;
    if (mouseReverse.load() == 1)
        m = -m;
    return m;
}

float KestrixKnobRotaryOverlay::gestureFactor() const
{
    if (sixteenBit || iKestrixWidget::isSecondGenerationModel())
        return 1.0f;
    return (float) mouseAccel.load() / (float) std::max (1, dragDivisor);
}

void KestrixKnobRotaryOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (! locked)
    {
        if (modifierCapable && e.mods.isPopupMenu())
        {
            openingDialog = true;
            openModifierDialog();
            openingDialog = false;
        }
        else if (mouseCircularMode.load() == 1)
        {
            const auto dx = e.position.x - (float) (getWidth() / 2);
            const auto dy = e.position.y - (float) (getHeight() / 2);
            if (dx * dx + dy * dy > 25.0f)
                angle = (float) pointAngle (dx, dy);
            // The knob jumps to the clicked angle.
            mouseDrag (e);
        }
        else
        {
            referenceAngle = angle + (gestureCoordinate (e) * gestureFactor() - (float) (getWidth() / 2)) / 180.0f;
        }
    }

    if (auto* parent = getParentComponent())
        parent->mouseDown (e);
}

void KestrixKnobRotaryOverlay::mouseDrag (const juce::MouseEvent& e)
{
    if (! locked && ! openingDialog)
    {
        dragging = true;
        const auto before = value;

        if (mouseCircularMode.load() == 0)
        {
            angle = referenceAngle - (gestureCoordinate (e) * gestureFactor() - (float) (getWidth() / 2)) / 180.0f;
        }
        else
        {
            const auto dx = e.position.x - (float) (getWidth() / 2);
            const auto dy = e.position.y - (float) (getHeight() / 2);
            // Within 5 pixels of the centre the direction means nothing: the knob stays.
            if (dx * dx + dy * dy > 25.0f)
            {
                auto a = pointAngle (dx, dy);
                if (std::abs (a - referenceAngle) > pi)
                    a = referenceAngle > a ? a + twoPi : a - twoPi;

                if (mouseCircularModeWrap.load() == 0)
                {
                    if (referenceAngle > a)
                        a = std::max (a, (double) std::min (startAngle, endAngle));
                    else
                        a = std::min (a, (double) std::max (startAngle, endAngle));
                }
                else if (a > endAngle || a < startAngle)
                {
                    a = circularDistance (a, endAngle) < circularDistance (a, startAngle) ? endAngle : startAngle;
                }

                angle = (float) a;
                referenceAngle = (float) a;
            }
        }

        angle = juce::jlimit (startAngle, endAngle, angle);

        auto A = toDegrees (angle), S = toDegrees (startAngle), E = toDegrees (endAngle);
        if (! sixteenBit && ! iKestrixWidget::isSecondGenerationModel())
        {
            // The first generation's 8-bit travel is cut into 254 steps.
            const auto k = 254.0 / (E - S);
            A = std::nearbyint (A * k);
            S = std::nearbyint (S * k);
            E = std::nearbyint (E * k);
        }
        const auto f = WidgetMath::proportion (A, S, E);

        if (scaleType == "LOG")
        {
            const auto low = logRawMinimum();
            const auto r = low * std::pow (std::max (rawMaximum, low) / low, f);
            value = minimum + (maximum - minimum) * WidgetMath::proportion (r, rawMinimum, rawMaximum);
        }
        else if (interval == 0.0)
        {
            value = minimum + (maximum - minimum) * f;
        }
        else
        {
            value = minimum + interval * std::nearbyint ((maximum - minimum) / interval * f);
        }

        if (scaleType == "INT" && ! contiguous && value <= 0.0)
            value -= 2.0;

        value = WidgetMath::clampBetween (value, minimum, maximum);
        if (value != before)
            sendChangeMessage();
    }

    if (valueBubble && showWidgettooltips.load() != 0)
        showBubble (1000);

    writeText();
    repaint();
}

void KestrixKnobRotaryOverlay::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void KestrixKnobRotaryOverlay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void KestrixKnobRotaryOverlay::mouseMove (const juce::MouseEvent& e)
{
    if (showWidgettooltips.load() != 0 && valueBubble && e.eventComponent == this && contains (e.getPosition()))
        showBubble (500);
}

void KestrixKnobRotaryOverlay::showBubble (int milliseconds)
{
    // Made on first use: a bubble is a desktop window, which a knob built without a display must
    // not need.
    if (bubble == nullptr)
    {
        bubble = std::make_unique<juce::BubbleMessageComponent> (150);
        bubble->setAlwaysOnTop (true);
        bubble->addToDesktop (0);
    }

    juce::AttributedString text;
    text.append (knobName + ": " + WidgetMath::formatValue (value, decimals) + unitText);
    bubble->showAt (this, text, milliseconds, true, false);
}

//==============================================================================
bool KestrixKnobRotaryOverlay::openModifierDialog()
{
    auto* knob = dynamic_cast<KestrixKnob*> (getParentComponent());
    if (knob == nullptr)
        return false;

    auto* document = iKestrixWidget::findModifierDocument (*knob);
    if (document == nullptr)
        return false;

    iKestrixWidget::showParameterModifierDialog (*knob, document);
    return true;
}

void KestrixKnobRotaryOverlay::paint (juce::Graphics& g)
{
    const auto& face = modifierAttached && modifierImage.isValid() ? modifierImage : image;
    if (! face.isValid())
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const auto cx = (float) face.getWidth() * 0.5f - 0.5f;
    const auto cy = (float) face.getHeight() * 0.5f - 0.5f;
    g.drawImageTransformed (face, juce::AffineTransform::rotation (angle, cx, cy));
}
