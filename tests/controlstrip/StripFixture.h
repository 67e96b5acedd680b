#pragma once

#include "skin/SkinTestFolder.h"
#include "document/KestrixFilterTestSupport.h"
#include "document/RecordingProtocol.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/ControlStripSkin.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/SkinManager.h"

// A protocol that keeps the controllers sent and answers the tempo timing it is given.
struct StripProtocol : RecordingProtocol
{
    std::vector<std::pair<int, int>> controllers;
    KestrixTempoTiming timing;
    bool receivingPatch = false;

    void sendControlChange (int controller, int value) override   { controllers.emplace_back (controller, value); }
    void getTempoTiming (KestrixTempoTiming& t) override           { t = timing; }
    bool isReceivingPatch() override                               { return receivingPatch; }
};

// A widget of the strip's skin section; attributes as "name=\"value\" ...".
inline juce::String stripWidget (const juce::String& name, const juce::String& attributes = {})
{
    return "<Widget name=\"" + name + "\" " + attributes + "/>";
}

// Every expanded widget but the preset display, at distinct places, with the fixture's pictures.
inline juce::String fullStripSection()
{
    juce::String xml = "<ControlUnitSkin background=\"bg.png\">";
    int x = 0;
    for (auto& name : ControlStripSkin::expandedWidgetNames())
    {
        if (name == "presetDisplay")
            continue;
        const auto at = "positionX=\"" + juce::String (x) + "\" positionY=\"5\" ";
        x += 30;
        juce::String a = at;
        if (name.endsWith ("Led") || name == "cpuMeter")
            a << "imageOn=\"on.png\" imageOff=\"off.png\" fontSize=\"9\"";
        else if (name.endsWith ("Meter"))
            a << "imageOn=\"on.png\" imageOff=\"off.png\" imageScale=\"wide.png\" imagePinUp=\"up.png\" "
                 "imagePinOver=\"down.png\" imagePinDown=\"down.png\"";
        else if (name.endsWith ("Field"))
            a << "background=\"wide.png\" width=\"40\" height=\"20\" fontSize=\"12\" textRect=\"2,2,36,16\"";
        else if (name == "powerButton")
            a << "imageOn=\"down.png\" imageOff=\"up.png\" toolTip=\"Power\"";
        else
            a << "upImage=\"up.png\" overImage=\"down.png\" downImage=\"down.png\" disabledImage=\"down.png\" "
                 "upImageOn=\"down.png\" fontSize=\"11.7\" font=\"face.stf\" fontColorUp=\"ff112233\"";
        xml << stripWidget (name, a);
    }
    xml << "</ControlUnitSkin><ControlUnitSkinCollapsed background=\"wide.png\">"
        << stripWidget ("midiLed", "positionX=\"700\" positionY=\"9\"") << "</ControlUnitSkinCollapsed>";
    return xml;
}

/*  The program's skin manager loaded with a small skin holding the given sections, a document,
    the preset manager and a control unit over them; the protocol and the clock are the test's.
    Everything the unit registered with goes away with it.                                      */
struct StripFixture
{
    explicit StripFixture (const juce::String& sectionsXml, bool makeUnit = true)
    {
        const auto file = folder.addSectionsSkin ("S", sectionsXml,
                                                  { { "bg.png", SkinTestFolder::png (1024, 128, juce::Colours::grey) },
                                                    { "up.png", SkinTestFolder::png (30, 25, juce::Colours::green) },
                                                    { "down.png", SkinTestFolder::png (30, 25, juce::Colours::blue) },
                                                    { "on.png", SkinTestFolder::png (12, 12, juce::Colours::red) },
                                                    { "off.png", SkinTestFolder::png (12, 12, juce::Colours::black) },
                                                    { "wide.png", SkinTestFolder::png (40, 20, juce::Colours::white) } });

        skins = SkinManager::getInstance();
        loadError = skins->loadSkinDocument (file);

        auto& hooks = ControlLayoutManager::hooks();
        hooks.currentProtocol = [this] { return &protocol; };
        hooks.millisecondClock = [this] { return now; };
        hooks.setTunerHidden = [this] (bool hidden, juce::Component&) { tunerHiddenCalls.add (hidden); };

        document = std::make_unique<KestrixFilter>();
        if (makeUnit)
            makeControlUnit();
    }

    void makeControlUnit()
    {
        unit = std::make_unique<ControlComponent> (*document, *PresetManager::getInstance(), *ConfigManager::getInstance(), *skins);
    }

    ~StripFixture()
    {
        unit.reset();
        document.reset();
        ControlLayoutManager::hooks() = {};
        skins->clearDocuments();
        skins->clearResources();
    }

    ControlLayoutManager& strip()   { return unit->getLayoutManager(); }

    DocumentGlobalsScope globals;
    SkinTestFolder folder;
    SkinManager* skins = nullptr;
    juce::String loadError;
    StripProtocol protocol;
    double now = 1000.0;
    juce::Array<bool> tunerHiddenCalls;
    std::unique_ptr<KestrixFilter> document;
    std::unique_ptr<ControlComponent> unit;
};
