#include "engine/blocks/quad_chorus.h"
#include "engine/blocks/block_kit.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

#include <cstddef>

using namespace block_kit;

const float quad_chorus_defaults[QUAD_CHORUS_PARAM_COUNT] = {
    0.5f, 1, 1, 1, 0.25f, 0,                      // 0-5 masters
    0.01f, 0.02f, 0.03f, 0.04f,                   // 6-9 TIME
    1, 1, 1, 1,                                   // 10-13 LEVEL
    -1, -0.33f, 0.33f, 1,                         // 14-17 PAN
    0.5f, 0.5f, 0.5f, 0.5f,                       // 18-21 DEPTH
    0, 0.2f, 0.4f, 0.6f,                          // 22-25 MORPH
    0, 1, 6, 0,                                   // 26-29 LFO TYPE
    1, 0.9f, 1, 1.1f,                             // 30-33 RATE MULT
    0.25f, 1, 0, 1, 0,                            // 34-38
    0.25f, 0, 0, 0, 0,                            // 39-43 common group
    0, 20000 };                                   // 44 bypass slot, 45 HICUT

namespace
{
using S = quad_chorus_block_state;
#define W(m) FX_STATE_WORD (S, m)
#define LFO_WORD(k) ((int32_t) ((offsetof (fx_block, state) + offsetof (S, voices) + (k) * sizeof (quad_chorus_voice) \
                                  + offsetof (quad_chorus_voice, lfo_type)) / 4))
constexpr int32_t lin() { return param_flags (KIND_LINEAR, 2); }

} // namespace

const param_descriptor quad_chorus_descriptors[QUAD_CHORUS_PARAM_COUNT] = {
    { W (master_time), lin(), 0, 1, 100 }, { W (master_level), lin(), 0, 1, 100 }, { W (master_pan), lin(), -1, 1, 100 },
    { W (master_rate), param_flags (KIND_LOG, 2, 2), 0.1f, 10, 1 }, { W (master_depth), lin(), 0, 1, 100 },
    { W (master_feedback), lin(), 0, 1, 100 },
    { 0, 0, 0.001f, 0.05f, 1000 }, { 0, 0, 0.001f, 0.05f, 1000 }, { 0, 0, 0.001f, 0.05f, 1000 }, { 0, 0, 0.001f, 0.05f, 1000 },
    { W (level[0]), lin(), 0, 1, 100 }, { W (level[1]), lin(), 0, 1, 100 }, { W (level[2]), lin(), 0, 1, 100 }, { W (level[3]), lin(), 0, 1, 100 },
    { W (pan[0]), lin(), -1, 1, 50 }, { W (pan[1]), lin(), -1, 1, 50 }, { W (pan[2]), lin(), -1, 1, 50 }, { W (pan[3]), lin(), -1, 1, 50 },
    { W (depth[0]), lin(), 0, 1, 100 }, { W (depth[1]), lin(), 0, 1, 100 }, { W (depth[2]), lin(), 0, 1, 100 }, { W (depth[3]), lin(), 0, 1, 100 },
    { W (morph[0]), lin(), 0, 1, 100 }, { W (morph[1]), lin(), 0, 1, 100 }, { W (morph[2]), lin(), 0, 1, 100 }, { W (morph[3]), lin(), 0, 1, 100 },
    { LFO_WORD (0), param_flags (KIND_CHOICE), 0, 8, 1 }, { LFO_WORD (1), param_flags (KIND_CHOICE), 0, 8, 1 },
    { LFO_WORD (2), param_flags (KIND_CHOICE), 0, 8, 1 }, { LFO_WORD (3), param_flags (KIND_CHOICE), 0, 8, 1 },
    { W (rate_mult[0]), param_flags (KIND_LOG, 2), 0.1f, 10, 1 }, { W (rate_mult[1]), param_flags (KIND_LOG, 2), 0.1f, 10, 1 },
    { W (rate_mult[2]), param_flags (KIND_LOG, 2), 0.1f, 10, 1 }, { W (rate_mult[3]), param_flags (KIND_LOG, 2), 0.1f, 10, 1 },
    { W (main_depth), lin(), 0, 1, 100 },
    { W (input_mode), param_flags (KIND_CHOICE), 0, 1, 1 }, { W (lfo1_master), param_flags (KIND_CHOICE), 0, 1, 1 },
    { W (wide_mode), param_flags (KIND_CHOICE), 0, 1, 1 },
    { W (main_phase), lin(), 0, 3.14159f, 57.2958f },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
    { 0, 0, 0, 0, 0 },
    { W (hicut), param_flags (KIND_LOG, 0, 2), 200, 20000, 1 },
};

namespace
{

const modulation_descriptor targets[9] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (master_time), MOD_LINEAR, 0, 1 }, { W (master_level), MOD_LINEAR, 0, 1 }, { W (master_pan), MOD_LINEAR, -1, 1 },
    { W (master_rate), MOD_TAPER, 0.1f, 10 }, { W (master_depth), MOD_LINEAR, 0, 1 }, { W (master_feedback), MOD_LINEAR, 0, 1 },
};
} // namespace

static void quad_chorus_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, quad_chorus_defaults, QUAD_CHORUS_PARAM_COUNT);
    if (index >= 0 && index < QUAD_CHORUS_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, quad_chorus_descriptors, mode, value);
    modulate (block, index, targets, 9, mode, value);

    if (index >= 6 && index <= 9)
        param_step_linear (&block->params[index], &st->time[index - 6], mode, value, 0.001f, 0.05f);
    else if (index >= 26 && index <= 29)
        copy_param_text (index, table_text (fxi::lfo_type_names, 9, st->voices[index - 26].lfo_type));
    else switch (index)
    {
        case 35: copy_param_text (35, st->input_mode ? "STEREO" : "MONO"); break;
        case 36: copy_param_text (36, table_text (off_on_texts, 2, st->lfo1_master)); break;
        case 37: copy_param_text (37, table_text (off_on_texts, 2, st->wide_mode)); break;
        case 38:
            for (int k = 0; k < 4; ++k)
            {
                st->spread_cos[k] = (float) std::cos (k * (double) st->main_phase);
                st->spread_sin[k] = (float) std::sin (k * (double) st->main_phase);
            }
            break;
        case 45:
            st->hicut_filter.frequency = st->hicut;
            filter_update (&st->hicut_filter);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[44], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void quad_chorus_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < QUAD_CHORUS_PARAM_COUNT; ++i)
        quad_chorus_set_param (block, i, mode, quad_chorus_defaults[i]);
}

static void quad_chorus_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    st->hicut_filter.type = 1;
    st->hicut_filter.Q = 0.707f;
    st->hicut_filter.frequency = 20000.0f;
    filter_update (&st->hicut_filter);
    st->list = lcd_list { 20, 0, 0, 6, 80, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

int quad_chorus_edit_page (fx_block* block, int event)
{
    static const char* const tabs[7] = { "MSTR", "CH1", "CH2", "CH3", "CH4", "ADV", "MIX" };
    static const page_knob master[5] = {
        { 0, "TIME", "", 203, 0 }, { 3, "RATE", "", 206, 0 }, { 4, "DEPTH", "", 207, 0 }, { 5, "FDBK", "", 208, 0 },
        { 35, "INPUT", "MODE", -1, 2 } };
    static const page_row advanced[20] = {
        { 0, "MASTER TIME", 203 }, { 1, "MASTER LEVEL", 204 }, { 2, "MASTER PAN", 205 }, { 3, "MASTER RATE", 206 },
        { 4, "MASTER DEPTH", 207 }, { 5, "MASTER FEEDBACK", 208 }, { 45, "HICUT FREQ", -1 }, { 35, "INPUT MODE", -1 },
        { 37, "WIDE MODE", -1 }, { 34, "MAIN DEPTH", -1 }, { 38, "MAIN PHASE", -1 }, { 36, "LFO1 MASTER", -1 },
        { 26, "LFO1 TYPE", -1 }, { 27, "LFO2 TYPE", -1 }, { 28, "LFO3 TYPE", -1 }, { 29, "LFO4 TYPE", -1 },
        { 30, "LFO1 RATE MULT", -1 }, { 31, "LFO2 RATE MULT", -1 }, { 32, "LFO3 RATE MULT", -1 }, { 33, "LFO4 RATE MULT", -1 } };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 6, quad_chorus_load_defaults))
        return 1;
    st->strip = lcd_strip { 7, st->tab, st->strip.first_visible, st->strip.last_visible, 39, tabs };
    lcd_draw_scroll_list (&st->strip);
    if (st->tab == 0)
        return page_knob_row (block, event, &st->cursor, master, 5, 15, 24, 33, 9, 1);
    if (st->tab == 5)
        return page_list (block, event, &st->list, advanced, 20, 80);
    if (st->tab == 6)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    const int c = st->tab - 1;
    const page_knob channel[5] = {
        { 6 + c, "TIME", "", -1, 0 }, { 10 + c, "LEVEL", "", -1, 0 }, { 14 + c, "PAN", "", -1, 0 },
        { 18 + c, "DEPTH", "", -1, 0 }, { 22 + c, "LFO", "MORPH", -1, 0 } };
    return page_knob_row (block, event, &st->cursor, channel, 5, 15, 24, 33, 9, 1);
}

// --- the voices' smoother states -----------------------------------------------------------

// After every set each voice's two tap sets go into their states (loading keeps the history and
// never allocates).
void quad_chorus_set_param (fx_block* block, int index, int mode, float value)
{
    quad_chorus_set_param_body (block, index, mode, value);
    auto* st = block_state<quad_chorus_block_state> (block);
    for (auto& v : st->voices)
    {
        dsp_iir_set_taps (v.tap_states[0], v.smoother.raw1);
        dsp_iir_set_taps (v.tap_states[1], v.smoother.raw2);
    }
}

static void quad_chorus_init_state (fx_block* block)
{
    auto* st = block_state<quad_chorus_block_state> (block);
    // Each voice's oscillator: square duty 0.5, full depth, the right output half a turn behind
    // (the fourth a quarter turn), and a 20 Hz smoother on its output.
    for (int i = 0; i < QUAD_CHORUS_CHANNELS; ++i)
    {
        quad_chorus_voice& v = st->voices[i];
        v.duty = 0.5f;
        v.depth = 1.0f;
        v.stereo_offset = i == QUAD_CHORUS_CHANNELS - 1 ? 3.1415927f / 2.0f : 3.1415927f;
        v.smoother.kind = 0;
        v.smoother.frequency = (float) QUAD_CHORUS_SMOOTHER_HZ;
        filter_design (&v.smoother);
    }
    quad_chorus_init_state_body (block);
    for (auto& v : st->voices)
    {
        if (v.tap_states[0] == nullptr)
            v.tap_states[0] = dsp_iir_create_first_order (v.smoother.raw1);
        if (v.tap_states[1] == nullptr)
            v.tap_states[1] = dsp_iir_create_first_order (v.smoother.raw2);
    }
}

static void quad_chorus_release (fx_block* block)
{
    for (auto& v : block_state<quad_chorus_block_state> (block)->voices)
        for (auto*& s : v.tap_states)
        {
            dsp_iir_free (s);
            s = nullptr;
        }
}

const block_type_ops quad_chorus_ops = {
    quad_chorus_set_param, quad_chorus_load_defaults, quad_chorus_edit_page, nullptr, quad_chorus_init_state,
    nullptr, nullptr, quad_chorus_release, nullptr,
};
