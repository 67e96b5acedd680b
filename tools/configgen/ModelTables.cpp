#include "ModelTables.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_tables.h"
#include "engine/core/engine.h"
#include "engine/core/controllers_block.h"
#include "engine/panel/panel_page.h"
#include "engine/blocks/amp.h"
#include "engine/blocks/cabinet.h"
#include "engine/blocks/chorus.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/crossover.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/drive.h"
#include "engine/blocks/enhancer.h"
#include "engine/blocks/feedback_return.h"
#include "engine/blocks/filter.h"
#include "engine/blocks/flanger.h"
#include "engine/blocks/formant.h"
#include "engine/blocks/gate_exp.h"
#include "engine/blocks/graphic_eq.h"
#include "engine/blocks/megatap.h"
#include "engine/blocks/mixer.h"
#include "engine/blocks/multicomp.h"
#include "engine/blocks/multidelay.h"
#include "engine/blocks/noisegate.h"
#include "engine/blocks/pan_trem.h"
#include "engine/blocks/paraeq.h"
#include "engine/blocks/phaser.h"
#include "engine/blocks/pitch.h"
#include "engine/blocks/quad_chorus.h"
#include "engine/blocks/resonator.h"
#include "engine/blocks/reverb.h"
#include "engine/blocks/ring_mod.h"
#include "engine/blocks/rotary.h"
#include "engine/blocks/synth.h"
#include "engine/blocks/vocoder.h"
#include "engine/blocks/volume_pan.h"
#include "engine/blocks/wahwah.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

// The build defines these once the engine parts that hold the tables are there.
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
/*  What each first-generation type publishes about its parameters: its descriptor table and its
    defaults (a table, or a function for the types that compute them). One row per type, named by
    the type's routine prefix; the generator refuses to run when a type of the model has no row
    or a row's prefix is not its type's, so a new type cannot be left out unnoticed. A type whose
    setter steps its parameters itself has no descriptors: its parameters keep the input's shape. */
struct DescribedType
{
    const char* prefix;
    const param_descriptor* descriptors = nullptr;
    int count = 0;
    const float* defaults = nullptr;
    int defaultCount = 0;
    double (*defaultOf) (int) = nullptr;

    double defaultAt (int k) const
    {
        if (defaultOf != nullptr)
            return defaultOf (k);
        return defaults != nullptr && k < defaultCount ? defaults[k] : 0.0;
    }
};

template <size_t N, size_t M>
DescribedType described (const char* prefix, const param_descriptor (&d)[N], const float (&defaults)[M])
{
    return { prefix, d, (int) N, defaults, (int) M, nullptr };
}

template <size_t N>
DescribedType described (const char* prefix, const param_descriptor (&d)[N], double (*defaultOf) (int))
{
    return { prefix, d, (int) N, nullptr, 0, defaultOf };
}

template <size_t N>
DescribedType described (const char* prefix, const param_descriptor (&d)[N])
{
    return { prefix, d, (int) N, nullptr, 0, nullptr };
}

DescribedType undescribed (const char* prefix)
{
    return { prefix };
}

template <size_t M>
DescribedType undescribed (const char* prefix, const float (&defaults)[M])
{
    return { prefix, nullptr, 0, defaults, (int) M, nullptr };
}

#define ORVO_DESCRIBED(prefix, ...) described (#prefix, prefix##_descriptors, ##__VA_ARGS__)

// Indexed by type; rows 0 and 1 (the sentinel and the shunt) have no parameters.
const DescribedType describedTypes[ENGINE_TYPE_COUNT] = {
    undescribed (""), undescribed (""),
    ORVO_DESCRIBED (compressor, compressor_defaults),
    undescribed ("graphic_eq", graphic_eq_defaults),
    undescribed ("paraeq", paraeq_defaults),
    ORVO_DESCRIBED (amp, amp_defaults),
    ORVO_DESCRIBED (cabinet, cabinet_defaults),
    ORVO_DESCRIBED (reverb, reverb_defaults),
    ORVO_DESCRIBED (delay, delay_defaults),
    ORVO_DESCRIBED (multidelay, multidelay_defaults),
    ORVO_DESCRIBED (chorus, chorus_defaults),
    ORVO_DESCRIBED (flanger, flanger_defaults),
    ORVO_DESCRIBED (rotary, rotary_defaults),
    ORVO_DESCRIBED (phaser, phaser_defaults),
    ORVO_DESCRIBED (wahwah, wahwah_defaults),
    ORVO_DESCRIBED (formant, formant_defaults),
    ORVO_DESCRIBED (pan_trem, pan_trem_defaults),
    ORVO_DESCRIBED (pitch, pitch_defaults),
    ORVO_DESCRIBED (filter, filter_defaults),
    ORVO_DESCRIBED (drive, drive_defaults),
    undescribed ("enhancer", enhancer_defaults),
    undescribed ("effects_loop"),
    ORVO_DESCRIBED (mixer, mixer_defaults),
    undescribed ("feedback_send"),
    ORVO_DESCRIBED (feedback_return),          // its setter loads 0 into every parameter
    ORVO_DESCRIBED (synth, synth_defaults),
    ORVO_DESCRIBED (vocoder, vocoder_defaults),
    ORVO_DESCRIBED (megatap, megatap_defaults),
    ORVO_DESCRIBED (crossover, crossover_defaults),
    ORVO_DESCRIBED (gate_exp, gate_exp_defaults),
    ORVO_DESCRIBED (ring_mod, ring_mod_defaults),
    ORVO_DESCRIBED (multicomp, multicomp_defaults),
    ORVO_DESCRIBED (quad_chorus, quad_chorus_defaults),
    ORVO_DESCRIBED (resonator, resonator_defaults),
    undescribed ("volume_pan", volume_pan_defaults),
    undescribed ("noisegate", noisegate_defaults),
    undescribed ("main_output"),
    ORVO_DESCRIBED (control, control_default),
};
#undef ORVO_DESCRIBED

bool isChoiceKind (int kind)
{
    return kind == KIND_CHOICE || kind == KIND_BYPASS_MODE3 || kind == KIND_BYPASS_MODE2
        || kind == KIND_BYPASS_MODE5 || kind == KIND_SECOND_SWITCH;
}

// The units the engine's own value texts write after a number (unit codes 1 and 2).
std::string unitText (int code)
{
    return code == 1 ? "dB" : code == 2 ? "Hz" : "";
}

// The first instance of a type in the model's block table.
fx_block* firstBlockOf (int type)
{
    return block_find_first_of_type (type);
}

/*  A choice's texts are what the type's own setter writes for each of its values: the engine is
    set up once and every value is set as a raw stored word, so no text table is copied here. */
std::vector<std::string> choiceTexts (fx_block* block, int index, int first, int last)
{
    std::vector<std::string> texts;
    if (block == nullptr || block->set_param == nullptr)
        return texts;
    for (int v = first; v <= last; ++v)
    {
        copy_param_text (index, "");
        block->set_param (block, index, MODE_RAW, (float) v);
        texts.emplace_back (param_text_at (index));
    }
    block->set_param (block, index, MODE_DEFAULT, 0.0f);
    return texts;
}

// The labels of a page as its type's edit page draws them, tab by tab. The first label a
// parameter is drawn with is its label; a knob drawn as a choice tells its number of positions.
std::map<int, std::string>* labelSink = nullptr;
std::map<int, int>* choiceSink = nullptr;
std::vector<int> drawn;     // the parameters the last page event drew, in order

void collectLabel (int index, const char* label1, const char* label2, int positions)
{
    drawn.push_back (index);
    std::string label = label1;
    if (*label2 != 0)
        label += std::string (label.empty() ? "" : " ") + label2;
    // Only what a page writes as a name: trimmed, and nothing but printable characters.
    label.erase (std::remove_if (label.begin(), label.end(), [] (char c) { return (unsigned char) c < 32 || (unsigned char) c > 126; }), label.end());
    while (! label.empty() && label.back() == ' ')
        label.pop_back();
    while (! label.empty() && label.front() == ' ')
        label.erase (label.begin());
    if (labelSink != nullptr && ! label.empty() && labelSink->count (index) == 0)
        (*labelSink)[index] = label;
    if (choiceSink != nullptr && positions > 1 && choiceSink->count (index) == 0)
        (*choiceSink)[index] = positions;
}

// Steps the tabs one way until three steps in a row draw the same parameters: tabs stop at
// either end (a page may have two tabs in a row that draw no labelled parameter).
void stepTabs (fx_block* block, int event)
{
    std::vector<int> before;
    int same = 0;
    for (int tab = 0; tab < 16 && same < 2; ++tab)
    {
        drawn.clear();
        block->edit_page (block, event);
        same = drawn == before ? same + 1 : 0;
        before = drawn;
    }
}

// Back to the first tab, then on to the last.
void drawEveryTab (fx_block* block)
{
    stepTabs (block, PANEL_TAB_PREVIOUS);
    block->edit_page (block, PANEL_REFRESH);
    stepTabs (block, PANEL_TAB_NEXT);
    block->edit_page (block, PANEL_LEAVE);
}

/*  The page as it stands after set-up first, then as it stands with every value of each of the
    type's choices, those of its descriptors and those its page draws as choice knobs (a page may
    show other parameters for another variant, as the pitch's does); each choice goes back to
    its default before the next.                                                              */
std::map<int, std::string> pageLabels (fx_block* block, const DescribedType& described)
{
    std::map<int, std::string> labels;
    std::map<int, int> knobChoices;
    if (block == nullptr || block->edit_page == nullptr || block->set_param == nullptr)
        return labels;
    labelSink = &labels;
    choiceSink = &knobChoices;
    page_label_observer = collectLabel;
    drawEveryTab (block);
    choiceSink = nullptr;

    std::map<int, std::pair<int, int>> choices;     // parameter -> first, last stored value
    for (auto& [k, positions] : knobChoices)
        if (k >= 0 && k < block->param_count)
            choices[k] = { 0, positions - 1 };
    for (int k = 0; k < std::min (described.count, block->param_count); ++k)
        if (param_flags_kind (described.descriptors[k].flags) == KIND_CHOICE)
            choices[k] = { (int) described.descriptors[k].min, (int) described.descriptors[k].max };

    for (auto& [k, range] : choices)
    {
        for (int v = range.first; v <= range.second; ++v)
        {
            block->set_param (block, k, MODE_RAW, (float) v);
            drawEveryTab (block);
        }
        block->set_param (block, k, MODE_DEFAULT, 0.0f);
    }
    page_label_observer = nullptr;
    labelSink = nullptr;
    return labels;
}

std::vector<ModelParameter> describedParameters (int type, int parameterCount)
{
    std::vector<ModelParameter> parameters;
    const auto& t = describedTypes[type];
    if (t.descriptors == nullptr)
        return parameters;

    fx_block* block = firstBlockOf (type);
    parameters.resize ((size_t) parameterCount);
    for (int k = 0; k < std::min (parameterCount, t.count); ++k)
    {
        const auto& d = t.descriptors[k];
        auto& p = parameters[(size_t) k];
        p.kind = param_flags_kind (d.flags);
        if (p.kind == KIND_NONE)
            continue;
        p.described = true;
        p.decimals = d.flags & 15;
        p.unit = unitText ((d.flags >> 8) & 15);
        const double scale = d.display_scale != 0.0f ? d.display_scale : 1.0;
        p.minimum = (double) d.min * scale;
        p.maximum = (double) d.max * scale;
        p.defaultValue = t.defaultAt (k) * scale;
        if (isChoiceKind (p.kind))
        {
            p.texts = choiceTexts (block, k, (int) d.min, (int) d.max);
            // A choice whose setter writes no text shows its numbers.
            if (std::any_of (p.texts.begin(), p.texts.end(), [] (auto& s) { return s.empty(); }))
                for (size_t i = 0; i < p.texts.size(); ++i)
                    p.texts[i] = std::to_string ((int) d.min + (int) i);
            p.defaultValue = t.defaultAt (k) - d.min;
        }
    }
    return parameters;
}
} // namespace

ModelTables firstGenerationTables()
{
    ModelTables t;
    t.offOnTexts = { off_on_texts[0], off_on_texts[1] };
    t.continuousValues = 255;               // stored steps 0..254

    for (int type = 2; type < ENGINE_TYPE_COUNT; ++type)
        if (std::string (describedTypes[type].prefix) != block_type_rows[type].prefix)
        {
            std::fprintf (stderr, "orvo_configgen: type %d is \"%s\" in the model but \"%s\" in the generator\n",
                          type, block_type_rows[type].prefix, describedTypes[type].prefix);
            return t;
        }
    t.available = true;

    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        t.instances.push_back ({ block_instance_rows[i].name, block_instance_rows[i].id, block_instance_rows[i].type, i });

    engine_reset_for_tests();
    for (int type = 2; type < ENGINE_TYPE_COUNT; ++type)
        t.types.push_back ({ type, block_type_rows[type].param_count, block_type_rows[type].bypass_slot,
                             describedParameters (type, block_type_rows[type].param_count), {}, {}, {}, {} });

    for (auto& type : t.types)
    {
        const auto& d = describedTypes[type.type];
        if (d.defaults != nullptr || d.defaultOf != nullptr)
            for (int k = 0; k < type.parameterCount; ++k)
                type.defaults.push_back (d.defaultAt (k));
    }

    // What a continuous parameter's setter writes at its lowest step, on one set-up.
    engine_reset_for_tests();
    for (auto& type : t.types)
        for (int k = 0; k < (int) type.parameters.size(); ++k)
            if (type.parameters[(size_t) k].described && type.parameters[(size_t) k].texts.empty())
                if (auto texts = choiceTexts (firstBlockOf (type.type), k, 0, 0); ! texts.empty())
                    type.bottomTexts[k] = texts.front();

    // The pages are drawn on a freshly set-up engine, so what the texts above set leaves no trace.
    engine_reset_for_tests();
    for (auto& type : t.types)
        type.labels = pageLabels (firstBlockOf (type.type), describedTypes[type.type]);
    engine_reset_for_tests();
    return t;
}

std::vector<std::string> firstGenerationSetterTexts (int type, int index, int first, int last)
{
    if (type < 2 || type >= ENGINE_TYPE_COUNT || index < 0 || index >= block_type_rows[type].param_count || last < first)
        return {};
    engine_reset_for_tests();
    auto texts = choiceTexts (firstBlockOf (type), index, first, last);
    engine_reset_for_tests();
    if (std::any_of (texts.begin(), texts.end(), [] (auto& s) { return s.empty(); }))
        return {};
    return texts;
}

namespace
{
// The tabs of the page as it stands, from the first to the last.
std::vector<std::vector<int>> currentTabs (fx_block* block)
{
    std::vector<std::vector<int>> tabs;
    page_label_observer = collectLabel;

    // Back to the first tab (the tab stepper stops there), then on until the last repeats.
    for (int i = 0; i < 16; ++i)
        block->edit_page (block, PANEL_TAB_PREVIOUS);
    drawn.clear();
    block->edit_page (block, PANEL_REFRESH);
    tabs.push_back (drawn);
    for (int i = 0, same = 0; i < 16 && same < 2; ++i)
    {
        drawn.clear();
        block->edit_page (block, PANEL_TAB_NEXT);
        if (drawn == tabs.back())
            ++same;
        else
            tabs.push_back (drawn), same = 0;
    }
    block->edit_page (block, PANEL_LEAVE);
    page_label_observer = nullptr;

    // A parameter a tab draws twice is one control.
    for (auto& tab : tabs)
    {
        std::vector<int> once;
        for (int k : tab)
            if (k >= 0 && std::find (once.begin(), once.end(), k) == once.end())
                once.push_back (k);
        tab = once;
    }
    return tabs;
}
}

std::vector<std::vector<std::vector<int>>> firstGenerationTabsPerValue (int type, int selector, int first, int count)
{
    std::vector<std::vector<std::vector<int>>> perValue;
    if (type < 2 || type >= ENGINE_TYPE_COUNT)
        return perValue;
    // One set-up serves every call (a set-up costs more than all the pages): each call leaves
    // its selector at its default, as the page labels above do.
    static const bool setUp = (engine_reset_for_tests(), true);
    (void) setUp;
    fx_block* block = firstBlockOf (type);
    if (block != nullptr && block->edit_page != nullptr && block->set_param != nullptr)
    {
        if (selector < 0 || selector >= block->param_count)
            perValue.push_back (currentTabs (block));
        else
        {
            for (int v = first; v < first + count; ++v)
            {
                block->set_param (block, selector, MODE_RAW, (float) v);
                perValue.push_back (currentTabs (block));
            }
            block->set_param (block, selector, MODE_DEFAULT, 0.0f);
        }
    }
    return perValue;
}

std::vector<std::vector<int>> firstGenerationTabs (int type, int selector, int value)
{
    auto perValue = firstGenerationTabsPerValue (type, selector, value, 1);
    return perValue.empty() ? std::vector<std::vector<int>>() : perValue.front();
}

int firstGenerationCommonIndex (int type)
{
    return type >= 2 && type < ENGINE_TYPE_COUNT ? block_type_rows[type].common_param_index : 0;
}

#if ORVO_HAVE_ENGINE2_TABLES
namespace
{
// The texts the engine's common group writes for the bypass-mode and second-switch kinds.
std::string commonChoiceText (int kind, int v)
{
    switch (kind)
    {
        case KIND_BYPASS_MODE3: return v >= 0 && v < 3 ? bypass_mode_texts[v] : "";
        case KIND_BYPASS_MODE2: return v >= 0 && v < 2 ? bypass_mode_texts[5 + v] : "";
        case KIND_BYPASS_MODE5: return v >= 0 && v < 5 ? bypass_mode_texts[v] : "";
        case KIND_SECOND_SWITCH: return v >= 0 && v < 2 ? off_on_texts[v] : "";
        default: return "";
    }
}

// A second-generation descriptor in the shape of the first's. Kind 0 is a word without a value
// rule: the model says nothing about it.
ModelParameter describe2 (const param_descriptor2& d)
{
    ModelParameter p;
    p.kind = param_descriptor2_kind (d);
    if (p.kind == KIND_NONE)
        return p;
    const double scale = d.display_scale != 0.0f ? d.display_scale : 1.0;
    p.described = true;
    p.decimals = d.flags & 15;
    p.unit = "#" + std::to_string ((d.flags >> 8) & 15);     // named by the input's unit codes
    p.rawRange = true;
    if (isChoiceKind (p.kind))
    {
        // A stepped value: its raw words are the numbers themselves, named by the table's texts,
        // else by the common group's, else by the numbers.
        p.minimum = d.min;
        p.maximum = d.max;
        for (int v = (int) d.min; v <= (int) d.max; ++v)
        {
            std::string text = d.texts != nullptr ? d.texts[v - (int) d.min] : commonChoiceText (p.kind, v);
            p.texts.push_back (text.empty() ? std::to_string (v) : text);
        }
    }
    else
    {
        p.minimum = (double) d.min * scale;
        p.maximum = (double) d.max * scale;
    }
    return p;
}

// The stored word a descriptor's setter makes of an engineering value (mode 23).
double rawWordOf (const param_descriptor2* descriptors, int count, int k, double value)
{
    std::vector<int32_t> words ((size_t) count, 0);
    std::vector<float> values ((size_t) count + 64, 0.0f);
    engine2_block scratch;
    scratch.params = words.data();
    scratch.param_count = count;
    if (descriptors[k].field < 0 || descriptors[k].field >= (int) values.size())
        return 0.0;
    block2_set_param_by_descriptor (&scratch, k, descriptors, 23, (float) value, values.data());
    return words[(size_t) k];
}

/*  The second-generation types the model describes. CONTROL's defaults are the words its own
    set-up leaves; the others' are their default values stepped by their descriptors.          */
struct Described2
{
    int type;
    const param_descriptor2* descriptors;
    int count;
    const float* defaults;
    int setUpId;        // the block whose words the engine's set-up fills, 0 when none
};

const Described2 describedTypes2[] = {
    { BLOCK2_CTL, control2_descriptors, CONTROL2_DESCRIBED, nullptr, BLOCK2_ID_CONTROL },
#if ORVO_HAVE_ENGINE2_FILTERS
    { BLOCK2_FIL, filter2_descriptors, FILTER2_PARAM_COUNT, filter2_defaults, 0 },
    { BLOCK2_PEQ, paraeq2_descriptors, PARAEQ2_PARAM_COUNT, paraeq2_defaults, 0 },
#endif
};
} // namespace
#endif

ModelTables secondGenerationTables()
{
    ModelTables t;
#if ORVO_HAVE_ENGINE2_TABLES
    t.available = true;
    t.offOnTexts = { off_on_texts[0], off_on_texts[1] };
    t.continuousValues = ENGINE2_POSITION_MAX;   // the raw maximum of a 16-bit position

    for (int i = 0; i < ENGINE2_EFFECT_COUNT; ++i)
    {
        const auto& e = engine2_effect_entries[i];
        t.instances.push_back ({ e.name, e.id, e.type, i });
    }

    // One parameter set of a type is its stride in the preset state.
    for (int type = ENGINE2_TYPE_MIN; type <= ENGINE2_TYPE_MAX; ++type)
        t.types.push_back ({ type, engine2_type_stride (type), engine2_type_bypass_index (type), {}, {}, {}, {}, {} });

    engine2_reset_for_tests();
    for (auto& d : describedTypes2)
        for (auto& type : t.types)
            if (type.type == d.type)
                for (int k = 0; k < type.parameterCount; ++k)
                {
                    type.parameters.push_back (k < d.count ? describe2 (d.descriptors[k]) : ModelParameter());
                    if (d.setUpId != 0)
                        type.rawDefaults.push_back (block2_get_param_value (d.setUpId, k));
                    else
                        type.rawDefaults.push_back (k < d.count && type.parameters.back().described
                                                        ? rawWordOf (d.descriptors, d.count, k, d.defaults[k]) : 0.0);
                }
    engine2_reset_for_tests();
#endif
    return t;
}

std::vector<std::string> tempoDivisionNames()
{
    return std::vector<std::string> (std::begin (tempo_division_names), std::end (tempo_division_names));
}

std::vector<std::string> noteNames()
{
    return std::vector<std::string> (std::begin (pitch_note_names), std::end (pitch_note_names));
}

std::vector<std::string> ampModelNames()
{
    std::vector<std::string> names;
#if ORVO_HAVE_AMP_MODELS
    for (int i = 0; i < AMP_MODEL_COUNT; ++i)
    {
        char text[13] = {};
        amp_model_name_text (i, text);
        names.emplace_back (text);
    }
#endif
    return names;
}
