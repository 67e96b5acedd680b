#include "widgets/OrvoMidiControllerListener.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"
#include "widgets/WidgetMath.h"
#include "config/SettingsGlobals.h"

OrvoMidiControllerListener::OrvoMidiControllerListener (const juce::String& name, const juce::String& text,
                                                        const juce::String& labelFontName, juce::Colour labelFontColour,
                                                        float labelFontSize, juce::Justification,
                                                        const juce::String& readoutImageName,
                                                        const juce::String& readoutFontName,
                                                        juce::Colour readoutFontColour, float readoutFontSize,
                                                        juce::Justification)
    : KestrixDisplayWidget (name, { 0.0, 127.0, 1.0 }), labelText (text), pollingPeriod (meterUpdfateRate.load())
{

    readout = std::make_unique<KestrixReadout> (readoutImageName, readoutFontName, readoutFontSize, readoutFontColour,
                                                false, juce::Justification::centred);
    readout->setEditingAllowed (false);
    addAndMakeVisible (*readout);
    const int readoutWidth = readout->getWidth(), readoutHeight = readout->getHeight();
    readout->setBounds (leftMargin, 0, readoutWidth + leftMargin, readoutHeight);

    caption = std::make_unique<KestrixLabel> (labelText, labelFontName, labelFontSize, labelFontColour,
                                              juce::Justification::centredLeft);
    addAndMakeVisible (*caption);
    caption->setBounds (readoutWidth + 20, 0, 240, readoutHeight);

    setSize (widgetWidth, readoutHeight);
}

OrvoMidiControllerListener::~OrvoMidiControllerListener()
{
    stopTimer();
}

void OrvoMidiControllerListener::startPolling()
{
    startTimer (juce::jmax (1, pollingPeriod));
}

void OrvoMidiControllerListener::setValue (double value, bool)
{
    controllerNumber = WidgetMath::roundHalfEven (value);
    repaint();
}

void OrvoMidiControllerListener::timerCallback()
{
    if (valueSource != nullptr)
    {
        controllerNumber = valueSource->Call();
        readout->setText (juce::String (controllerNumber));
    }

    startTimer (juce::jmax (1, guiUpdateRate.load()));
}
