#include "widgets/KestrixMeter.h"
#include "widgets/KestrixLabel.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include <cmath>

KestrixMeter::KestrixMeter (const juce::String& name, const juce::String& text, const juce::String& fontName,
                            juce::Colour fontColour, float fontSize, juce::Justification,
                            const juce::String& levelImageName, const juce::String& baseImageName)
    : KestrixDisplayWidget (name, levelRange), labelText (text), refreshPeriod (meterUpdfateRate.load())
{
    levelImage = getSkinImageByHash (levelImageName.hashCode64());
    baseImage = getSkinImageByHash (baseImageName.hashCode64());
    barWidth = baseImage.getWidth();
    barHeight = baseImage.getHeight();

    caption = std::make_unique<KestrixLabel> (labelText, fontName, fontSize, fontColour, juce::Justification::centredRight);
    addAndMakeVisible (*caption);
    caption->setBounds (0, 0, captionWidth, barHeight);

    setSize (captionWidth + barWidth, barHeight);
}

KestrixMeter::~KestrixMeter()
{
    stopTimer();
}

void KestrixMeter::setRefreshInterval (int milliseconds)
{
    refreshPeriod = milliseconds;
    fixedPeriod = true;
}

void KestrixMeter::startRefreshTimer()
{
    startTimer (juce::jmax (1, refreshPeriod));
}

void KestrixMeter::setScale (int multiplier)
{
    scale = multiplier;
    shownFraction = fractionFor (heldLevel, scale);
    repaint();
}

void KestrixMeter::setValueSource (std::unique_ptr<TDoubleFunctor> source)
{
    valueSource = std::move (source);
}

double KestrixMeter::holdAndDecay (double held, double level, double factor) noexcept
{
    // A level that is no number (a broken source) counts as silence.
    if (! std::isfinite (level))
        level = 0.0;

    if (level > held || factor == 0.0)
        return level;
    return held > 0.001 ? held * factor : 0.0;
}

double KestrixMeter::fractionFor (double held, int scaleToUse) noexcept
{
    const auto fraction = held * scaleToUse;
    return std::isfinite (fraction) ? juce::jlimit (0.0, 1.0, fraction) : 0.0;
}

void KestrixMeter::step (double level)
{
    heldLevel = holdAndDecay (heldLevel, level, decayFactor);
    shownFraction = fractionFor (heldLevel, scale);
    repaint();
}

void KestrixMeter::setValue (double value, bool)
{
    step (value);
}

void KestrixMeter::timerCallback()
{
    if (valueSource != nullptr)
        step (valueSource->Call());
    else
        sendChangeMessage();   // the owner answers by pushing a value

    if (! fixedPeriod)
        startTimer (juce::jmax (1, meterUpdfateRate.load()));
}

void KestrixMeter::paint (juce::Graphics& g)
{
    g.drawImageAt (baseImage, barX, barY);

    const auto litWidth = (int) (barWidth * shownFraction);
    if (litWidth > 0)
        g.drawImage (levelImage, barX, barY, litWidth, barHeight, 0, 0, litWidth, barHeight);
}
