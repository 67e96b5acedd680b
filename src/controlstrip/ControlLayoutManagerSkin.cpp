#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/ControlStripButton.h"
#include "controlstrip/ControlStripSkin.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/KestrixFilter.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixReadout.h"

using namespace ControlStripSkin;

namespace
{

    bool isImageButtonName (const juce::String& name)
    {
        static const juce::StringArray names { "logoButton", "tempoButton", "tunerButton", "OMButton", "settingsButton",
                                               "helpButton", "presetUpButton", "presetDownButton", "saveButton",
                                               "snapshotButton" };
        return names.contains (name);
    }

    // The four buttons whose disabled image is skinned; the others show their pressed one.
    bool hasDisabledImage (const juce::String& name)
    {
        return name == "tempoButton" || name == "tunerButton" || name == "OMButton" || name == "settingsButton"
            || name == "helpButton" || name == "saveButton";
    }

    juce::String stripTextButtonName (const juce::String& skinName)
    {
        if (skinName == "sourceButton")  return "SOURCE";
        if (skinName == "recallButton")  return "RECALL";
        return "SAVE AS";
    }

    juce::String stripLedName (const juce::String& skinName)
    {
        if (skinName == "midiInLed")      return "MIDI_MESSAGE_IN_LED";
        if (skinName == "tempoLed")       return "TEMPO_LED";
        if (skinName == "midiOutLed")     return "MIDI_MESSAGE_OUT_LED";
        if (skinName == "editLed")        return "EDIT_LED";
        if (skinName == "inputClipLed")   return "INPUT_CLIP_LED";
        return "OUTPUT_CLIP_LED";
    }

    juce::Justification stripJustification (const juce::XmlElement& widget)
    {
        return juce::Justification (readInteger (widget, "textJustify"));
    }
}

void ControlLayoutManager::readSkinWidgets()
{
    // Without the section the strip has no widgets, but every caller still finds it laid out.
    if (skinSection != nullptr)
        for (auto* widget = skinSection->getFirstChildElement(); widget != nullptr; widget = widget->getNextElement())
            if (widget->getTagName() == "Widget")
                buildWidget (*widget, widget->getStringAttribute ("name"));

    bubble = std::make_unique<juce::BubbleMessageComponent> (150);
    bubble->setAlwaysOnTop (true);

    if (collapsedSkinSection != nullptr)
        for (auto* widget = collapsedSkinSection->getFirstChildElement(); widget != nullptr; widget = widget->getNextElement())
            if (widget->getTagName() == "Widget")
                if (const auto name = widget->getStringAttribute ("name"); collapsedWidgetNames().contains (name))
                    collapsedPositions[name] = readPosition (*widget);

    applyDeviceSwitches();
    skinRead = true;
    setCollapsed (false);
}

void ControlLayoutManager::applyDeviceSwitches()
{
    const bool realAudio = useRealAudioDevice.load() != 0;
    if (auto* power = getButton ("powerButton"))
        power->setEnabled (realAudio);
    for (auto name : { "inputMeter", "outputMeter" })
        if (auto* meter = getStereoMeter (name))
            meter->setPinImagesActive (realAudio);
}

void ControlLayoutManager::place (const juce::String& name, juce::Component& component, juce::Point<int> position)
{
    placed[name] = { &component, position };
}

void ControlLayoutManager::buildWidget (const juce::XmlElement& widget, const juce::String& name)
{
    // A name the skin repeats keeps its first widget.
    if (! expandedWidgetNames().contains (name) || placed.count (name) != 0)
        return;

    if (name == "presetDisplay")                                buildPresetDisplay (widget);
    else if (name == "powerButton")                             buildPowerButton (widget);
    else if (name.endsWith ("Led"))                             buildLed (widget, name);
    else if (isImageButtonName (name))                          buildImageButton (widget, name);
    else if (name == "sourceButton" || name == "recallButton"
             || name == "saveAsButton")                         buildTextButton (widget, name);
    else if (name == "inputMeter" || name == "outputMeter")     buildStereoMeter (widget, name);
    else if (name == "cpuMeter")                                buildCpuMeter (widget);
    else                                                        buildField (widget, name);
}

void ControlLayoutManager::buildPresetDisplay (const juce::XmlElement& widget)
{
    auto display = makePresetDisplay();
    if (display == nullptr)
        return;

    presetDisplay = widgets.add (display.release());
    addAndMakeVisible (*presetDisplay);
    presetDisplay->addMouseListener (this, true);
    presetDisplay->setTopLeftPosition (readPosition (widget));
    place ("presetDisplay", *presetDisplay, readPosition (widget));
}

void ControlLayoutManager::buildPowerButton (const juce::XmlElement& widget)
{
    const auto off = readImage (widget, "imageOff"), on = readImage (widget, "imageOn");
    auto* button = own (new ControlStripButton ("Power", false));
    addAndMakeVisible (*button);
    button->setStateImages ({ off, off, on, off, on, on, off, off });
    button->setClickingTogglesState (true);
    // On is audible: the document's output mute (parameter 1004) is off.
    button->setToggleState (document.getParameter (KestrixFilter::outputMuteIndex) == 0.0f, juce::dontSendNotification);
    const auto position = readPosition (widget);
    button->setBounds (position.x, position.y, off.getWidth(), off.getHeight());
    button->addListener (this);
    button->setTooltip (readText (widget, "toolTip"));
    place ("powerButton", *button, position);
}

void ControlLayoutManager::buildLed (const juce::XmlElement& widget, const juce::String& name)
{
    auto* led = own (new KestrixLed (stripLedName (name), readText (widget, "text"), readText (widget, "font"),
                                             readColour (widget, "fontColor"), (float) readReal (widget, "fontSize"),
                                             stripJustification (widget), readText (widget, "imageOn"),
                                             readText (widget, "imageOff"), -1));
    addAndMakeVisible (*led);
    place (name, *led, readPosition (widget));
}

void ControlLayoutManager::buildImageButton (const juce::XmlElement& widget, const juce::String& name)
{
    const auto up = readImage (widget, "upImage"), over = readImage (widget, "overImage"), down = readImage (widget, "downImage");
    const auto disabled = hasDisabledImage (name) ? readImage (widget, "disabledImage") : down;

    auto* button = own (new ControlStripButton (name, false));
    addAndMakeVisible (*button);
    if (name == "tunerButton")
        button->setStateImages ({ up, over, down, disabled, readImage (widget, "upImageOn"), readImage (widget, "overImageOn"),
                                  readImage (widget, "downImageOn"), {} });
    else
        button->setStateImages ({ up, over, down, disabled, up, over, down, {} });

    const auto position = readPosition (widget);
    button->setBounds (position.x, position.y, up.getWidth(), up.getHeight());
    button->addListener (this);
    button->setTooltip (readText (widget, "toolTip"));

    if (name == "tempoButton")
        button->addMouseListener (this, false);
    else if (name == "tunerButton")
        button->setClickingTogglesState (true);

    place (name, *button, position);
}

void ControlLayoutManager::buildTextButton (const juce::XmlElement& widget, const juce::String& name)
{
    const auto up = readImage (widget, "upImage"), over = readImage (widget, "overImage"), down = readImage (widget, "downImage");
    const auto colourUp = readColour (widget, "fontColorUp"), colourOver = readColour (widget, "fontColorOver"),
               colourDown = readColour (widget, "fontColorDown");

    auto* button = own (new ControlStripButton (stripTextButtonName (name), true));
    addAndMakeVisible (*button);
    button->setStateImages ({ up, over, down, down, up, over, down, {} });
    button->setTextColours ({ colourUp, colourOver, colourDown, colourDown, colourUp, colourOver, colourDown,
                              juce::Colours::transparentBlack });
    button->setTextFont (getSkinTypeface (skinManager, readText (widget, "font")), wholeFontHeight (readReal (widget, "fontSize")));

    const auto position = readPosition (widget);
    button->setBounds (position.x, position.y, up.getWidth(), up.getHeight());
    button->addListener (this);
    button->setTooltip (readText (widget, "toolTip"));
    place (name, *button, position);
}

void ControlLayoutManager::buildStereoMeter (const juce::XmlElement& widget, const juce::String& name)
{
    const bool input = name == "inputMeter";
    auto* meter = own (new KestrixMeterStereo (input ? "INPUT_LEVEL_METER" : "OUTPUT_LEVEL_METER",
                                                       readText (widget, "text"), readText (widget, "font"),
                                                       readColour (widget, "fontColor"), (float) readReal (widget, "fontSize"),
                                                       stripJustification (widget), readText (widget, "imageOn"),
                                                       readText (widget, "imageOff"), readText (widget, "imageScale"),
                                                       readText (widget, "imagePinUp"), readText (widget, "imagePinOver"),
                                                       readText (widget, "imagePinDown"), readInteger (widget, "imageScaleOffsetX"),
                                                       readInteger (widget, "imageScaleOffsetY")));
    addAndMakeVisible (*meter);
    meter->setValueSource (std::make_unique<TStereoMeterFunctor<ControlLayoutManager>> (
        *this, input ? &ControlLayoutManager::getInputLevels : &ControlLayoutManager::getOutputLevels));
    meter->startRefreshTimer();
    meter->setValue (input ? inputLevel : outputLevel, false);
    meter->addChangeListener (this);
    place (name, *meter, readPosition (widget));
}

void ControlLayoutManager::buildCpuMeter (const juce::XmlElement& widget)
{
    auto* meter = own (new KestrixMeter ("CPU_METER", readText (widget, "text"), readText (widget, "font"),
                                                 readColour (widget, "fontColor"), (float) readReal (widget, "fontSize"),
                                                 stripJustification (widget), readText (widget, "imageOn"),
                                                 readText (widget, "imageOff")));
    addAndMakeVisible (*meter);
    cpuMeter = meter;
    meter->setValueSource (std::make_unique<TMeterFunctor<ControlLayoutManager>> (*this, &ControlLayoutManager::getCpuLoad));
    meter->setRefreshInterval (cpuMeterIntervalMs);
    meter->setDecayFactor (0.0);
    // One third of the load fills the meter.
    meter->setScale (3);
    meter->startRefreshTimer();
    place ("cpuMeter", *meter, readPosition (widget));
}

void ControlLayoutManager::buildField (const juce::XmlElement& widget, const juce::String& name)
{
    auto* field = own (new KestrixReadout (readText (widget, "background"), readText (widget, "font"),
                                                   (float) readReal (widget, "fontSize"), readColour (widget, "fontColor"),
                                                   readFlag (widget, "bgScale"), stripJustification (widget),
                                                   readRectangle (widget, "textRect")));
    addAndMakeVisible (*field);
    const auto position = readPosition (widget);
    field->setBounds (position.x, position.y, readInteger (widget, "width"), readInteger (widget, "height"));

    if (name == "cpuField")
    {
        field->setText ("50");
        field->setEditingAllowed (false);
    }
    else if (name == "tempoField")
    {
        field->setText (juce::String (currentBpm));
        field->addChangeListener (this);
    }
    else
    {
        field->setText ("Select Source : ");
        field->addChangeListener (this);
        field->addMouseListener (this, true);
        field->setEditingAllowed (false);
    }
    place (name, *field, position);
}
