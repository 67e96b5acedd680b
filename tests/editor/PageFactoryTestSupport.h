#pragma once

#include "editor/EffectsLayoutManager.h"
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "skin/SkinTestFolder.h"
#include "widgets/iKestrixWidget.h"
#include <gtest/gtest.h>

/*  A small world for building effect pages: a configuration with a few effect types, a profile
    that holds each parameter in both generations' forms, and a skin with one plain and one graph
    page layout. Each test picks the generation; the documents stay loaded in the singletons for
    the test's duration.                                                                        */
class PageFactoryTest : public ::testing::Test
{
protected:
    // One parameter of the profile: its effect type, number, kind, range and value texts.
    struct ProfileParameter
    {
        const char* effectType;
        int id;
        const char* paramType;
        double minimum, maximum;
        juce::StringArray items;
        int precision = 0;
    };

    static juce::String profileXml (const std::vector<ProfileParameter>& parameters)
    {
        auto describe = [] (const ProfileParameter& p)
        {
            juce::String s;
            s << " paramID=\"" << p.id << "\" paramType=\"" << p.paramType << "\" minimum=\"" << p.minimum
              << "\" maximum=\"" << p.maximum << "\" precision=\"" << p.precision << "\" numVals=\"" << p.items.size() << "\"";
            for (int i = 0; i < p.items.size(); ++i)
                s << " item" << i << "=\"" << p.items[i] << "\"";
            return s;
        };

        // The first generation lists parameters under the root, the second per effect and variant.
        juce::String xml = "<PROFILE>\n";
        juce::StringArray types;
        for (auto& p : parameters)
        {
            xml << "  <Parameter effectType=\"" << p.effectType << "\"" << describe (p) << "/>\n";
            types.addIfNotAlreadyThere (p.effectType);
        }
        for (auto& type : types)
        {
            xml << "  <Effect effectType=\"" << type << "\"><Variant>\n";
            for (auto& p : parameters)
                if (type == p.effectType)
                    xml << "    <Parameter" << describe (p) << "/>\n";
            xml << "  </Variant></Effect>\n";
        }
        return xml + "</PROFILE>\n";
    }

    static juce::StringArray numbers (int first, int last)
    {
        juce::StringArray texts;
        for (int i = first; i <= last; ++i)
            texts.add (juce::String (i));
        return texts;
    }

    static juce::String configXml()
    {
        return R"(<CONFIG name="fixture">
  <EffectPool>
    <EffectPoolInstance id="120" type="Rows" typeID="40"/>
    <EffectPoolInstance id="121" type="Modes" typeID="41"/>
    <EffectPoolInstance id="122" type="Twins" typeID="42"/>
    <EffectPoolInstance id="123" type="Nameless" typeID="43"/>
    <EffectPoolInstance id="112" type="Delay" typeID="3"/>
    <EffectPoolInstance id="113" type="Delay" typeID="3"/>
    <EffectPoolInstance id="169" type="Looper" typeID="44"/>
    <EffectPoolInstance id="130" type="Pitch" typeID="17"/>
    <EffectPoolInstance id="124" type="Harmony" typeID="18"/>
    <EffectPoolInstance id="125" type="Graphs" typeID="45"/>
    <EffectPoolInstance id="131" type="Graphs" typeID="45"/>
    <EffectPoolInstance id="164" type="Graphs" typeID="45"/>
    <EffectPoolInstance id="126" type="Broken" typeID="46"/>
  </EffectPool>
  <EffectParameterLists>
    <EffectParameters name="Rows">
      <EffectParameter name="ROWS_A" id="0"/>
      <EffectParameter name="ROWS_B" id="1"/>
      <EffectParameter name="ROWS_MENU" id="2"/>
      <EffectParameter name="ROWS_SEMIS" id="3"/>
      <EffectParameter name="ROWS_DEPTH" id="4" modifierID="3" minVal="OFF"/>
    </EffectParameters>
    <EffectParameters name="Modes">
      <EffectParameter name="MODES_A" id="0"/>
      <EffectParameter name="MODES_B" id="1"/>
      <EffectParameter name="MODES_C" id="2"/>
      <EffectParameter name="MODES_SUB" id="5"/>
    </EffectParameters>
    <EffectParameters name="Twins"><EffectParameter name="TWINS_A" id="0"/></EffectParameters>
    <EffectParameters name="Nameless"><EffectParameter name="NAMELESS_A" id="0"/></EffectParameters>
    <EffectParameters name="Delay">
      <EffectParameter name="DELAY_RECORD" id="54"/>
      <EffectParameter name="DELAY_REVERSE" id="58"/>
      <EffectParameter name="DELAY_SPREAD" id="30" modifierID="7"/>
    </EffectParameters>
    <EffectParameters name="Looper">
      <EffectParameter name="LOOPER_RECORD" id="6"/>
      <EffectParameter name="LOOPER_REVERSE" id="10"/>
    </EffectParameters>
    <EffectParameters name="Pitch"><EffectParameter name="PITCH_NOTE2" id="45"/></EffectParameters>
    <EffectParameters name="Harmony"><EffectParameter name="PITCH_NOTE2" id="45"/></EffectParameters>
    <EffectParameters name="Graphs"><EffectParameter name="GRAPHS_A" id="0"/></EffectParameters>
    <EffectParameters name="Broken"><EffectParameter name="BROKEN_A" id="0"/></EffectParameters>
  </EffectParameterLists>
  <EffectLayouts>
    <EditorControls name="Rows" typeParameter="" syncVariantsToType="false">
      <EffectVariants><EffectVariant name="Rows">
        <Page name="MAIN" layout="plain">
          <Parameters>
            <Row><EditorControl type="knob" name="A" parameterName="ROWS_A"/><EditorControl type="dropdownlarge" name="M" parameterName="ROWS_MENU"/><EditorControl type="knob" name="B" parameterName="ROWS_B"/></Row>
            <Row><EditorControl type="knob" name="A" parameterName="ROWS_A"/><EditorControl type="dropdown" name="M" parameterName="ROWS_MENU"/><EditorControl type="knob" name="B" parameterName="ROWS_B"/></Row>
            <Row><EditorControl type="knob" name="A" parameterName="ROWS_A"/><EditorControl type="dropdownsmall" name="M" parameterName="ROWS_MENU"/><EditorControl type="knob" name="B" parameterName="ROWS_B"/></Row>
          </Parameters>
          <Parameters>
            <Row><EditorControl type="knob" name="A" parameterName="ROWS_A" offsetX="10"/><EditorControl type="knob" name="B" parameterName="ROWS_B" offsetY="-4"/><EditorControl type="knob" name="A" parameterName="ROWS_A"/></Row>
            <Row><EditorControl type="knob" name="A" parameterName="ROWS_A"/><EditorControl type="knob" name="X" parameterName="ROWS_MISSING"/><EditorControl type="knob" name="B" parameterName="ROWS_B"/></Row>
            <Row><EditorControl type="knob" name="S" parameterName="ROWS_A" subType="9"/><EditorControl type="Knob" name="K" parameterName="ROWS_A"/><EditorControl type="knob" name="B" parameterName="ROWS_B"/></Row>
          </Parameters>
          <Mixer>
            <Row><EditorControl type="knob" name="SEMIS" parameterName="ROWS_SEMIS"/><EditorControl type="slider" name="DEPTH" parameterName="ROWS_DEPTH"/></Row>
          </Mixer>
        </Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Modes" typeParameter="" subtypeParameter="MODES_SUB">
      <EffectVariants><EffectVariant name="Modes">
        <Page name="MAIN" layout="plain"><Parameters><Row><EditorControl type="knob" name="A" parameterName="MODES_A"/></Row></Parameters></Page>
        <Page name="MAIN" subType="3" layout="graph" monitor="PEQGraph"><Parameters><Row><EditorControl type="knob" name="B" parameterName="MODES_B"/></Row></Parameters></Page>
        <Page name="MAIN" subType="1, 2" layout="plain"><Parameters><Row><EditorControl type="knob" name="C" parameterName="MODES_C"/></Row></Parameters></Page>
        <Page name="EXTRA" layout="plain" monitor="PEQGraph"><Parameters><Row><EditorControl type="knob" name="C" parameterName="MODES_C"/></Row></Parameters></Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Twins" typeParameter="">
      <EffectVariants><EffectVariant name="Twins">
        <Page name="ONE" layout="plain"><Parameters><Row><EditorControl type="knob" name="A" parameterName="TWINS_A"/></Row></Parameters></Page>
        <Page name="ONE" layout="plain"/>
        <Page name="TWO" layout="plain"/>
        <Page name="THREE" layout="plain"/>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Nameless" typeParameter="">
      <EffectVariants><EffectVariant name="Nameless">
        <Page name="A" layout="plain" monitor="PEQGraph"><Parameters><Row><EditorControl type="knob" name="A" parameterName="NAMELESS_A"/></Row></Parameters></Page>
        <Page name="B" layout="plain"/>
        <Page layout="plain"/>
        <Page name="D" layout="plain"/>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Delay" typeParameter="">
      <EffectVariants><EffectVariant name="Delay">
        <Page name="LOOPER" layout="plain"><Parameters><Row>
          <EditorControl type="toggle" name="REC" parameterName="DELAY_RECORD"/>
          <EditorControl type="toggle" name="REV" parameterName="DELAY_REVERSE"/>
          <EditorControl type="toggle" name="SPREAD" parameterName="DELAY_SPREAD"/>
        </Row></Parameters></Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Looper" typeParameter="">
      <EffectVariants><EffectVariant name="Looper">
        <Page name="LOOPER" layout="plain"><Parameters><Row>
          <EditorControl type="toggle" name="REC" parameterName="LOOPER_RECORD"/>
          <EditorControl type="toggle" name="REV" parameterName="LOOPER_REVERSE"/>
        </Row></Parameters></Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Pitch" typeParameter="">
      <EffectVariants><EffectVariant name="Pitch">
        <Page name="SCALE" layout="plain"><Parameters><Row><EditorControl type="dropdown" name="TONIC" parameterName="PITCH_TONIC"/></Row></Parameters></Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Harmony" typeParameter="">
      <EffectVariants><EffectVariant name="Harmony">
        <Page name="SCALE" layout="plain"><Parameters><Row><EditorControl type="dropdown" name="TONIC" parameterName="PITCH_TONIC"/></Row></Parameters></Page>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Graphs" typeParameter="">
      <EffectVariants><EffectVariant name="Graphs">
        <Page name="FilterGraph" layout="graph" monitor="FilterGraph"/>
        <Page name="PEQGraph" layout="graph" monitor="PEQGraph"/>
        <Page name="ReverbEQ" layout="graph" monitor="ReverbEQ"/>
        <Page name="DelayEQ" layout="graph" monitor="DelayEQ"/>
        <Page name="ControllersGraph" layout="graph" monitor="ControllersGraph"/>
        <Page name="Frame" layout="graph" monitor="Frame"/>
        <Page name="None" layout="graph" monitor="false"/>
      </EffectVariant></EffectVariants>
    </EditorControls>
    <EditorControls name="Broken" typeParameter="">
      <EffectVariants>
        <EffectVariant name="Layouts">
          <Page name="NOKEY" layout="missingKey"/>
          <Page name="NOLAYOUT" layout="badKey"/>
          <Page name="NOTAB" layout="plain"/>
        </EffectVariant>
        <EffectVariant name="Empty"/>
      </EffectVariants>
    </EditorControls>
  </EffectLayouts>
</CONFIG>
)";
    }

    static juce::String skinXml()
    {
        juce::String layouts;
        for (auto type : { "Rows", "Modes", "Twins", "Nameless", "Delay", "Looper", "Pitch", "Harmony", "Graphs", "Broken" })
            layouts << "    <EffectLayout name=\"" << type << "\" widgetStyle=\""
                    << (juce::String (type) == "Broken" ? "notabs" : "default")
                    << "\" tabPositionX=\"10\" tabPositionY=\"2\" tabSpacingX=\"40\" tabSpacingY=\"0\""
                       " plain=\"PlainPage\" graph=\"GraphPage\" badKey=\"NoSuchLayout\"/>\n";

        return R"(<SKIN name="Fixture" skin="res.zip" version="1.5" skinEngineVersion="2">
  <EffectLayouts>
)" + layouts + R"(  </EffectLayouts>
  <PageLayouts>
    <PageLayout name="PlainPage" background="page.png" backgroundX="0" backgroundY="20"
                parametersSpacingX="60" parametersSpacingY="70" parametersX="100" parametersY="40"
                mixerSpacingX="50" mixerSpacingY="0" mixerX="800" mixerY="44"/>
    <PageLayout name="GraphPage" background="page.png" backgroundX="0" backgroundY="20"
                parametersSpacingX="60" parametersSpacingY="70" parametersX="100" parametersY="40"
                mixerSpacingX="50" mixerSpacingY="0" mixerX="800" mixerY="44"
                monitor="monitor.png" graphLineColor="ffffcc33" graphLineThickness="2"
                graphGridLineColor="0x80808080" graphGridRect="5,5,170,90" monitorX="600" monitorY="30"/>
  </PageLayouts>
  <WidgetStyles>
    <WidgetStyle name="default">
      <Widget name="tab" image="tab.png" imageOver="tab.png" imageDown="tab.png" imageActive="tab_active.png"
              labelFontColor="ffc0c0c0" labelFontColorOver="ffffffff" labelFontColorDown="ff808080"
              labelFontColorActive="ffffcc33" labelFontSize="11.7" positionX="0" positionY="0"/>
      <Widget name="knob" positionX="0" positionY="0" labelTextRect="0,50,50,14"/>
      <Widget name="slider" positionX="0" positionY="0" knobRect="0,0,20,80"/>
      <Widget name="toggle" positionX="0" positionY="0"/>
      <Widget name="menu" positionX="0" positionY="0" positionModifiedY="6"/>
      <Widget name="meter" positionX="0" positionY="0"/>
      <Widget name="midicc" positionX="0" positionY="0"/>
    </WidgetStyle>
    <WidgetStyle name="notabs">
      <Widget name="knob"/>
    </WidgetStyle>
  </WidgetStyles>
</SKIN>
)";
    }

    static std::vector<ProfileParameter> profileParameters()
    {
        return {
            { "Rows", 0, "LIN", 0, 10, {} },
            { "Rows", 1, "LIN", 0, 10, {} },
            { "Rows", 2, "INT", 0, 2, { "LOW", "MID", "HIGH" } },
            { "Rows", 3, "INT", 0, 24, numbers (-12, 12) },
            { "Rows", 4, "LIN", 0, 100, {}, 1 },
            { "Modes", 0, "LIN", 0, 10, {} },
            { "Modes", 1, "LIN", 0, 10, {} },
            { "Modes", 2, "LIN", 0, 10, {} },
            { "Modes", 5, "INT", 0, 3, { "0", "1", "2", "3" } },
            { "Twins", 0, "LIN", 0, 10, {} },
            { "Nameless", 0, "LIN", 0, 10, {} },
            { "Delay", 54, "LIN", 0, 1, {} },
            { "Delay", 58, "LIN", 0, 1, {} },
            { "Delay", 30, "LIN", 0, 1, {} },
            { "Looper", 6, "LIN", 0, 1, {} },
            { "Looper", 10, "LIN", 0, 1, {} },
            { "Pitch", 45, "INT", 0, 11, { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
            { "Harmony", 45, "INT", 0, 11, { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
        };
    }

    void SetUp() override
    {
        savedModel = DefaultProfile.load();

        skinFile = skins.addSkin ("Fixture", "Fixture.skin", "Fixture", "skinEngineVersion=\"2\"",
                                  { { "tab.png", SkinTestFolder::png (48, 18, juce::Colours::grey) },
                                    { "tab_active.png", SkinTestFolder::png (48, 18, juce::Colours::orange) },
                                    { "page.png", SkinTestFolder::png (1024, 200, juce::Colours::black) },
                                    { "monitor.png", SkinTestFolder::png (180, 100, juce::Colours::darkgrey) } });
        SkinTestFolder::writeText (skinFile, skinXml());
        skin = std::make_unique<SkinManager> (skins.programFolder());
        ASSERT_EQ (skin->loadSkinDocument (skinFile), juce::String());

        const auto configFile = skins.temp.child ("fixture.orvoml");
        SkinTestFolder::writeText (configFile, configXml());
        const auto profileFile = skins.temp.child ("fixture.profile");
        SkinTestFolder::writeText (profileFile, profileXml (profileParameters()));

        ASSERT_TRUE (ConfigManager::getInstance()->loadDocument (configFile).wasOk());
        ASSERT_TRUE (ProfileManager::getInstance()->loadDocument (profileFile).wasOk());

        panel = std::make_unique<EffectsLayoutManager> (nullptr, ConfigManager::getInstance(), skin.get());
        panel->setSize (1024, 256);
    }

    void TearDown() override
    {
        panel.reset();
        DefaultProfile = savedModel;
    }

    static void useGeneration (int generation)
    {
        DefaultProfile = generation == 2 ? 3 : 1;
    }

    // Loads the effect and builds the named page of its first variant.
    void build (int effectId, const juce::String& pageName)
    {
        ASSERT_TRUE (panel->loadEffect (effectId)) << effectId;
        panel->buildPage (pageName);
    }

    static juce::Component& component (iKestrixWidget* widget)   { return *widget; }

    std::vector<juce::Point<int>> widgetPositions() const
    {
        std::vector<juce::Point<int>> positions;
        for (auto* widget : panel->getWidgets())
            positions.push_back (component (widget).getPosition());
        return positions;
    }

    iKestrixWidget* widgetNamed (const juce::String& name) const
    {
        for (auto* widget : panel->getWidgets())
            if (widget->getParameterName() == name)
                return widget;
        return nullptr;
    }

    SkinTestFolder skins;
    juce::File skinFile;
    std::unique_ptr<SkinManager> skin;
    std::unique_ptr<EffectsLayoutManager> panel;
    int savedModel = 0;
};
