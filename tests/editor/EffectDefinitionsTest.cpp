#include "editor/EffectDefinitions.h"
#include "config/XmlReader.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
// One profile parameter: its id and the attributes both generations write for it.
struct ProfileRow { const char* type; int id; const char* attributes; };

const ProfileRow profileRows[] = {
    { "Amp", 0, R"(paramType="INT" numVals="3" item0="-1" item1="0" item2="1" minimum="-1" maximum="1")" },
    { "Amp", 1, R"(paramType="INT" numVals="3" item0="0" item1="5" item2="10" minimum="0" maximum="10" precision="1")" },
    { "Amp", 2, R"(paramType="LIN" minimum="0" maximum="10" precision="2" item0="0" item1="7" unit="dB" default="2.5" zeroVal="ZV")" },
    { "Amp", 3, R"(paramType="16B" minimum="0" maximum="65502")" },
    { "Amp", 4, R"(paramType="LOG" minimum="0" maximum="10")" },
    { "Amp", 5, R"(paramType="LOG" minimum="0" maximum="20000")" },
    { "Amp", 6, R"(paramType="LIN" minimum="5" maximum="5")" },
    { "Amp", 7, R"(paramType="LIN" minimum="0" maximum="3")" },
    { "Amp", 9, R"(paramType="INT" numVals="2" item0="OFF" item1="ON" minimum="0" maximum="1")" },
    { "Reverb", 0, R"(paramType="INT" numVals="2" item0="OFF" item1="ON" minimum="0" maximum="1")" },
    { "MultiTap", 3, R"(paramType="LIN" minimum="0" maximum="5000")" },
    { "MultiTap", 4, R"(paramType="LIN" minimum="0" maximum="5000")" },
};

// Parameter 8 of the Amp lives only in its second Variant.
const char* const onlyInSecondVariant = R"(<Parameter paramID="8" paramType="LIN" minimum="0" maximum="1"/>)";

std::unique_ptr<juce::XmlElement> secondGenerationProfile()
{
    juce::String text ("<PROFILE><Effect effectType=\"Amp\"/>");   // no Variant: passed over
    for (const char* type : { "Amp", "Reverb", "MultiTap" })
    {
        text << "<Effect effectType=\"" << type << "\"><Variant effectVariant=\"0\">";
        for (const auto& row : profileRows)
            if (juce::String (row.type) == type)
                text << "<Parameter paramID=\"" << row.id << "\" " << row.attributes << "/>";
        text << "</Variant>";
        if (juce::String (type) == "Amp")
            text << "<Variant effectVariant=\"1\">" << onlyInSecondVariant << "</Variant>";
        text << "</Effect>";
    }
    return XmlReader::parse (text + "</PROFILE>");
}

std::unique_ptr<juce::XmlElement> firstGenerationProfile()
{
    juce::String text ("<PROFILE>");
    for (const auto& row : profileRows)
        text << "<Parameter effectType=\"" << row.type << "\" paramID=\"" << row.id << "\" " << row.attributes << "/>";
    text << "<Parameter effectType=\"Amp\" paramID=\"8\" paramType=\"LIN\" minimum=\"0\" maximum=\"1\"/>";
    return XmlReader::parse (text + "</PROFILE>");
}

const char* const configuration = R"(<CONFIG><EffectParameterLists>
    <EffectParameters name="Amp" bypassParam="9">
        <EffectParameter name="STEP1" id="0" modifierID="3"/>
        <EffectParameter name="STEP5" id="1"/>
        <EffectParameter name="LINEAR" id="2" minVal="OFF"/>
        <EffectParameter name="FINE" id="3"/>
        <EffectParameter name="LOG10" id="4"/>
        <EffectParameter name="LOG20K" id="5"/>
        <EffectParameter name="FIXED" id="6"/>
        <EffectParameter name="TWICE" id="40"/>
        <EffectParameter name="TWICE" id="7"/>
        <EffectParameter name="NEGATIVE" id="-1"/>
        <EffectParameter name="NEGATIVE" id="2"/>
        <EffectParameter name="NOID"/>
        <EffectParameter name="VARIANT2" id="8"/>
        <EffectParameter name="BYPASS" id="9" modifierID="7"/>
    </EffectParameters>
    <EffectParameters name="Reverb" bypassParam="0"><EffectParameter name="BYPASS" id="0" modifierID="255"/></EffectParameters>
    <EffectParameters name="MultiTap">
        <EffectParameter name="TIME4" id="3"/><EffectParameter name="LEVEL" id="4"/>
    </EffectParameters>
</EffectParameterLists></CONFIG>)";

struct Case
{
    bool secondGeneration;
    const char* type;
    const char* name;
    bool found;
    double minimum = 0, maximum = 0, rawMinimum = 0, rawMaximum = 0, interval = 0;
    int id = 0, modifierID = 0, bypassFlag = 0;
    const char* zeroText = "";
};

constexpr bool gen1 = false, gen2 = true;

const Case cases[] = {
    // INT steps are item1 - item0, divided by 10^precision
    { gen2, "Amp", "STEP1",  true, -1, 1, -1, 1, 1.0,     0, 3, -1, "" },
    { gen1, "Amp", "STEP1",  true, -1, 1, -1, 1, 1.0,     0, 3, -1, "" },
    { gen2, "Amp", "STEP5",  true, 0, 10, 0, 10, 0.5,     1, 0, -1, "" },
    { gen1, "Amp", "STEP5",  true, 0, 10, 0, 10, 0.5,     1, 0, -1, "" },
    // LIN: step 1 whatever the items; the zero text from minVal (second) or zeroVal (first)
    { gen2, "Amp", "LINEAR", true, 0, 10, 0, 10, 0.01,    2, 0, -1, "OFF" },
    { gen1, "Amp", "LINEAR", true, 0, 10, 0, 10, 0.01,    2, 0, -1, "ZV" },
    { gen2, "Amp", "FINE",   true, -30, 65534, -0.03, 65.534, 1.0, 3, 0, -1, "" },
    { gen1, "Amp", "FINE",   true, -30, 65534, -0.03, 65.534, 1.0, 3, 0, -1, "" },
    { gen2, "Amp", "LOG10",  true, 0.098, 10, 0.098, 10, 1.0, 4, 0, -1, "" },
    { gen1, "Amp", "LOG20K", true, 0.001, 20000, 0.001, 20000, 1.0, 5, 0, -1, "" },
    { gen2, "Amp", "FIXED",  true, 0, 1, 5, 5, 1.0,       6, 0, -1, "" },
    // found through its second entry, the first naming an id the profile lacks
    { gen2, "Amp", "TWICE",  true, 0, 3, 0, 3, 1.0,       7, 0, -1, "" },
    { gen1, "Amp", "TWICE",  true, 0, 3, 0, 3, 1.0,       7, 0, -1, "" },
    // a negative id ends the search at once; an absent id reads as -1
    { gen2, "Amp", "NEGATIVE", false },
    { gen1, "Amp", "NOID", false },
    // only the first Variant of a second-generation Effect is searched
    { gen2, "Amp", "VARIANT2", false },
    { gen1, "Amp", "VARIANT2", true, 0, 1, 0, 1, 1.0,     8, 0, -1, "" },
    // the second generation's bypass: modifier id raised by 100 below 100, flagged (its item
    // texts OFF and ON both read as the integer 0, so its step is 0)
    { gen2, "Amp", "BYPASS",  true, 0, 1, 0, 1, 0.0,      9, 107, 1, "" },
    { gen1, "Amp", "BYPASS",  true, 0, 1, 0, 1, 0.0,      9, 7, -1, "" },
    { gen2, "Reverb", "BYPASS", true, 0, 1, 0, 1, 0.0,    0, 255, 1, "" },
    // the multitap's times always run from 10 to 2000; its fifth parameter keeps its range
    { gen2, "MultiTap", "TIME4", true, 10, 2000, 10, 2000, 1.0, 3, 0, -1, "" },
    { gen1, "MultiTap", "TIME4", true, 10, 2000, 10, 2000, 1.0, 3, 0, -1, "" },
    { gen2, "MultiTap", "LEVEL", true, 0, 5000, 0, 5000, 1.0, 4, 0, -1, "" },
    // names compare exactly
    { gen2, "amp", "STEP1", false },
    { gen2, "Amp", "step1", false },
    { gen2, "Chorus", "STEP1", false },
};
}

TEST (EffectDefinitionsTest, MetadataOfBothGenerations)
{
    auto config = XmlReader::parse (juce::String (configuration));
    auto profile2 = secondGenerationProfile();
    auto profile1 = firstGenerationProfile();
    ASSERT_TRUE (config != nullptr && profile1 != nullptr && profile2 != nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.secondGeneration ? "second " : "first ") + c.type + " " + c.name);
        EffectDefinitions definitions (c.secondGeneration ? profile2.get() : profile1.get(), config.get(), c.secondGeneration);

        ParameterInfo info;
        info.paramID = 1234;
        ASSERT_EQ (definitions.getParameterInfo (c.type, c.name, info), c.found);
        if (! c.found)
        {
            EXPECT_EQ (info.paramID, 1234);   // untouched
            continue;
        }

        EXPECT_DOUBLE_EQ (info.minimum, c.minimum);
        EXPECT_DOUBLE_EQ (info.maximum, c.maximum);
        EXPECT_DOUBLE_EQ (info.displayMinimum, c.rawMinimum);
        EXPECT_DOUBLE_EQ (info.displayMaximum, c.rawMaximum);
        EXPECT_DOUBLE_EQ (info.interval, c.interval);
        EXPECT_DOUBLE_EQ (info.factor, 1.0);
        EXPECT_EQ (info.paramID, c.id);
        EXPECT_EQ (info.modifierID, c.modifierID);
        EXPECT_EQ (info.bypassFlag, c.bypassFlag);
        EXPECT_EQ (info.zeroText, c.zeroText);
    }
}

TEST (EffectDefinitionsTest, ItemsUnitAndDefault)
{
    auto config = XmlReader::parse (juce::String (configuration));
    auto profile = secondGenerationProfile();
    EffectDefinitions definitions (profile.get(), config.get(), true);

    ParameterInfo step;
    ASSERT_TRUE (definitions.getParameterInfo ("Amp", "STEP1", step));
    EXPECT_EQ (step.paramType, "INT");
    EXPECT_EQ (step.items, juce::StringArray ({ "-1", "0", "1" }));

    ParameterInfo linear;
    ASSERT_TRUE (definitions.getParameterInfo ("Amp", "LINEAR", linear));
    EXPECT_TRUE (linear.items.isEmpty());
    EXPECT_EQ (linear.unit, "dB");
    EXPECT_DOUBLE_EQ (linear.defaultValue, 2.5);
}

TEST (EffectDefinitionsTest, MissingDocumentsFindNothing)
{
    auto config = XmlReader::parse (juce::String (configuration));
    auto profile = secondGenerationProfile();
    auto bare = XmlReader::parse (juce::String ("<CONFIG/>"));
    ParameterInfo info;
    EXPECT_FALSE (EffectDefinitions (nullptr, config.get(), true).getParameterInfo ("Amp", "STEP1", info));
    EXPECT_FALSE (EffectDefinitions (profile.get(), nullptr, true).getParameterInfo ("Amp", "STEP1", info));
    EXPECT_FALSE (EffectDefinitions (profile.get(), bare.get(), true).getParameterInfo ("Amp", "STEP1", info));
}
