#include "ModelTables.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_tables.h"

// The build defines these once the engine parts that hold the tables are there.
#if ORVO_HAVE_ENGINE2_TABLES
 #include "engine/core/engine2_tables.h"
#endif
#if ORVO_HAVE_AMP_MODELS
 #include "engine/blocks/amp_model_table.h"
#endif

ModelTables firstGenerationTables()
{
    ModelTables t;
    t.available = true;
    t.offOnTexts = { off_on_texts[0], off_on_texts[1] };

    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        t.instances.push_back ({ block_instance_rows[i].name, block_instance_rows[i].id, block_instance_rows[i].type, i });

    for (int type = 2; type < ENGINE_TYPE_COUNT; ++type)
        t.types.push_back ({ type, block_type_rows[type].param_count, block_type_rows[type].bypass_slot });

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
        t.types.push_back ({ type, engine2_type_stride (type), engine2_type_bypass_index (type) });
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
