#include "widgets/KestrixDial.h"
#include "widgets/WidgetMath.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include <cmath>

KestrixDial::KestrixDial (const juce::String& name, const juce::String& textToKeep, const juce::String& dialImage,
                          const juce::String& pointerImage, int type)
    : parameterName (name), text (textToKeep), layoutType (type)
{
    setName (name);

    if (type == 1 || type == 2)
    {
        pointerSpan = 37;
        pointerInset = -1;
    }
    else if (type == 3)
    {
        dialX = dialY = 0;
        pointerSpan = 95;
        pointerInset = 3;
    }

    if (type >= 1 && type <= 3)
    {
        dial = getSkinImageByHash (dialImage.hashCode64());
        pointer = getSkinImageByHash (pointerImage.hashCode64());
    }
    setSize (dial.getWidth(), dial.getHeight());
}

void KestrixDial::setRange (double newMinimum, double newMaximum, double newInterval)
{
    minimum = newMinimum;
    maximum = newMaximum;
    interval = newInterval;
    decimals = WidgetMath::decimalsForInterval (interval);
}

void KestrixDial::setValue (double newValue, bool notify)
{
    value = WidgetMath::clampBetween (newValue, minimum, maximum);
    intValue = WidgetMath::truncateToInt (value);
    // A full turn from the minimum to the maximum.
    angle = dragStartAngle = maximum != minimum ? (value - minimum) / (maximum - minimum) * juce::MathConstants<double>::twoPi : 0.0;
    if (notify)
        sendChangeMessage();
    repaint();
}

void KestrixDial::increment (int steps)
{
    setValue (WidgetMath::roundHalfEven (value + steps), true);
}

void KestrixDial::decrement (int steps)
{
    setValue (WidgetMath::roundHalfEven (value - steps), true);
}

void KestrixDial::mouseDown (const juce::MouseEvent& e)
{
    pressPosition = e.getPosition();
    dragStartAngle = angle;
}

void KestrixDial::mouseDrag (const juce::MouseEvent& e)
{
    const double before = value;
    const double k = (double) (mouseAccel.load() / 2);
    int d = e.getPosition().y - pressPosition.y;
    if (mouseOrientation.load() == 1)
        d = e.getPosition().x - pressPosition.x;
    if (mouseReverse.load() == 1)
        d = -d;

    angle = dragStartAngle - d * k / 180.0;
    int degrees = WidgetMath::roundHalfEven (juce::radiansToDegrees (angle));
    if (degrees < 0)
        degrees += 360;
    if (interval != 0.0)
    {
        const int steps = WidgetMath::roundHalfEven ((maximum - minimum + 1.0) / interval * (degrees % 360) / 360.0);
        double next = minimum + interval * steps;
        // Past either end the dial comes round to the other.
        if (next < minimum)
            next = maximum;
        else if (next > maximum)
            next = minimum;
        value = WidgetMath::clampBetween (next, minimum, maximum);
    }
    if (value != before)
        sendChangeMessage();
    repaint();
}

void KestrixDial::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        increment (1);
    else if (wheel.deltaY < 0.0f)
        decrement (1);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

juce::Point<int> KestrixDial::getPointerPosition() const
{
    const int r = (pointerSpan - pointer.getWidth() - 9) / 2;
    // The minimum points straight up; the angle turns clockwise from there.
    const double a = angle - juce::MathConstants<double>::halfPi;
    const int px = WidgetMath::roundHalfEven (r + 5 + r * std::cos (a));
    const int py = WidgetMath::roundHalfEven (r + 5 + r * std::sin (a));
    return { dialX + pointerInset + px, dialY + pointerInset + py };
}

void KestrixDial::paint (juce::Graphics& g)
{
    if (dial.isValid())
        g.drawImageAt (dial, dialX, dialY);
    if (pointer.isValid())
    {
        const auto at = getPointerPosition();
        g.drawImageAt (pointer, at.x, at.y);
    }
}
