#include "ModelTables.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_tables.h"
#include "engine/core/engine.h"
#include "engine/blocks/amp.h"
#include "engine/blocks/cabinet.h"
#include "engine/blocks/chorus.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/drive.h"
#include "engine/blocks/flanger.h"
#include "engine/blocks/reverb.h"
#include <algorithm>

// The build defines these once the engine parts that hold the tables are there.
#if ORVO_HAVE_ENGINE2_TABLES
 #include "engine/core/engine2_tables.h"
#endif
#if ORVO_HAVE_AMP_MODELS
 #include "engine/blocks/amp_model_table.h"
#endif

namespace
{
// The first-generation types whose descriptor and default tables the model publishes.
struct DescribedType
{
    int type;
    const param_descriptor* descriptors;
    const float* defaults;
    int count;
};

const DescribedType describedTypes[] = {
    { BLOCK_TYPE_COMPRESSOR, compressor_descriptors, compressor_defaults, COMPRESSOR_PARAM_COUNT },
    { BLOCK_TYPE_AMP, amp_descriptors, amp_defaults, AMP_PARAM_COUNT },
    { BLOCK_TYPE_CABINET, cabinet_descriptors, cabinet_defaults, CABINET_PARAM_COUNT },
    { BLOCK_TYPE_REVERB, reverb_descriptors, reverb_defaults, REVERB_PARAM_COUNT },
    { BLOCK_TYPE_DELAY, delay_descriptors, delay_defaults, DELAY_PARAM_COUNT },
    { BLOCK_TYPE_CHORUS, chorus_descriptors, chorus_defaults, CHORUS_PARAM_COUNT },
    { BLOCK_TYPE_FLANGER, flanger_descriptors, flanger_defaults, FLANGER_PARAM_COUNT },
    { BLOCK_TYPE_DRIVE, drive_descriptors, drive_defaults, DRIVE_PARAM_COUNT },
};

bool isChoiceKind (int kind)
{
    return kind == KIND_CHOICE || kind == KIND_BYPASS_MODE3 || kind == KIND_BYPASS_MODE2
        || kind == KIND_BYPASS_MODE5 || kind == KIND_SECOND_SWITCH;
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

std::vector<ModelParameter> describedParameters (int type, int parameterCount)
{
    std::vector<ModelParameter> parameters;
    for (auto& t : describedTypes)
    {
        if (t.type != type)
            continue;

        fx_block* block = nullptr;
        for (auto& row : block_instance_rows)
            if (row.type == type && block == nullptr)
                block = block_find_by_id (row.id);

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
            const int unit = (d.flags >> 8) & 15;
            p.unit = unit == 1 ? "dB" : unit == 2 ? "Hz" : "";
            const double scale = d.display_scale != 0.0f ? d.display_scale : 1.0;
            p.minimum = d.min * scale;
            p.maximum = d.max * scale;
            p.defaultValue = t.defaults[k] * scale;
            if (isChoiceKind (p.kind))
            {
                p.texts = choiceTexts (block, k, (int) d.min, (int) d.max);
                // A choice whose setter writes no text shows its numbers.
                if (std::any_of (p.texts.begin(), p.texts.end(), [] (auto& s) { return s.empty(); }))
                    for (size_t i = 0; i < p.texts.size(); ++i)
                        p.texts[i] = std::to_string ((int) d.min + (int) i);
                p.defaultValue = t.defaults[k] - d.min;
            }
        }
    }
    return parameters;
}
} // namespace

ModelTables firstGenerationTables()
{
    ModelTables t;
    t.available = true;
    t.offOnTexts = { off_on_texts[0], off_on_texts[1] };

    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        t.instances.push_back ({ block_instance_rows[i].name, block_instance_rows[i].id, block_instance_rows[i].type, i });

    engine_reset_for_tests();
    for (int type = 2; type < ENGINE_TYPE_COUNT; ++type)
        t.types.push_back ({ type, block_type_rows[type].param_count, block_type_rows[type].bypass_slot,
                             describedParameters (type, block_type_rows[type].param_count) });

    return t;
}

ModelTables secondGenerationTables()
{
    ModelTables t;
#if ORVO_HAVE_ENGINE2_TABLES
    t.available = true;
    t.offOnTexts = { off_on_texts[0], off_on_texts[1] };

    for (int i = 0; i < ENGINE2_EFFECT_COUNT; ++i)
    {
        const auto& e = engine2_effect_entries[i];
        t.instances.push_back ({ e.name, e.id, e.type, i });
    }

    // One parameter set of a type is its stride in the preset state.
    for (int type = ENGINE2_TYPE_MIN; type <= ENGINE2_TYPE_MAX; ++type)
        t.types.push_back ({ type, engine2_type_stride (type), engine2_type_bypass_index (type), {} });
#endif
    return t;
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
