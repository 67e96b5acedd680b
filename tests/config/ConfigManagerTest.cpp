#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/DocumentLoader.h"
#include "ConfigTestFolder.h"
#include "support/TestData.h"
#include <cstring>

namespace
{
const char* const queryConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG name="Test Config" revision="4" majorVersion="2" minorVersion="7">
  <CabPool numUserCabs="2">
    <Cab id="0" name="Green 4x12"/>
    <Cab id="3" name=""/>
    <Cab id="3" name="Shadowed"/>
  </CabPool>
  <EffectPool>
    <EffectPoolInstance name="AMP 1" id="106" blockid="6" type="Amp" bypass="false" typeID="5"/>
    <EffectPoolInstance name="AMP 2" id="107" blockid="7" type="Amp" bypass="false" typeID="5"/>
    <EffectPoolInstance name="DELAY 1" id="112" blockid="12" type="Delay" bypass="true" typeID="8"/>
  </EffectPool>
  <EffectParameterLists>
    <EffectParameters name="Amp" typeID="5" typeParam="0" bypassParam="38">
      <EffectParameter name="EFFECT TYPE" id="0"/>
      <EffectParameter name="GAIN" id="1" minVal="OFF" sticky="true"/>
    </EffectParameters>
    <EffectParameters name="Amp again" typeID="5" bypassParam="7">
      <EffectParameter name="TREBLE" id="2" minVal="-12"/>
    </EffectParameters>
    <EffectParameters name="Delay" typeID="8">
      <EffectParameter name="TIME" id="1"/>
      <EffectParameter name="GAIN" id="9"/>
    </EffectParameters>
  </EffectParameterLists>
  <EffectLayouts/>
</CONFIG>)";

juce::String minimalConfig (const juce::String& name)
{
    return "<CONFIG name=\"" + name + "\"><EffectPool/><EffectParameterLists/><EffectLayouts/></CONFIG>";
}

struct Calls
{
    int reinit = 0, rebuild = 0, reopen = 0, reopenedType = -99;
    bool cacheComplete = false;
    int sourceType = 0;

    ConfigManager::ModelChangeServices services()
    {
        ConfigManager::ModelChangeServices s;
        s.reinitSecondGenerationEngine = [this] { ++reinit; };
        s.reopenDeviceDatabases = [this] (bool dropFirst) { EXPECT_TRUE (dropFirst); ++rebuild; };
        s.isDeviceCacheComplete = [this] { return cacheComplete; };
        s.getPresetSourceType = [this] { return sourceType; };
        s.reopenPresetSource = [this] (int type) { ++reopen; reopenedType = type; return true; };
        return s;
    }
};

struct ConfigChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
};

class ConfigManagerTest : public ::testing::Test
{
protected:
    ConfigTestFolder folder;

    void SetUp() override
    {
        for (auto model : { "Basalt", "Granite", "Zolt", "Quartz" })
        {
            folder.writeConfig (model, minimalConfig (juce::String (model) + " config"));
            folder.writeProfile (model, "<PROFILE/>");
        }
    }
};
}

TEST_F (ConfigManagerTest, QueriesTakeTheFirstMatchInDocumentOrder)
{
    ConfigManager config;
    ASSERT_TRUE (config.loadDocument (folder.write ("q.orvoml", queryConfig)).wasOk());
    ASSERT_NE (config.getConfigXml(), nullptr);

    EXPECT_EQ (config.getEffectParameterId ("GAIN"), 1);        // Amp's GAIN comes before Delay's
    EXPECT_EQ (config.getEffectParameterId ("TIME"), 1);
    EXPECT_EQ (config.getEffectParameterId ("NOPE"), -1);

    // Of two parameter lists with one typeID only the first is searched.
    EXPECT_EQ (config.getParameterName (5, 1), "GAIN");
    EXPECT_EQ (config.getParameterName (5, 2), "");
    EXPECT_EQ (config.getMinValueText (5, 1), "OFF");
    EXPECT_EQ (config.getMinValueText (5, 2), "");
    EXPECT_EQ (config.getParameterName (99, 0), "");

    EXPECT_EQ (config.getCabName (0), "Green 4x12");
    EXPECT_EQ (config.getCabName (3), "");          // the first Cab with id 3 answers, empty
    EXPECT_EQ (config.getCabName (7), "");
    EXPECT_EQ (config.getNumCabs(), 3);

    EXPECT_EQ (config.getEffectTypeName (8), "Delay");
    EXPECT_EQ (config.getEffectTypeName (2), "");
    EXPECT_EQ (config.getTypeIdByName ("DELAY 1"), 8);
    EXPECT_EQ (config.getTypeIdByName ("nothing"), -1);
    EXPECT_EQ (config.getTypeIdOfInstance (107), 5);
    EXPECT_EQ (config.getTypeIdOfInstance (150), 0);

    EXPECT_EQ (config.getBypassParameter (106, true), 38);
    EXPECT_EQ (config.getBypassParameter (5, false), 38);
    EXPECT_EQ (config.getBypassParameter (8, false), -1);     // attribute absent
    EXPECT_EQ (config.getBypassParameter (150, true), -1);
    EXPECT_EQ (config.getBypassParameterByName ("AMP 2"), 38);

    EXPECT_STREQ (configName, "Test Config");
    EXPECT_EQ (configRevision.load(), 4);
    EXPECT_EQ (configMajorVersion.load(), 2);
    EXPECT_EQ (configMinorVersion.load(), 7);
}

TEST_F (ConfigManagerTest, QueriesWithoutAConfigurationAnswerNothing)
{
    ConfigManager config;
    EXPECT_EQ (config.getConfigXml(), nullptr);
    EXPECT_EQ (config.getEffectParameterId ("GAIN"), -1);
    EXPECT_EQ (config.getParameterName (5, 1), "");
    EXPECT_EQ (config.getNumCabs(), 0);
    EXPECT_EQ (config.getTypeIdByName ("AMP 1"), -1);
    EXPECT_EQ (config.getTypeIdOfInstance (106), 0);
    EXPECT_EQ (config.getBypassParameter (106, true), -1);

    // A configuration without CabPool or with its other sections missing answers the same.
    ASSERT_TRUE (config.loadDocument (folder.write ("bare.orvoml", "<CONFIG/>")).wasOk());
    EXPECT_EQ (config.getCabName (0), "");
    EXPECT_EQ (config.getEffectTypeName (5), "");
    EXPECT_EQ (config.getMinValueText (5, 1), "");
}

TEST_F (ConfigManagerTest, ModelChangeChain)
{
    ConfigManager config;
    Calls calls;
    config.setModelChangeServices (calls.services());
    ConfigChangeCounter changes;
    config.addChangeListener (&changes);

    // The first load never broadcasts; model -1 becomes Quartz before the path is built.
    DefaultProfile = -1;
    ASSERT_TRUE (config.loadDefaultConfig (true));
    config.dispatchPendingMessages();
    EXPECT_EQ (DefaultProfile.load(), 3);
    EXPECT_STREQ (configName, "Quartz config");
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (calls.reinit, 1);
    EXPECT_EQ (calls.rebuild, 0);
    EXPECT_EQ (config.getLastModel(), 3);

    struct Step { int model; bool reopen; int rebuilds; bool timer; int reinits; };
    const Step steps[] = {
        { 0, true,  1, true,  1 },   // Quartz -> Basalt: other generation
        { 1, true,  1, false, 1 },   // Basalt -> Granite: same generation, nothing rebuilt
        { 0, true,  1, false, 1 },
        { 3, false, 2, false, 2 },   // back to Quartz without the reopen flag: rebuild, no timer
        { 3, true,  2, false, 3 },   // same model again
        { 2, true,  2, false, 3 },   // Quartz -> Zolt: compatible
    };

    int expectedBroadcasts = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.model);
        config.timerCallback();    // settle any timer from the step before
        calls.cacheComplete = true;
        config.timerCallback();
        calls.cacheComplete = false;

        DefaultProfile = step.model;
        ASSERT_TRUE (config.loadDefaultConfig (step.reopen));
        config.dispatchPendingMessages();
        EXPECT_EQ (changes.count, ++expectedBroadcasts);
        EXPECT_EQ (calls.rebuild, step.rebuilds);
        EXPECT_EQ (config.isWaitingForDeviceDatabases(), step.timer);
        EXPECT_EQ (calls.reinit, step.reinits);
        EXPECT_EQ (config.getLastModel(), step.model);
    }

    config.removeChangeListener (&changes);
}

TEST_F (ConfigManagerTest, ModelChangeTimerWaitsForTheDeviceDatabasesThenReopensTheSource)
{
    ConfigManager config;
    Calls calls;
    config.setModelChangeServices (calls.services());

    struct Case { int sourceType; int reopenedAs; };
    for (auto c : { Case { 1, 6 }, Case { 0, 0 }, Case { 2, 2 }, Case { 6, 6 } })
    {
        DefaultProfile = 3;
        ASSERT_TRUE (config.loadDefaultConfig (true));
        DefaultProfile = 1;
        ASSERT_TRUE (config.loadDefaultConfig (true));
        ASSERT_TRUE (config.isWaitingForDeviceDatabases());

        calls.sourceType = c.sourceType;
        calls.cacheComplete = false;
        const int reopensBefore = calls.reopen;
        config.timerCallback();
        EXPECT_TRUE (config.isWaitingForDeviceDatabases());
        EXPECT_EQ (calls.reopen, reopensBefore);

        calls.cacheComplete = true;
        config.timerCallback();
        EXPECT_FALSE (config.isWaitingForDeviceDatabases());
        EXPECT_EQ (calls.reopen, reopensBefore + 1);
        EXPECT_EQ (calls.reopenedType, c.reopenedAs);
    }
}

TEST_F (ConfigManagerTest, AFailedReloadKeepsTheConfigurationInUse)
{
    ConfigManager config;
    Calls calls;
    config.setModelChangeServices (calls.services());
    ConfigChangeCounter changes;
    config.addChangeListener (&changes);

    DefaultProfile = 3;
    ASSERT_TRUE (config.loadDocument (folder.write ("q.orvoml", queryConfig)).wasOk());
    const int reinits = calls.reinit;

    std::vector<juce::MemoryBlock> unreadable;
    for (auto text : { "not xml at all <", "<PROFILE/>", " " })
        unreadable.emplace_back (text, std::strlen (text));
    for (const auto& input : hostileXmlInputs())
        unreadable.push_back (input);

    for (const auto& input : unreadable)
    {
        DefaultProfile = 0;
        folder.writeConfig ("Basalt", {}).replaceWithData (input.getData(), input.getSize());
        EXPECT_FALSE (config.loadDefaultConfig (true));
        config.dispatchPendingMessages();

        ASSERT_NE (config.getConfigXml(), nullptr);
        EXPECT_EQ (config.getParameterName (5, 1), "GAIN");
        EXPECT_STREQ (configName, "Test Config");
        EXPECT_EQ (config.getLastModel(), 3);
        EXPECT_EQ (calls.reinit, reinits);
        EXPECT_EQ (calls.rebuild, 0);
        EXPECT_EQ (changes.count, 0);
    }

    auto alerts = ConfigTestFolder::alertTitles();
    ASSERT_EQ (alerts.size(), 5);
    for (const auto& alert : alerts)
        EXPECT_EQ (alert, "Failed to open file...: Not a valid Config file");

    // A missing file is reported by the loader, never reaching the document.
    folder.folder().getChildFile ("Configs/Basalt/default.orvoml").deleteFile();
    EXPECT_FALSE (config.loadDefaultConfig (false));
    EXPECT_EQ (ConfigTestFolder::alertTitles(), juce::StringArray ("Failed to open file...: The file doesn't exist"));
    EXPECT_EQ (config.getParameterName (5, 1), "GAIN");

    config.removeChangeListener (&changes);
}

TEST_F (ConfigManagerTest, ConfigurationNameIsCutOnACharacterBoundaryWithRoomForItsTerminator)
{
    ConfigManager config;
    struct Case { juce::String name; size_t expectedBytes; };
    const juce::String euro = juce::String::fromUTF8 ("\xe2\x82\xac");   // 3 bytes in UTF-8
    const Case cases[] = {
        { juce::String::repeatedString ("a", 255), 255 },
        { juce::String::repeatedString ("a", 256), 255 },
        { juce::String::repeatedString ("a", 400), 255 },
        { juce::String::repeatedString (euro, 90), 255 },             // 85 whole characters
        { "a" + juce::String::repeatedString (euro, 90), 253 },      // 84 after the "a"
    };

    for (const auto& c : cases)
    {
        std::memset (configName, 'x', sizeof (configName));
        ASSERT_TRUE (config.loadDocument (folder.write ("n.orvoml", "<CONFIG name=\"" + c.name + "\"/>")).wasOk());
        EXPECT_EQ (std::strlen (configName), c.expectedBytes);
        EXPECT_TRUE (c.name.startsWith (juce::String::fromUTF8 (configName)));
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (configName, (int) sizeof (configName)));
    }
}

TEST_F (ConfigManagerTest, EngineParameterValuesAreRangeChecked)
{
    ConfigManager config;
    EXPECT_EQ (config.getEngineParameterValue (100, 0), 0.0f);    // nothing wired yet

    static const int firstRow[] = { 11, 12, 13 };
    static const int secondRow[] = { 21, 22 };
    config.setEngineValueSource ([] (int generation, int record) -> ConfigManager::EngineValues
    {
        if (generation == 1 && record == 2)  return { firstRow, 3 };
        if (generation == 2 && record == 5)  return { secondRow, 2 };
        return {};
    });

    struct Case { int model, row, column; float expected; };
    const Case cases[] = {
        { 3, 105, 1, 22.0f }, { 3, 105, 2, 0.0f }, { 3, 105, -1, 0.0f },
        { 3, 99, 0, 0.0f }, { 3, 124, 0, 0.0f }, { 3, 123, 0, 0.0f }, { 3, -5, 0, 0.0f },
        { 0, 2, 2, 13.0f }, { 0, 2, 3, 0.0f }, { 1, -1, 0, 0.0f }, { 1, 7, 0, 0.0f },
        { 3, 0, 0, 0.0f },   // row 0 reads the first-generation table even for Quartz
    };
    for (const auto& c : cases)
    {
        DefaultProfile = c.model;
        EXPECT_EQ (config.getEngineParameterValue (c.row, c.column), c.expected)
            << "model " << c.model << " row " << c.row << " column " << c.column;
    }
}

TEST_F (ConfigManagerTest, SaveWritesTheTreeAndTheRecentListRemembersTheFile)
{
    ConfigManager config;
    auto source = folder.write ("q.orvoml", queryConfig);
    ASSERT_TRUE (DocumentLoader::loadFrom (config, source, true).wasOk());
    EXPECT_EQ (config.getDocumentTitle(), "q");
    EXPECT_EQ (config.getLastDocumentOpened(), source);

    auto copy = folder.folder().getChildFile ("copy.orvoml");
    ASSERT_TRUE (config.saveDocument (copy).wasOk());
    auto reread = juce::XmlDocument::parse (copy);
    ASSERT_NE (reread, nullptr);
    EXPECT_TRUE (reread->isEquivalentTo (config.getConfigXml(), false));

    EXPECT_EQ (config.saveDocument (folder.folder().getChildFile ("missing/dir/x.orvoml")).getErrorMessage(),
               "Couldn't write Config");
}
