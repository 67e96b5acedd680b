#pragma once

#include "skin/SkinTestFolder.h"
#include "document/KestrixFilterTestSupport.h"
#include "document/RecordingProtocol.h"
#include "config/ModalRunner.h"
#include "config/SkinManager.h"
#include "controlstrip/TunerComponent.h"
#include "controlstrip/TunerDisplayComponent.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "engine/core/global_settings.h"

// A protocol whose last message was a tuner message with the record it is given.
struct TunerProtocol : RecordingProtocol
{
    KestrixTunerInfo info;
    int functionId = KESTRIX_TUNER;

    int getCurrentFunctionId() override                  { return functionId; }
    void getTunerInfo (KestrixTunerInfo& i) override     { i = info; }

    void deliver (int note, int string, int rawCents)
    {
        info = { note, string, rawCents };
        sendSynchronousChangeMessage();
    }
};

// A TunerSkin with the display's places (dot at x 100, one pixel per cent), a signal bar 80 wide
// and the three widgets, with the fixture's pictures; extra Widgets may be added.
inline juce::String tunerSection (const juce::String& extraWidgets = {})
{
    return "<TunerSkin background=\"bg.png\" tunerPositionX=\"150\" tunerPositionY=\"0\" tunerWidth=\"600\""
           " tunerDisplayFont=\"face.stf\" tunerDisplayFontColor=\"ffe0e0e0\" noteTextFontSize=\"30\""
           " stringTextFontSize=\"18\" signal=\"signal.png\" dotTuned=\"dot.png\" dotDetuned=\"dot2.png\""
           " leftArrowOff=\"arrow.png\" leftArrowOn=\"arrow2.png\" rightArrowOff=\"arrow.png\" rightArrowOn=\"arrow2.png\""
           " noteTextX=\"4\" noteTextY=\"0\" stringTextX=\"60\" stringTextY=\"8\" signalX=\"400\" signalY=\"20\""
           " signalWidth=\"80\" tunerArrowLeftX=\"40\" tunerArrowLeftY=\"10\" tunerArrowRightX=\"200\""
           " tunerArrowRightY=\"10\" dotX=\"100\" dotY=\"20\" dotScale=\"109\">"
           "<Widget name=\"calibration\" text=\"CAL\" font=\"face.stf\" fontColor=\"ffffffff\" fontSize=\"11\""
           " textJustify=\"36\" textRect=\"0,0,40,12\" knob=\"knob.png\" knobOffsetX=\"20\" knobOffsetY=\"20\""
           " knobBackground=\"knob.png\" knobReadout=\"field.png\" knobReadoutOffsetX=\"44\" knobReadoutOffsetY=\"10\""
           " positionX=\"4\" positionY=\"4\"/>"
           "<Widget name=\"mute\" imageUp=\"up.png\" imageOver=\"up.png\" imageDown=\"down.png\" imageOnUp=\"down.png\""
           " imageOnOver=\"down.png\" imageOnDown=\"down.png\" positionX=\"800\" positionY=\"16\"/>"
           "<Widget name=\"offsets\" imageUp=\"up.png\" imageOver=\"up.png\" imageDown=\"down.png\" imageOnUp=\"down.png\""
           " imageOnOver=\"down.png\" imageOnDown=\"down.png\" positionX=\"900\" positionY=\"16\"/>"
           + extraWidgets + "</TunerSkin>";
}

/*  The program's skin manager loaded with a small skin holding a TunerSkin, a document with its
    engine, the engine's tuner values at their start, and no protocol unless a test gives one.  */
struct TunerFixture
{
    explicit TunerFixture (const juce::String& sectionsXml = tunerSection())
    {
        const auto file = folder.addSectionsSkin ("T", sectionsXml,
                                                  { { "bg.png", SkinTestFolder::png (1024, 64, juce::Colours::grey) },
                                                    { "signal.png", SkinTestFolder::png (80, 10, juce::Colours::green) },
                                                    { "dot.png", SkinTestFolder::png (10, 10, juce::Colours::green) },
                                                    { "dot2.png", SkinTestFolder::png (10, 10, juce::Colours::red) },
                                                    { "arrow.png", SkinTestFolder::png (20, 24, juce::Colours::black) },
                                                    { "arrow2.png", SkinTestFolder::png (20, 24, juce::Colours::red) },
                                                    { "knob.png", SkinTestFolder::png (40, 40, juce::Colours::silver) },
                                                    { "field.png", SkinTestFolder::png (50, 18, juce::Colours::black) },
                                                    { "up.png", SkinTestFolder::png (80, 30, juce::Colours::blue) },
                                                    { "down.png", SkinTestFolder::png (80, 30, juce::Colours::navy) } });
        skins = SkinManager::getInstance();
        loadError = skins->loadSkinDocument (file);
        DefaultProfile = 1;
        global_settings_reset();
        TunerDisplayComponent::smoothedCents() = 0.0f;
        TunerDisplayComponent::sources().currentProtocol = [this] { return protocol; };
        // The processor a test speaks for answers (no MIDI manager identifies it here); a test
        // may make it fall silent.
        TunerDisplayComponent::sources().processorAnswering = [] { return true; };
        document = std::make_unique<KestrixFilter>();
    }

    ~TunerFixture()
    {
        ModalRunner::setDialogAnswerer ({});
        document.reset();
        TunerDisplayComponent::sources() = {};
        global_settings_reset();
        skins->clearDocuments();
        skins->clearResources();
    }

    std::unique_ptr<TunerComponent> makePanel()
    {
        auto panel = std::make_unique<TunerComponent> (document.get(), nullptr, nullptr, skins);
        panel->readSkin();
        return panel;
    }

    DocumentGlobalsScope globals;
    SkinTestFolder folder;
    SkinManager* skins = nullptr;
    juce::String loadError;
    iKestrixMidiProtocol* protocol = nullptr;
    std::unique_ptr<KestrixFilter> document;
};
