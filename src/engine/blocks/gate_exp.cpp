#include "engine/blocks/gate_exp.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const char* const gate_exp_sidechain_names[7] = { "NONE", "ROW1", "ROW2", "ROW3", "ROW4", "INPUT1", "INPUT2" };
const float gate_exp_defaults[GATE_EXP_PARAM_COUNT] = { -40, 0.01f, 0.1f, 0.1f, 2, 0, 10, 20000, 1, 0, 0, 0, 0 };

namespace
{
using S = gate_exp_block_state;

} // namespace

const param_descriptor gate_exp_descriptors[GATE_EXP_DESCRIPTOR_COUNT] = {
    { FX_STATE_WORD (S, threshold_db), param_flags (KIND_LINEAR, 1, 1), -100, 0, 1 },
    { FX_STATE_WORD (S, attack), param_flags (KIND_LOG, 2), 0.001f, 0.1f, 1000 },
    { FX_STATE_WORD (S, hold), param_flags (KIND_LOG, 2), 0.01f, 1, 1000 },
    { FX_STATE_WORD (S, release), param_flags (KIND_LOG, 2), 0.01f, 1, 1000 },
    { FX_STATE_WORD (S, ratio), param_flags (KIND_LOG, 2), 1, 20, 1 },
    { FX_STATE_WORD (S, sidechain), param_flags (KIND_CHOICE), 0, 6, 0 },
    { FX_STATE_WORD (S, low_cut), param_flags (KIND_LOG, 0, 2), 10, 1000, 1 },
    { FX_STATE_WORD (S, high_cut), param_flags (KIND_LOG, 0, 2), 200, 20000, 1 },
    { 0, 0, 0, 0, 0 },
    { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 },
    { 0, param_flags (KIND_BYPASS_MODE2), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[3] = {
    { 0, MOD_NONE, 0, 0 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
};
} // namespace

float time_constant_coefficient (float time)
{
    return time_coefficient (time);
}

static void gate_exp_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, gate_exp_defaults, GATE_EXP_PARAM_COUNT);
    if (index >= 0 && index < 12)
        block_set_param_by_descriptor (block, index, gate_exp_descriptors, mode, value);
    modulate (block, index, targets, 3, mode, value);
    switch (index)
    {
        case 0: st->threshold = db_to_gain (st->threshold_db); break;
        case 1: st->attack_coefficient = time_constant_coefficient (st->attack); break;
        case 3: st->release_coefficient = time_constant_coefficient (st->release); break;
        case 5: copy_param_text (5, table_text (gate_exp_sidechain_names, 7, st->sidechain)); break;
        case 6:
        case 7:
            if (st->low_cut > st->high_cut - 100.0f)
                st->low_cut = st->high_cut - 100.0f;
            filter_set_bandpass_edges (&st->sidechain_filter, st->low_cut, st->high_cut);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[12], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void gate_exp_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < GATE_EXP_PARAM_COUNT; ++i)
        gate_exp_set_param (block, i, mode, gate_exp_defaults[i]);
    block_state<S> (block)->state = 1.0f;
}

static void gate_exp_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    st->sidechain_filter.type = 2;
    st->sidechain_filter.Q = 0.707f;
    st->sidechain_filter.frequency = 1000.0f;
    filter_update (&st->sidechain_filter);
}

int gate_exp_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "PG1", "PG2", "MIX" };
    static const page_knob page1[5] = {
        { 0, "THRSH", "", -1, 0 }, { 1, "ATT", "", -1, 0 }, { 2, "HOLD", "", -1, 0 }, { 3, "REL", "", -1, 0 },
        { 4, "RATIO", "", -1, 0 } };
    static const page_knob page2[3] = { { 5, "SCSEL", "", -1, 5 }, { 6, "LOWCUT", "", -1, 0 }, { 7, "HICUT", "", -1, 0 } };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 2, gate_exp_load_defaults))
        return 1;
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 2)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    const int result = st->tab == 0 ? page_knob_row (block, event, &st->cursor, page1, 5, 15, 24, 33, 9, 1)
                                    : page_knob_row (block, event, &st->cursor, page2, 3, 31, 32, 33, 9, 1);
    const double db = st->current_gain > 0.0f ? 20.0 * std::log10 ((double) st->current_gain) : -60.0;
    lcd_draw_meter_bar (36, 53, 8, 60, (float) (((db > -60.0 ? db : -60.0) + 60.0) / 60.0), "GAIN");
    return result;
}

// --- the filter states that run the records ------------------------------------------------

void gate_exp_set_param (fx_block* block, int index, int mode, float value)
{
    gate_exp_set_param_body (block, index, mode, value);
    auto* st = block_state<gate_exp_block_state> (block);
    block_kit::iir_load (st->iir + 0, &st->sidechain_filter, 1);
}

static void gate_exp_init_state (fx_block* block)
{
    gate_exp_init_state_body (block);
    auto* st = block_state<gate_exp_block_state> (block);
    block_kit::iir_create (st->iir + 0, &st->sidechain_filter, 1);
}

static void gate_exp_release (fx_block* block)
{
    block_kit::iir_free (block_state<gate_exp_block_state> (block)->iir, 1);
}

const block_type_ops gate_exp_ops = {
    gate_exp_set_param, gate_exp_load_defaults, gate_exp_edit_page, nullptr, gate_exp_init_state,
    nullptr, nullptr, gate_exp_release, nullptr,
};
