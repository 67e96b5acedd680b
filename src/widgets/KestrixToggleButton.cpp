#include "widgets/KestrixToggleButton.h"
#include "widgets/KestrixLabel.h"
#include "widgets/SkinDrawables.h"
#include "widgets/WidgetMath.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "uiframe/NoKeyboard.h"
#include <cmath>

namespace
{
    KestrixToggleButton::GroupValueReader& groupValueReader()
    {
        static KestrixToggleButton::GroupValueReader reader;
        return reader;
    }
}

KestrixToggleButton::KestrixToggleButton (const juce::String& name, const juce::String& text,
                                          const juce::String& labelFontName, juce::Colour labelFontColour,
                                          float labelFontSize, juce::Justification labelJustification,
                                          juce::Rectangle<int> labelRect,
                                          const juce::String& imageOff, const juce::String& imageDownOff,
                                          const juce::String& imageOn, const juce::String& imageDownOn,
                                          int buttonOffsetX, int buttonOffsetY,
                                          const juce::String& backgroundImage,
                                          const juce::String& backgroundModifierOnImage)
    : parameterName (name), labelText (text)
{
    setName (name);

    if (labelRect.getX() < 0)
    {
        offsetX = -labelRect.getX();
        labelRect.setX (0);
    }
    if (labelRect.getY() < 0)
    {
        offsetY = -labelRect.getY();
        labelRect.setY (0);
    }

    label = std::make_unique<KestrixLabel> (labelText, labelFontName, labelFontSize, labelFontColour, labelJustification);
    addAndMakeVisible (*label);
    label->setBounds (labelRect);

    const auto off = getSkinImageByHash (imageOff.hashCode64());
    const auto downOff = getSkinImageByHash (imageDownOff.hashCode64());
    const auto on = getSkinImageByHash (imageOn.hashCode64());
    const auto downOn = getSkinImageByHash (imageDownOn.hashCode64());
    background = getSkinImageByHash (backgroundImage.hashCode64());
    if (backgroundModifierOnImage.isNotEmpty())
        backgroundModifierOn = getSkinImageByHash (backgroundModifierOnImage.hashCode64());

    const int width = juce::jmax (background.getWidth() + offsetX, labelRect.getRight());
    const int height = juce::jmax (background.getHeight() + offsetY, labelRect.getBottom());

    button = std::make_unique<juce::DrawableButton> ("ToggleButton", juce::DrawableButton::ImageRaw);
    // The skin draws the switch with no ring: it takes no keyboard, and a click switches it.
    NoKeyboard::keepOff (*button);
    auto offNormal = SkinDrawables::of (off), offDown = SkinDrawables::of (downOff);
    auto onNormal = SkinDrawables::of (on), onDown = SkinDrawables::of (downOn);
    button->setImages (offNormal.get(), offNormal.get(), offDown.get(), offNormal.get(),
                       onNormal.get(), onNormal.get(), onDown.get(), onNormal.get());
    button->setClickingTogglesState (true);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*button);
    button->setBounds (buttonOffsetX + offsetX, buttonOffsetY + offsetY, width, height);
    button->addListener (this);
    button->addMouseListener (this, false);

    setSize (width, height);
}

KestrixToggleButton::~KestrixToggleButton()
{
    stopTimer();
    button->removeMouseListener (this);
    button->removeListener (this);
    setComponentEffect (nullptr);
}

void KestrixToggleButton::setGroupValueReader (GroupValueReader reader)
{
    groupValueReader() = std::move (reader);
}

void KestrixToggleButton::setToggleParameterBit (const juce::String& groupName, int bit)
{
    toggleGroupName = groupName;
    // A bit outside an int's value bits owns nothing, rather than shifting out of range.
    bitMask = juce::isPositiveAndBelow (bit, 31) ? (1 << bit) : 0;
}

void KestrixToggleButton::setMidiController (int number)
{
    midiController = true;
    midiControllerNumber = number;
}

void KestrixToggleButton::setMidiControllerSetting (const std::atomic<int>& setting)
{
    midiController = true;
    midiControllerSetting = &setting;
}

int KestrixToggleButton::getMidiControllerNumber() const
{
    return midiControllerSetting != nullptr ? midiControllerSetting->load() : midiControllerNumber;
}

bool KestrixToggleButton::isOn() const noexcept
{
    return button->getToggleState();
}

void KestrixToggleButton::setValue (double newValue, bool notify)
{
    auto v = (float) newValue;
    // A fraction comes from a scale the switch does not use: above the middle of the raw range
    // (16-bit on the second generation, 8-bit otherwise) it reads as on.
    if ((float) WidgetMath::roundHalfEven (v) != v)
        v = v > (isSecondGenerationModel() ? 32767.5f : 127.0f) ? 1.0f : 0.0f;

    bool on = isOn();
    if (toggleGroupName.isNotEmpty())
    {
        int groupValue = 0;
        if (auto& reader = groupValueReader(); reader && reader (*this, toggleGroupName, groupValue))
            on = (groupValue & bitMask) > 0;
        value = -1.0;
    }
    else
    {
        value = WidgetMath::roundHalfEven (v);
        on = value != 0.0;
    }

    button->setToggleState (on, juce::dontSendNotification);
    repaint();
    if (notify)
        sendChangeMessage();
}

double KestrixToggleButton::getValue()
{
    if (midiController)
        return value != 0.0 ? 127.0 : 0.0;
    if (toggleGroupName.isNotEmpty())
        return value;
    return isOn() ? 1.0 : 0.0;
}

void KestrixToggleButton::flip()
{
    setValue (getValue() == 0.0 ? 1.0 : 0.0, false);
}

void KestrixToggleButton::increment (int)   { flip(); }
void KestrixToggleButton::decrement (int)   { flip(); }

void KestrixToggleButton::buttonClicked (juce::Button*)
{
    if (locked)
        return;

    if (popupClickKeepsState && lastClickWasPopup)
        button->setToggleState (! isOn(), juce::dontSendNotification);

    value = isOn() ? 1.0 : 0.0;
    sendChangeMessage();
}

void KestrixToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (locked)
        return;

    lastClickWasPopup = e.mods.isPopupMenu();
    if (lastClickWasPopup && modifierParameterId >= 200)
        openModifierDialogFor (*this);
}

void KestrixToggleButton::setModifierIndex (int index)
{
    modifierIndex = index;
    showModifierMarker (isModifierAttached (index));
}

void KestrixToggleButton::showModifierMarker (bool shouldShow)
{
    markerShown = shouldShow;
    repaint();
}

void KestrixToggleButton::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    button->setEnabled (! locked);
    setComponentEffect (locked ? &lockEffect : nullptr);
}

void KestrixToggleButton::paint (juce::Graphics& g)
{
    const bool modifierShown = modifierParameterId >= 200 && markerShown;
    g.drawImageAt (modifierShown ? backgroundModifierOn : background, offsetX, offsetY);
}

void KestrixToggleButton::flash()
{
    button->setToggleState (true, juce::dontSendNotification);
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

void KestrixToggleButton::switchOff()
{
    button->setToggleState (false, juce::dontSendNotification);
}

void KestrixToggleButton::timerCallback()
{
    switchOff();
    stopTimer();
}
