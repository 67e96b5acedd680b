// Load-defaults dispatch, the CONTROL and global defaults, and the tempo refresh.

#include "engine/core/block_params.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"
#include "engine/engine_generation.h"

void block_load_defaults (fx_block* block, int mode)
{
    if (block == nullptr || block->type < 2 || block->type > 37 || block->type == BLOCK_TYPE_FEEDBACK_SEND)
        return;
    switch (block->type)
    {
        case BLOCK_TYPE_EFFECTS_LOOP:
        case BLOCK_TYPE_MAIN_OUTPUT:
            main_output_load_defaults (block, mode);
            break;
        case BLOCK_TYPE_CONTROL:
            control_load_defaults (block, mode);
            break;
        default:
            if (const block_type_ops* ops = block_type_ops_for (block->type))
                if (ops->load_defaults != nullptr)
                    ops->load_defaults (block, mode);
            break;
    }
    if (block->set_param != nullptr)
        block->set_param (block, PARAM_INDEX_BYPASS, mode, 0.0f);
}

void block_period_update()
{
    if (sample_rate > 0.0f && block_length > 0)
        engine_state.block_duration = (float) block_length / sample_rate;
}

void control_load_defaults (fx_block* block, int mode)
{
    block_period_update();
    if (block == nullptr)
        return;
    // CONTROL's own loader re-derives its parameters from the stored words and clears its status
    // bits, whatever the mode; without one, the setter re-derives them one by one.
    const block_type_ops* ops = block_type_ops_for (BLOCK_TYPE_CONTROL);
    if (ops != nullptr && ops->load_defaults != nullptr)
        ops->load_defaults (block, mode);
    else if (block->set_param != nullptr)
        for (int i = 0; i < block->param_count; ++i)
            block->set_param (block, i, MODE_REFRESH, 0.0f);
}

void global_load_defaults (int mode)
{
    for (int i = 0; i < ENGINE_GLOBAL_PARAMS; ++i)
        hook_global_set_param (i, mode, 0.0f);
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 12; ++column)
            hook_global_set_cell (row, column, mode);
}

void tempo_refresh_blocks()
{
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (b == nullptr || ! b->in_use || ! b->tempo_sync || b->set_param == nullptr)
            continue;
        b->set_param (b, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
        if (b->type >= 2 && b->type <= 34)
            block_load_defaults (b, MODE_REFRESH);
    }
}

float param_word_value (int index)
{
    // The second generation keeps these words in its own global parameters.
    if (engine_generation_for_model (engine_state.model_index) == 2)
    {
        int32_t word = 0;
        return hook_engine2_global_word (index, &word) ? (float) word : 0.0f;
    }
    fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    if (control == nullptr || control->params == nullptr || index < 0 || index >= control->param_count)
        return 0.0f;
    return (float) control->params[index];
}
