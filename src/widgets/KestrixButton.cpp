#include "widgets/KestrixButton.h"
#include "widgets/KestrixLabel.h"
#include "widgets/SkinDrawables.h"
#include "widgets/WidgetMath.h"
#include "config/SkinManager.h"

KestrixButton::KestrixButton (const juce::String& name, const juce::String& text, const juce::String& labelFontName,
                              juce::Colour labelFontColour, float labelFontSize, juce::Justification labelJustification,
                              const juce::String& normalImage, const juce::String& pressedImage,
                              const juce::String& headingImage)
    : parameterName (name), labelText (text)
{
    setName (name);

    int height = 60;
    label = std::make_unique<KestrixLabel> (labelText, labelFontName, labelFontSize, labelFontColour, labelJustification);
    addAndMakeVisible (*label);

    // A caption centred along the top leaves a little room; a heading image pushes the button
    // below it.
    if (labelJustification.getFlags() == (juce::Justification::horizontallyCentred | juce::Justification::top))
    {
        buttonY += 5;
    }
    else if (headingImage.isNotEmpty())
    {
        const auto heading = getSkinImageByHash (headingImage.hashCode64());
        buttonY += heading.getHeight() + 2;
        height += heading.getHeight();
    }
    label->setBounds (0, 0, width, height);

    button = std::make_unique<juce::DrawableButton> ("Button", juce::DrawableButton::ImageRaw);
    const auto normal = SkinDrawables::of (getSkinImageByHash (normalImage.hashCode64()));
    const auto pressed = SkinDrawables::of (getSkinImageByHash (pressedImage.hashCode64()));
    button->setImages (normal.get(), normal.get(), pressed.get(), normal.get(),
                       normal.get(), normal.get(), pressed.get(), pressed.get());
    button->setClickingTogglesState (false);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*button);
    button->setBounds (buttonX, buttonY, 36, 36);
    button->addListener (this);
    button->addMouseListener (this, false);

    setSize (width, height);
}

KestrixButton::~KestrixButton()
{
    button->removeMouseListener (this);
    button->removeListener (this);
}

void KestrixButton::setValue (double value, bool notify)
{
    intValue = WidgetMath::truncateToInt (value);
    if (notify)
        sendChangeMessage();
}

void KestrixButton::buttonClicked (juce::Button*)
{
    sendChangeMessage();
}

void KestrixButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && popupHandler != nullptr)
        popupHandler->buttonPopupRequested (*this);
}
