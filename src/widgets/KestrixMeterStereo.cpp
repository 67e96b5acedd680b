#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixSliderKnobLinearOverlay.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"

KestrixMeterStereo::KestrixMeterStereo (const juce::String& name, const juce::String& text, const juce::String& fontName,
                                        juce::Colour fontColour, float fontSize, juce::Justification,
                                        const juce::String& imageOn, const juce::String& imageOff,
                                        const juce::String& imageScale, const juce::String& imagePinUp,
                                        const juce::String& imagePinOver, const juce::String& imagePinDown,
                                        int imageScaleOffsetX, int imageScaleOffsetY)
    : KestrixDisplayWidget (name, KestrixMeter::levelRange), labelText (text),
      overlayOffsetX (imageScaleOffsetX), overlayOffsetY (imageScaleOffsetY),
      refreshPeriod (meterUpdfateRate.load())
{
    baseImage = getSkinImageByHash (imageOff.hashCode64());
    levelImage = getSkinImageByHash (imageOn.hashCode64());
    overlayImage = getSkinImageByHash (imageScale.hashCode64());
    const auto pinImage = getSkinImageByHash (imagePinUp.hashCode64());
    barWidth = baseImage.getWidth();
    barHeight = baseImage.getHeight();
    const int pinWidth = pinImage.getWidth(), pinHeight = pinImage.getHeight();

    // The bar sits at the pin's foot, so the pin points down onto it.
    barY = 2 + pinHeight - barHeight;
    const int totalWidth = overlayOffsetX + overlayImage.getWidth() + captionWidth;
    const int totalHeight = 2 + pinHeight + overlayImage.getHeight() + overlayOffsetY;

    caption = std::make_unique<KestrixLabel> (labelText, fontName, fontSize, fontColour, juce::Justification::centredRight);
    addAndMakeVisible (*caption);
    caption->setBounds (0, barY, captionWidth, barHeight);

    pinSlider = std::make_unique<KestrixSlider> (labelText + "_slider", juce::String(), juce::String(), juce::Colour(), 0.0f,
                                                 0, juce::Rectangle<int>(), juce::Rectangle<int>(),
                                                 imagePinUp, imagePinOver, imagePinDown, "empty_image.png",
                                                 juce::String(), 0, 0, juce::String(), juce::Colour(), 0.0f,
                                                 0, juce::Rectangle<int>(), true,
                                                 juce::String(), juce::Colour (0xFF777777), 12.0f, -1, -1,
                                                 juce::String(), juce::String());
    addAndMakeVisible (*pinSlider);
    pinSlider->setKnobAreaSize (pinWidth + barWidth - 2, -1);
    pinSlider->setBounds (captionWidth - pinWidth / 2, 0, pinWidth + barWidth, totalHeight);
    pinSlider->toFront (false);
    pinSlider->addChangeListener (this);
    pinUpName = imagePinUp;
    pinOverName = imagePinOver;
    pinDownName = imagePinDown;

    setSize (totalWidth, totalHeight);
}

void KestrixMeterStereo::setPinImagesActive (bool active)
{
    pinImagesActive = active;
    if (active)
        pinSlider->getOverlay().setThumbImages (pinUpName, pinOverName, pinDownName);
    else
        pinSlider->getOverlay().setThumbImages (pinUpName, pinUpName, pinUpName);
}

KestrixMeterStereo::~KestrixMeterStereo()
{
    stopTimer();
    pinSlider->removeChangeListener (this);
}

void KestrixMeterStereo::startRefreshTimer()
{
    startTimer (juce::jmax (1, refreshPeriod));
}

void KestrixMeterStereo::setValueSource (std::unique_ptr<TDoublePointerFunctor> source)
{
    valueSource = std::move (source);
}

void KestrixMeterStereo::setValue (double value, bool)
{
    pinSlider->getOverlay().setRealValue (1.0 - value, false);
}

double KestrixMeterStereo::getValue()
{
    return 1.0 - pinSlider->getValue();
}

void KestrixMeterStereo::timerCallback()
{
    if (valueSource != nullptr)
    {
        if (const double* levels = valueSource->Call())
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                heldLevels[channel] = KestrixMeter::holdAndDecay (heldLevels[channel], levels[channel], decayFactor);
                shownFractions[channel] = KestrixMeter::fractionFor (heldLevels[channel], scale);
            }
            repaint();
        }
    }

    if (! fixedPeriod)
        startTimer (juce::jmax (1, meterUpdfateRate.load()));
}

void KestrixMeterStereo::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}

void KestrixMeterStereo::paint (juce::Graphics& g)
{
    g.drawImageAt (baseImage, barX, barY);

    const int half = barHeight / 2;
    const int upper = (int) (barWidth * shownFractions[0]);
    const int lower = (int) (barWidth * shownFractions[1]);
    if (upper > 0)
        g.drawImage (levelImage, barX, barY, upper, half, 0, 0, upper, half);
    if (lower > 0)
        g.drawImage (levelImage, barX, barY + half, lower, barHeight - half, 0, half, lower, barHeight - half);

    g.drawImageAt (overlayImage, barX + overlayOffsetX, barY + overlayOffsetY);
}
