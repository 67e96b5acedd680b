// Walks every configuration and profile that ships beside the program through the program's own
// readers, and checks that every name those readers look up is there and agrees with the model.
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "engine/core/engine_tables.h"
#include "platform/SpecialFolders.h"
#include "app/ModalRunner.h"
#include <gtest/gtest.h>

// Defined by the build once the engine parts that hold these tables are there.
#if ORVO_HAVE_ENGINE2_TABLES
 #include "engine/core/engine2_tables.h"
#endif

namespace
{
struct ShippedModel { const char* name; int index; int generation; };
void PrintTo (const ShippedModel& m, std::ostream* os)   { *os << m.name; }

const ShippedModel shippedModels[] = {
    { "Basalt", 0, 1 }, { "Granite", 1, 1 }, { "Zolt", 2, 0 },
#if ORVO_HAVE_ENGINE2_TABLES
    { "Quartz", 3, 2 },
#endif
};

// The model's own parameter count of a type.
int modelParameterCount (int generation, int type)
{
#if ORVO_HAVE_ENGINE2_TABLES
    if (generation == 2)
        return engine2_type_stride (type);
#endif
    return type >= 0 && type < ENGINE_TYPE_COUNT ? block_type_rows[type].param_count : 0;
}

class ShippedDataTest : public ::testing::TestWithParam<ShippedModel>
{
protected:
    int savedModel = DefaultProfile.load();

    void SetUp() override
    {
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        ModalRunner::takeAskedQuestions();
    }

    void TearDown() override
    {
        ModalRunner::setAnswerer ({});
        DefaultProfile = savedModel;
    }
};
}

TEST_P (ShippedDataTest, ConfigurationAndProfileReadThroughTheProgramsReaders)
{
    const auto& shipped = GetParam();
    const auto program = platform::programFolder();
    ASSERT_TRUE (program.getChildFile ("Configs").getChildFile (shipped.name).getChildFile ("default.orvoml").existsAsFile())
        << "no configuration for " << shipped.name << " beside the program in " << program.getFullPathName();

    DefaultProfile = shipped.index;
    auto* config = ConfigManager::getInstance();
    auto* profiles = ProfileManager::getInstance();
    const bool loaded = config->loadDefaultConfig (false);
    for (auto& q : ModalRunner::takeAskedQuestions())
        ADD_FAILURE() << q.title << ": " << q.message;
    ASSERT_TRUE (loaded);
    ASSERT_EQ (profiles->getFile(), program.getChildFile ("Profiles").getChildFile (shipped.name).getChildFile ("default.profile"));

    auto* xml = config->getConfigXml();
    ASSERT_NE (xml, nullptr);
    for (auto section : { "EffectPool", "EffectParameterLists", "EffectLayouts", "CabPool" })
        EXPECT_NE (xml->getChildByName (section), nullptr) << section;

    // Every instance names a type that has its parameter list and its editor controls.
    juce::SortedSet<int> types;
    for (auto* instance : xml->getChildByName ("EffectPool")->getChildWithTagNameIterator ("EffectPoolInstance"))
    {
        const auto name = instance->getStringAttribute ("name");
        const auto type = instance->getStringAttribute ("type");
        const int typeID = instance->getIntAttribute ("typeID");
        SCOPED_TRACE (name);
        types.add (typeID);
        EXPECT_EQ (config->getTypeIdByName (name), typeID);
        EXPECT_EQ (config->getTypeIdOfInstance (instance->getIntAttribute ("id")), typeID);
        EXPECT_EQ (config->getEffectTypeName (typeID), type);
        EXPECT_EQ (config->getBypassParameterByName (name), config->getBypassParameter (typeID, false));

        bool listFound = false, controlsFound = false;
        for (auto* list : xml->getChildByName ("EffectParameterLists")->getChildWithTagNameIterator ("EffectParameters"))
            listFound |= list->getIntAttribute ("typeID") == typeID && list->getStringAttribute ("name") == type;
        for (auto* controls : xml->getChildByName ("EffectLayouts")->getChildWithTagNameIterator ("EditorControls"))
            controlsFound |= controls->getStringAttribute ("name") == type;
        EXPECT_TRUE (listFound);
        EXPECT_TRUE (controlsFound);
    }

    if (shipped.generation == 0)
    {
        EXPECT_TRUE (types.isEmpty());
        EXPECT_EQ (profiles->countEffects(), 0);
        return;
    }

    // Type numbers run 2..N+1, so the profile's per-type tables cover every type.
    ASSERT_FALSE (types.isEmpty());
    EXPECT_EQ (types.getFirst(), 2);
    EXPECT_EQ (types.getLast(), types.size() + 1);

    for (int t : types)
    {
        SCOPED_TRACE ("type " + juce::String (t));
        const int count = modelParameterCount (shipped.generation, t);
        EXPECT_EQ (profiles->countParameters (t, true), count);
        EXPECT_EQ (config->getParameterName (t, count - 1).isNotEmpty(), count > 0);

        // The parameter that selects a type resolves by its name too.
        const int typeParam = profiles->getTypeParameterId (t);
        if (typeParam >= 0)
            EXPECT_EQ (config->getEffectParameterId (config->getParameterName (t, typeParam)), typeParam);

        for (int k = 0; k < count; ++k)
        {
            EXPECT_TRUE (config->getParameterName (t, k).isNotEmpty()) << k;
            if (shipped.generation == 2)
            {
                ParameterInfo info;
                ASSERT_TRUE (profiles->getParameterInfo (t, k, info)) << k;
                EXPECT_LE (info.minimum, info.maximum);
                EXPECT_TRUE (info.paramType == "INT" || info.paramType == "LIN" || info.paramType == "LOG");
                EXPECT_TRUE (info.paramType != "INT" || info.items.size() == info.numVals);
            }
        }
    }

    if (shipped.generation == 2)
    {
        // Second-generation counts equal the model's strides, and the cabinet list holds
        // 50 factory cabinets and then the user ones.
        for (int t : types)
            EXPECT_EQ (profiles->getParameterCount (t), modelParameterCount (2, t)) << t;
        EXPECT_EQ (factoryCabCount.load(), 50);
        EXPECT_EQ (userCabCount.load(), 10);
        EXPECT_EQ (profiles->getUserCabName (0, true), "USER 1");
        EXPECT_EQ (profiles->getCabName (0, true), "FACTORY 1");
    }
    else
    {
        EXPECT_EQ (profiles->getCabNames().size(), 20);
        EXPECT_EQ (profiles->getUserCabName (0, true), "USER 1");
    }

#if ORVO_HAVE_AMP_MODELS
    EXPECT_TRUE (profiles->getValueLabel (0, 0).isNotEmpty());
#endif
}

INSTANTIATE_TEST_SUITE_P (EveryModel, ShippedDataTest, ::testing::ValuesIn (shippedModels),
                          [] (const auto& info) { return std::string (info.param.name); });
