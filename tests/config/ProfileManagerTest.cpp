#include "config/ConfigManager.h"
#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"
#include "ConfigTestFolder.h"

namespace
{
juce::String cabinetItems()
{
    juce::String items;
    for (int i = 0; i < 50; ++i)
        items << " item" << i << "=\"FACTORY " << (i + 1) << "\"";
    for (int i = 0; i < 10; ++i)
        items << " item" << (50 + i) << "=\"USER " << (i + 1) << "\"";
    return items;
}

juce::String secondGenerationProfile()
{
    juce::String bigVariant;
    for (int k = 0; k < 250; ++k)
        bigVariant << "<Parameter paramID=\"" << k << "\" paramType=\"LIN\" minimum=\"0\" maximum=\"10\"/>";

    return R"(<PROFILE model="3" majorVersion="7" minorVersion="10">
  <Effect effectType="Cab" typeID="6" effectID="108" variantParamID="-1">
    <Variant effectVariantID="0">
      <Parameter paramID="0" paramType="INT" numVals="60" minimum="0" maximum="59")" + cabinetItems() + R"(/>
    </Variant>
  </Effect>
  <Effect effectType="Amp" typeID="5" effectID="106" variantParamID="0">
    <Variant effectVariantID="0">
      <Parameter paramID="0" paramType="INT" numVals="3" minimum="0" maximum="2" item0="BROWNFACE" item1="PLEXI" item2="RECTO"/>
      <Parameter paramID="1" paramType="16B" minimum="0" maximum="8000" default="500"/>
      <Parameter paramID="2" paramType="16B" minimum="0" maximum="8000"/>
      <Parameter paramID="3" paramType="INT" numVals="2" minimum="10" maximum="20" precision="1" item0="10" item1="20"/>
      <Parameter paramID="4" paramType="INT" numVals="1" minimum="10" maximum="10" precision="1" item0="10"/>
      <Parameter paramID="5" paramType="LOG" minimum="0" maximum="20" unit="Hz" precision="2" default="1.5"/>
      <Parameter paramID="6" paramType="LOG" minimum="0" maximum="10"/>
      <Parameter paramID="7" paramType="LIN" minimum="5" maximum="5"/>
      <Parameter paramID="8" paramType="INT" numVals="1000000000" minimum="0" maximum="1" item0="A" item1="B"/>
    </Variant>
    <Variant effectVariantID="1">
      <Parameter paramID="1" paramType="LIN" default="42"/>
    </Variant>
  </Effect>
  <Effect effectType="Delay" typeID="8" effectID="112">
    <Variant effectVariant="0"><Parameter paramID="0" paramType="INT" numVals="1" item0="MONO"/></Variant>
    <Variant effectVariant="2"><Parameter paramID="0" paramType="INT" default="7"/></Variant>
  </Effect>
  <Effect effectType="Multidelay" typeID="9" effectID="114">
    <Variant effectVariantID="0">
      <Parameter paramID="3" paramType="LIN" minimum="0" maximum="100"/>
      <Parameter paramID="4" paramType="LIN" minimum="0" maximum="100"/>
    </Variant>
  </Effect>
  <Effect effectType="Compressor" typeID="2" effectID="100"><Variant effectVariantID="0"/></Effect>
  <Effect effectType="Graphic EQ" typeID="3" effectID="102"><Variant effectVariantID="0"/></Effect>
  <Effect effectType="Para EQ" typeID="4" effectID="104"/>
  <Effect effectType="Big" typeID="7" effectID="110"><Variant effectVariantID="0">)" + bigVariant + R"(</Variant></Effect>
</PROFILE>)";
}

const char* const secondGenerationConfig = R"(<CONFIG name="Q">
  <CabPool numUserCabs="10"><Cab id="3" name="My Green"/><Cab id="4" name=""/></CabPool>
  <EffectPool/>
  <EffectParameterLists>
    <EffectParameters name="Amp" typeID="5" typeParam="0">
      <EffectParameter name="EFFECT TYPE" id="0"/>
      <EffectParameter name="INPUT DRIVE" id="1" minVal="OFF"/>
      <EffectParameter name="BASS" id="2" minVal="-"/>
      <EffectParameter name="MASTER" id="3" sticky="true"/>
    </EffectParameters>
    <EffectParameters name="Big" typeID="7" typeParam="2">
      <EffectParameter name="P2" id="2"/>
      <EffectParameter name="P230" id="230" sticky="true"/>
    </EffectParameters>
  </EffectParameterLists>
  <EffectLayouts/>
</CONFIG>)";

struct FakeHost : ProfileManager::CabinetNameHost
{
    juce::Array<int> requests, asked;
    juce::String answer;
    void requestCabNames (int cab) override            { requests.add (cab); }
    juce::String getCabName (int cab) override         { asked.add (cab); return answer; }
};

class ProfileManagerTest : public ::testing::Test
{
protected:
    ConfigTestFolder folder;
    FakeHost host;
    bool hostPresent = true;
    ProfileManager* profiles = nullptr;

    void SetUp() override
    {
        profiles = ProfileManager::getInstance();
        ASSERT_NE (profiles, nullptr);
        profiles->setHostProvider ([this]() -> ProfileManager::CabinetNameHost* { return hostPresent ? &host : nullptr; });
    }

    void TearDown() override   { profiles->setHostProvider ({}); }

    void loadQuartz()
    {
        DefaultProfile = 3;
        folder.writeProfile ("Quartz", secondGenerationProfile());
        ASSERT_TRUE (ConfigManager::getInstance()->loadDocument (folder.write ("q.orvoml", secondGenerationConfig)).wasOk());
        host.requests.clear();
        ASSERT_TRUE (profiles->loadProfileForModel());
    }
};
}

TEST_F (ProfileManagerTest, ParameterMetadataFollowsTheKindOfScale)
{
    loadQuartz();

    struct Case { int type, param; const char* kind; double min, max, dispMin, dispMax, interval; };
    const Case cases[] = {
        { 5, 2, "16B", -30.0, 8032.0, -0.03, 8.032, 1.0 },      // zero text other than "OFF"
        { 5, 1, "16B", -31.0, 8032.0, -0.03, 8.032, 1.0 },      // zero text "OFF"
        { 5, 3, "INT",  10.0,   20.0,  10.0,  20.0, 1.0 },      // (20 - 10) / 10^1
        { 5, 4, "INT",   0.0,    1.0,  10.0,  10.0, 0.1 },      // no item1: 1 / 10^1; min = max
        { 5, 5, "LOG", 0.001,   20.0, 0.001,  20.0, 0.01 },     // precision 2
        { 5, 6, "LOG", 0.098,   10.0, 0.098,  10.0, 1.0 },
        { 5, 7, "LIN",   0.0,    1.0,   5.0,   5.0, 1.0 },      // min = max: raw range 0..1
        { 9, 3, "LIN",  10.0, 2000.0,  10.0, 2000.0, 1.0 },     // multidelay times
        { 9, 4, "LIN",   0.0,  100.0,   0.0, 100.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + "/" + juce::String (c.param));
        ParameterInfo info;
        ASSERT_TRUE (profiles->getParameterInfo (c.type, c.param, info));
        EXPECT_EQ (info.paramType, c.kind);
        EXPECT_DOUBLE_EQ (info.minimum, c.min);
        EXPECT_DOUBLE_EQ (info.maximum, c.max);
        EXPECT_NEAR (info.displayMinimum, c.dispMin, 1e-12);
        EXPECT_NEAR (info.displayMaximum, c.dispMax, 1e-12);
        EXPECT_DOUBLE_EQ (info.interval, c.interval);
        EXPECT_EQ (info.factor, 1.0);
        EXPECT_EQ (info.paramID, c.param);
        EXPECT_EQ (info.modifierID, -1);
        EXPECT_EQ (info.bypassFlag, ParameterInfo::unsetInt);
    }

    ParameterInfo info;
    ASSERT_TRUE (profiles->getParameterInfo (5, 5, info));
    EXPECT_EQ (info.unit, "Hz");
    EXPECT_EQ (info.defaultValue, 1.5);

    ParameterInfo amp;
    ASSERT_TRUE (profiles->getParameterInfo (5, 0, amp));
    EXPECT_EQ (amp.items, juce::StringArray ({ "BROWNFACE", "PLEXI", "RECTO" }));
    EXPECT_EQ (amp.zeroText, "");

    // A value count far beyond the texts the element holds reads only what is there.
    ParameterInfo huge;
    ASSERT_TRUE (profiles->getParameterInfo (5, 8, huge));
    EXPECT_LE (huge.items.size(), 16);
    EXPECT_EQ (huge.items[0], "A");

    ParameterInfo untouched;
    untouched.unit = "kept";
    EXPECT_FALSE (profiles->getParameterInfo (5, 99, untouched));
    EXPECT_FALSE (profiles->getParameterInfo (42, 0, untouched));
    EXPECT_EQ (untouched.unit, "kept");
}

TEST_F (ProfileManagerTest, CabinetsAndValueLabels)
{
    loadQuartz();

    EXPECT_EQ (factoryCabCount.load(), 50);
    EXPECT_EQ (userCabCount.load(), 10);
    EXPECT_EQ (totalCabCount.load(), 60);
    EXPECT_EQ (profiles->getCabParameterValueCount(), 60);
    EXPECT_EQ (host.requests, juce::Array<int> ({ -1 }));

    // The configuration's name replaces the profile's item; an empty one does not.
    ASSERT_EQ (profiles->getCabNames().size(), 60);
    EXPECT_EQ (profiles->getCabNames()[3], "My Green");
    EXPECT_EQ (profiles->getCabNames()[4], "FACTORY 5");
    EXPECT_EQ (profiles->getCabNames()[59], "USER 10");

    // The processor's own name first; an empty answer falls back only when asked to.
    host.answer = "";
    EXPECT_EQ (profiles->getUserCabName (0, true), "USER 1");
    EXPECT_EQ (host.asked.getLast(), 50);
    EXPECT_EQ (profiles->getCabName (3, false), "");
    host.answer = "From device";
    EXPECT_EQ (profiles->getCabName (3, false), "From device");
    EXPECT_EQ (profiles->getCabName (60, true), "");          // past the list: not asked
    EXPECT_EQ (host.asked.getLast(), 3);
    hostPresent = false;
    EXPECT_EQ (profiles->getCabName (3, false), "My Green");
    EXPECT_EQ (profiles->getCabName (-1, true), "");

    EXPECT_EQ (profiles->getValueLabel (1, 0), "PLEXI");
    EXPECT_EQ (profiles->getValueLabel (7, 0), "");
    EXPECT_EQ (profiles->getValueLabel (0, 42), "");

    // Value labels come from the "Amp" type only.
    DefaultProfile = 3;
    EXPECT_EQ (profiles->getValueLabel (0, 0), "BROWNFACE");
    EXPECT_NE (profiles->getValueLabel (0, 0), "MONO");
}

TEST_F (ProfileManagerTest, PerTypeTablesAndCounts)
{
    loadQuartz();

    EXPECT_EQ (profiles->countEffects(), 8);
    EXPECT_EQ (profiles->getNumEffectTypes(), 10);
    EXPECT_EQ (profiles->getParameterCount (2), 0);
    EXPECT_EQ (profiles->getParameterCount (4), 0);       // an Effect without a variant
    EXPECT_EQ (profiles->getParameterCount (5), 9);
    EXPECT_EQ (profiles->getParameterCount (7), 250);
    EXPECT_EQ (profiles->getParameterCount (0), 0);
    EXPECT_EQ (profiles->getParameterCount (1), 0);
    EXPECT_EQ (profiles->getParameterCount (400), 0);
    EXPECT_EQ (profiles->countParameters (106, false), 9);
    EXPECT_EQ (profiles->countParameters (999, true), 0);

    EXPECT_EQ (profiles->getCachedTypeParameterId (5), 0);
    EXPECT_EQ (profiles->getCachedTypeParameterId (6), -1);
    EXPECT_EQ (profiles->getCachedTypeParameterId (0), -1);
    EXPECT_EQ (profiles->getCachedTypeParameterId (-3), 0);
    EXPECT_EQ (profiles->getTypeParameterName (0), "NULL");
    EXPECT_EQ (profiles->getTypeParameterName (1), "SHUNT");
    EXPECT_EQ (profiles->getTypeParameterName (5), "EFFECT TYPE");
    EXPECT_EQ (profiles->getTypeParameterName (7), "P2");

    // Sticky flags are kept for every parameter the profile has, beyond 200 too.
    EXPECT_TRUE (profiles->getStickyFlag (5, 3));
    EXPECT_FALSE (profiles->getStickyFlag (5, 2));
    EXPECT_TRUE (profiles->getStickyFlag (7, 230));
    EXPECT_FALSE (profiles->getStickyFlag (7, 250));
    EXPECT_FALSE (profiles->getStickyFlag (300, 0));

    // Both spellings of the variant number.
    EXPECT_EQ (profiles->getParameterDefault ("Amp", 1, 1), 42.0);
    EXPECT_EQ (profiles->getParameterDefault ("Delay", 2, 0), 7.0);
    EXPECT_EQ (profiles->getParameterDefault ("Delay", 5, 0), 0.0);
    EXPECT_EQ (profiles->countVariantParameters ("Amp", 0), 9);
    EXPECT_EQ (profiles->countVariantParameters ("Nope", 0), 0);
}

TEST_F (ProfileManagerTest, FirstGenerationProfile)
{
    DefaultProfile = 1;
    folder.writeProfile ("Granite", R"(<PROFILE model="1" majorVersion="7" minorVersion="10">
      <Parameter typeID="0" effectType="Null" paramID="0"/>
      <Parameter typeID="2" effectType="Amp" effectID="106" paramID="0" item0="CLEAN" item1="CRUNCH"/>
      <Parameter typeID="2" effectType="Amp" effectID="106" paramID="1" effectVariant="1"/>
      <Parameter typeID="3" effectType="Cab" effectID="108" paramID="0" item0="1x12" item1="2x12" item2="" item3="4x12"/>
      <Parameter typeID="3" effectType="Cab" effectID="108" paramID="1" default="12.5"/>
      <Parameter typeID="2" effectType="Amp" effectID="107" paramID="0"/>
    </PROFILE>)");
    ASSERT_TRUE (profiles->loadProfileForModel());

    EXPECT_EQ (profiles->countEffects(), 3);                 // 0 -> 2 -> 3 -> 2
    EXPECT_EQ (profiles->getParameterCount (2), 3);
    EXPECT_EQ (profiles->getParameterCount (3), 2);
    EXPECT_EQ (profiles->countParameters (106, false), 2);
    EXPECT_EQ (profiles->getCachedTypeParameterId (2), 0);   // no first-generation table
    EXPECT_EQ (profiles->countVariantParameters ("Amp", 0), 2);
    EXPECT_EQ (profiles->countVariantParameters ("Amp", 1), 3);
    EXPECT_EQ (profiles->getParameterDefault ("Cab", 0, 1), 12.5);

    EXPECT_EQ (profiles->getCabNames(), juce::StringArray ({ "1x12", "2x12" }));
    EXPECT_EQ (profiles->getValueLabel (1, 0), "CRUNCH");

    ParameterInfo info;
    EXPECT_FALSE (profiles->getParameterInfo (2, 0, info));
    host.answer = "never asked";
    EXPECT_EQ (profiles->getUserCabName (-9, true), "2x12");  // user cabinets follow 10 factory ones
    EXPECT_TRUE (host.asked.isEmpty());
}

TEST_F (ProfileManagerTest, ProfileFileChoiceAndFailures)
{
    DefaultProfile = 3;
    firmwareMajor = 8;
    firmwareMinor = 2;
    folder.writeProfile ("Quartz", "<PROFILE><Effect typeID=\"2\"><Variant><Parameter paramID=\"0\"/></Variant></Effect></PROFILE>",
                         "Quartz_8_2.profile");
    folder.writeProfile ("Quartz", "<PROFILE/>");

    ASSERT_TRUE (profiles->loadProfileForModel());
    EXPECT_EQ (profiles->getFile().getFileName(), "Quartz_8_2.profile");
    EXPECT_EQ (profiles->getDocumentTitle(), "Quartz_8_2");
    EXPECT_EQ (profiles->getParameterCount (2), 1);

    firmwareMinor = 3;
    ASSERT_TRUE (profiles->loadProfileForModel());
    EXPECT_EQ (profiles->getFile().getFileName(), "default.profile");
    EXPECT_EQ (profiles->getParameterCount (2), 0);
    EXPECT_TRUE (ConfigTestFolder::alertTitles().isEmpty());

    // Neither file, or not a profile: the load fails with its alert and the tables stay.
    firmwareMinor = 2;
    ASSERT_TRUE (profiles->loadProfileForModel());
    folder.writeProfile ("Quartz", "<CONFIG/>", "Quartz_8_2.profile");
    EXPECT_FALSE (profiles->loadProfileForModel());
    EXPECT_EQ (profiles->getParameterCount (2), 1);
    EXPECT_EQ (profiles->getProfileXml(), nullptr);

    folder.folder().getChildFile ("Profiles").deleteRecursively();
    EXPECT_FALSE (profiles->loadProfileForModel());
    EXPECT_EQ (profiles->getParameterCount (2), 1);
    EXPECT_EQ (ConfigTestFolder::alertTitles(),
               juce::StringArray ({ "Failed to open file...: Not a valid Profile file",
                                    "Failed to open file...: The file doesn't exist" }));

    // Lookups without a profile answer nothing.
    EXPECT_EQ (profiles->countEffects(), 0);
    EXPECT_EQ (profiles->getValueLabel (0, 0), "");
    ParameterInfo info;
    EXPECT_FALSE (profiles->getParameterInfo (2, 0, info));
}

TEST_F (ProfileManagerTest, ParameterAttributesPerTypeValue)
{
    loadQuartz();
    struct Row { int type, param, typeValue; const char* attribute; double expected; };
    const Row rows[] = {
        { 5, 3, 0, "minimum", 10.0 }, { 5, 3, 0, "maximum", 20.0 },
        { 5, 1, 1, "default", 42.0 },        // the variant's own parameter
        { 5, 1, 1, "maximum", 0.0 },         // an attribute it does not carry
        { 5, 3, 1, "maximum", 0.0 },         // a parameter the variant does not list
        { 8, 0, 2, "default", 7.0 },
        { 42, 0, 0, "maximum", 0.0 },        // no such type
    };
    for (const Row& r : rows)
        EXPECT_EQ (profiles->getParameterAttribute (r.type, r.param, r.typeValue, r.attribute), r.expected)
            << r.type << " " << r.param << " " << r.typeValue << " " << r.attribute;
    EXPECT_EQ (profiles->getMinimumValue (5, 1, 0), 0.0);
    EXPECT_EQ (profiles->getMaximumValue (5, 1, 0), 8000.0);

    DefaultProfile = 0;   // another model: nothing answers
    EXPECT_EQ (profiles->getMaximumValue (5, 1, 0), 0.0);
    DefaultProfile = 3;
}

TEST_F (ProfileManagerTest, EngineSourceAnswersAsTheLookupsOneParameterAtATime)
{
    // The engine's install reads a variant's parameters in one pass; what it finds must be what
    // the lookups one parameter at a time find, first match first: a second Effect of the type,
    // a second Variant of the same number, a paramID listed twice, a Parameter without paramID
    // (read as 0) and the other spelling of the variant number.
    DefaultProfile = 3;
    firmwareMajor = 8;
    firmwareMinor = 2;
    folder.writeProfile ("Quartz",
        "<PROFILE>"
        "<Effect typeID=\"4\">"
        "  <Variant effectVariant=\"0\"><Parameter paramID=\"0\" default=\"1\" minimum=\"-1\" maximum=\"10\"/>"
        "    <Parameter paramID=\"0\" default=\"2\" minimum=\"-2\" maximum=\"20\"/></Variant>"
        "  <Variant effectVariant=\"1\"><Parameter paramID=\"1\" default=\"3\" maximum=\"30\"/></Variant>"
        "  <Variant effectVariantID=\"1\"><Parameter paramID=\"2\" default=\"4\" minimum=\"4\" maximum=\"40\"/>"
        "    <Parameter default=\"5\" minimum=\"5\" maximum=\"50\"/></Variant>"
        "</Effect>"
        "<Effect typeID=\"7\"><Variant effectVariant=\"0\"><Parameter paramID=\"1\" default=\"9\"/></Variant></Effect>"
        "<Effect typeID=\"4\">"
        "  <Variant effectVariant=\"1\"><Parameter paramID=\"3\" default=\"6\" minimum=\"6\" maximum=\"60\"/>"
        "    <Parameter paramID=\"1\" default=\"7\" minimum=\"7\" maximum=\"70\"/></Variant>"
        "  <Variant effectVariant=\"2\"><Parameter paramID=\"0\" default=\"8\" minimum=\"8\" maximum=\"80\"/></Variant>"
        "</Effect>"
        "</PROFILE>",
        "Quartz_8_2.profile");
    ASSERT_TRUE (profiles->loadProfileForModel());

    for (int model : { 3, 0 })   // another model: both answer nothing
    {
        DefaultProfile = model;
        const ProfileEngineSource source (*profiles);
        for (int type : { 4, 7, 9 })
            for (int variant : { 0, 1, 2, 3 })
                for (int param = 0; param < 5; ++param)
                {
                    SCOPED_TRACE (juce::String (model) + ": " + juce::String (type) + "/" + juce::String (variant) + "/" + juce::String (param));
                    EXPECT_EQ (source.defaultValue (type, param, variant), profiles->getDefaultValue (type, param, variant));
                    double minimum = -99.0, maximum = -99.0;
                    EXPECT_TRUE (source.parameterRange (type, param, variant, minimum, maximum));
                    EXPECT_EQ (minimum, profiles->getMinimumValue (type, param, variant));
                    EXPECT_EQ (maximum, profiles->getMaximumValue (type, param, variant));
                }
    }
    DefaultProfile = 3;

    // A few of them spelled out, so that the comparison is not between two empty answers.
    const ProfileEngineSource source (*profiles);
    double minimum = 0.0, maximum = 0.0;
    EXPECT_EQ (source.defaultValue (4, 0, 0), 1.0);
    EXPECT_EQ (source.defaultValue (4, 2, 1), 0.0);      // only the first Variant 1 of the first Effect
    EXPECT_EQ (source.defaultValue (4, 0, 2), 0.0);      // only the first Effect of the type
    source.parameterRange (4, 2, 1, minimum, maximum);
    EXPECT_EQ (maximum, 40.0);                           // the second Variant 1
    source.parameterRange (4, 0, 1, minimum, maximum);
    EXPECT_EQ (maximum, 50.0);                           // no paramID reads as 0
    source.parameterRange (4, 3, 1, minimum, maximum);
    EXPECT_EQ (maximum, 60.0);                           // the second Effect of the type
    source.parameterRange (4, 1, 1, minimum, maximum);
    EXPECT_EQ (maximum, 30.0);                           // the first Effect's comes first
}
