#include "engine/blocks/megatap.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float megatap_defaults[MEGATAP_PARAM_COUNT] = {
    1, 1, 2, 0, 16, 1, 0.25f, 0, 0, 5, 0.25f, 0, 0.25f, 0, 0, 0, 0, 0 };

namespace
{
using S = megatap_block_state;

} // namespace

const param_descriptor megatap_descriptors[MEGATAP_DESCRIPTOR_COUNT] = {
    { FX_STATE_WORD (S, input_gain), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { FX_STATE_WORD (S, master_level), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { 0, 0, 0, 0, 1000 },   // TIME: the setter's own fine stepper
    { 0, 0, 0, 0, 1000 },
    { FX_STATE_WORD (S, tap_count), param_flags (KIND_CHOICE), 1, 40, 1 },
    { FX_STATE_WORD (S, time_shape), param_flags (KIND_CHOICE), 0, 5, 1 },
    { FX_STATE_WORD (S, time_alpha), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { FX_STATE_WORD (S, amplitude_shape), param_flags (KIND_CHOICE), 0, 5, 1 },
    { FX_STATE_WORD (S, amplitude_alpha), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { FX_STATE_WORD (S, pan_shape), param_flags (KIND_CHOICE), 0, 5, 1 },
    { FX_STATE_WORD (S, pan_alpha), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { FX_STATE_WORD (S, time_randomize), param_flags (KIND_LINEAR, 2), 0, 0.5f, 200 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 },
    { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 },
    { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[5] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { FX_STATE_WORD (S, input_gain), MOD_LINEAR, 0, 1 }, { FX_STATE_WORD (S, master_level), MOD_LINEAR, 0, 1 },
};

int tap_count (const S* st)
{
    return clamp_int (st->tap_count, 1, MEGATAP_TAPS);
}

void update_times (S* st)
{
    const int n = tap_count (st);
    float v[MEGATAP_TAPS] = {};
    pan_shape_values (st->time_shape, st->time_alpha, n, v);
    float c[MEGATAP_TAPS];
    float sum = 0.0f;
    for (int k = 0; k < MEGATAP_TAPS; ++k)
    {
        sum += std::fabs (v[k] + megatap_random_table[k] * st->time_randomize);
        c[k] = sum;
    }
    for (int k = 0; k < MEGATAP_TAPS; ++k)
    {
        if (k >= n)
            st->tap_delay[k] = 0;
        else if (c[n - 1] > 0.0f)
            st->tap_delay[k] = (int32_t) (c[k] * (st->time / c[n - 1]) * sample_rate);
        else
            // Every shape value is zero (one SINE tap at alpha 1, say): spread the taps evenly
            // instead of dividing by zero, so that the last one still falls at TIME.
            st->tap_delay[k] = (int32_t) ((float) (k + 1) / (float) n * st->time * sample_rate);
    }
}

void update_amplitudes (S* st)
{
    float v[MEGATAP_TAPS] = {};
    pan_shape_values (st->amplitude_shape, st->amplitude_alpha, tap_count (st), v);
    for (int k = 0; k < MEGATAP_TAPS; ++k)
        st->tap_amplitude[k] = v[k];
}

void update_pans (S* st)
{
    float v[MEGATAP_TAPS] = {};
    const int n = tap_count (st);
    pan_shape_values (st->pan_shape, st->pan_alpha, n, v);
    const float w = st->pan_shape != 0 ? 1.0f : st->pan_alpha;
    for (int k = 0; k < MEGATAP_TAPS; ++k)
        st->tap_pan[k] = k < n ? 2.0f * v[k] * w - 1.0f : 0.0f;
}
} // namespace

void megatap_set_param (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, megatap_defaults, MEGATAP_PARAM_COUNT);
    if ((index == 2 || index == 3) && fine_raw_word (block, index, mode, value))
    {
        megatap_set_param (block, 2, MODE_REFRESH, 0.0f);
        return;
    }
    if (index >= 0 && index < 17)
        block_set_param_by_descriptor (block, index, megatap_descriptors, mode, value);
    modulate (block, index, targets, 5, mode, value);

    switch (index)
    {
        case 2:
            param_step_fine (&block->params[2], &st->time, mode, value, 0.001f, 2.5f, 0.001f);
            st->time = st->time > 2.5f ? 2.5f : st->time;
            [[fallthrough]];
        case 4: case 6: case 11:
            update_times (st);
            update_amplitudes (st);
            update_pans (st);
            break;
        case 5:
            copy_param_text (5, table_text (pan_shape_names, 6, st->time_shape));
            update_times (st);
            update_amplitudes (st);
            update_pans (st);
            break;
        case 7:
            copy_param_text (7, table_text (pan_shape_names, 6, st->amplitude_shape));
            update_amplitudes (st);
            break;
        case 8: update_amplitudes (st); break;
        case 9:
            copy_param_text (9, table_text (pan_shape_names, 6, st->pan_shape));
            update_pans (st);
            break;
        case 10: update_pans (st); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[17], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void megatap_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < MEGATAP_PARAM_COUNT; ++i)
        megatap_set_param (block, i, mode, megatap_defaults[i]);
}

static void megatap_init_state (fx_block* block)
{
    block_state<S> (block)->list = lcd_list { 11, 0, 0, 6, 84, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

// The tap list: events 7/8 step the row's parameter; 9 on INPUT GAIN or MASTER LEVEL opens the
// modifier page for target 203 or 204.
int megatap_edit_page_taps (fx_block* block, int event)
{
    static const page_row rows[11] = {
        { 0, "INPUT GAIN", 203 }, { 1, "MASTER LEVEL", 204 }, { 2, "TIME", -1 }, { 4, "NUMBER OF TAPS", -1 },
        { 5, "TIME SHAPE", -1 }, { 6, "TIME ALPHA", -1 }, { 7, "AMPLITUDE SHAPE", -1 }, { 8, "AMPLITUDE ALPHA", -1 },
        { 9, "PAN SHAPE", -1 }, { 10, "PAN ALPHA", -1 }, { 11, "TIME RANDOMIZE", -1 } };
    return page_list (block, event, &block_state<S> (block)->list, rows, 11, 84);
}

int megatap_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "PAGE1", "MIX" };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        megatap_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        megatap_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    return megatap_edit_page_taps (block, event);
}

const block_type_ops megatap_ops = {
    megatap_set_param, megatap_load_defaults, megatap_edit_page, nullptr, megatap_init_state, nullptr, nullptr, nullptr, nullptr,
};
