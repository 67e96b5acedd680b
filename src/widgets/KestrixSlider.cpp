#include "widgets/KestrixSlider.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"
#include "widgets/KestrixSliderKnobLinearOverlay.h"
#include "widgets/WidgetMath.h"
#include "config/SkinManager.h"
#include <cmath>

namespace
{
    constexpr int centred = 36;
    constexpr int leftAndCentred = 33;
    constexpr int horizontalWidth = 100;
}

KestrixSlider::KestrixSlider (const juce::String& name, const juce::String& label,
                              const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                              int labelJustification, juce::Rectangle<int> labelBounds, juce::Rectangle<int> track,
                              const juce::String& thumbImage, const juce::String& thumbHoverImage,
                              const juce::String& thumbPressedImage, const juce::String& backgroundImage,
                              const juce::String& readoutImage, int readoutX, int readoutY,
                              const juce::String& readoutFont, juce::Colour readoutColour, float readoutFontHeight,
                              int, juce::Rectangle<int>, bool isHorizontal,
                              const juce::String& unitFont, juce::Colour unitColour, float unitFontHeight,
                              int unitX, int unitY, const juce::String& overlayFourthImage,
                              const juce::String& modifierBackgroundImage)
    : parameterName (name), labelText (label), horizontal (isHorizontal)
{
    setName (name);
    background = getSkinImageByHash (backgroundImage.hashCode64());
    if (modifierBackgroundImage.isNotEmpty())
        modifierBackground = getSkinImageByHash (modifierBackgroundImage.hashCode64());
    const auto thumb = getSkinImageByHash (thumbImage.hashCode64());

    if (! horizontal)
    {
        if (readoutX < 0 || labelBounds.getX() < 0)
        {
            offsetX = -std::min (readoutX, labelBounds.getX());
            readoutX += offsetX;
            labelBounds.setX (labelBounds.getX() + offsetX);
        }
        if (readoutY < 0 || labelBounds.getY() < 0)
        {
            offsetY = -std::min (readoutY, labelBounds.getY());
            readoutY += offsetY;
            labelBounds.setY (labelBounds.getY() + offsetY);
        }
    }

    if (readoutImage.isNotEmpty())
    {
        readout = std::make_unique<KestrixReadout> (readoutImage, readoutFont, readoutFontHeight, readoutColour,
                                                    false, juce::Justification (centred));
        addAndMakeVisible (*readout);
        readout->addChangeListener (this);
        readout->setTopLeftPosition (readoutX, readoutY);

        if (unitFont.isEmpty())
        {
            unitFontHeight = 12.0f;
            unitColour = juce::Colour (0xFF555555);
            unitX = readout->getRight() - offsetX;
            unitY = readoutY - offsetY;
        }
        unitLabel = std::make_unique<KestrixLabel> (juce::String(), unitFont.isEmpty() ? labelFont : unitFont,
                                                    unitFontHeight, unitColour, juce::Justification (leftAndCentred));
        addAndMakeVisible (*unitLabel);
        unitLabel->setBounds (unitX + offsetX, unitY + offsetY, 30, readout->getHeight());
    }

    if (labelText.isNotEmpty())
    {
        nameLabel = std::make_unique<KestrixLabel> (labelText, labelFont, labelFontHeight, labelColour,
                                                    juce::Justification (labelJustification));
        addAndMakeVisible (*nameLabel);
        nameLabel->setBounds (labelBounds);
    }

    overlay = std::make_unique<KestrixSliderKnobLinearOverlay> (thumbImage, thumbHoverImage, thumbPressedImage,
                                                                overlayFourthImage, readout.get(), horizontal);
    addAndMakeVisible (*overlay);

    if (horizontal)
    {
        // A fader given no track runs the default width at the thumb's height.
        overlay->setBounds (track.isEmpty() ? juce::Rectangle<int> (0, 0, horizontalWidth, thumb.getHeight()) : track);
        setSize (horizontalWidth, thumb.getHeight());
    }
    else
    {
        overlay->setBounds (track.getX() + offsetX, track.getY() + offsetY,
                            track.getWidth() + thumb.getWidth(), track.getHeight() + thumb.getHeight());

        // A layout that gives no readout still gets a slider that holds its track.
        auto right = std::max ({ background.getWidth() + offsetX, labelBounds.getRight(), overlay->getRight() });
        auto bottom = std::max ({ background.getHeight() + offsetY, labelBounds.getBottom(), overlay->getBottom() });
        for (auto* child : { static_cast<juce::Component*> (unitLabel.get()), static_cast<juce::Component*> (readout.get()) })
        {
            if (child != nullptr)
            {
                right = std::max (right, child->getRight());
                bottom = std::max (bottom, child->getBottom());
            }
        }
        setSize (right, bottom);
    }

    overlay->addChangeListener (this);
    if (readout != nullptr)
        readout->toFront (false);
}

KestrixSlider::~KestrixSlider()
{
    if (readout != nullptr)
        readout->removeChangeListener (this);
    overlay->removeChangeListener (this);
    // The overlay writes into the readout: it goes first.
    overlay.reset();
}

//==============================================================================
void KestrixSlider::setModifierIndex (int index)
{
    modifierIndex = index;
    modifierAttached = iKestrixWidget::isModifierAttached (index);
    repaint();
}

void KestrixSlider::setValue (double x, bool notify)
{
    if (isSecondGenerationModel())
    {
        highValue = truncateToInt (x / 256.0);
        overlay->setValue (x / 256.0, notify);
        setValueLowByte ((double) (truncateToInt (x) % 256));
    }
    else
    {
        highValue = truncateToInt (x);
        overlay->setValue (x, notify);
    }
}

void KestrixSlider::setValueLowByte (double x)
{
    const auto low = WidgetMath::roundHalfEven (x);
    overlay->setLowByte (low);
    const auto n = ((highValue << 8) & 0xFFFF) | (low & 0xFF);
    auto f = rawSpan() * n / 65534.0 + rawMinimum;

    if (isSecondGenerationModel() && overlay->getScaleType() == "LOG")
    {
        const auto floor = WidgetMath::logFloor (rawMinimum, rawMaximum);
        const auto r = floor * std::pow (std::max (rawMaximum, floor) / floor, n / 65534.0);
        f = minimum + WidgetMath::proportion (r, rawMinimum, rawMaximum) * (maximum - minimum);
    }

    f = std::floor (f / 0.001 + 0.5) * 0.001;
    overlay->setRealValue (f, false);
}

double KestrixSlider::getValue()
{
    return overlay->getRawValue();
}

int KestrixSlider::sixteenBitNumber() const
{
    const auto n = (float) (WidgetMath::proportion (overlay->getRawValue(), rawMinimum, rawMaximum) * 65534.0 + 0.5);
    return juce::jlimit (0, 65534, truncateToInt (n));
}

int KestrixSlider::getIntValue()
{
    if (! isSecondGenerationModel())
        return WidgetMath::roundHalfEven (WidgetMath::proportion (overlay->getDisplayValue(),
                                                                  overlay->getMinimum(), overlay->getMaximum()) * 254.0);
    return sixteenBitNumber();
}

int KestrixSlider::getValueLowByte()
{
    const auto low = sixteenBitNumber() & 0xFF;
    overlay->setLowByte (low);
    return low;
}

void KestrixSlider::increment (int steps)   { step (steps, true); }
void KestrixSlider::decrement (int steps)   { step (steps, false); }

void KestrixSlider::step (int steps, bool up)
{
    const auto sign = up ? 1 : -1;

    if (overlay->getScaleType() == "NONE")
        setValue ((getIntValue() + sign * steps) / 254.0, true);
    else if (isSecondGenerationModel())
        overlay->setRealValue (overlay->getRawValue() + sign * WidgetMath::stepForInterval (interval), true);
    else if (secondaryParameterId >= 0)
        overlay->setRealValue (overlay->getRawValue() + sign * 0.001, true);
    else
        setValue (getIntValue() + sign * steps, true);
}

bool KestrixSlider::consumeResetRequest()
{
    const auto request = resetRequest;
    resetRequest = false;
    return request;
}

juce::String KestrixSlider::getUnitText() const   { return overlay->getUnitText(); }
juce::String KestrixSlider::getScaleType() const  { return overlay->getScaleType(); }
void KestrixSlider::setScaleType (const juce::String& type)   { overlay->setScaleType (type); }

//==============================================================================
void KestrixSlider::setRange (double newMinimum, double newMaximum, double newInterval,
                              double newRawMinimum, double newRawMaximum, double newScale)
{
    minimum = (float) newMinimum;
    maximum = (float) newMaximum;
    interval = newInterval;
    rawMinimum = newRawMinimum;
    rawMaximum = newRawMaximum;
    overlay->setRange (newMinimum, newMaximum, newInterval, newRawMinimum, newRawMaximum, newScale);
}

void KestrixSlider::setRange (double newMinimum, double newMaximum, double newInterval)
{
    setRange (newMinimum, newMaximum, newInterval, newMinimum, newMaximum, 1.0);
}

void KestrixSlider::setUnitText (const juce::String& unit)
{
    if (unitLabel != nullptr)
        unitLabel->setText (" " + unit);
    overlay->setUnitText (unit);
}

void KestrixSlider::setZeroText (const juce::String& text)
{
    overlay->setZeroText (text);
}

void KestrixSlider::setKnobAreaSize (int width, int height)
{
    auto area = overlay->getBounds();
    if (width >= 0)
        area.setWidth (width);
    if (height >= 0)
        area.setHeight (height);
    setSize (area.getWidth(), area.getY() + area.getHeight() + 8);
    overlay->setBounds (area);
}

//==============================================================================
void KestrixSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout != nullptr && source == readout.get())
    {
        const auto f = (double) juce::jlimit (minimum, maximum, readout->getText().getFloatValue());
        const auto full = isSecondGenerationModel() ? 65534.0 : 254.0;
        const auto r = (float) (WidgetMath::proportion (f, overlay->getMinimum(), overlay->getMaximum()) * full);
        setValue (r, false);
    }
    sendChangeMessage();
}

void KestrixSlider::mouseDown (const juce::MouseEvent& e)
{
    if (readout != nullptr)
        readout->endEditing();
    if (e.mods.isPopupMenu() && modifierParameterId >= 0)
        openModifierDialogFor (*this);
}

void KestrixSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent == overlay.get())
    {
        highValue = -1;
        resetRequest = true;
        sendChangeMessage();
    }
}

void KestrixSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // One interval per notch: only the sign of the delta counts.
    if (wheel.deltaY > 0.0f)
        increment (1);
    else if (wheel.deltaY < 0.0f)
        decrement (1);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

void KestrixSlider::paint (juce::Graphics& g)
{
    const auto& image = modifierParameterId >= 0 && modifierAttached && modifierBackground.isValid()
                            ? modifierBackground : background;
    if (image.isValid())
        g.drawImageAt (image, offsetX, offsetY);
}
