#include "engine/blocks/amp.h"

#include "engine/blocks/amp_model_table.h"
#include "engine/blocks/amp_tone_stack.h"
#include "engine/blocks/waveshaper.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

namespace
{
#define W(member) FX_STATE_WORD (amp_state, member)
constexpr float SCALE_NONE = 1.0f;
} // namespace

const param_descriptor amp_descriptors[AMP_PARAM_COUNT] = {
    /*  0 TYPE            */ { W (type), 0x10, 0.0f, 70.0f, 1.0f },
    /*  1 DRIVE           */ { W (drive), 0x42, 0.0033f, 0.99f, 10.0f },
    /*  2 BASS            */ { W (bass), 0x20, 0.0f, 1.0f, 1.0f },
    /*  3 MID             */ { W (mid), 0x20, 0.0f, 1.0f, 1.0f },
    /*  4 TREB            */ { W (treble), 0x20, 0.0f, 1.0f, 1.0f },
    /*  5 MSTR            */ { W (master), 0x42, 0.01f, 1.0f, 10.0f },
    /*  6 LOW-CUT FREQ    */ { W (low_cut), 0x231, 10.0f, 1000.0f, 1.0f },
    /*  7 HIGH-CUT FREQ   */ { W (high_cut), 0x230, 2000.0f, 20000.0f, 1.0f },
    /*  8 TONESTACK FREQ  */ { W (tonestack_freq), 0x230, 200.0f, 2000.0f, 1.0f },
    /*  9 tone spread     */ { W (tone_spread), 0x23, 1.5f, 4.0f, 1.0f },
    /* 10 BRIGHT CAP      */ { W (bright_cap), 0x32, 0.0001f, 0.01f, 1.0f },
    /* 11 input band high */ { W (input_band_high), 0x230, 400.0f, 40000.0f, 1.0f },
    /* 12 TRANSFORMER LF  */ { W (transformer_lf), 0x231, 10.0f, 1000.0f, 1.0f },
    /* 13 TRANSFORMER HF  */ { W (transformer_hf), 0x230, 2000.0f, 20000.0f, 1.0f },
    /* 14 TONE LOCATION   */ { W (tone_location), 0x10, 0.0f, 2.0f, 1.0f },
    /* 15 INPUT SELECT    */ { W (input_select), 0x10, 0.0f, 2.0f, 1.0f },
    /* 16 DEPTH           */ { W (depth), 0x22, 0.0f, 1.0f, 10.0f },
    /* 17 preamp bias     */ { W (preamp_bias), 0x23, -1.0f, 1.0f, 1.0f },
    /* 18 power curve     */ { W (power_curve), 0x10, 0.0f, 9.0f, 1.0f },
    /* 19 SAG             */ { W (sag), 0x22, 0.0f, 0.25f, 40.0f },
    /* 20 PRES            */ { W (presence), 0x22, -1.0f, 1.0f, 10.0f },
    /* 21 LEVEL           */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, SCALE_NONE },
    /* 22 balance         */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, SCALE_NONE },
    /* 23 switch          */ { FX_WORD (bypass_mode), 0x90, 0.0f, 1.0f, SCALE_NONE },
    /* 24 DAMP            */ { W (damp), 0x22, 0.0f, 0.1f, 100.0f },
    /* 25 PRESENCE FREQ   */ { W (presence_freq), 0x231, 500.0f, 5000.0f, 1.0f },
    /* 26 SPKR RES FREQ   */ { W (speaker_res_freq), 0x230, 50.0f, 500.0f, 1.0f },
    /* 27 LF RESONANCE    */ { W (lf_resonance), 0x22, 0.0f, 1.0f, 10.0f },
    /* 28 switch word     */ { 0, 0x0, 0.0f, 0.0f, SCALE_NONE },
    /* 29 WARMTH          */ { W (warmth), 0x22, 0.0f, 1.0f, 10.0f },
    /* 30 THUMP           */ { W (thump), 0x22, 0.0f, 1.0f, 10.0f },
    /* 31 GLOBL           */ { W (global_slot), 0x10, 0.0f, 10.0f, 1.0f },
    /* 32 input band low  */ { W (input_band_low), 0x232, 2.0f, 200.0f, 1.0f },
    /* 33 STABILIZER      */ { W (stabilizer), 0x10, 0.0f, 1.0f, 1.0f },
    /* 34 TONESTACK TYPE  */ { W (tonestack_type), 0x10, 0.0f, 28.0f, 1.0f },
    /* 35 B+ CAPACITANCE  */ { W (bplus_capacitance), 0x42, 0.001f, 1.0f, 10.0f },
    /* 36 PWR TUBE BIAS   */ { W (power_tube_bias), 0x23, 0.0f, 1.0f, 1.0f },
    /* 37 PRES/DEPTH TYPE */ { W (pres_depth_type), 0x10, 0.0f, 3.0f, 1.0f },
    /* 38 HF RESONANCE    */ { W (hf_resonance), 0x22, 0.0f, 2.0f, 5.0f },
};

const float amp_defaults[AMP_PARAM_COUNT] = {
    0.0f, 0.1f, 0.5f, 0.5f, 0.5f, 0.1f, 20.0f, 10000.0f, 500.0f, 3.0f,
    0.0f, 5000.0f, 20.0f, 10000.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.1f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.035f, 1000.0f, 90.0f, 0.5f, 0.0f, 0.3f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.03f, 0.5f, 0.0f, 1.0f,
};

namespace
{
// Modulation targets 200..207: the amp has no mix; DRIVE and MSTR take a tapered control.
const modulation_descriptor amp_modulation[] = {
    { 0, MOD_NONE, 0.0f, 0.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
    { W (drive), MOD_TAPER, 0.0033f, 0.99f },
    { 0, MOD_NONE, 0.0f, 0.0f },
    { 0, MOD_NONE, 0.0f, 0.0f },
    { 0, MOD_NONE, 0.0f, 0.0f },
    { W (master), MOD_TAPER, 0.01f, 1.0f },
};
constexpr int AMP_MODULATION_ROWS = (int) (sizeof amp_modulation / sizeof amp_modulation[0]);

const char* const tone_location_names[3] = { "PRE", "POST", "END" };
const char* const input_select_names[3] = { "LEFT", "RIGHT", "SUM L+R" };
const char* const pres_depth_type_names[4] = { "PASSIVE", "ACTIVE", "ACTIVE PRES", "ACTIVE DEPTH" };

const char* tonestack_type_name (int type)
{
    if (type <= 0)
        return "ACTIVE";
    if (type == 1)
        return "PASSIVE";
    return amp_tone_stack_names[fxi::table_index (type - 2, AMP_TONE_STACK_COUNT)];
}

float scaled (float hz)
{
    return hz * oversampling_factor_inverse;
}

const amp_model_record& model_of (const amp_state* s)
{
    return amp_model_at (s->type);
}

void design_first_order (first_order_record* r, float zero_hz, float pole_hz, int unity_at_nyquist)
{
    biquad_coefficients d {};
    filter_first_order_design (&d, zero_hz, pole_hz, unity_at_nyquist);
    filter_store_sections (r, &d, &d);
}

void design_kind (first_order_record* r, int kind, float hz)
{
    r->kind = kind;
    r->frequency = hz;
    filter_design (r);
}

// Band-pass between two edges with the centre at the oversampled rate.
void set_band (filter_record* f, float lower, float upper)
{
    const float c = std::sqrt (lower * upper);
    f->type = 2;
    f->frequency = scaled (c);
    const float width = upper - lower;
    f->Q = width > 0.0f ? c / width : f->Q; // equal edges keep the previous Q
    filter_update (f);
}

void update_input_band (amp_state* s)
{
    set_band (&s->input_band, s->input_band_low, s->input_band_high);
}

void update_sag_and_states (amp_state* s)
{
    const float sag = s->sag > 0.001f ? s->sag : 0.001f;
    if (s->bplus_capacitance > 0.0f)
        s->sag_ratio = sag / s->bplus_capacitance;
    for (int i = 0; i < 5; ++i)
        s->resonance_coeffs[i] = s->resonance.section1[i];

    fxi::fir_state_set (&s->interpolator, interp_fir_taps, oversampling_factor * taps_per_factor, oversampling_factor, 1);
    fxi::fir_state_set (&s->decimator, decim_fir_taps, oversampled_tap_count, 1, oversampling_factor);

    const filter_record* biquads[AMP_BIQUAD_SECTIONS] = { &s->drive_network, &s->bass_shelf, &s->mid_peak,
                                                          &s->treble_shelf, &s->tonestack, &s->input_band,
                                                          &s->high_cut_band, &s->presence_shelf, &s->resonance };
    for (int i = 0; i < AMP_BIQUAD_SECTIONS; ++i)
        fxi::iir_state_load_slot1 (&s->biquad_states[i], *biquads[i]);

    const first_order_record* sections[AMP_FIRST_ORDER_SECTIONS] = {
        &s->drive_lowpass, &s->low_cut_highpass, &s->depth_section, &s->presence_section,
        &s->damping_section, &s->stabiliser, &s->output_lowpass, &s->transformer_highpass,
        &s->transformer_lowpass, &s->section_a, &s->section_b, &s->warmth1,
        &s->warmth2, &s->flat1, &s->flat2, &s->input_highpass
    };
    for (int i = 0; i < AMP_FIRST_ORDER_SECTIONS; ++i)
        fxi::first_order_state_load (&s->first_order_states[i], sections[i]->raw1);
}

void write_tone_texts (amp_state* s)
{
    const float knobs[3] = { s->bass, s->mid, s->treble };
    for (int i = 0; i < 3; ++i)
    {
        char text[32];
        if (s->tonestack_type == 0)
            format_number_text (text, "dB", 2, (knobs[i] - 0.5f) * 24.0f);
        else
            format_number_text (text, "", 2, knobs[i] * 10.0f);
        copy_param_text (AMP_BASS + i, text);
    }
}

void update_drive_lowpass (fx_block* block, amp_state* s)
{
    const amp_model_record& r = model_of (s);
    const int p = block->params != nullptr ? fxi::table_index (block->params[AMP_DRIVE], 255) : 0;
    const float corner = r.drive_lp_max + (1.0f - (float) p / 254.0f) * (r.drive_lp_min - r.drive_lp_max);
    design_kind (&s->drive_lowpass, 0, corner);
}

// The amp loads its model with the derived sections; `keep_words` re-derives the four
// model-seeded parameters of the load from their stored words instead of the model's values.
void load_model (fx_block* block, int mode, bool keep_words)
{
    amp_state* s = amp_of (block);
    const amp_model_record& r = model_of (s);
    amp_model_loading = 1;
    s->loading = 1;

    for (int i = 0; i < 4; ++i)
        s->stage[i] = r.stage[i];
    for (int k = 0; k < AMP_MODEL_FILTER_COUNT; ++k)
    {
        filter_record& f = s->model_filters[k];
        f.type = r.filters[k].type;
        f.frequency = r.filters[k].frequency;
        f.Q = r.filters[k].q;
        f.gain = r.filters[k].gain;
        filter_update (&f);
        s->model_filter_flags[k] = r.filters[k].flag;
    }

    design_first_order (&s->section_a, r.section_a_zero, r.section_a_pole, 1);
    design_first_order (&s->section_b, r.section_b_zero, r.section_b_pole, 1);
    design_first_order (&s->section_c, scaled (r.section_c_zero), scaled (r.section_c_pole), r.section_c_unity_at_nyquist);
    s->power_amp_constant = r.power_amp_constant;

    design_kind (&s->input_highpass, 1, scaled (r.input_highpass));
    s->mid_offset = r.mid_offset;
    design_kind (&s->stabiliser, 1, scaled (r.stabiliser_highpass));
    design_kind (&s->output_lowpass, 0, scaled (r.output_lowpass));
    s->resonance.type = 6;
    s->resonance.Q = r.resonance_q;
    s->resonance.gain = r.lf_resonance;
    s->resonance.frequency = scaled (r.speaker_res_freq);
    filter_update (&s->resonance);

    s->depth_corner = r.depth_corner;
    s->power_amp_gain = 1.0f;
    s->power_amp_companion = 0.0f;
    s->bplus_value = r.bplus_capacitance;
    s->preamp_curve = r.preamp_curve;
    s->power_curve_bias = r.power_curve_bias;

    if (keep_words)
    {
        amp_set_param (block, AMP_PARAM_BRT, MODE_REFRESH, 0.0f);
        amp_set_param (block, AMP_PARAM_BOOST, MODE_REFRESH, 0.0f);
        amp_set_param (block, AMP_POWER_CURVE, MODE_REFRESH, 0.0f);
        amp_set_param (block, AMP_PREAMP_BIAS, MODE_REFRESH, 0.0f);
        amp_set_param (block, AMP_INPUT_BAND_LOW, MODE_REFRESH, 0.0f);
        amp_set_param (block, AMP_INPUT_BAND_HIGH, MODE_REFRESH, 0.0f);
    }
    else
    {
        amp_set_param (block, AMP_PARAM_BRT, mode, (float) r.bright_switch);
        amp_set_param (block, AMP_PARAM_BOOST, mode, 0.0f);
        amp_set_param (block, AMP_POWER_CURVE, MODE_SET, (float) r.power_curve);
        amp_set_param (block, AMP_PREAMP_BIAS, MODE_SET, r.preamp_bias);
        amp_set_param (block, AMP_INPUT_BAND_LOW, MODE_SET, r.input_band_low);
        amp_set_param (block, AMP_INPUT_BAND_HIGH, MODE_SET, r.input_band_high);
    }

    s->preamp_rest_output = waveshaper_rest_output (s->preamp_curve, s->preamp_bias);

    if (mode != MODE_REFRESH && ! keep_words)
    {
        amp_set_param (block, AMP_PARAM_BRT, MODE_SET, (float) r.bright_switch);
        amp_set_param (block, AMP_DEPTH, MODE_SET, r.depth);
        amp_set_param (block, AMP_PARAM_BOOST, MODE_SET, 0.0f);
        amp_set_param (block, AMP_STABILIZER, MODE_SET, 0.0f);
        amp_set_param (block, AMP_TONESTACK_TYPE, MODE_SET, amp_default_tonestack_setting != 0 ? 1.0f : 0.0f);
        amp_set_param (block, AMP_LOW_CUT, MODE_SET, r.low_cut);
        amp_set_param (block, AMP_HIGH_CUT, MODE_SET, r.high_cut);
        amp_set_param (block, AMP_TONESTACK_FREQ, MODE_SET, r.tonestack_freq);
        amp_set_param (block, AMP_TONE_SPREAD, MODE_SET, r.tone_spread);
        amp_set_param (block, AMP_BRIGHT_CAP, MODE_SET, r.bright_cap);
        amp_set_param (block, AMP_TRANSFORMER_LF, MODE_SET, r.transformer_lf);
        amp_set_param (block, AMP_TRANSFORMER_HF, MODE_SET, r.transformer_hf);
        amp_set_param (block, AMP_TONE_LOCATION, MODE_SET, (float) r.tone_location);
        amp_set_param (block, AMP_SAG, MODE_SET, r.sag);
        amp_set_param (block, AMP_DAMP, MODE_SET, r.damp);
        amp_set_param (block, AMP_PRESENCE_FREQ, MODE_SET, r.presence_freq);
        amp_set_param (block, AMP_SPKR_RES_FREQ, MODE_SET, r.speaker_res_freq);
        amp_set_param (block, AMP_LF_RESONANCE, MODE_SET, r.lf_resonance);
        amp_set_param (block, AMP_WARMTH, MODE_SET, 0.0f);
        amp_set_param (block, AMP_THUMP, MODE_SET, 0.0f);
        amp_set_param (block, AMP_BPLUS, MODE_SET, r.bplus_capacitance);
        amp_set_param (block, AMP_PWR_TUBE_BIAS, MODE_SET, r.power_tube_bias);
        amp_set_param (block, AMP_HF_RESONANCE, MODE_SET, 1.0f);
        amp_set_param (block, AMP_DRIVE, MODE_REFRESH, 0.0f);
    }

    s->power_rest_output = waveshaper_rest_output (s->power_curve, 0.1f);
    s->loading = 0;
    amp_model_loading = 0;
}
} // namespace

int32_t amp_global_slots[AMP_GLOBAL_SLOT_COUNT][AMP_GLOBAL_SLOT_WORDS];
int32_t amp_default_tonestack_setting = 0;
int32_t amp_no_thump_setting = 0;
int32_t amp_model_loading = 0;
float* amp_oversampled_buffers[2] = { nullptr, nullptr };

bool amp_global_slot_filled (int slot)
{
    if (slot < 1 || slot > AMP_GLOBAL_SLOT_COUNT)
        return false;
    const int32_t* w = amp_global_slots[slot - 1];
    return (int64_t) w[0] + (int64_t) w[1] != 0;
}

void amp_load_model (fx_block* block, int mode)
{
    load_model (block, mode, false);
}

void amp_update_tone_stack (fx_block* block)
{
    amp_state* s = amp_of (block);
    const amp_model_record& r = model_of (s);
    amp_tone_stack_input in;
    in.record = s->tonestack_type >= 2 ? s->tonestack_type - 2 : r.tonestack_record;
    in.model_freq = r.tonestack_freq;
    in.model_divisor = r.tonestack_divisor;
    in.tonestack_freq = s->tonestack_freq;
    in.bass = s->bass;
    in.mid = s->mid;
    in.treble = s->treble;
    in.sample_rate = sample_rate;
    in.oversampling_factor = oversampling_factor;
    amp_tone_stack_output out {};
    amp_tone_stack_design (in, out);
    s->tonestack_vintage = out.vintage;
    if (! out.valid)
        return; // keep the previous design rather than load a broken one
    for (int i = 0; i < 5; ++i)
        s->tonestack_biquad5[i] = out.biquad5[i];
    for (int i = 0; i < 6; ++i)
        s->tonestack_biquad6[i] = out.biquad6[i];
    const biquad_coefficients d = { out.biquad6[0], out.biquad6[1], out.biquad6[2],
                                    out.biquad6[3], out.biquad6[4], out.biquad6[5] };
    biquad_store_pair (&s->tonestack, &d, &d);
    design_kind (&s->tonestack_highpass, 1, out.highpass_hz);
}

void amp_update_tone_controls (fx_block* block)
{
    amp_state* s = amp_of (block);
    const amp_model_record& r = model_of (s);
    const float f = s->tonestack_freq, w = s->tone_spread;
    const float q = w / (w * w - 1.0f);

    s->bass_shelf.gain = (s->bass - 0.5f) * 24.0f;
    s->bass_shelf.frequency = scaled (f / w);
    s->mid_peak.gain = (s->mid - 0.5f) * 24.0f + r.mid_offset;
    s->mid_peak.frequency = scaled (f);
    s->treble_shelf.gain = (s->treble - 0.5f) * 24.0f + r.treble_offset;
    s->treble_shelf.frequency = scaled (f * w);
    s->bass_shelf.Q = s->mid_peak.Q = s->treble_shelf.Q = q;
    filter_update (&s->bass_shelf);
    filter_update (&s->mid_peak);
    filter_update (&s->treble_shelf);

    write_tone_texts (s);
    amp_update_tone_stack (block);

    // Presence.
    const float p = s->presence > 0.0f ? s->presence : 0.0f;
    const float g = pow_float (3.16f, p);
    float fp = s->presence_freq;
    if (s->pres_depth_type != 1 && s->pres_depth_type != 2)
        fp = max_float (p * s->presence_freq, 50.0f);
    design_first_order (&s->presence_section, scaled (g * fp), scaled (fp / g), 0);
    s->presence_shelf.type = 5;
    s->presence_shelf.frequency = 3000.0f;
    s->presence_shelf.gain = s->presence * 12.0f;
    filter_update (&s->presence_shelf);

    // Depth.
    const float k = 1.0f / (g * g);
    if (s->pres_depth_type == 1 || s->pres_depth_type == 3)
        design_kind (&s->depth_section, 1, pow_float (100.0f, s->depth) / 3.0f);
    else
    {
        const float o = pow_float (3.16f, s->depth);
        const float rr = s->depth_corner / (s->depth > 0.01f ? s->depth : 0.01f);
        design_first_order (&s->depth_section, scaled (rr / o), scaled (o * rr), 1);
    }

    // Damping.
    const float a = r.damp_corner_a, b = r.damp_corner_b;
    const float x = s->damp * 30.0f * k;
    s->damp_corner = (a + s->hf_resonance * (b - a) + a * x) / (x + 1.0f);
    s->damp_corner_a = a;
    design_first_order (&s->damping_section, scaled (a), scaled (s->damp_corner), 0);

    // Stabiliser.
    design_kind (&s->stabiliser, 1, scaled (s->stabilizer ? 1.0f : r.stabiliser_highpass));
}

void amp_update_drive_network (fx_block* block)
{
    amp_state* s = amp_of (block);
    const amp_model_record& r = model_of (s);
    double X, Y;
    if (s->switch_brt)
    {
        X = r.drive_series_brt_on;
        Y = r.half_bright_cap ? s->bright_cap * 0.5 : s->bright_cap;
    }
    else
    {
        X = r.drive_series_brt_off;
        Y = r.drive_cap_brt_off;
    }
    const double g = s->drive, m = 1.0 - g, kk = 2.0 * (double) sample_rate;
    const double h = r.drive_h, d = r.drive_d;
    const double rr = Y * g * m + X * g * h;
    const double v = Y * X * g * m * h;
    const double sden = 1.0 + h;
    const double q = X * m * h + d * g * m + Y * m * h + rr + d * g * h;
    const double u = (d * X + d * Y + Y * X) * g * m * h;
    const double k2 = kk * kk;
    biquad_coefficients c;
    c.b0 = (float) (g + kk * rr + k2 * v);
    c.b1 = (float) (2.0 * g - 2.0 * k2 * v);
    c.b2 = (float) (g - kk * rr + k2 * v);
    c.a0 = (float) (sden + kk * q + k2 * u);
    c.a1 = (float) (2.0 * sden - 2.0 * k2 * u);
    c.a2 = (float) (sden - kk * q + k2 * u);
    biquad_store_pair (&s->drive_network, &c, &c);
}

void amp_set_param (fx_block* block, int index, int mode, float value)
{
    amp_state* s = amp_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < AMP_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = amp_defaults[index];
    }

    if (index >= 0 && index < AMP_PARAM_COUNT)
    {
        block_set_param_by_descriptor (block, index, amp_descriptors, mode, value);
        const int kind = param_flags_kind (amp_descriptors[index].flags);
        if (kind >= KIND_LINEAR && kind <= KIND_LOG_ALT)
            fxi::numeric_text (index, amp_descriptors[index], fxi::descriptor_float (block, amp_descriptors[index]));
    }
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + AMP_MODULATION_ROWS)
        block_set_modulated_param (block, index, amp_modulation, AMP_MODULATION_ROWS, mode, value);

    bool tone_controls = false;
    const char* text = nullptr;
    char number[32];
    int32_t* words = block->params;

    switch (index)
    {
        case AMP_GLOBL:
        {
            const int slot = s->global_slot;
            if (slot == 0)
                text = "OFF";
            else
            {
                char* end = number;
                const char* prefix = "GLOBAL ";
                while (*prefix)
                    *end++ = *prefix++;
                int_to_decimal_text (end, slot);
                text = number;
            }
            if (slot >= 1 && amp_global_slot_filled (slot) && words != nullptr)
            {
                for (int i = 0; i < AMP_PARAM_COUNT; ++i)
                    if (i != AMP_GLOBL)
                        words[i] = amp_global_slots[slot - 1][i];
                if (mode != MODE_REFRESH)
                {
                    copy_param_text (AMP_GLOBL, text);
                    amp_load_defaults (block, MODE_REFRESH);
                }
            }
            break;
        }
        case AMP_TYPE:
            amp_model_name_text (s->type, number);
            text = number;
            copy_param_text (AMP_TYPE, text);
            amp_load_model (block, mode);
            break;
        case AMP_DRIVE:
            update_drive_lowpass (block, s);
            amp_update_drive_network (block);
            break;
        case 203:
            amp_update_drive_network (block);
            break;
        case AMP_INPUT_SELECT:
            text = input_select_names[fxi::table_index (s->input_select, 3)];
            break;
        case AMP_TONE_LOCATION:
            text = tone_location_names[fxi::table_index (s->tone_location, 3)];
            tone_controls = true;
            break;
        case AMP_BASS: case AMP_MID: case AMP_TREB: case AMP_TONESTACK_FREQ: case AMP_TONE_SPREAD:
        case AMP_DEPTH: case AMP_PRES: case AMP_DAMP: case AMP_PRESENCE_FREQ: case AMP_HF_RESONANCE:
            tone_controls = true;
            break;
        case AMP_BRIGHT_CAP:
            amp_update_drive_network (block);
            break;
        case AMP_INPUT_BAND_HIGH:
        case AMP_INPUT_BAND_LOW:
            update_input_band (s);
            break;
        case AMP_TRANSFORMER_LF:
            design_kind (&s->transformer_highpass, 1, scaled (s->transformer_lf));
            tone_controls = true;
            break;
        case AMP_TRANSFORMER_HF:
            design_kind (&s->transformer_lowpass, 0, scaled (s->transformer_hf));
            tone_controls = true;
            break;
        case AMP_LOW_CUT:
            design_kind (&s->low_cut_highpass, 1, s->low_cut);
            break;
        case AMP_HIGH_CUT:
            set_band (&s->high_cut_band, model_of (s).high_cut_band_low, s->high_cut);
            break;
        case AMP_SAG:
            if (s->sag != 0.0f)
                s->sag_inverse = 1.0f / s->sag;
            else
            {
                text = "P.A. OFF";
                s->power_amp_gain = 1.0f;
                s->sag_inverse = 1000.0f;
            }
            break;
        case AMP_SPKR_RES_FREQ:
            s->resonance.frequency = scaled (s->speaker_res_freq);
            filter_update (&s->resonance);
            break;
        case AMP_LF_RESONANCE:
            s->resonance.gain = s->lf_resonance * 20.0f;
            filter_update (&s->resonance);
            break;
        case AMP_WARMTH:
        {
            const float w1 = scaled (pow_float (20.0f, 1.0f - s->warmth) * 2000.0f);
            const float w2 = scaled (40000.0f);
            design_first_order (&s->warmth1, w1, w2, 0);
            design_first_order (&s->warmth2, w2, w1, 0);
            break;
        }
        case AMP_THUMP:
            s->thump_amount = amp_no_thump_setting ? 0.0f : s->thump;
            break;
        case AMP_STABILIZER:
            text = off_on_texts[fxi::table_index (s->stabilizer, 2)];
            tone_controls = true;
            break;
        case AMP_TONESTACK_TYPE:
            text = tonestack_type_name (s->tonestack_type);
            tone_controls = true;
            break;
        case AMP_PRES_DEPTH_TYPE:
            text = pres_depth_type_names[fxi::table_index (s->pres_depth_type, 4)];
            tone_controls = true;
            break;
        case PARAM_INDEX_BYPASS:
            if (words != nullptr)
                param_step_onoff (&words[AMP_SWITCH_WORD], &block->bypassed, mode, trunc_to_int (value), 0);
            break;
        case AMP_PARAM_BRT:
            if (words != nullptr)
                param_step_onoff (&words[AMP_SWITCH_WORD], &s->switch_brt, mode, trunc_to_int (value), 1);
            amp_update_drive_network (block);
            break;
        case AMP_PARAM_BOOST:
            if (words != nullptr)
                param_step_onoff (&words[AMP_SWITCH_WORD], &s->switch_boost, mode, trunc_to_int (value), 3);
            break;
        case AMP_SWITCH_WORD:
            if (words != nullptr)
            {
                param_step_onoff (&words[AMP_SWITCH_WORD], &s->switch_brt, MODE_REFRESH, 0, 1);
                param_step_onoff (&words[AMP_SWITCH_WORD], &s->switch_boost, MODE_REFRESH, 0, 3);
            }
            tone_controls = true;
            break;
        default:
            break;
    }

    if (text != nullptr)
        copy_param_text (index, text);

    if (tone_controls)
    {
        amp_update_tone_controls (block);
        amp_update_drive_network (block);
        update_input_band (s);
    }

    update_sag_and_states (s);
}

void amp_load_defaults (fx_block* block, int mode)
{
    amp_set_param (block, AMP_GLOBL, mode, 0.0f);
    for (int i = 0; i < AMP_PARAM_COUNT; ++i)
        amp_set_param (block, i, mode, amp_defaults[i]);
    amp_update_tone_controls (block);
    amp_update_drive_network (block);
}

void amp_process (fx_block*)
{
}

void amp_dc_tracker (float* estimate, const float* in, float* out, int count)
{
    if (estimate == nullptr || in == nullptr || out == nullptr || count <= 0)
        return;
    float e = std::isfinite (*estimate) ? *estimate : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float x = in[i];
        if (x - e > 0.02f)
        {
            out[i] = 0.02f;
            e = 0.999f * e + 0.001f * x;
        }
        else
        {
            out[i] = x;
            e = 0.9999f * e + 0.0001f * x;
        }
    }
    *estimate = std::isfinite (e) ? e : 0.0f;
}

int amp_process_benchmark (fx_block* block)
{
    if (block == nullptr || block->process == nullptr || block->buffer_left == nullptr
        || block->buffer_right == nullptr || block_length <= 0)
        return 0;
    const size_t n = (size_t) block_length;
    const std::vector<float> left (block->buffer_left, block->buffer_left + n);
    const std::vector<float> right (block->buffer_right, block->buffer_right + n);
    for (int run = 0; run < AMP_BENCHMARK_RUNS; ++run)
    {
        std::copy (left.begin(), left.end(), block->buffer_left);
        std::copy (right.begin(), right.end(), block->buffer_right);
        block->process (block);
    }
    std::copy (left.begin(), left.end(), block->buffer_left);
    std::copy (right.begin(), right.end(), block->buffer_right);
    return AMP_BENCHMARK_RUNS;
}

void amp_init_state (fx_block* block)
{
    amp_state* s = amp_of (block);
    new (s) amp_state {};
    if (block->id == 106)
    {
        const int n = oversampling_factor * block_length;
        for (float*& b : amp_oversampled_buffers)
        {
            delete[] b;
            b = new float[(size_t) (n > 0 ? n : 1)]();
        }
        // The global slots belong to the engine state: empty at set-up.
        for (auto& slot : amp_global_slots)
            for (int32_t& w : slot)
                w = 0;
    }
    block->bypassed = 0;
    block->mix = 1.0f;
    block->second_switch = 0;

    s->bass_shelf.type = 4;
    s->mid_peak.type = 6;
    s->treble_shelf.type = 5;
    design_kind (&s->drive_lowpass, 0, 10000.0f);
    s->drive_network.type = 4;
    s->drive_network.Q = 0.35f;
    s->drive_network.frequency = 20000.0f;
    for (filter_record* f : { &s->input_band, &s->high_cut_band })
    {
        f->type = 2;
        f->Q = 0.1f;
        f->frequency = 100.0f;
        filter_update (f);
    }
    s->power_amp_gain = 1.0f;
    s->bplus_value = 0.05f;
    design_kind (&s->output_lowpass, 0, scaled (8000.0f));
    design_kind (&s->stabiliser, 1, scaled (30.0f));
    for (int i = 0; i < FIR_TABLE_TAPS; ++i)
    {
        s->interp_window[i] = 0.0f;
        s->decim_window[i] = 0.0f;
    }
    s->resonance.type = 6;
    s->resonance.Q = 1.0f;
    s->resonance.gain = 12.0f;
    s->resonance.frequency = scaled (98.0f);
    filter_update (&s->resonance);
    design_first_order (&s->presence_section, scaled (2000.0f), scaled (8000.0f), 0);
    s->presence_shelf.type = 5;
    s->presence_shelf.Q = 0.5f;
    s->presence_shelf.frequency = 10000.0f;
    design_first_order (&s->flat1, scaled (20.0f), scaled (20.0f), 1);
    design_first_order (&s->flat2, scaled (20.0f), scaled (20.0f), 1);
}

void amp_init_defaults (fx_block* block)
{
    for (int i = 1; i < AMP_PARAM_COUNT; ++i)
        amp_set_param (block, i, MODE_SET, amp_defaults[i]);
    amp_set_param (block, AMP_TYPE, MODE_SET, 0.0f);
    // Again once the states are in place, so that the model is loaded into them.
    amp_set_param (block, AMP_TYPE, MODE_SET, 0.0f);
}

void amp_prepare (fx_block* block)
{
    oversampled_period = (sample_rate > 0.0f && oversampling_factor > 0)
                             ? 1.0f / (sample_rate * (float) oversampling_factor)
                             : 0.0f;
    if (block->id == 106)
    {
        const int n = oversampling_factor * block_length;
        for (float*& b : amp_oversampled_buffers)
        {
            delete[] b;
            b = new float[(size_t) (n > 0 ? n : 1)]();
        }
    }
    // A new rate re-derives every section from the stored words: the model's fixed sections are
    // designed again, but the user's voicing is kept (the model is not reloaded with its values).
    load_model (block, MODE_REFRESH, true);
    for (int i = 1; i < AMP_PARAM_COUNT; ++i)
        amp_set_param (block, i, MODE_REFRESH, 0.0f);
    amp_update_tone_controls (block);
    amp_update_drive_network (block);
    update_sag_and_states (amp_of (block));
}

void amp_release (fx_block* block)
{
    if (block->id == 106)
        for (float*& b : amp_oversampled_buffers)
        {
            delete[] b;
            b = nullptr;
        }
}

// ---------------------------------------------------------------------------------------------
// Front-panel page: tabs PG1, PG2, ADV and MIX. Nothing drives the panel in this system; the page
// keeps its cursor and tab, steps the parameter under the cursor and keeps the global slot in step.
// ---------------------------------------------------------------------------------------------
namespace
{
const char* const amp_tab_texts[4] = { "PG1", "PG2", "ADV", "MIX" };
const page_knob main_knobs[6] = { { AMP_GLOBL, "GLOBL", "", -1, 11 }, { AMP_TYPE, "TYPE", "", -1, 71 },
                                  { AMP_DRIVE, "DRIVE", "", 203, 0 }, { AMP_BASS, "BASS", "", -1, 0 },
                                  { AMP_MID, "MID", "", -1, 0 }, { AMP_TREB, "TREB", "", -1, 0 } };
const page_knob power_knobs[6] = { { AMP_PRES, "PRES", "", -1, 0 }, { AMP_DEPTH, "DEPTH", "", -1, 0 },
                                   { AMP_DAMP, "DAMP", "", -1, 0 }, { AMP_SAG, "SAG", "", -1, 0 },
                                   { AMP_MSTR, "MSTR", "", 207, 0 }, { AMP_LEVEL, "LEVEL", "", 201, 0 } };
const page_row advanced_rows[19] = {
    { 15, "INPUT SELECT", -1 }, { 29, "WARMTH", -1 }, { 30, "THUMP", -1 }, { 6, "LOW-CUT FREQ", -1 },
    { 7, "HIGH-CUT FREQ", -1 }, { 10, "BRIGHT CAP", -1 }, { 34, "TONESTACK TYPE", -1 }, { 8, "TONESTACK FREQ", -1 },
    { 14, "TONE LOCATION", -1 }, { 25, "PRESENCE FREQ", -1 }, { 36, "PWR TUBE BIAS", -1 }, { 35, "B+ CAPACITANCE", -1 },
    { 12, "TRANSFORMER LF", -1 }, { 13, "TRANSFORMER HF", -1 }, { 27, "LF RESONANCE", -1 }, { 38, "HF RESONANCE", -1 },
    { 26, "SPKR RES FREQ", -1 }, { 33, "STABILIZER", -1 }, { 37, "PRES/DEPTH TYPE", -1 } };

// While a global slot is selected, every edit on the page lands in it too.
void page_after_edit (fx_block* block, amp_state* s)
{
    if (s->global_slot < 1 || s->global_slot > AMP_GLOBAL_SLOT_COUNT || block->params == nullptr)
        return;
    for (int i = 0; i < AMP_PARAM_COUNT; ++i)
        amp_global_slots[s->global_slot - 1][i] = block->params[i];
}

// PG1: event 9 on TYPE flips the boost switch and on TREB the bright switch; DRIVE opens its modifier.
int amp_page_main (fx_block* block, int event, amp_state* s)
{
    if (event == PANEL_MODIFIER && block->params != nullptr)
    {
        const int cursor = s->page.cursor < 0 || s->page.cursor > 5 ? 0 : s->page.cursor;
        const int32_t word = block->params[AMP_SWITCH_WORD];
        if (main_knobs[cursor].index == AMP_TYPE)
            amp_set_param (block, AMP_PARAM_BOOST, MODE_SET, (word >> 3) & 1 ? 0.0f : 1.0f);
        if (main_knobs[cursor].index == AMP_TREB)
            amp_set_param (block, AMP_PARAM_BRT, MODE_SET, (word >> 1) & 1 ? 0.0f : 1.0f);
    }
    if (page_knob_row (block, event, &s->page.cursor, main_knobs, 6, 11, 21, 33, 9, 1))
        return 1;
    lcd_draw_text (23, 50, s->switch_boost ? "BOOST" : " < >", 0, 1, 0);
    lcd_draw_text (111, 50, s->switch_brt ? "BRT" : "< >", 0, 1, 0);
    lcd_draw_centred_text (page_param_text (AMP_TYPE));
    return 0;
}

int amp_page_power (fx_block* block, int event, amp_state* s)
{
    if (page_knob_row (block, event, &s->page.cursor, power_knobs, 6, 11, 21, 33, 9, 1))
        return 1;
    lcd_draw_centred_text (page_param_text (AMP_TYPE));
    return 0;
}
} // namespace

void stereo_pan_pair (float a, float b, float* left, float* right)
{
    if (left != nullptr && right != nullptr)
        stereo_cross_mix (a, b, left, right);
}

int amp_edit_page (fx_block* block, int event)
{
    amp_state* s = amp_of (block);
    if (block_page_open (block, event, &s->page, 3, amp_load_defaults))
        return 1;
    lcd_draw_tab_bar (amp_tab_texts, 4, s->page.tab);
    int left = 0;
    switch (s->page.tab)
    {
        case 0: left = amp_page_main (block, event, s); break;
        case 1: left = amp_page_power (block, event, s); break;
        case 2: left = page_list (block, event, &s->page.list, advanced_rows, 19, 72); break;
        default: left = block_mix_page (block, event, MIX_LAYOUT_2WAY); break;
    }
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT || event == PANEL_MODIFIER)
        page_after_edit (block, s);
    return left;
}

// Presets of older formats take the values of the amp's current model for what changed meaning.
void amp_upgrade_format (fx_block* block, int image_version)
{
    amp_state* s = amp_of (block);
    const amp_model_record& r = model_of (s);
    if (image_version < 50)
    {
        amp_set_param (block, AMP_BPLUS, MODE_SET, r.bplus_capacitance);
        amp_set_param (block, AMP_BRIGHT_CAP, MODE_SET, r.bright_cap);
        const bool bit2 = block->params != nullptr && (block->params[AMP_SWITCH_WORD] & 4) != 0;
        amp_set_param (block, AMP_DEPTH, MODE_SET, bit2 ? 0.5f : r.depth);
    }
    if (image_version < 51)
        amp_set_param (block, AMP_PWR_TUBE_BIAS, MODE_SET, r.power_tube_bias);
}

const block_type_ops amp_ops = {
    amp_set_param, amp_load_defaults, amp_edit_page, amp_process,
    amp_init_state, amp_init_defaults, amp_prepare, amp_release, amp_upgrade_format,
};
