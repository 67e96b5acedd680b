#include "engine/blocks/ring_mod.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float ring_mod_defaults[RING_MOD_PARAM_COUNT] = { 200, 1, 0, 20000, 0.5f, 0, 0, 0, 0, 0 };

namespace
{
using S = ring_mod_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor ring_mod_descriptors[RING_MOD_DESCRIPTOR_COUNT] = {
    { W (frequency), param_flags (KIND_LOG, 0, 2), 2, 2000, 1 }, { W (multiplier), param_flags (KIND_LOG, 2), 0.5f, 2, 1 },
    { W (track), param_flags (KIND_CHOICE), 0, 1, 0 }, { W (low_cut), param_flags (KIND_LOG, 0, 2), 200, 20000, 1 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE3), 0, 2, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[5] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (frequency), MOD_TAPER, 2, 2000 }, { W (multiplier), MOD_TAPER, 0.5f, 2 },
};
} // namespace

static void ring_mod_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, ring_mod_defaults, RING_MOD_PARAM_COUNT);
    if (index >= 0 && index < 9)
        block_set_param_by_descriptor (block, index, ring_mod_descriptors, mode, value);
    modulate (block, index, targets, 5, mode, value);

    switch (index)
    {
        case 0: case 1: case 203: case 204: st->oscillator_frequency = st->frequency * st->multiplier; break;
        case 2: copy_param_text (2, table_text (off_on_texts, 2, st->track)); break;
        case 3:
            st->filter.frequency = st->low_cut;
            filter_update (&st->filter);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[9], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void ring_mod_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < RING_MOD_PARAM_COUNT; ++i)
        ring_mod_set_param (block, i, mode, ring_mod_defaults[i]);
}

static void ring_mod_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    block->second_switch = 0;
    st->filter.type = 1;
    st->filter.Q = 0.707f;
    st->filter.frequency = 20000.0f;
    filter_update (&st->filter);
}

int ring_mod_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "PAGE1", "MIX" };
    static const page_knob knobs[4] = {
        { 0, "FREQ", "", 203, 0 }, { 1, "FMULT", "", 204, 0 }, { 2, "TRACK", "", -1, 2 }, { 3, "LOCUT", "", -1, 0 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        ring_mod_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        ring_mod_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    return page_knob_row (block, event, &st->cursor, knobs, 4, 21, 28, 33, 9, 1);
}

// --- the filter states that run the records ------------------------------------------------

void ring_mod_set_param (fx_block* block, int index, int mode, float value)
{
    ring_mod_set_param_body (block, index, mode, value);
    auto* st = block_state<ring_mod_block_state> (block);
    block_kit::iir_load (st->iir + 0, &st->filter, 1);
}

static void ring_mod_init_state (fx_block* block)
{
    ring_mod_init_state_body (block);
    auto* st = block_state<ring_mod_block_state> (block);
    block_kit::iir_create (st->iir + 0, &st->filter, 1);
}

static void ring_mod_release (fx_block* block)
{
    block_kit::iir_free (block_state<ring_mod_block_state> (block)->iir, 1);
}

const block_type_ops ring_mod_ops = {
    ring_mod_set_param, ring_mod_load_defaults, ring_mod_edit_page, nullptr, ring_mod_init_state,
    nullptr, nullptr, ring_mod_release, nullptr,
};
