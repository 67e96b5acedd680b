// Walks every configuration and profile that ships beside the program through the program's own
// readers, and checks that every name those readers look up is there and agrees with the model.
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "document/EngineGridCells.h"
#include "editor/ParameterSymbolTable.h"
#include "document/GridFilterGraph.h"
#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/engine_tables.h"
#include "engine/core/block_params.h"
#include "engine/core/controllers_block.h"
#include "engine/blocks/amp.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/crossover.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/feedback_return.h"
#include "engine/blocks/filter.h"
#include "engine/blocks/multicomp.h"
#include "engine/blocks/pitch.h"
#include "engine/blocks/reverb.h"
#include "engine/blocks/wahwah.h"
#include "platform/SpecialFolders.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

// Defined by the build once the engine parts that hold these tables are there.
#if ORVO_HAVE_ENGINE2_TABLES
 #include "engine/gen2/engine2.h"
 #include "engine/gen2/engine2_tables.h"
 #include "engine/gen2/controllers_gen2.h"
#endif
#if ORVO_HAVE_ENGINE2_FILTERS
 #include "engine/gen2/engine2_filters.h"
#endif
#if ORVO_HAVE_AMP_MODELS
 #include "engine/blocks/amp_model_table.h"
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

class ShippedDataFixture : public ::testing::Test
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

    // Loads a model's shipped configuration and profile through the program's own load.
    static bool loadModel (int index)
    {
        DefaultProfile = index;
        const bool loaded = ConfigManager::getInstance()->loadDefaultConfig (false);
        for (auto& q : ModalRunner::takeAskedQuestions())
            ADD_FAILURE() << q.title << ": " << q.message;
        return loaded;
    }
};

// The first-generation profile's parameter of a type, as its reader walks it.
const juce::XmlElement* firstGenerationParameter (int type, int paramID)
{
    if (auto* root = ProfileManager::getInstance()->getProfileXml())
        for (auto* p : root->getChildWithTagNameIterator ("Parameter"))
            if (p->getIntAttribute ("typeID") == type && p->getIntAttribute ("paramID") == paramID)
                return p;
    return nullptr;
}

juce::StringArray itemsOf (const juce::XmlElement& p)
{
    juce::StringArray items;
    for (int i = 0; i < p.getIntAttribute ("numVals"); ++i)
        items.add (p.getStringAttribute ("item" + juce::String (i)));
    return items;
}

// Reals travel as seven significant digits of the engine's floats.
void expectSameFloat (double expected, double actual, const char* what)
{
    EXPECT_NEAR (actual, expected, std::abs (expected) * 1.0e-6 + 1.0e-9) << what;
}

/*  Whether the first-generation model knows parameter k of a type: its setter, given a few
    values, changes something of the block (its record, its stored words) or writes the
    parameter's value text. A parameter it ignores is one the model has nothing to say about. */
bool firstGenerationModelKnows (int type, int k)
{
    fx_block* b = block_find_first_of_type (type);
    if (b == nullptr || b->set_param == nullptr || b->params == nullptr)
        return false;
    static const char marker[] = "\x01";
    bool known = false;
    for (float value : { 0.0f, 1.0f, 2.0f, 7.0f, 200.0f, -3.0f })
        for (int mode : { MODE_RAW, MODE_SET })
        {
            std::vector<unsigned char> record ((const unsigned char*) b, (const unsigned char*) b + sizeof (fx_block));
            std::vector<int32_t> words (b->params, b->params + b->param_count);
            copy_param_text (k, marker);
            b->set_param (b, k, mode, value);
            known |= std::memcmp (record.data(), b, sizeof (fx_block)) != 0
                  || std::memcmp (words.data(), b->params, words.size() * sizeof (int32_t)) != 0
                  || std::strcmp (param_text_at (k), marker) != 0;
        }
    return known;
}

// A name the generator makes for a parameter that neither a page nor the input names:
// <FAMILY>_P<number>.
bool isGenericName (const juce::String& name)
{
    const auto word = name.fromLastOccurrenceOf ("_", false, false);
    return word.length() > 1 && word.startsWith ("P") && word.substring (1).containsOnly ("0123456789");
}

// The EffectParameter of a type's list by its name.
const juce::XmlElement* parameterElement (const juce::XmlElement& config, const juce::String& type, const juce::String& name)
{
    if (auto* lists = config.getChildByName ("EffectParameterLists"))
        for (auto* list : lists->getChildWithTagNameIterator ("EffectParameters"))
            if (list->getStringAttribute ("name") == type)
                for (auto* p : list->getChildWithTagNameIterator ("EffectParameter"))
                    if (p->getStringAttribute ("name") == name)
                        return p;
    return nullptr;
}

class ShippedDataTest : public ShippedDataFixture, public ::testing::WithParamInterface<ShippedModel> {};
class ShippedValuesTest : public ShippedDataFixture {};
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

    // The setters the name check runs work on a freshly set-up engine.
    engine_reset_for_tests();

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

        // Parameters are named by symbol: on the first generation a name that the symbol table
        // knows stands for the parameter's own number; no type names two parameters alike.
        juce::StringArray seen;
        for (int k = 0; k < count; ++k)
        {
            const auto name = config->getParameterName (t, k);
            EXPECT_FALSE (seen.contains (name)) << name;
            seen.add (name);
            if (shipped.generation == 1 && findParameterSymbol (name) >= 0)
                EXPECT_EQ (findParameterSymbol (name), k) << name;
        }

        for (int k = 0; k < count; ++k)
        {
            EXPECT_TRUE (config->getParameterName (t, k).isNotEmpty()) << k;
            if (shipped.generation == 1 && isGenericName (config->getParameterName (t, k)))
                EXPECT_FALSE (firstGenerationModelKnows (t, k)) << "the model knows parameter " << k << ", shipped as \""
                                                                << config->getParameterName (t, k) << "\"";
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

/*  Every effect instance of a configuration reaches the signal-chain model as itself: the pool
    keeps it, the model's engine has a block under its id, and a grid holding it reads back from
    the engine with the effect in place, not a stand-in shunt.                                  */
TEST_P (ShippedDataTest, EveryPoolInstanceLoadsIntoTheGridModel)
{
    const auto& shipped = GetParam();
    ASSERT_TRUE (loadModel (shipped.index));
    auto* xml = ConfigManager::getInstance()->getConfigXml();
    ASSERT_NE (xml, nullptr);
    std::vector<int> ids;
    for (auto* instance : xml->getChildByName ("EffectPool")->getChildWithTagNameIterator ("EffectPoolInstance"))
        ids.push_back (instance->getIntAttribute ("id"));

    struct ModelHost : GridModelHost
    {
        int model = 0;
        int getModelIndex() override   { return model; }
    } host;
    host.model = shipped.index;
    GridFilterGraph graph;
    graph.setHost (&host);
    graph.loadEffectPool (xml);
    ASSERT_EQ (graph.getNumPoolEntries(), (int) ids.size());

    engine_reset_for_tests();
#if ORVO_HAVE_ENGINE2_TABLES
    engine2_reset_for_tests();
#endif
    const EngineGridCells engine (shipped.index);
    for (size_t first = 0; first < ids.size(); first += EngineGridCells::numCells)
    {
        for (int k = 0; k < EngineGridCells::numCells; ++k)
            engine.clearCell (k);
        for (size_t n = first; n < ids.size() && n < first + EngineGridCells::numCells; ++n)
            EXPECT_TRUE (engine.placeBlock ((int) (n - first), ids[n])) << "id " << ids[n] << " has no engine block";

        graph.loadFromEngineGrid();
        for (size_t n = first; n < ids.size() && n < first + EngineGridCells::numCells; ++n)
        {
            auto* record = graph.getBlock (GridFilterGraph::indexOfProcessorCell ((int) (n - first)));
            ASSERT_NE (record, nullptr);
            EXPECT_EQ (record->id, ids[n]);
            EXPECT_EQ (record->name, graph.getEffectInfo (ids[n])->name);
        }
    }
    graph.setHost (nullptr);
    engine_reset_for_tests();
}

INSTANTIATE_TEST_SUITE_P (EveryModel, ShippedDataTest, ::testing::ValuesIn (shippedModels),
                          [] (const auto& info) { return std::string (info.param.name); });

/*  The first generation's shipped values are the engine's own: for a table of types, every
    parameter its descriptor table describes has the descriptor's kind, range, decimals and the
    type's default, and a choice has the texts the engine writes for it.                        */
TEST_F (ShippedValuesTest, FirstGenerationValuesAreTheEnginesTables)
{
    ASSERT_TRUE (loadModel (0));
    auto* config = ConfigManager::getInstance();

    struct Case { int type; const param_descriptor* descriptors; int count; const float* defaults; int defaultCount; };
    const Case cases[] = {
        { BLOCK_TYPE_COMPRESSOR, compressor_descriptors, COMPRESSOR_PARAM_COUNT, compressor_defaults, COMPRESSOR_PARAM_COUNT },
        { BLOCK_TYPE_AMP, amp_descriptors, AMP_PARAM_COUNT, amp_defaults, AMP_PARAM_COUNT },
        { BLOCK_TYPE_REVERB, reverb_descriptors, REVERB_PARAM_COUNT, reverb_defaults, REVERB_PARAM_COUNT },
        { BLOCK_TYPE_DELAY, delay_descriptors, DELAY_PARAM_COUNT, delay_defaults, DELAY_PARAM_COUNT },
        { 14, wahwah_descriptors, WAHWAH_DESCRIPTOR_COUNT, wahwah_defaults, WAHWAH_PARAM_COUNT },
        { 17, pitch_descriptors, PITCH_DESCRIPTOR_COUNT, pitch_defaults, PITCH_DEFAULT_COUNT },
        { 18, filter_descriptors, FILTER_PARAM_COUNT, filter_defaults, FILTER_PARAM_COUNT },
        { 24, feedback_return_descriptors, FEEDBACK_RETURN_DESCRIPTOR_COUNT, nullptr, 0 },
        { 28, crossover_descriptors, CROSSOVER_PARAM_COUNT, crossover_defaults, CROSSOVER_PARAM_COUNT },
        { 31, multicomp_descriptors, MULTICOMP_PARAM_COUNT, multicomp_defaults, MULTICOMP_PARAM_COUNT },
        { BLOCK_TYPE_CONTROL, control_descriptors, CONTROL_DESCRIPTOR_COUNT, nullptr, 0 },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (ProfileManager::getInstance()->countParameters (c.type, true), block_type_rows[c.type].param_count) << c.type;
        for (int k = 0; k < c.count && k < block_type_rows[c.type].param_count; ++k)
        {
            const auto& d = c.descriptors[k];
            const int kind = param_flags_kind (d.flags);
            if (kind == KIND_NONE || k == block_type_rows[c.type].bypass_slot)
                continue;
            SCOPED_TRACE ("type " + std::to_string (c.type) + " parameter " + std::to_string (k));
            auto* p = firstGenerationParameter (c.type, k);
            ASSERT_NE (p, nullptr);
            const double engineDefault = c.type == BLOCK_TYPE_CONTROL ? control_default (k)
                                       : c.defaults != nullptr && k < c.defaultCount ? c.defaults[k] : 0.0;

            if (kind == KIND_CHOICE || kind >= KIND_BYPASS_MODE3)
            {
                EXPECT_EQ (p->getStringAttribute ("paramType"), "INT");
                if (c.type != BLOCK_TYPE_AMP || k != 0)
                {
                    EXPECT_EQ (p->getIntAttribute ("numVals"), (int) d.max - (int) d.min + 1);
                    EXPECT_EQ (p->getIntAttribute ("default"), (int) (engineDefault - d.min));
                }
                continue;
            }

            // A mix the engine shows as a fraction reads in percent.
            const double shown = d.display_scale != 0.0f ? d.display_scale : 1.0;
            const double scale = shown * (kind == KIND_MIX && std::abs ((double) d.max * shown) <= 1.0 ? 100.0 : 1.0);
            const double lo = (double) d.min * scale, hi = (double) d.max * scale;
            EXPECT_EQ (p->getStringAttribute ("paramType"), kind == KIND_LOG || kind == KIND_LOG_ALT ? "LOG" : "LIN");
            expectSameFloat (lo, p->getDoubleAttribute ("minimum"), "minimum");
            expectSameFloat (hi, p->getDoubleAttribute ("maximum"), "maximum");
            expectSameFloat (juce::jlimit (juce::jmin (lo, hi), juce::jmax (lo, hi), engineDefault * scale),
                             p->getDoubleAttribute ("default"), "default");
            // The engine's decimals, but read as a guitarist reads them: a frequency from 10 Hz
            // up in whole Hz, a share or a time over a span of 100 and more to a tenth at most, a
            // level in dB to a tenth at least.
            const int decimals = d.flags & 15, precision = p->getIntAttribute ("precision");
            const auto unit = p->getStringAttribute ("unit");
            if (unit == "Hz" && juce::jmin (lo, hi) >= 10.0)
                EXPECT_EQ (precision, 0);
            else if ((unit == "%" || unit == "ms") && std::abs (hi - lo) >= 100.0)
                EXPECT_EQ (precision, juce::jmin (decimals, 1));
            else if (unit == "dB")
                EXPECT_EQ (precision, juce::jmax (decimals, 1));
            else
                EXPECT_EQ (precision, decimals);
            EXPECT_EQ (p->getIntAttribute ("numVals"), 255);
        }
    }

    // Choice texts are the engine's: the delay's types, a two-way bypass mode, the amp models.
    auto* delayType = firstGenerationParameter (BLOCK_TYPE_DELAY, DLY_TYPE);
    ASSERT_NE (delayType, nullptr);
    EXPECT_EQ (itemsOf (*delayType), juce::StringArray (delay_type_names, 6));
    auto* wahBypassMode = firstGenerationParameter (14, 8);
    ASSERT_NE (wahBypassMode, nullptr);
    EXPECT_EQ (itemsOf (*wahBypassMode), juce::StringArray (bypass_mode_texts + 5, 2));
#if ORVO_HAVE_AMP_MODELS
    auto* ampType = firstGenerationParameter (BLOCK_TYPE_AMP, 0);
    ASSERT_NE (ampType, nullptr);
    ASSERT_EQ (ampType->getIntAttribute ("numVals"), AMP_MODEL_COUNT);
    for (int i = 0; i < AMP_MODEL_COUNT; ++i)
    {
        char name[13] = {};
        amp_model_name_text (i, name);
        EXPECT_EQ (ProfileManager::getInstance()->getValueLabel (i, 0), juce::String (name).trimEnd()) << i;
    }
#endif

    // Names are the parameters' symbols; a type's variant parameter is unique by name; a
    // parameter with a "...CTRL" symbol carries its number as its modifier id.
    EXPECT_EQ (config->getParameterName (14, 1), "WAH_FSTART");
    EXPECT_EQ (config->getParameterName (31, 2), "MULTICOMP_THRESH1");
    EXPECT_EQ (config->getParameterName (31, 9), "MULTICOMP_THRESH2");
    EXPECT_EQ (config->getParameterName (BLOCK_TYPE_AMP, 0), "DISTORT_TYPE");
    EXPECT_EQ (config->getEffectParameterId (config->getParameterName (BLOCK_TYPE_AMP, 0)), 0);
    EXPECT_EQ (config->getParameterName (BLOCK_TYPE_CONTROL, CONTROL1_TEMPO), "CONTROLLERS_TEMPO");
    EXPECT_EQ (config->getParameterName (BLOCK_TYPE_DELAY, block_type_rows[BLOCK_TYPE_DELAY].bypass_slot), "DELAY_BYPASS");
    auto* xml = config->getConfigXml();
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (parameterElement (*xml, "Delay", "DELAY_MIX"), nullptr);
    EXPECT_EQ (parameterElement (*xml, "Delay", "DELAY_MIX")->getIntAttribute ("modifierID"), 200);
    EXPECT_EQ (parameterElement (*xml, "Delay", "DELAY_BYPASS")->getIntAttribute ("modifierID", -1), 0);
    ASSERT_NE (parameterElement (*xml, "Modifier", "MOD_PCRESET"), nullptr);
    EXPECT_EQ (parameterElement (*xml, "Modifier", "MOD_PCRESET")->getIntAttribute ("id"), 11);
}

#if ORVO_HAVE_ENGINE2_TABLES
/*  The second generation: CONTROL, FILTER and PARAEQ carry their descriptor tables' ranges and
    texts and, as defaults, the raw words the engine's own set-up leaves; LOOPER its five words
    with the bypass last; every type as many parameters as its stride in the preset state.     */
TEST_F (ShippedValuesTest, SecondGenerationValuesAreTheEnginesTables)
{
    ASSERT_TRUE (loadModel (3));
    auto* profiles = ProfileManager::getInstance();

    for (int t = ENGINE2_TYPE_MIN; t <= ENGINE2_TYPE_MAX; ++t)
        EXPECT_EQ (profiles->getParameterCount (t), engine2_type_stride (t)) << t;
    ASSERT_EQ (engine2_type_stride (BLOCK2_CTL), CONTROL2_PARAM_COUNT);

    struct Case { int type; int id; const param_descriptor2* descriptors; int count; };
    const Case cases[] = {
        { BLOCK2_CTL, BLOCK2_ID_CONTROL, control2_descriptors, CONTROL2_DESCRIBED },
#if ORVO_HAVE_ENGINE2_FILTERS
        { BLOCK2_FIL, 131, filter2_descriptors, FILTER2_PARAM_COUNT },
        { BLOCK2_PEQ, 104, paraeq2_descriptors, PARAEQ2_PARAM_COUNT },
#endif
    };

    engine2_reset_for_tests();
    for (auto& c : cases)
        for (int k = 0; k < engine2_type_stride (c.type); ++k)
        {
            SCOPED_TRACE ("type " + std::to_string (c.type) + " parameter " + std::to_string (k));
            ParameterInfo info;
            ASSERT_TRUE (profiles->getParameterInfo (c.type, k, info));
            if (k >= c.count || param_descriptor2_kind (c.descriptors[k]) == KIND_NONE)
                continue;
            // The default is the stored word the engine's own set-up leaves.
            EXPECT_EQ (info.defaultValue, block2_get_param_value (c.id, k));

            const auto& d = c.descriptors[k];
            const int kind = param_descriptor2_kind (d);
            if (kind == KIND_CHOICE || kind >= KIND_BYPASS_MODE3)
            {
                EXPECT_EQ (info.paramType, "INT");
                EXPECT_EQ (info.minimum, d.min);
                EXPECT_EQ (info.maximum, d.max);
                ASSERT_EQ (info.numVals, (int) d.max - (int) d.min + 1);
                if (d.texts != nullptr)
                    EXPECT_EQ (info.items, juce::StringArray (d.texts, info.numVals));
                continue;
            }
            EXPECT_EQ (info.paramType, kind == KIND_LOG || kind == KIND_LOG_ALT ? "LOG" : "LIN");
            expectSameFloat ((double) d.min * d.display_scale, info.displayMinimum, "minimum");
            expectSameFloat ((double) d.max * d.display_scale, info.displayMaximum, "maximum");
            EXPECT_EQ (info.numVals, ENGINE2_POSITION_MAX);
        }

    // CONTROL's undescribed parameters too take the words its set-up leaves.
    for (int k = CONTROL2_DESCRIBED; k < CONTROL2_PARAM_COUNT; ++k)
    {
        ParameterInfo info;
        ASSERT_TRUE (profiles->getParameterInfo (BLOCK2_CTL, k, info));
        EXPECT_EQ (info.defaultValue, block2_get_param_value (BLOCK2_ID_CONTROL, k)) << k;
    }

    ParameterInfo waveform, bypass;
    ASSERT_TRUE (profiles->getParameterInfo (BLOCK2_CTL, 0, waveform));
    EXPECT_EQ (waveform.items, juce::StringArray (control2_lfo_waveform_texts, 9));
    // The second generation names a parameter as the first names the same one, where their
    // numbers differ; its bypass parameters carry the modifier id 255; its pitch has the tonic.
    auto* config = ConfigManager::getInstance();
    EXPECT_EQ (config->getParameterName (BLOCK2_CTL, CONTROL2_TEMPO), "CONTROLLERS_TEMPO");
    auto* xml = config->getConfigXml();
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (parameterElement (*xml, "Delay", "DELAY_BYPASS"), nullptr);
    EXPECT_EQ (parameterElement (*xml, "Delay", "DELAY_BYPASS")->getIntAttribute ("modifierID"), 255);
    EXPECT_NE (parameterElement (*xml, "Pitch", "PITCH_NOTE2"), nullptr);
    EXPECT_NE (parameterElement (*xml, "Pitch", "PITCH_TONIC"), nullptr);

    EXPECT_EQ (profiles->getParameterCount (BLOCK2_LPR), 5);
    ASSERT_TRUE (profiles->getParameterInfo (BLOCK2_LPR, engine2_type_bypass_index (BLOCK2_LPR), bypass));
    EXPECT_EQ (bypass.items, juce::StringArray (off_on_texts, 2));
}
#endif
