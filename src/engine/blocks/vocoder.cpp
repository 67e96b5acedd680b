#include "engine/blocks/vocoder.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

#include <cstdio>

using namespace block_kit;

const float vocoder_defaults[VOCODER_PARAM_COUNT] = {
    0, 16, 200, 5000, 1, 0, 1, 1, 1, 0, 0, 0,           // 0-11
    1, 0, 0, 0, 0,                                      // 12-16
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,     // 17-32
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // 33-48
    0 };

namespace
{
using S = vocoder_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor vocoder_descriptors[VOCODER_DESCRIPTOR_COUNT] = {
    { W (input), param_flags (KIND_CHOICE), 0, 1, 1 },
    { W (bands_choice), param_flags (KIND_CHOICE), 0, 3, 1 },
    { W (fmin), param_flags (KIND_LOG, 0, 2), 20, 2000, 1 },
    { W (fmax), param_flags (KIND_LOG, 0, 2), 2000, 20000, 1 },
    { W (shift), param_flags (KIND_LOG, 2), 0.5f, 2, 1 },
    { W (freeze), param_flags (KIND_CHOICE), 0, 1, 1 },
    { W (master_level), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { W (master_pan), param_flags (KIND_LINEAR, 2), -1, 1, 100 },
    { W (resonance), param_flags (KIND_LOG, 2), 0.2f, 5, 1 },
    { W (attack), param_flags (KIND_LOG, 2), 0.005f, 1, 1000 },
    { W (release), param_flags (KIND_LOG, 2), 0.005f, 1, 1000 },
    { W (hp_mix), param_flags (KIND_LINEAR, 2), 0, 1, 100 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE3), 0, 2, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[5] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (master_level), MOD_LINEAR, 0, 1 }, { W (master_pan), MOD_LINEAR, -1, 1 },
};

void store_pair (S* st, int band, int which, int kind, float frequency)
{
    biquad_coefficients a {}, b {};
    if (kind == 1)
    {
        biquad_lowpass (&a, 1.3065f, frequency);
        biquad_lowpass (&b, 0.54118f, frequency);
    }
    else
    {
        biquad_highpass (&a, 1.3065f, frequency);
        biquad_highpass (&b, 0.54118f, frequency);
    }
    biquad_store (&st->bank_a[band], &a, which);
    biquad_store (&st->bank_b[band], &b, which);
}
} // namespace

void vocoder_design_banks (fx_block* block)
{
    S* st = block_state<S> (block);
    const int n = (clamp_int (st->bands_choice, 0, 3) + 1) * 4;
    st->band_count = n;
    const double f0 = st->fmin;
    if (! (f0 > 0.0) || ! (st->fmax > 0.0f) || ! (st->resonance > 0.0f) || ! (st->shift > 0.0f))
        return;   // not all of the bank's settings are loaded yet
    const double r = std::pow ((double) st->fmax / f0, 1.0 / (n - 1));
    for (int k = 0; k < n; ++k)
    {
        const double fk = f0 * std::pow (r, k);
        if (k == 0)
        {
            store_pair (st, k, 1, 1, (float) fk);
            st->shifted_centre[k] = (float) (st->shift * fk);
            store_pair (st, k, 0, 1, st->shifted_centre[k]);
            continue;
        }
        const double g = std::min (st->shift * fk, 22000.0);
        st->shifted_centre[k] = (float) g;
        if (k == n - 1)
        {
            store_pair (st, k, 1, 3, (float) fk);
            store_pair (st, k, 0, 3, (float) g);
            continue;
        }
        const double root = std::sqrt (r);
        const double q = 3.0 * st->resonance / (root - 1.0 / root);
        auto edges = [q] (double centre, double& lo, double& hi)
        {
            lo = (std::sqrt (4.0 * q * q + 1.0) - 1.0) * centre / (2.0 * q);
            hi = centre * centre / lo;
        };
        double lo, hi;
        biquad_coefficients a {}, b {};
        edges (fk, lo, hi);
        biquad_bandpass (&a, (float) q, (float) lo);
        biquad_bandpass (&b, (float) q, (float) hi);
        biquad_store (&st->bank_a[k], &a, 1);
        biquad_store (&st->bank_b[k], &b, 1);
        st->bank_a[k].frequency = (float) lo;
        st->bank_b[k].frequency = (float) hi;
        edges (g, lo, hi);
        biquad_bandpass (&a, (float) q, (float) lo);
        biquad_bandpass (&b, (float) q, (float) hi);
        biquad_store (&st->bank_a[k], &a, 0);
        biquad_store (&st->bank_b[k], &b, 0);
    }
}

static void vocoder_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, vocoder_defaults, VOCODER_PARAM_COUNT);
    if (index >= 0 && index < VOCODER_DESCRIPTOR_COUNT)
        block_set_param_by_descriptor (block, index, vocoder_descriptors, mode, value);
    modulate (block, index, targets, 5, mode, value);

    switch (index)
    {
        case 0:
            copy_param_text (0, st->input ? "RIGHT" : "LEFT");
            for (auto& e : st->envelopes)
                e[0] = e[1] = 0.0f;
            break;
        case 1: case 2: case 3: case 4: case 8: vocoder_design_banks (block); break;
        case 9: st->attack_coefficient = time_coefficient (st->attack); break;
        case 10: st->release_coefficient = time_coefficient (st->release); break;
        case 205:
            param_step_int_clamped (&st->freeze, MODE_SET, trunc_to_int (value * 2.0), 0, 1);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[49], &block->bypassed, mode, trunc_to_int (value)); break;
        default:
            if (index >= 17 && index <= 32)
                param_step_log (&block->params[index], &st->band_level[index - 17], mode, value, 0.1f, 10.0f);
            else if (index >= 33 && index <= 48)
                param_step_linear (&block->params[index], &st->band_pan[index - 33], mode, value, -1.0f, 1.0f);
            break;
    }
}

void vocoder_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < VOCODER_PARAM_COUNT; ++i)
        vocoder_set_param (block, i, mode, vocoder_defaults[i]);
}

int vocoder_edit_page (fx_block* block, int event)
{
    static const char* const tabs[7] = { "PAGE1", "PAGE2", "LVL1-8", "LVL9-16", "PAN1-8", "PAN9-16", "MIX" };
    static const page_knob main_knobs[6] = {
        { 0, "INSEL", "", -1, 2 }, { 1, "BANDS", "", -1, 4 }, { 2, "FMIN", "", -1, 0 }, { 3, "FMAX", "", -1, 0 },
        { 8, "RES", "", -1, 0 }, { 4, "SHIFT", "", -1, 0 } };
    static const page_knob envelope_knobs[6] = {
        { 11, "HPMIX", "", -1, 0 }, { 9, "ATT", "", -1, 0 }, { 10, "REL", "", -1, 0 }, { 5, "FREEZE", "", 205, 2 },
        { 6, "MLVL", "", 203, 0 }, { 7, "MPAN", "", 204, 0 } };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 6, vocoder_load_defaults))
        return 1;
    st->strip = lcd_strip { 7, st->tab, st->strip.first_visible, st->strip.last_visible, 80, tabs };
    lcd_draw_scroll_list (&st->strip);
    switch (st->tab)
    {
        case 0: return page_knob_row (block, event, &st->cursor, main_knobs, 6, 11, 21, 33, 9, 1);
        case 1: return page_knob_row (block, event, &st->cursor, envelope_knobs, 6, 11, 21, 33, 9, 1);
        case 2: case 3:
        {
            const int first = st->tab == 2 ? 0 : 8;
            st->cursor = value_wrap_step (event, clamp_int (st->cursor, 0, 7), 7);
            if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
                vocoder_set_param (block, 17 + first + st->cursor, event, 0.0f);
            for (int k = 0; k < 8; ++k)
            {
                char label[4], name[8];
                std::snprintf (label, sizeof label, "%d", first + k + 1);
                std::snprintf (name, sizeof name, "LVL%d", first + k + 1);
                page_report_label (17 + first + k, name, "");
                lcd_draw_slider (14 + 14 * k, 17, 36, page_step_position (block, 17 + first + k, 0), k == st->cursor,
                                 label, page_param_text (17 + first + k));
            }
            return 0;
        }
        case 4: case 5:
        {
            const int first = st->tab == 4 ? 0 : 8;
            int c = clamp_int (st->cursor, 0, 7);
            if (event == PANEL_LIST_UP) c -= 4;
            if (event == PANEL_LIST_DOWN) c += 4;
            if (event == PANEL_CURSOR_LEFT) c -= 1;
            if (event == PANEL_CURSOR_RIGHT) c += 1;
            st->cursor = clamp_int (c, 0, 7);
            if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
                vocoder_set_param (block, 33 + first + st->cursor, event, 0.0f);
            for (int k = 0; k < 8; ++k)
            {
                char label[16];
                std::snprintf (label, sizeof label, "PAN%d", first + k + 1);
                page_report_label (33 + first + k, label, "");
                lcd_draw_knob (16 + 28 * (k % 4), k < 4 ? 20 : 44, 7, (st->band_pan[first + k] + 1.0f) / 2.0f,
                               k == st->cursor, label, "", 0);
            }
            return 0;
        }
        default: return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    }
}

// --- the filter states that run the records ------------------------------------------------

void vocoder_set_param (fx_block* block, int index, int mode, float value)
{
    vocoder_set_param_body (block, index, mode, value);
    auto* st = block_state<vocoder_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->bank_a, 16);
    block_kit::iir_load (st->iir + 32, st->bank_b, 16);
}

static void vocoder_init_state (fx_block* block)
{
    auto* band_state = block_state<vocoder_block_state> (block);
    for (int k = 0; k < VOCODER_BANDS; ++k)
    {
        const int32_t type = k == 0 ? 1 : (k == VOCODER_BANDS - 1 ? 3 : 2);
        band_state->bank_a[k].type = band_state->bank_b[k].type = type;
        band_state->bank_a[k].gain = band_state->bank_b[k].gain = 0.0f;
    }
    auto* st = block_state<vocoder_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->bank_a, 16);
    block_kit::iir_create (st->iir + 32, st->bank_b, 16);
}

static void vocoder_release (fx_block* block)
{
    block_kit::iir_free (block_state<vocoder_block_state> (block)->iir, 32);
}

const block_type_ops vocoder_ops = {
    vocoder_set_param, vocoder_load_defaults, vocoder_edit_page, nullptr, vocoder_init_state,
    nullptr, nullptr, vocoder_release, nullptr,
};
