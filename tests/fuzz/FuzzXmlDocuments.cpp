/*  The XML documents the program reads, each through the program's own entry for it: the first
    byte chooses the document, the rest is the file's content.
      0  the settings file at start-up (kept aside when unreadable, then opened and loaded)
      1  a skin: the skin scan and the skin document load, then the asset icons looked up in it
      2  a sharing-service package manifest, opened as the library opens its folder
      3  a model configuration or parameter profile, through the documents' reader
      4  the editor's page layouts: every layout reader over every element, the document taken
         as configuration, skin and profile at once
    Files are written to a folder of the target's own, emptied on every run.                  */
#include "FuzzJuceSupport.h"
#include "config/DocumentLoader.h"
#include "config/SettingsFile.h"
#include "config/SettingsManager.h"
#include "config/SkinManager.h"
#include "config/XmlReader.h"
#include "library/AssetDB.h"
#include "library/OMXMLParserHelper.h"
#include "editor/EffectDefinitions.h"
#include "editor/EffectTypeNames.h"
#include "config/LayoutXml.h"
#include "editor/PageLayoutSpec.h"
#include "editor/ParameterSymbolTable.h"
#include "editor/WidgetStyleSpec.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using FuzzSupport::Bytes;

juce::File work;

juce::PropertiesFile::Options settingsOptions()
{
    auto options = SettingsFile::makeOptions();
    options.folderName = work.getChildFile ("settings").getFullPathName();
    return options;
}

Bytes seed (int document, const juce::String& text)
{
    Bytes out { (uint8_t) document };
    const auto utf8 = text.toUTF8();
    out.insert (out.end(), utf8.getAddress(), utf8.getAddress() + utf8.sizeInBytes() - 1);
    return out;
}

// The program's folder, where the plain build puts the generated configurations and skin
// (scripts/fuzz.sh names it); without one the hand-written seeds serve alone.
juce::File programFolder()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

std::vector<std::pair<int, juce::String>> shippedDocuments()
{
    return { { 3, "Configs/Quartz/default.orvoml" }, { 4, "Configs/Quartz/default.orvoml" },
             { 4, "Configs/Granite/default.orvoml" }, { 1, "Skins/Obsidian/Obsidian.sorvy" },
             { 4, "Skins/Obsidian/Obsidian.sorvy" }, { 1, "Skins/Obsidian/OM.sorvy" } };
}

// Keeps the first few children of every element, whole in their attributes.
void keepFirstChildren (juce::XmlElement& element, int keep)
{
    int index = 0;
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (index++ >= keep)
            element.removeChildElement (child, true);
        else
            keepFirstChildren (*child, 2);
        child = next;
    }
}

std::unique_ptr<juce::XmlElement> cutDown (const juce::String& relative)
{
    if (programFolder() == juce::File())
        return {};
    auto root = XmlReader::parse (programFolder().getChildFile (relative));
    if (root != nullptr)
        keepFirstChildren (*root, 8);
    return root;
}

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;

    // A settings file as the properties file writes it.
    {
        juce::PropertiesFile settings (settingsOptions());
        settings.setValue ("MIDIBufferSize", 512);
        settings.setValue ("defaultSkinFile", "Default/OM.sorvy");
        juce::XmlElement audio ("DEVICESETUP");
        audio.setAttribute ("deviceType", "ALSA");
        settings.setValue ("audioSetup", &audio);
        settings.saveIfNeeded();
        out.push_back (seed (0, settings.getFile().loadFileAsString()));
    }

    out.push_back (seed (1, R"(<?xml version="1.0" encoding="UTF-8"?>
<SKIN name="Seed" skin="seed.zip" version="1.0" skinEngineVersion="1.0">
  <FILETYPES><TYPE ext="syx" image="syx.png"/></FILETYPES>
  <WIDGET name="knob" image="knob.png" frames="64"/>
</SKIN>)"));
    out.push_back (seed (1, R"(<OMSKIN skin="views.zip"><VIEWPORT id="1" x="0" y="0" w="100" h="50"><COLUMN width="40"/></VIEWPORT></OMSKIN>)"));
    out.push_back (seed (1, R"(<OMSKIN><FILETYPES><TYPE name="PRESET" icon="p.png" iconEdited="pe.png" iconUnknown="pu.png"/>
  <TYPE name="EFFECT" icon="e.png"><TYPE id="106" icon="amp.png"/><TYPE icon="zero.png"/><TYPE id="200" icon="s.png"/></TYPE>
  <TYPE name="EFFECT"><TYPE id="106" iconUnknown="amp2.png"/></TYPE></FILETYPES></OMSKIN>)"));
    out.push_back (seed (2, R"(<?xml version="1.0" encoding="UTF-8"?>
<PACKAGE>
  <ASSET file_name="lead.syx" asset_name="Lead" rating="4" user_cabs="1, 2,3" date_uploaded="1600000000000"
         keeper="1" uid="7" description="A &amp; B &#x41;"/>
  <ASSET file_name="../outside.syx"/>
  <ASSET file_name="Folder"><![CDATA[text]]></ASSET>
</PACKAGE>)"));
    out.push_back (seed (3, R"(<CONFIG name="Seed" revision="3" majorVersion="1" minorVersion="2">
  <EFFECTS><EFFECT id="106" name="AMP 1" type="3"/></EFFECTS>
  <!-- a comment -->
  <CABS><CAB index="0" name="Cab &lt;1&gt;"/></CABS>
</CONFIG>)"));
    out.push_back (seed (3, R"(<PROFILE><TYPE id="3"><PARAM index="0" type="LIN" min="0" max="10" default="5"/></TYPE></PROFILE>)"));

    out.push_back (seed (4, R"(<CONFIG>
  <EffectPool><EffectPoolInstance id="112" type="Delay" typeID="8"/></EffectPool>
  <EffectParameterLists><EffectParameters name="Delay" bypassParam="22">
    <EffectParameter name="DELAY_TIME" id="1" modifierID="203" minVal="OFF"/>
  </EffectParameters></EffectParameterLists>
  <EffectLayouts><EditorControls name="Delay" typeParameter="DELAY_TYPE" syncVariantsToType="false">
    <EffectVariants><EffectVariant name="Delay"><Page name="MAIN" layout="plainLayout" subType="1,2" monitor="DelayEQ">
      <Parameters><Row><EditorControl type="knob" name="TIME" parameterName="DELAY_TIME" offsetX="-3"
        controlType="KNOB16BIT" secondaryParameterName="DELAY_FINE"/></Row></Parameters>
    </Page></EffectVariant></EffectVariants>
  </EditorControls><EffectLayout name="Delay" widgetStyle="default" plainLayout="PLAIN" tabPositionX="400"/></EffectLayouts>
  <PageLayouts><PageLayout name="PLAIN" graphGridRect="1, 2;3 4" graphLineColor="#ff00ff00"/></PageLayouts>
  <WidgetStyles><WidgetStyle name="default"><Widget name="menu" labelTextRectLarge="1,2,3,4" positionModifiedY="-2"/>
  </WidgetStyle></WidgetStyles>
  <Effect effectType="Delay"><Variant><Parameter paramID="1" paramType="INT" numVals="9" item0="a" item1="3"/></Variant></Effect>
</CONFIG>)"));

    // Whole documents as the program meets them: the shipped configurations and skin, cut down
    // to a few entries of each section, so that page layouts and skin sections are fuzzed in
    // their real shape.
    for (const auto& [document, relative] : shippedDocuments())
        if (auto cut = cutDown (relative))
            out.push_back (seed (document, cut->toString()));

    // What once hung the parser and what once made it read past its buffer.
    out.push_back (seed (0, "<PROPERTIES><?x?>t</PROPERTIES>"));
    // A value the properties file would hand to that parser when it saves.
    out.push_back (seed (0, "<PROPERTIES><VALUE name=\"userName\" val=\"&lt;A&gt;&lt;?x?&gt;t&lt;/A&gt;\"/></PROPERTIES>"));
    // The byte FF itself: a juce::String made from it would hold U+00FF, written as valid UTF-8.
    auto invalid = seed (3, "<CONFIG name=\"");
    invalid.push_back (0xff);
    out.push_back (invalid);
    return out;
}

// Each metadata lookup walks the whole document: only the first few parameters are looked up,
// so that a long document stays a quick run.
int lookupsLeft = 0;

void readLayouts (const juce::XmlElement& root, const juce::XmlElement& element)
{
    EditorControlSpec::read (element).existsOnSubtype (1);
    for (const bool modifierForm : { false, true })
        for (const auto size : { MenuSize::normal, MenuSize::small, MenuSize::large, MenuSize::huge })
            WidgetStyleSpec::read (element, modifierForm, size);
    PageSpec::read (element).matchesSubtype (2);
    PageLayoutSpec::read (element);
    EditorControlsSpec::read (element);
    EffectLayoutTabs::read (element);

    const auto name = LayoutXml::readText (element, "name");
    findWidget (findWidgetStyle (&root, name), name);
    findEditorControls (&root, name);
    EffectTypeNames::getTypeName (&root, LayoutXml::readInteger (element, "id"));

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& value = element.getAttributeValue (i);
        findParameterSymbol (value);
        findPageLayout (findEffectLayout (&root, name), LayoutXml::firstChild (&root, "PageLayouts"),
                        element.getAttributeName (i));
    }

    if (LayoutXml::tagIs (element, "EffectParameter") && lookupsLeft-- > 0)
        for (const bool secondGeneration : { false, true })
        {
            ParameterInfo info;
            const EffectDefinitions definitions (&root, &root, secondGeneration);
            for (auto* list : LayoutXml::children (LayoutXml::firstChild (&root, "EffectParameterLists"), "EffectParameters"))
                definitions.getParameterInfo (LayoutXml::readText (*list, "name"), name, info);
        }

    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        readLayouts (root, *child);
}

void settingsFile (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    juce::ApplicationProperties properties;
    SettingsFile::setUp (properties, settingsOptions());
    // What the program would tell the user once; here every run would add to it.
    SettingsFile::takeNotices();
    {
        SettingsManager manager (properties);
        manager.loadSettings();
    }
    if (auto* user = properties.getUserSettings())
        XmlReader::parse (user->getValue ("audioSetup"));
    properties.closeFiles();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    work = FuzzJuceSupport::startTarget ("xml", [] (const juce::File& folder) { work = folder; return seeds(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    const int document = data[0] % 5;
    const uint8_t* text = data + 1;
    const size_t length = size - 1;

    work.deleteRecursively();
    work.createDirectory();

    switch (document)
    {
        case 0:
            settingsFile (settingsOptions().getDefaultFile(), text, length);
            break;

        case 1:
        {
            const auto file = work.getChildFile ("Skins").getChildFile ("Fuzz").getChildFile ("OM.sorvy");
            file.getParentDirectory().createDirectory();
            file.replaceWithData (text, length);
            SkinManager skins (work);
            skins.loadSkinDocument (file);
            if (auto* root = skins.getSkinRoot())
            {
                auto* helper = OMXMLParserHelper::getInstance();
                helper->setSkinRoot (root);
                for (const auto* type : { "PRESET", "EFFECT", "CAB" })
                    for (int id : { 0, 106, 231, -1 })
                        helper->getIconForAssetType (type, id, id == 106, id != 0);
                helper->setSkinRoot (nullptr);
            }
            break;
        }

        case 2:
        {
            work.getChildFile (AssetDB::packageFileName).replaceWithData (text, length);
            work.getChildFile ("lead.syx").replaceWithText ("not sysex");
            AssetDB::Ptr db (new AssetDB());
            db->openPath (work.getFullPathName());
            db->stopScan();
            break;
        }

        case 4:
            if (auto root = XmlReader::parse (text, length))
            {
                lookupsLeft = 16;
                readLayouts (*root, *root);
            }
            break;

        default:
        {
            const auto file = work.getChildFile ("document.orvoml");
            file.replaceWithData (text, length);
            if (auto root = DocumentLoader::parseXml (file))
                root->toString();
            break;
        }
    }
    return 0;
}
