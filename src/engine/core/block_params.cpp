// Descriptor dispatch, the common level/balance/mix/bypass group and the shared value texts.

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"

#include <cmath>
#include <cstring>

const char* const bypass_mode_texts[7] = { "MIX = 0%", "MUTE FX OUT", "MUTE OUT", "MUTE FX IN", "MUTE IN", "THRU", "MUTE" };
const char* const off_on_texts[2] = { "OFF", "ON" };

void copy_param_text (int index, const char* text)
{
    if (index < 0 || index >= PARAM_TEXT_ENTRIES || text == nullptr)
        return;
    char* entry = param_text_table[index];
    size_t n = 0;
    while (n < PARAM_TEXT_BYTES - 1 && text[n] != 0)
    {
        entry[n] = text[n];
        ++n;
    }
    entry[n] = 0;
}

const char* param_text_at (int index)
{
    if (index < 0 || index >= PARAM_TEXT_ENTRIES)
        return "";
    return param_text_table[index];
}

namespace
{
    int32_t* stored_word (fx_block* block, int index)
    {
        if (block == nullptr || block->params == nullptr || index < 0 || index >= block->param_count)
            return nullptr;
        return block->params + index;
    }

    float clampf (float v, float lo, float hi)
    {
        if (std::isnan (v))
            return lo;
        return v > hi ? hi : (v < lo ? lo : v);
    }
}

void block_update_output_gain (fx_block* block)
{
    block->output_gain = (float) std::pow (10.0, (double) (block->level_db * 0.05f));
}

void block_set_level (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_linear (step, &block->level_db, mode, value, -50.0f, 13.5f);
        block_update_output_gain (block);
    }
}

void block_set_balance (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_linear (step, &block->balance, mode, value, -1.0f, 1.0f);
        block_update_output_gain (block);
    }
}

void block_set_mix (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_linear (step, &block->mix, mode, value, 0.0f, 1.0f);
        block_update_output_gain (block);
    }
}

void block_set_switch (fx_block* block, int index, int mode, int value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_toggle (step, &block->bypass_mode, mode, value);
        copy_param_text (index, bypass_mode_texts[5 + block->bypass_mode]);
    }
}

void block_set_choice3 (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_choice (step, &block->bypass_mode, mode, trunc_clamped (value, -1, 3), 0, 2);
        copy_param_text (index, bypass_mode_texts[block->bypass_mode]);
    }
}

void block_set_choice5 (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_choice (step, &block->bypass_mode, mode, trunc_clamped (value, -1, 5), 0, 4);
        copy_param_text (index, bypass_mode_texts[block->bypass_mode]);
    }
}

void block_set_switch2 (fx_block* block, int index, int mode, float value)
{
    if (int32_t* step = stored_word (block, index))
    {
        param_step_toggle (step, &block->second_switch, mode, trunc_clamped (value, -1, 2));
        copy_param_text (index, off_on_texts[block->second_switch]);
    }
}

void block_set_level_from_unit (fx_block* block, float x)
{
    block->level_db = level_from_unit (x);
    block_update_output_gain (block);
}

void block_set_balance_from_unit (fx_block* block, float x)
{
    block->balance = clampf (2.0f * x - 1.0f, -1.0f, 1.0f);
    block_update_output_gain (block);
}

void block_set_mix_from_unit (fx_block* block, float x)
{
    block->mix = clampf (x, 0.0f, 1.0f);
    block_update_output_gain (block);
}

void block_set_param_by_descriptor (fx_block* block, int index, const param_descriptor* descriptors, int mode, float value)
{
    int32_t* step = stored_word (block, index);
    if (step == nullptr || descriptors == nullptr)
        return;
    const param_descriptor& d = descriptors[index];
    const int kind = param_flags_kind (d.flags);
    // The value word lies inside the record; a descriptor pointing outside it is ignored.
    const bool word_ok = d.word >= 0 && (size_t) d.word * 4 + 4 <= sizeof (fx_block);

    switch (kind)
    {
        case KIND_CHOICE:
            if (word_ok)
            {
                const int lo = trunc_to_int (d.min), hi = trunc_to_int (d.max);
                param_step_choice (step, block_word_int (block, d.word), mode, trunc_to_int (value), lo, hi);
            }
            break;
        case KIND_LINEAR:
            if (word_ok)
                param_step_linear (step, block_word_float (block, d.word), mode, value, d.min, d.max);
            break;
        case KIND_LOG:
        case KIND_LOG_ALT:
            if (word_ok)
                param_step_log (step, block_word_float (block, d.word), mode, value, d.min, d.max);
            break;
        case KIND_MIX:            block_set_mix (block, index, mode, value); break;
        case KIND_LEVEL:          block_set_level (block, index, mode, value); break;
        case KIND_BALANCE:        block_set_balance (block, index, mode, value); break;
        case KIND_BYPASS_MODE3:   block_set_choice3 (block, index, mode, value); break;
        case KIND_BYPASS_MODE2:   block_set_switch (block, index, mode, trunc_clamped (value, -1, 2)); break;
        case KIND_BYPASS_MODE5:   block_set_choice5 (block, index, mode, value); break;
        case KIND_SECOND_SWITCH:  block_set_switch2 (block, index, mode, value); break;
        default: break;
    }
}

void block_set_modulated_param (fx_block* block, int index, const modulation_descriptor* rows, int row_count, int mode, float value)
{
    const int k = index - PARAM_INDEX_MODULATION_FIRST;
    if (block == nullptr || rows == nullptr || k < 0 || k >= row_count)
        return;
    const modulation_descriptor& m = rows[k];
    const bool word_ok = m.word >= 0 && (size_t) m.word * 4 + 4 <= sizeof (fx_block);
    switch (m.kind)
    {
        case MOD_LINEAR:  if (word_ok) param_apply_linear (block_word_float (block, m.word), mode, value, m.min, m.max); break;
        case MOD_TAPER:   if (word_ok) param_apply_taper (block_word_float (block, m.word), mode, value, m.min, m.max); break;
        case MOD_MIX:     block_set_mix_from_unit (block, value); break;
        case MOD_LEVEL:   block_set_level_from_unit (block, value); break;
        case MOD_BALANCE: block_set_balance_from_unit (block, value); break;
        default: break;
    }
}

void block_set_mix_group_param (fx_block* block, int offset, int mode, float value)
{
    if (block == nullptr || block->set_param == nullptr)
        return;
    block->set_param (block, block->common_param_index + offset, mode, value);
    block_update_output_gain (block);
}

block_set_result block_set_param_checked (fx_block* block, int index, int mode, float value)
{
    if (block == nullptr || block->type == BLOCK_TYPE_EMPTY)
        return BLOCK_SET_NO_BLOCK;
    if (block->type == BLOCK_TYPE_SHUNT || block->set_param == nullptr)
        return BLOCK_SET_NO_SETTER;
    block->set_param (block, index, mode, value);
    return BLOCK_SET_OK;
}
