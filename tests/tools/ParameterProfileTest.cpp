// The profile file the profilers write, read back by the program's own profile reader.
#include "config/ConfigTestFolder.h"
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "tools/ParameterProfile.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

namespace
{
ProfiledParameter stepped (juce::String type, int typeId, int variant, int effect, int param, juce::StringArray items)
{
    ProfiledParameter p;
    p.typeName = type;
    p.typeId = typeId;
    p.variant = variant;
    p.effectId = effect;
    p.kind = ParameterProfile::stepped;
    p.paramId = param;
    p.minimumRaw = 0;
    p.maximumRaw = items.size() - 1;
    p.middleRaw = p.maximumRaw;
    p.items = items;
    p.numValues = items.size();
    return p;
}

ProfiledParameter continuous (juce::String type, int typeId, int variant, int effect, int param, int kind,
                              double minimum, double maximum, int precision, juce::String unit)
{
    ProfiledParameter p;
    p.typeName = type;
    p.typeId = typeId;
    p.variant = variant;
    p.effectId = effect;
    p.kind = kind;
    p.paramId = param;
    p.minimumShown = minimum;
    p.maximumShown = maximum;
    p.precision = precision;
    p.unit = unit;
    p.defaultRaw = -1;
    p.maximumRaw = 65534;
    p.numValues = 65534;
    return p;
}

struct ParameterProfileTest : ::testing::Test
{
    ConfigTestFolder folder;
};
} // namespace

TEST (ParameterProfileForms, RealsKeepNineDigitsWithoutTrailingZeros)
{
    struct Case { double value; const char* text; };
    for (auto c : { Case { 100.0, "100" }, Case { 20000.0, "20000" }, Case { -12.5, "-12.5" }, Case { 0.001, "0.001" },
                    Case { 1.0 / 3.0, "0.333333333" }, Case { 0.0, "0" }, Case { -0.0, "0" } })
        EXPECT_EQ (ParameterProfile::formatReal (c.value), c.text);
}

TEST_F (ParameterProfileTest, FilesGoWhereTheReaderLooksForEachModel)
{
    firmwareMajor = 7;
    firmwareMinor = 10;
    const auto root = folder.folder().getChildFile ("Profiles");
    struct Case { int model; const char* path; };
    for (auto c : { Case { 0, "Basalt/Basalt_7_10.profile" }, Case { 1, "Granite/Granite_7_10.profile" },
                    Case { 2, "Zolt/Zolt_7_10.profile" }, Case { 3, "Quartz/Quartz_7_10.profile" } })
    {
        const auto file = ParameterProfile::fileFor (c.model, 7, 10);
        EXPECT_EQ (file, root.getChildFile (c.path));

        // An empty run writes a bare PROFILE, and the reader finds it.
        const auto bare = c.model == 3 ? ParameterProfile::buildSecondGeneration ({}, 7, 10, {})
                                       : ParameterProfile::buildFirstGeneration (c.model, {}, 7, 10);
        ASSERT_TRUE (ParameterProfile::write (*bare, file));
        DefaultProfile = c.model;
        EXPECT_EQ (ProfileManager::getInstance()->getProfileFileForModel(), file);
        const auto back = juce::parseXML (file);
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->getTagName(), "PROFILE");
        EXPECT_EQ (back->getNumChildElements(), 0);
        EXPECT_EQ (back->getIntAttribute ("model", -1), c.model);
        EXPECT_EQ (back->getIntAttribute ("majorVersion"), 7);
        EXPECT_EQ (back->getIntAttribute ("minorVersion"), 10);
    }
}

TEST_F (ParameterProfileTest, SecondGenerationRoundTripThroughTheProfileReader)
{
    DefaultProfile = 3;
    firmwareMajor = 10;
    firmwareMinor = 3;
    std::vector<ProfiledParameter> entries {
        stepped ("Amp", 5, 0, 106, 0, { "CLEAN", "SAY \"HI\"", "R&B" }),
        continuous ("Amp", 5, 0, 106, 1, ParameterProfile::linear, 0.001, 20000.0, 3, "Hz"),
        continuous ("Amp", 5, 1, 106, 1, ParameterProfile::logarithmic, -12.5, 12.5, 1, "dB"),
        continuous ("Delay", 8, 0, 112, 2, ParameterProfile::linear, 0, 100, 0, "%"),
    };
    const auto xml = ParameterProfile::buildSecondGeneration (entries, 10, 3, [] (const juce::String& type) { return type == "Amp" ? 0 : -1; });
    const auto file = ParameterProfile::fileFor (3, 10, 3);
    ASSERT_TRUE (ParameterProfile::write (*xml, file));
    EXPECT_TRUE (file.loadFileAsString().contains ("SAY &quot;HI&quot;"));
    EXPECT_TRUE (file.loadFileAsString().contains ("R&amp;B"));

    auto* profiles = ProfileManager::getInstance();
    ASSERT_EQ (profiles->getProfileFileForModel(), file);
    ASSERT_TRUE (profiles->loadProfileForModel());
    auto* root = profiles->getProfileXml();
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), 2);

    auto* amp = root->getChildElement (0);
    EXPECT_EQ (amp->getStringAttribute ("effectType"), "Amp");
    EXPECT_EQ (amp->getIntAttribute ("variantParamID"), 0);
    ASSERT_EQ (amp->getNumChildElements(), 2);
    EXPECT_EQ (amp->getChildElement (1)->getIntAttribute ("effectVariantID"), 1);
    auto* item = amp->getChildElement (0)->getChildElement (0);
    EXPECT_EQ (item->getIntAttribute ("numVals"), 3);
    EXPECT_EQ (item->getStringAttribute ("item1"), "SAY \"HI\"");
    EXPECT_EQ (item->getStringAttribute ("item2"), "R&B");
    EXPECT_FALSE (item->hasAttribute ("item3"));
    EXPECT_EQ (item->getStringAttribute ("minimum"), "0");
    EXPECT_EQ (item->getStringAttribute ("maximum"), "2");
    EXPECT_EQ (root->getChildElement (1)->getIntAttribute ("variantParamID"), -1);

    EXPECT_EQ (profiles->getParameterAttribute (5, 1, 0, "maximum"), 20000.0);
    EXPECT_EQ (profiles->getParameterAttribute (5, 1, 0, "minimum"), 0.001);
    EXPECT_EQ (profiles->getParameterAttribute (5, 1, 1, "minimum"), -12.5);
    EXPECT_EQ (profiles->getParameterAttribute (5, 1, 0, "default"), -1.0);
    EXPECT_EQ (profiles->getVariantIds (5), (std::vector<int> { 0, 1 }));
    auto* lin = amp->getChildElement (0)->getChildElement (1);
    EXPECT_EQ (lin->getStringAttribute ("unit"), "Hz");
    EXPECT_EQ (lin->getIntAttribute ("precision"), 3);
    EXPECT_EQ (lin->getIntAttribute ("numVals"), 65534);
}

TEST_F (ParameterProfileTest, FirstGenerationRoundTripKeepsEachModelInItsOwnFolder)
{
    firmwareMajor = 4;
    firmwareMinor = 2;
    auto cab = stepped ("Cab", 0, 0, 108, 0, { "1x12", "2x12", "4x12" });
    auto drive = continuous ("Drive", 0, 0, 118, 3, ParameterProfile::sixteenBit, 31, 20000, 0, "Hz");
    drive.numValues = 255;
    for (int model : { 0, 1 })
    {
        cab.items.set (0, model == 0 ? "BASALT 1x12" : "GRANITE 1x12");
        const auto file = ParameterProfile::fileFor (model, 4, 2);
        ASSERT_TRUE (ParameterProfile::write (*ParameterProfile::buildFirstGeneration (model, { cab, drive }, 4, 2), file));
    }

    for (int model : { 0, 1 })
    {
        DefaultProfile = model;
        auto* profiles = ProfileManager::getInstance();
        ASSERT_TRUE (profiles->loadProfileForModel());
        EXPECT_EQ (profiles->getCabNames()[0], model == 0 ? "BASALT 1x12" : "GRANITE 1x12");
        auto* p = profiles->getProfileXml()->getChildElement (1);
        EXPECT_EQ (p->getStringAttribute ("effectType"), "Drive");
        EXPECT_EQ (p->getStringAttribute ("paramType"), "16B");
        EXPECT_EQ (p->getIntAttribute ("numVals"), 255);
        EXPECT_EQ (p->getStringAttribute ("minimum"), "31");
    }
}

TEST_F (ParameterProfileTest, AWriteThatFailsSaysSoAndKeepsTheOldFile)
{
    const auto file = ParameterProfile::fileFor (3, 7, 10);
    ASSERT_TRUE (ParameterProfile::write (*ParameterProfile::buildSecondGeneration ({}, 7, 10, {}), file));
    const auto before = file.loadFileAsString();

    std::vector<ProfiledParameter> many;
    for (int i = 0; i < 400; ++i)
        many.push_back (stepped ("Amp", 5, 0, 106, i, { "A", "B", "C" }));
    {
        FileSizeLimit limit (200);
        EXPECT_FALSE (ParameterProfile::write (*ParameterProfile::buildSecondGeneration (many, 7, 10, {}), file));
    }
    EXPECT_EQ (file.loadFileAsString(), before);

    // A folder where the model's folder should be made.
    const auto blocked = folder.folder().getChildFile ("Profiles/Zolt");
    blocked.deleteRecursively();
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    EXPECT_FALSE (ParameterProfile::write (*ParameterProfile::buildFirstGeneration (2, {}, 7, 10), ParameterProfile::fileFor (2, 7, 10)));
}
