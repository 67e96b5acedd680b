#include "controlstrip/TunerComponent.h"
#include "controlstrip/ControlStripSkin.h"
#include "controlstrip/TunerDisplayComponent.h"
#include "config/SkinManager.h"
#include "dialogs/DialogKnob.h"
#include "dialogs/OffsetsDialog.h"
#include "document/KestrixFilter.h"
#include "engine/core/engine_types.h"
#include "engine/core/global_settings.h"
#include "widgets/KestrixKnob.h"
#include "uiframe/NoKeyboard.h"

namespace
{
    constexpr int referenceParameter = 9, offsetsEnabledParameter = 13;
    constexpr float lowestReference = 430.0f, highestReference = 450.0f;

    // A toggle of the panel. A right-click is the offsets dialog's, not a click: it leaves the
    // toggle as it was. MUTE and OFFSETS are the skin's pictures, drawn with no ring: they take
    // no keyboard, so a Return after a click cannot mute or unmute the output again.
    struct PanelToggle : juce::DrawableButton
    {
        PanelToggle (const juce::String& name, juce::DrawableButton::ButtonStyle style)
            : juce::DrawableButton (name, style)
        {
            NoKeyboard::keepOff (*this);
        }

        void mouseDown (const juce::MouseEvent& e) override
        {
            if (! e.mods.isPopupMenu())
                juce::DrawableButton::mouseDown (e);
        }

        void mouseUp (const juce::MouseEvent& e) override
        {
            if (! e.mods.isPopupMenu())
                juce::DrawableButton::mouseUp (e);
        }
    };
}

const juce::StringArray& TunerComponent::widgetNames()
{
    static const juce::StringArray names { "calibration", "mute", "offsets" };
    return names;
}

const juce::StringArray& TunerComponent::buttonImageAttributes()
{
    static const juce::StringArray names { "imageUp", "imageOver", "imageDown", "imageOnUp", "imageOnOver", "imageOnDown" };
    return names;
}

TunerComponent::TunerComponent (KestrixFilter* filterToUse, PresetManager* presets, ConfigManager* config, SkinManager* skins)
    : juce::Component ("TunerComponent"), filter (filterToUse), presetManager (presets), configManager (config),
      skinManager (skins), referenceHz (tuner_reference_hz)
{
    setSize (panelWidth, panelHeight);
}

TunerComponent::~TunerComponent()
{
    if (filter != nullptr)
        filter->removeChangeListener (this);
    deleteChildren();
}

void TunerComponent::deleteChildren()
{
    if (calibrationKnob != nullptr)
        calibrationKnob->removeChangeListener (this);
    for (auto* button : { muteButton.get(), offsetsButton.get() })
        if (button != nullptr)
        {
            button->removeListener (this);
            button->removeMouseListener (this);
        }

    calibrationKnob.reset();
    muteButton.reset();
    offsetsButton.reset();
    tunerDisplay.reset();
}

std::unique_ptr<juce::DrawableButton> TunerComponent::makeToggle (const juce::XmlElement& w, const juce::String& name)
{
    using namespace ControlStripSkin;
    juce::DrawableImage images[6];
    const auto& attributes = buttonImageAttributes();
    for (int i = 0; i < 6; ++i)
        images[i].setImage (readImage (w, attributes[i].toRawUTF8()));

    auto button = std::make_unique<PanelToggle> (name, juce::DrawableButton::ImageRaw);
    addAndMakeVisible (*button);
    button->setImages (&images[0], &images[1], &images[2], &images[2], &images[3], &images[4], &images[5], nullptr);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    const auto size = images[0].getImage().getBounds();
    button->setBounds (readPosition (w).x, readPosition (w).y, size.getWidth(), size.getHeight());
    button->setClickingTogglesState (true);
    button->addListener (this);
    button->addMouseListener (this, false);
    return button;
}

void TunerComponent::readSkin()
{
    using namespace ControlStripSkin;
    auto* skins = skinManager != nullptr ? skinManager : SkinManager::getInstanceWithoutCreating();
    auto* section = skins != nullptr ? findSection (skins->getEditorSkinRoot(), TunerDisplayComponent::skinSectionName) : nullptr;

    if (section != nullptr)
    {
        background = readImage (*section, "background");

        tunerDisplay = std::make_unique<TunerDisplayComponent> (skins);
        if (filter != nullptr)
            tunerDisplay->setInputLevelSource ([document = filter] { return document->getInputLevelDb(); });
        addAndMakeVisible (*tunerDisplay);
        tunerDisplay->setBounds (readInteger (*section, "tunerPositionX"), readInteger (*section, "tunerPositionY"),
                                 readInteger (*section, "tunerWidth"), panelHeight);

        for (auto* w : section->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = readText (*w, "name");
            if (name == "calibration")
            {
                if (calibrationKnob != nullptr)
                    calibrationKnob->removeChangeListener (this);
                const auto font = readText (*w, "font");
                const auto colour = readColour (*w, "fontColor");
                const auto height = (float) readReal (*w, "fontSize");
                const auto justification = readInteger (*w, "textJustify");
                calibrationKnob = std::make_unique<KestrixKnob> (
                    "TUNER_CALIBRATION", readText (*w, "text"), font, colour, height, justification,
                    readRectangle (*w, "textRect"), readText (*w, "knob"), readInteger (*w, "knobOffsetX"),
                    readInteger (*w, "knobOffsetY"), readText (*w, "knobBackground"), readText (*w, "knobReadout"),
                    readInteger (*w, "knobReadoutOffsetX"), readInteger (*w, "knobReadoutOffsetY"), font, colour, height,
                    justification, juce::String(), juce::String(), juce::Colour (0xff777777), 12.0f, -1, -1,
                    juce::String(), juce::String());
                addAndMakeVisible (*calibrationKnob);
                calibrationKnob->setScaleType ("LIN");
                calibrationKnob->setRange (lowestReference, highestReference, 1.0, lowestReference, highestReference, 1.0);
                calibrationKnob->setUnitText ("Hz");
                DialogKnob::setStepPosition (*calibrationKnob, (tuner_reference_hz - lowestReference) / (highestReference - lowestReference) * 254.0);
                calibrationKnob->setTopLeftPosition (readPosition (*w));
                calibrationKnob->setValueBubble (true);
                calibrationKnob->addChangeListener (this);
            }
            else if (name == "mute" || name == "offsets")
            {
                auto& slot = name == "mute" ? muteButton : offsetsButton;
                if (slot != nullptr)
                {
                    slot->removeListener (this);
                    slot->removeMouseListener (this);
                }
                slot = makeToggle (*w, name + "Button");
            }
        }
    }

    if (filter != nullptr)
        filter->addChangeListener (this);
    skinLoaded = true;
}

void TunerComponent::applySkin()
{
    deleteChildren();
    readSkin();
    repaint();
}

void TunerComponent::paint (juce::Graphics& g)
{
    if (! skinLoaded)
        readSkin();
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void TunerComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (calibrationKnob == nullptr || source != calibrationKnob.get())
        return;
    referenceHz = (float) calibrationKnob->getValue();
    global_set_param (referenceParameter, MODE_SET, referenceHz);
}

void TunerComponent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    const float state = button->getToggleState() ? 1.0f : 0.0f;

    if (button == offsetsButton.get())
        global_set_param (offsetsEnabledParameter, MODE_SET, state);
    else if (button == muteButton.get() && filter != nullptr)
        filter->setParameter (KestrixFilter::outputMuteIndex, state);
}

void TunerComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu() || offsetsButton == nullptr || e.eventComponent != offsetsButton.get())
        return;
    OffsetsDialog::run (this, getTopLevelComponent());
}
