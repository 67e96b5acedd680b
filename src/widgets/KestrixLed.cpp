#include "widgets/KestrixLed.h"
#include "widgets/KestrixLabel.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"

KestrixLed::KestrixLed (const juce::String& name, const juce::String& text, const juce::String& fontName,
                        juce::Colour fontColour, float fontSize, juce::Justification,
                        const juce::String& imageOn, const juce::String& imageOff, int autoOffToUse)
    : KestrixDisplayWidget (name, { 0.0, 1.0, 1.0 }), labelText (text), autoOff (autoOffToUse)
{
    offImage = getSkinImageByHash (imageOff.hashCode64());
    onImage = getSkinImageByHash (imageOn.hashCode64());

    if (labelText.isNotEmpty())
    {
        lampX = captionWidth;
        caption = std::make_unique<KestrixLabel> (labelText, fontName, fontSize, fontColour,
                                                  juce::Justification::centredRight);
        addAndMakeVisible (*caption);
        caption->setBounds (0, 0, captionWidth, offImage.getHeight());
    }

    setSize (lampX + offImage.getWidth(), offImage.getHeight());
}

KestrixLed::KestrixLed (const juce::String& name, const juce::String& imageOn, const juce::String& imageOff, int autoOffToUse)
    : KestrixLed (name, {}, {}, juce::Colours::black, 0.0f, juce::Justification::centredRight, imageOn, imageOff, autoOffToUse)
{
}

KestrixLed::~KestrixLed()
{
    stopTimer();
}

void KestrixLed::setState (bool shouldBeLit)
{
    value = shouldBeLit ? 1.0 : 0.0;
    if (lit == shouldBeLit)
        return;
    lit = shouldBeLit;
    repaint();
}

void KestrixLed::flash()
{
    setState (true);
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

void KestrixLed::setValue (double newValue, bool notify)
{
    setState (newValue != 0.0);
    if (notify)
        sendChangeMessage();
}

void KestrixLed::paint (juce::Graphics& g)
{
    g.drawImageAt (lit ? onImage : offImage, lampX, lampY);

    // Each lit paint postpones the switch-off, so a lamp kept lit by its owner stays lit.
    if (lit && autoOff > 0)
        startTimer (juce::jmax (1, guiUpdateRate.load()));
}

void KestrixLed::timerCallback()
{
    setState (false);
    stopTimer();
}
