#include "engine/blocks/synth.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

#include <cstddef>

using namespace block_kit;

const char* const synth_waveform_names[7] = { "SINE", "TRIANGLE", "SQUARE", "SAWTOOTH", "RANDOM", "WHT NOISE", "PINK NOISE" };
const char* const synth_track_names[4] = { "OFF", "ENV ONLY", "PITCH+ENV", "QUANTIZE" };
const float synth_defaults[SYNTH_PARAM_COUNT] = {
    1, 500, 2, 127, 0, 0.5f, 1, 0, 0.01f, 10000, 1,
    1, 500, 2, 127, 0, 0.5f, 1, 0, 0.01f, 10000, 1,
    1, 1, 0, 0, 0, 0, 0 };

namespace
{
using S = synth_block_state;

#define VW(v, m) ((int32_t) ((offsetof (fx_block, state) + offsetof (S, voices) + (v) * sizeof (synth_voice) \
                               + offsetof (synth_voice, m)) / 4))
#define VOICE_ROWS(v) \
    { VW (v, waveform), param_flags (KIND_CHOICE), 0, 6, 1 }, \
    { VW (v, frequency), param_flags (KIND_LOG, 0, 2), 20, 2000, 1 }, \
    { VW (v, track), param_flags (KIND_CHOICE), 0, 3, 1 }, \
    { VW (v, shift_step), param_flags (KIND_CHOICE), 103, 151, 1 }, \
    { VW (v, tune), param_flags (KIND_LINEAR, 2), -50, 50, 1 }, \
    { VW (v, duty), param_flags (KIND_LINEAR, 2), 0.01f, 0.99f, 100 }, \
    { VW (v, level), param_flags (KIND_LINEAR, 2), 0, 1, 100 }, \
    { VW (v, pan), param_flags (KIND_LINEAR, 2), -1, 1, 50 }, \
    { VW (v, attack), param_flags (KIND_LOG, 2), 0.005f, 1, 1000 }, \
    { VW (v, hicut), param_flags (KIND_LOG, 0, 2), 200, 20000, 1 }, \
    { VW (v, Q), param_flags (KIND_LOG, 2), 0.5f, 10, 1 }

} // namespace

const param_descriptor synth_descriptors[SYNTH_DESCRIPTOR_COUNT] = {
    VOICE_ROWS (0), VOICE_ROWS (1),
    { 0, 0, 0, 0, 0 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE3), 0, 2, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[17] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { VW (0, frequency), MOD_TAPER, 20, 2000 }, { VW (0, duty), MOD_LINEAR, 0.01f, 0.99f },
    { VW (0, level), MOD_LINEAR, 0, 1 }, { VW (0, pan), MOD_LINEAR, -1, 1 }, { VW (0, hicut), MOD_TAPER, 200, 20000 },
    { VW (1, frequency), MOD_TAPER, 20, 2000 }, { VW (1, duty), MOD_LINEAR, 0.01f, 0.99f },
    { VW (1, level), MOD_LINEAR, 0, 1 }, { VW (1, pan), MOD_LINEAR, -1, 1 }, { VW (1, hicut), MOD_TAPER, 200, 20000 },
    { FX_STATE_WORD (S, shift[0]), MOD_LINEAR, -24, 24 }, { FX_STATE_WORD (S, shift[1]), MOD_LINEAR, -24, 24 },
    { VW (0, tune), MOD_LINEAR, -50, 50 }, { VW (1, tune), MOD_LINEAR, -50, 50 },
};

void update_ratio (S* st, int v)
{
    st->ratio[v] = (float) std::pow (2.0, st->voices[v].tune / 1200.0 + st->shift[v] / 12.0);
}

void update_lowpass (S* st, int v)
{
    biquad_coefficients c {};
    biquad_lowpass (&c, st->voices[v].Q, st->voices[v].hicut);
    biquad_store (&st->filter, &c, v);
}
} // namespace

static void synth_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, synth_defaults, SYNTH_PARAM_COUNT);
    if (index >= 0 && index < SYNTH_DESCRIPTOR_COUNT)
        block_set_param_by_descriptor (block, index, synth_descriptors, mode, value);
    modulate (block, index, targets, 17, mode, value);

    if (index >= 0 && index < 22)
    {
        const int v = index / 11;
        switch (index % 11)
        {
            case 0: copy_param_text (index, table_text (synth_waveform_names, 7, st->voices[v].waveform)); break;
            case 2: copy_param_text (index, table_text (synth_track_names, 4, st->voices[v].track)); break;
            case 3:
                st->shift[v] = (float) (st->voices[v].shift_step - 127);
                update_ratio (st, v);
                break;
            case 4: update_ratio (st, v); break;
            case 8:
                for (int w = 0; w < 2; ++w)
                    st->attack_coefficient[w] = time_coefficient (st->voices[w].attack);
                break;
            case 9: case 10: update_lowpass (st, v); break;
            default: break;
        }
    }
    else switch (index)
    {
        case 213: case 215: update_ratio (st, 0); break;
        case 214: case 216: update_ratio (st, 1); break;
        case 207: update_lowpass (st, 0); break;
        case 212: update_lowpass (st, 1); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[28], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void synth_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < SYNTH_PARAM_COUNT; ++i)
        synth_set_param (block, i, mode, synth_defaults[i]);
}

static void synth_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    block->mix = 1.0f;
    block->second_switch = 0;
    st->filter.type = 1;
    biquad_coefficients low {};
    biquad_lowpass (&low, 1.0f, 200.0f);
    biquad_store (&st->filter, &low, 1);
    biquad_store (&st->filter, &low, 0);
}

int synth_edit_page (fx_block* block, int event)
{
    static const char* const tabs[5] = { "V1 PG1", "V1 PG2", "V2 PG1", "V2 PG2", "MIX" };
    static const page_knob pages[4][5] = {
        { { 0, "TYPE", "", -1, 7 }, { 2, "TRACK", "", -1, 4 }, { 1, "FREQ", "", 203, 0 }, { 3, "SHIFT", "", 213, 49 }, { 4, "TUNE", "", 215, 0 } },
        { { 6, "LEVEL", "", 205, 0 }, { 7, "PAN", "", 206, 0 }, { 9, "FILTER", "", 207, 0 }, { 10, "Q", "", -1, 0 }, { 8, "ATTACK", "", -1, 0 } },
        { { 11, "TYPE", "", -1, 7 }, { 13, "TRACK", "", -1, 4 }, { 12, "FREQ", "", 208, 0 }, { 14, "SHIFT", "", 214, 49 }, { 15, "TUNE", "", 216, 0 } },
        { { 17, "LEVEL", "", 210, 0 }, { 18, "PAN", "", 211, 0 }, { 20, "FILTER", "", 212, 0 }, { 21, "Q", "", -1, 0 }, { 19, "ATTACK", "", -1, 0 } } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 4))
        return 1;
    if (event == PANEL_REFRESH)
        synth_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        synth_load_defaults (block, 23);
    page_begin (block);
    st->strip = lcd_strip { 5, st->tab, st->strip.first_visible, st->strip.last_visible, 68, tabs };
    lcd_draw_scroll_list (&st->strip);
    if (st->tab == 4)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    return page_knob_row (block, event, &st->cursor, pages[st->tab], 5, 15, 24, 33, 9, 1);
}

// --- the filter states that run the records ------------------------------------------------

void synth_set_param (fx_block* block, int index, int mode, float value)
{
    synth_set_param_body (block, index, mode, value);
    auto* st = block_state<synth_block_state> (block);
    block_kit::iir_load (st->iir + 0, &st->filter, 1);
}

static void synth_init_state (fx_block* block)
{
    synth_init_state_body (block);
    auto* st = block_state<synth_block_state> (block);
    block_kit::iir_create (st->iir + 0, &st->filter, 1);
}

static void synth_release (fx_block* block)
{
    block_kit::iir_free (block_state<synth_block_state> (block)->iir, 1);
}

const block_type_ops synth_ops = {
    synth_set_param, synth_load_defaults, synth_edit_page, nullptr, synth_init_state,
    nullptr, nullptr, synth_release, nullptr,
};
