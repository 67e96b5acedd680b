#include "engine/blocks/seven_param_block.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float seven_param_block_defaults[SEVEN_PARAM_COUNT] = { 0, 0, 0, 0, 0, 0, 0 };

namespace
{
using S = seven_param_block_state;

const param_descriptor descriptors[SEVEN_PARAM_COUNT] = {
    { FX_STATE_WORD (S, choice_a), param_flags (KIND_CHOICE), 0, 20, 1 },
    { FX_STATE_WORD (S, choice_b), param_flags (KIND_CHOICE), 0, 5, 1 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
};
}

void seven_param_block_set_param (fx_block* block, int index, int mode, float value)
{
    apply_default (mode, value, index, seven_param_block_defaults, SEVEN_PARAM_COUNT);
    if (index >= 0 && index < SEVEN_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, descriptors, mode, value);
}

void seven_param_block_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < SEVEN_PARAM_COUNT; ++i)
        seven_param_block_set_param (block, i, mode, seven_param_block_defaults[i]);
}

void seven_param_block_process (fx_block*) {}

void seven_param_block_free_buffers (fx_block* block)
{
    block_free_buffers (block);
}

void seven_param_block_realloc_buffers (fx_block* block)
{
    block_realloc_buffers (block);
}

void seven_param_block_init (fx_block* block)
{
    block_realloc_buffers (block);
    block->process = seven_param_block_process;
    block->set_param = seven_param_block_set_param;
    block->edit_page = seven_param_block_edit_page;
    block->param_count = SEVEN_PARAM_COUNT;
    block->common_param_index = 2;
    block->cpu_percent = 1.0f;
    seven_param_block_load_defaults (block, MODE_SET);
}

int seven_param_block_edit_page (fx_block* block, int event)
{
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        seven_param_block_load_defaults (block, MODE_REFRESH);
    if (event == PANEL_LOAD_DEFAULTS)
        seven_param_block_load_defaults (block, MODE_SET);
    page_begin (block);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    st->cursor = value_wrap_step (event, clamp_int (st->cursor, 0, 1), 1);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        seven_param_block_set_param (block, st->cursor, event, 0.0f);
    return 0;
}
