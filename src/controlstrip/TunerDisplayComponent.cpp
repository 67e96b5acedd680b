#include "controlstrip/TunerDisplayComponent.h"
#include "controlstrip/ControlStripSkin.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "device/link/LiveProtocol.h"
#include "device/link/MidiManager.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "engine/core/global_settings.h"
#include <cmath>

namespace
{
    constexpr int tunerFunction = KESTRIX_TUNER;
    constexpr int rawCentsInTune = 63;
    constexpr int stringCount = 6;
    constexpr int textBoxWidth = 150, textBoxHeight = 36;
    // 1200 / log10 (2): a ratio of frequencies in cents.
    constexpr double centsPerDecade = 3986.313656446201;

    juce::Point<int> readPoint (const juce::XmlElement& e, const char* x, const char* y)
    {
        return { ControlStripSkin::readInteger (e, x), ControlStripSkin::readInteger (e, y) };
    }

    void drawUnscaled (juce::Graphics& g, const juce::Image& image, juce::Point<int> at)
    {
        if (image.isValid())
            g.drawImageAt (image, at.x, at.y);
    }
}

TunerDisplayComponent::Sources& TunerDisplayComponent::sources()
{
    static Sources s;
    return s;
}

float& TunerDisplayComponent::smoothedCents()
{
    static float tuner_smoothed_cents = 0.0f;
    return tuner_smoothed_cents;
}

const juce::StringArray& TunerDisplayComponent::imageAttributes()
{
    static const juce::StringArray names { "signal", "dotTuned", "dotDetuned", "leftArrowOff", "leftArrowOn",
                                           "rightArrowOff", "rightArrowOn" };
    return names;
}

TunerDisplayComponent* TunerDisplayComponent::findShownIn (juce::Component& root)
{
    if (auto* display = dynamic_cast<TunerDisplayComponent*> (&root); display != nullptr && display->isShowing())
        return display;
    for (auto* child : root.getChildren())
        if (auto* found = findShownIn (*child))
            return found;
    return nullptr;
}

juce::String TunerDisplayComponent::noteName (int index)
{
    static const char* const names[] = { "A ", "Bb", "B ", "C ", "Db", "D ", "Eb", "E ", "F ", "Gb", "G ", "Ab" };
    return juce::isPositiveAndBelow (index, 12) ? names[index] : "";
}

juce::String TunerDisplayComponent::stringName (int index)
{
    return juce::isPositiveAndBelow (index, stringCount) ? juce::String (index + 1) : juce::String();
}

//==================================================================================================
TunerDisplayComponent::TunerDisplayComponent (SkinManager* skinManagerToUse)
    : juce::Component ("TUNER_DISPLAY"), skinManager (skinManagerToUse)
{
    // Listened to whether or not it is online now: a paint asks afresh which source it shows,
    // and a processor that comes online later is heard at once.
    listenTo (findCurrentProtocol());
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

TunerDisplayComponent::~TunerDisplayComponent()
{
    stopTimer();
    releaseProtocol();
    font.reset();
}

iKestrixMidiProtocol* TunerDisplayComponent::findCurrentProtocol() const
{
    if (sources().currentProtocol)
        return sources().currentProtocol();
    auto* midi = MidiManager::getInstanceWithoutCreating();
    return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
}

void TunerDisplayComponent::listenTo (iKestrixMidiProtocol* newProtocol)
{
    if (newProtocol == protocol)
        return;
    releaseProtocol();
    protocol = newProtocol;
    // What the last processor measured says nothing about this one's string.
    noteReceived = false;
    if (protocol != nullptr)
        protocol->addChangeListener (this);
}

void TunerDisplayComponent::releaseProtocol()
{
    if (protocol != nullptr)
        releaseListenedProtocol (protocol, *this, sources().currentProtocol ? sources().currentProtocol() : nullptr);
}

void TunerDisplayComponent::connectToCurrentProtocol()
{
    listenTo (findCurrentProtocol());
}

bool TunerDisplayComponent::protocolIsOnline() const
{
    return protocol != nullptr && protocol->isOnline();
}

bool TunerDisplayComponent::processorIsAnswering()
{
    if (sources().processorAnswering)
        return sources().processorAnswering();
    // Without the MIDI manager nothing tells of a silence.
    auto* midi = MidiManager::getInstanceWithoutCreating();
    return midi == nullptr || midi->isDeviceConnected();
}

void TunerDisplayComponent::forgetNoteOfSilentProcessor()
{
    if (noteReceived && ! processorIsAnswering())
        noteReceived = false;
}

void TunerDisplayComponent::timerCallback()
{
    forgetNoteOfSilentProcessor();
    repaint();
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

void TunerDisplayComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (protocol == nullptr || source != protocol || protocol->getCurrentFunctionId() != tunerFunction)
        return;

    KestrixTunerInfo info;
    protocol->getTunerInfo (info);

    // The string names the display has are six: a message naming another string is not shown.
    if (! juce::isPositiveAndBelow (info.string, stringCount))
        return;

    note = info.note;
    stringIndex = info.string;
    cents = (float) (info.cents - rawCentsInTune);
    noteReceived = true;
}

//==================================================================================================
void TunerDisplayComponent::readSkin()
{
    auto* skins = skinManager != nullptr ? skinManager : SkinManager::getInstanceWithoutCreating();
    auto* section = skins != nullptr ? ControlStripSkin::findSection (skins->getEditorSkinRoot(), skinSectionName) : nullptr;
    skinLoaded = true;
    if (section == nullptr)
        return;

    using namespace ControlStripSkin;
    const auto& e = *section;
    auto* face = getSkinTypeface (*skins, readText (e, "tunerDisplayFont"));
    font = face != nullptr ? std::make_unique<juce::Font> (juce::Typeface::Ptr (face)) : std::make_unique<juce::Font>();
    fontColour = readColour (e, "tunerDisplayFontColor");
    noteTextFontSize = (float) readReal (e, "noteTextFontSize");
    font->setHeight (noteTextFontSize);
    stringTextFontSize = (float) readReal (e, "stringTextFontSize");

    signalImage = readImage (e, "signal");
    dotTunedImage = readImage (e, "dotTuned");
    dotDetunedImage = readImage (e, "dotDetuned");
    leftArrowOffImage = readImage (e, "leftArrowOff");
    leftArrowOnImage = readImage (e, "leftArrowOn");
    rightArrowOffImage = readImage (e, "rightArrowOff");
    rightArrowOnImage = readImage (e, "rightArrowOn");

    noteTextPos = readPoint (e, "noteTextX", "noteTextY");
    stringTextPos = readPoint (e, "stringTextX", "stringTextY");
    signalPos = readPoint (e, "signalX", "signalY");
    signalWidth = readInteger (e, "signalWidth");
    leftArrowPos = readPoint (e, "tunerArrowLeftX", "tunerArrowLeftY");
    rightArrowPos = readPoint (e, "tunerArrowRightX", "tunerArrowRightY");
    dotPos = readPoint (e, "dotX", "dotY");
    dotScale = readInteger (e, "dotScale") / 109.0;
}

void TunerDisplayComponent::applySkin()
{
    font.reset();
    readSkin();
    repaint();
}

void TunerDisplayComponent::setInputLevelSource (std::function<float()> source)
{
    inputLevelDb = std::move (source);
}

TunerDisplayComponent::Frame TunerDisplayComponent::prepareFrame()
{
    if (! skinLoaded)
        readSkin();

    forgetNoteOfSilentProcessor();

    // Without a processor online the engine's own tuner is shown. Its inputs never change while
    // nothing measures a signal, so the dot creeps to one side: that is what the engine holds.
    const bool online = protocolIsOnline();
    if (! online)
    {
        const int index = juce::jlimit (0, (int) TUNER_NOTE_COUNT - 1, (int) tuner_note_index);
        const double reference = tuner_note_frequencies[index];
        float d = reference > 0.0 ? (float) (centsPerDecade * std::log10 ((double) tuner_input_frequency / reference)) : 0.0f;
        d = juce::jlimit (-50.0f, 50.0f, d);
        auto& smoothed = smoothedCents();
        smoothed = 0.87f * smoothed + 0.13f * d;
        note = index % 12;
        stringIndex = juce::jlimit (0, stringCount - 1, (index - 29) / 5);
    }

    note = juce::jlimit (0, 11, note);

    if (! online)
        cents = tuner_offsets_enabled != 0 ? smoothedCents() - tuner_string_offsets[stringCount - 1 - stringIndex]
                                           : smoothedCents();

    Frame f;
    const double level = juce::jlimit (-80.0, 0.0, inputLevelDb ? (double) inputLevelDb() : -80.0);
    f.signalWidth = (int) ((level + 80.0) * 0.0125 * signalWidth);

    // A processor that has sent no note yet, or has fallen silent since, shows none: no name, no
    // string, no dot, no arrows.
    if (online && ! noteReceived)
    {
        f.noteShown = false;
        f.dotX = dotPos.x;
        return f;
    }

    f.noteText = noteName (note);
    f.stringText = stringName (stringIndex);
    const int c = juce::jlimit (-50, 50, (int) cents);
    f.dotX = dotPos.x + (int) (c * dotScale);
    f.dotTuned = cents > -1.0f && cents < 1.0f;
    f.leftArrowLit = cents < 2.0f;
    f.rightArrowLit = cents > -2.0f;
    return f;
}

void TunerDisplayComponent::paint (juce::Graphics& g)
{
    const auto f = prepareFrame();

    if (font != nullptr)
    {
        g.setColour (fontColour);
        g.setFont (font->withHeight (noteTextFontSize));
        g.drawText (f.noteText, noteTextPos.x, noteTextPos.y, textBoxWidth, textBoxHeight, juce::Justification::centredLeft, true);
        font->setHeight (stringTextFontSize);
        g.setFont (*font);
        g.drawText (f.stringText, stringTextPos.x, stringTextPos.y, textBoxWidth, textBoxHeight, juce::Justification::centredLeft, true);
    }

    if (f.noteShown)
        drawUnscaled (g, f.dotTuned ? dotTunedImage : dotDetunedImage, { f.dotX, dotPos.y });
    drawUnscaled (g, f.leftArrowLit ? leftArrowOnImage : leftArrowOffImage, leftArrowPos);
    drawUnscaled (g, f.rightArrowLit ? rightArrowOnImage : rightArrowOffImage, rightArrowPos);

    if (f.signalWidth > 0 && signalImage.isValid())
        g.drawImage (signalImage, signalPos.x, signalPos.y, f.signalWidth, signalImage.getHeight(),
                     0, 0, f.signalWidth, signalImage.getHeight());
}
