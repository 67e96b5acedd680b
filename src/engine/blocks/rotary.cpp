#include "engine/blocks/rotary.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float rotary_defaults[ROTARY_PARAM_COUNT] = { 6.5f, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0 };

namespace
{
using S = rotary_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor rotary_descriptors[ROTARY_PARAM_COUNT] = {
    { 0, 0, 0.1f, 10, 1 },
    { W (lf_depth), param_flags (KIND_LINEAR, 2), 0, 1, 100 }, { W (hf_depth), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { W (hf_level_db), param_flags (KIND_LINEAR, 1, 1), -6, 6, 1 }, { W (tempo), param_flags (KIND_CHOICE), 0, 29, 1 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE3), 0, 2, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
    { W (hf_length), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { 0, 0, 0, 0, 0 },
};

namespace
{

const modulation_descriptor targets[4] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 }, { W (rate), MOD_LINEAR, 0.1f, 10 },
};
} // namespace

static void rotary_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, rotary_defaults, ROTARY_PARAM_COUNT);
    if (index >= 0 && index < ROTARY_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, rotary_descriptors, mode, value);
    modulate (block, index, targets, 4, mode, value);

    switch (index)
    {
        case 0:
            if (st->tempo == 0)
                param_step_linear (&block->params[0], &st->rate, mode, value, 0.1f, 10.0f);
            else
                param_step_linear (&block->params[0], &st->rate, MODE_SET, st->rate, 0.1f, 10.0f);
            break;
        case 1: st->lf_factor = (float) std::pow (10.0, -st->lf_depth); break;
        case 2: st->hf_factor = (float) std::pow (10.0, -st->hf_depth); break;
        case 3: st->hf_gain = db_to_gain (st->hf_level_db); break;
        case 4:
            copy_param_text (4, table_text (tempo_division_names, 30, st->tempo));
            rotary_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            rotary_set_param (block, 0, MODE_REFRESH, 0.0f);
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (st->tempo != 0)
                param_apply_linear (&st->rate, MODE_SET, tempo_division_rate (st->tempo), 0.1f, 10.0f);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[11], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void rotary_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < ROTARY_PARAM_COUNT; ++i)
        rotary_set_param (block, i, mode, rotary_defaults[i]);
}

static void rotary_init_state_body (fx_block* block)
{
    // The crossover: a high-pass at 800 Hz between two low-passes at 600 Hz, each in both slots.
    S* st = block_state<S> (block);
    biquad_coefficients low {}, high {};
    biquad_lowpass (&low, 0.707f, 600.0f);
    biquad_highpass (&high, 0.707f, 800.0f);
    biquad_store_pair (&st->filters[0], &low, &low);
    biquad_store_pair (&st->filters[1], &high, &high);
    biquad_store_pair (&st->filters[2], &low, &low);
    st->peak.type = 6;
    st->peak.Q = 2.0f;
    st->peak.frequency = 1700.0f;
    st->peak.gain = 4.0f;
    filter_update (&st->peak);
}

int rotary_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "BASIC", "MIX" };
    static const page_knob knobs[5] = {
        { 0, "RATE", "", 203, 0 }, { 1, "LF", "DPTH", -1, 0 }, { 2, "HF", "DPTH", -1, 0 }, { 3, "HF", "LVL", -1, 0 },
        { 4, "HORN", "LNGTH", -1, 30 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        rotary_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        rotary_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    return page_knob_row (block, event, &st->cursor, knobs, 5, 15, 24, 33, 9, 1);
}

// Images older than format 53 from firmware 9 on predate the horn length: it takes its middle value.
static void rotary_upgrade_format (fx_block* block, int image_version)
{
    if (image_version < 53 && engine_state.device_firmware_version >= 9)
        rotary_set_param (block, 10, MODE_SET, 0.5f);
}

// --- the filter states that run the records ------------------------------------------------

void rotary_set_param (fx_block* block, int index, int mode, float value)
{
    rotary_set_param_body (block, index, mode, value);
    auto* st = block_state<rotary_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->filters, 3);
}

static void rotary_init_state (fx_block* block)
{
    rotary_init_state_body (block);
    auto* st = block_state<rotary_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->filters, 3);
}

static void rotary_release (fx_block* block)
{
    block_kit::iir_free (block_state<rotary_block_state> (block)->iir, 3);
}

const block_type_ops rotary_ops = {
    rotary_set_param, rotary_load_defaults, rotary_edit_page, nullptr, rotary_init_state,
    nullptr, nullptr, rotary_release, rotary_upgrade_format,
};
