#include "engine/blocks/crossover.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

namespace
{
using S = crossover_block_state;

#define LEVEL_ROW(i) { FX_STATE_WORD (S, level[i]), param_flags (KIND_LOG, 2), 0.0001f, 1.0f, 100.0f }
#define PAN_ROW(i)   { FX_STATE_WORD (S, pan[i]),   param_flags (KIND_LINEAR, 2), 0.0f, 1.0f, 100.0f }

} // namespace

const param_descriptor crossover_descriptors[CROSSOVER_PARAM_COUNT] = {
    { FX_STATE_WORD (S, frequency),  param_flags (KIND_LOG, 0, 2), 40.0f, 800.0f, 1.0f },
    { FX_STATE_WORD (S, multiplier), param_flags (KIND_CHOICE),    0.0f,  1.0f,   1.0f },
    LEVEL_ROW (0), LEVEL_ROW (1), LEVEL_ROW (2), LEVEL_ROW (3),
    PAN_ROW (0), PAN_ROW (1), PAN_ROW (2), PAN_ROW (3),
    { 0, 0, 0.0f, 0.0f, 0.0f },                                    // the group's MIX position: none here
    { 0, param_flags (KIND_LEVEL),        -50.0f, 13.5f, 1.0f },
    { 0, param_flags (KIND_BALANCE),      -1.0f,  1.0f,  50.0f },
    { 0, param_flags (KIND_BYPASS_MODE2),  0.0f,  1.0f,  1.0f },
    { 0, 0, 0.0f, 0.0f, 0.0f },                                    // bypass slot
};

namespace
{

const modulation_descriptor targets[] = {
    { 0, MOD_MIX, 0.0f, 1.0f }, { 0, MOD_LEVEL, -50.0f, 13.5f }, { 0, MOD_BALANCE, -1.0f, 1.0f },
};

const char* const multiplier_names[2] = { "X 1", "X 10" };

void update_split (S* st)
{
    st->split_frequency = st->multiplier == 1 ? st->frequency * 10.0f : st->frequency;
    for (int i = 0; i < 2; ++i)
    {
        st->low[i].frequency = st->split_frequency;
        st->high[i].frequency = st->split_frequency;
        filter_update (&st->low[i]);
        filter_update (&st->high[i]);
    }
}
} // namespace

const float crossover_defaults[CROSSOVER_PARAM_COUNT] = {
    100.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

static void crossover_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, crossover_defaults, CROSSOVER_PARAM_COUNT);
    if (index >= 0 && index < CROSSOVER_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, crossover_descriptors, mode, value);
    modulate (block, index, targets, 3, mode, value);
    switch (index)
    {
        case 1:
            copy_param_text (1, table_text (multiplier_names, 2, st->multiplier));
            update_split (st);
            break;
        case 0: update_split (st); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[14], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void crossover_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < CROSSOVER_PARAM_COUNT; ++i)
        crossover_set_param (block, i, mode, crossover_defaults[i]);
}

static void crossover_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    block->mix = 1.0f;
    for (int i = 0; i < 2; ++i)
    {
        st->low[i].type = 1;
        st->low[i].gain = 0.0f;
        st->low[i].Q = 0.707f;
        st->low[i].frequency = 100.0f;
        st->high[i].type = 3;
        st->high[i].gain = 0.0f;
        st->high[i].Q = 0.707f;
        st->high[i].frequency = 100.0f;
        filter_update (&st->low[i]);
        filter_update (&st->high[i]);
    }
    st->list = lcd_list { 10, 0, 0, 6, 78, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

int crossover_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "PAGE1", "MIX" };
    static const page_row rows[10] = {
        { 0, "XOVER FREQUENCY", -1 }, { 1, "FREQ MULTIPLIER", -1 }, { 2, "LEFT LOW LEVEL", -1 },
        { 3, "LEFT HI LEVEL", -1 },   { 4, "RIGHT LOW LEVEL", -1 }, { 5, "RIGHT HI LEVEL", -1 },
        { 6, "LEFT LOW PAN", -1 },    { 7, "LEFT HI PAN", -1 },     { 8, "RIGHT LOW PAN", -1 },
        { 9, "RIGHT HI PAN", -1 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        crossover_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        crossover_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    return page_list (block, event, &st->list, rows, 10, 78);
}

// --- the filter states that run the records ------------------------------------------------

void crossover_set_param (fx_block* block, int index, int mode, float value)
{
    crossover_set_param_body (block, index, mode, value);
    auto* st = block_state<crossover_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->low, 2);
    block_kit::iir_load (st->iir + 4, st->high, 2);
}

static void crossover_init_state (fx_block* block)
{
    crossover_init_state_body (block);
    auto* st = block_state<crossover_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->low, 2);
    block_kit::iir_create (st->iir + 4, st->high, 2);
}

static void crossover_release (fx_block* block)
{
    block_kit::iir_free (block_state<crossover_block_state> (block)->iir, 4);
}

const block_type_ops crossover_ops = {
    crossover_set_param, crossover_load_defaults, crossover_edit_page, nullptr, crossover_init_state,
    nullptr, nullptr, crossover_release, nullptr,
};
