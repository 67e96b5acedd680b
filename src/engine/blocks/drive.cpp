#include "engine/blocks/drive.h"

#include "engine/blocks/drive_model_table.h"
#include "engine/blocks/waveshaper.h"

#include <cmath>
#include <new>

namespace
{
#define W(member) FX_STATE_WORD (drive_state, member)
} // namespace

const param_descriptor drive_descriptors[DRIVE_PARAM_COUNT] = {
    /*  0 TYPE       */ { W (type), 0x10, 0.0f, 21.0f, 1.0f },
    /*  1 DRIVE      */ { W (drive), 0x42, 0.316f, 1.0f, 10.0f },
    /*  2 TONE       */ { W (tone), 0x22, 0.0f, 1.0f, 10.0f },
    /*  3 LEVEL      */ { W (level), 0x22, 0.0f, 1.0f, 10.0f },
    /*  4 MIX        */ { FX_WORD (mix), 0x50, 0.0f, 1.0f, 0.0f },
    /*  5 BYP MODE   */ { FX_WORD (bypass_mode), 0x80, 0.0f, 2.0f, 0.0f },
    /*  6 SLEW LIMIT */ { W (slew_limit), 0x42, 0.1f, 1.0f, 10.0f },
    /*  7 bypass     */ { 0, 0x0, 0.0f, 0.0f, 0.0f },
    /*  8 LOW CUT    */ { W (low_cut), 0x231, 20.0f, 2000.0f, 1.0f },
    /*  9 HIGH CUT   */ { W (high_cut), 0x231, 200.0f, 20000.0f, 1.0f },
    /* 10 CLIP TYPE  */ { W (clip_type), 0x10, 0.0f, 7.0f, 1.0f },
    /* 11 BIAS       */ { W (bias), 0x22, -1.0f, 1.0f, 1.0f },
    /* 12 BASS       */ { W (bass), 0x121, -12.0f, 12.0f, 1.0f },
    /* 13 MID        */ { W (mid), 0x121, -12.0f, 12.0f, 1.0f },
    /* 14 MID FREQ   */ { W (mid_freq), 0x231, 200.0f, 2000.0f, 1.0f },
    /* 15 TREB       */ { W (treble), 0x121, -12.0f, 12.0f, 1.0f },
};

const float drive_defaults[DRIVE_PARAM_COUNT] = {
    0.0f, 0.562f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 20.0f, 10000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 636.0f, 0.0f,
};

namespace
{
const modulation_descriptor drive_modulation[] = {
    { FX_WORD (mix), MOD_MIX, 0.0f, 1.0f },
    { W (drive), MOD_TAPER, 0.316f, 1.0f },
    { W (tone), MOD_LINEAR, 0.0f, 1.0f },
    { W (level), MOD_LINEAR, 0.0f, 1.0f },
};
constexpr int DRIVE_MODULATION_ROWS = (int) (sizeof drive_modulation / sizeof drive_modulation[0]);

float scaled (float hz)
{
    return hz * oversampling_factor_inverse;
}

void design_kind (first_order_record* r, int kind, float hz)
{
    r->kind = kind;
    r->frequency = hz;
    filter_design (r);
}

void design_corners (first_order_record* r, float zero_hz, float pole_hz, int unity_at_nyquist)
{
    biquad_coefficients d {};
    filter_first_order_design (&d, zero_hz, pole_hz, unity_at_nyquist);
    filter_store_sections (r, &d, &d);
}

void update_level (drive_state* s)
{
    const float x = s->level * 255.0f;
    const int i = trunc_clamped ((double) x, 0, DRIVE_LEVEL_TABLE_SIZE - 1); // NaN lands on 0
    s->output_level_gain = level_table[i];
}

void update_dc_correction (drive_state* s)
{
    s->dc_correction = waveshaper_rest_output (fxi::table_index (s->clip_type, DRIVE_CLIP_TYPE_COUNT), s->bias);
}

void update_bands (drive_state* s)
{
    s->eq_bands[0].gain = s->bass;
    s->eq_bands[1].gain = s->mid;
    s->eq_bands[1].frequency = s->mid_freq;
    s->eq_bands[2].gain = s->treble;
    for (filter_record& f : s->eq_bands)
        filter_update (&f);
}

void refresh_states (drive_state* s)
{
    for (int k = 0; k < 3; ++k)
    {
        fxi::iir_state_load_slot1 (&s->model_filter_states[k][0], s->model_filters[k]);
        fxi::iir_state_load_slot2 (&s->model_filter_states[k][1], s->model_filters[k]);
    }
    for (int i = 0; i < DRIVE_FIRST_ORDER_RUN; ++i)
        fxi::first_order_state_load (&s->section_states[i], s->sections[i].raw1);
    fxi::fir_state_set (&s->interpolator, interp_fir_taps, oversampling_factor * taps_per_factor, oversampling_factor, 1);
    fxi::fir_state_set (&s->decimator, decim_fir_taps, oversampled_tap_count, 1, oversampling_factor);
}

void design_dc_blockers (drive_state* s)
{
    design_kind (&s->sections[DRIVE_SECTION_DC_BLOCK_1], 1, scaled (10.0f));
    design_kind (&s->sections[DRIVE_SECTION_DC_BLOCK_2], 1, scaled (10.0f));
}

const char* const drive_tab_texts[2] = { "PAGE1", "PAGE2" };
const page_knob page1_knobs[5] = { { DRIVE_TYPE, "TYPE", "", -1, 22 }, { DRIVE_DRIVE, "DRIVE", "", 201, 0 },
                                   { DRIVE_TONE, "TONE", "", 202, 0 }, { DRIVE_LEVEL, "LEVEL", "", 203, 0 },
                                   { DRIVE_MIX, "MIX", "", 200, 0 } };
const page_knob page2_knobs[6] = { { DRIVE_LOW_CUT, "LOW", "CUT", -1, 0 }, { DRIVE_HIGH_CUT, "HIGH", "CUT", -1, 0 },
                                   { DRIVE_CLIP_TYPE, "CLIP", "TYPE", -1, 8 }, { DRIVE_SLEW_LIMIT, "SLEW", "LIMIT", -1, 0 },
                                   { DRIVE_BIAS, "BIAS", "", -1, 0 },
                                   { DRIVE_BYPASS_MODE, "BYP", "MODE", 255, 0, 0.5f, 0.25f } };
const page_knob eq_page_knobs[4] = { { DRIVE_BASS, "BASS", "", -1, 0 }, { DRIVE_MID, "MID", "", -1, 0 },
                                     { DRIVE_MID_FREQ, "MID", "FREQ", -1, 0 }, { DRIVE_TREB, "TREB", "", -1, 0 } };
} // namespace

void drive_fill_level_table()
{
    for (int i = 0; i < DRIVE_LEVEL_TABLE_SIZE; ++i)
    {
        const float x = (float) i / 255.0f;
        level_table[i] = 4.0f * x * x;
    }
}

void drive_update_tone (fx_block* block)
{
    drive_state* s = drive_of (block);
    const drive_model_record& r = drive_model_at (s->type);
    const float* k = r.tone_k;
    const float t = s->tone;
    first_order_record* tone = &s->sections[DRIVE_SECTION_TONE];
    biquad_coefficients d {};
    switch (s->tone_type)
    {
        case 0:
        {
            const float v = (float) std::cos ((double) (1.0f - t) * ENGINE_PI / 2.0);
            const float rr = (1.0f - v) * k[0];
            const float corner = 1.0f / ((k[1] + rr) * (float) ENGINE_TWO_PI * k[4]);
            filter_prototype_init (&d, corner);
            break;
        }
        case 1:
        {
            const float a = k[0] * t, b = k[0] * (1.0f - t);
            const float g = a * b + a * k[2] + k[2] * b;
            const float base = k[0] / (float) ENGINE_TWO_PI;
            const float f1 = base / ((a * k[3] + g) * k[4]);
            const float f2 = base / ((k[1] * b + g) * k[4]);
            filter_first_order_design (&d, f1, f2, 0);
            break;
        }
        default:
        {
            const float w = pow_float (4.0f, t) / 2.0f;
            filter_first_order_design (&d, k[0] / w, k[0] * w, 0);
            break;
        }
    }
    filter_store_sections (tone, &d, &d);
}

void drive_load_model (fx_block* block, int mode)
{
    drive_state* s = drive_of (block);
    const drive_model_record& r = drive_model_at (s->type);
    s->model_constant = r.model_constant;
    for (int k = 0; k < 3; ++k)
    {
        filter_record& f = s->model_filters[k];
        f.type = r.filters[k].type;
        f.frequency = r.filters[k].frequency;
        f.Q = r.filters[k].q;
        f.gain = r.filters[k].gain;
        filter_update (&f);
        s->model_filter_flags[k] = r.filters[k].flag;
    }
    design_corners (&s->sections[DRIVE_SECTION_MODEL], r.section_zero, r.section_pole, 1);
    s->model_flag = r.model_flag;
    s->tone_type = r.tone_type;

    drive_set_param (block, DRIVE_TONE, MODE_REFRESH, 0.0f);
    drive_set_param (block, DRIVE_DRIVE, MODE_REFRESH, 0.0f);

    if (mode != MODE_REFRESH)
    {
        drive_set_param (block, DRIVE_SLEW_LIMIT, MODE_SET, r.slew_limit);
        drive_set_param (block, DRIVE_LOW_CUT, MODE_SET, r.low_cut);
        drive_set_param (block, DRIVE_HIGH_CUT, MODE_SET, r.high_cut);
        drive_set_param (block, DRIVE_CLIP_TYPE, MODE_SET, (float) r.clip_type);
        drive_set_param (block, DRIVE_BIAS, MODE_SET, r.bias);
    }
}

void drive_set_param (fx_block* block, int index, int mode, float value)
{
    drive_state* s = drive_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < DRIVE_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = drive_defaults[index];
    }
    if (index >= 0 && index < DRIVE_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, drive_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + DRIVE_MODULATION_ROWS)
        block_set_modulated_param (block, index, drive_modulation, DRIVE_MODULATION_ROWS, mode, value);

    switch (index)
    {
        case DRIVE_TYPE:
        {
            char name[13] = {};
            const drive_model_record& r = drive_model_at (s->type);
            for (int i = 0; i < 12 && r.name[i] != 0; ++i)
                name[i] = r.name[i];
            copy_param_text (DRIVE_TYPE, name);
            drive_load_model (block, mode);
            update_dc_correction (s);
            break;
        }
        case DRIVE_DRIVE:
        {
            const drive_model_record& r = drive_model_at (s->type);
            float corner = s->drive > 0.0f ? r.gain_corner / s->drive : r.gain_ceiling;
            if (! (corner <= r.gain_ceiling))
                corner = r.gain_ceiling;
            design_kind (&s->sections[DRIVE_SECTION_GAIN_LOWPASS], 0, corner);
            break;
        }
        case DRIVE_TONE:
        case 202:
            drive_update_tone (block);
            break;
        case DRIVE_LEVEL:
        case 203:
            update_level (s);
            break;
        case DRIVE_SLEW_LIMIT:
        {
            const float c = pow_float (20.0f, 1.0f - s->slew_limit);
            const float lo = oversampling_factor_inverse * 2000.0f * c;
            const float hi = oversampling_factor_inverse * 40000.0f;
            design_corners (&s->sections[DRIVE_SECTION_PRE_EMPHASIS], lo, hi, 0);
            design_corners (&s->sections[DRIVE_SECTION_DE_EMPHASIS], hi, lo, 0);
            break;
        }
        case DRIVE_LOW_CUT:
            design_kind (&s->sections[DRIVE_SECTION_INPUT_HIGHPASS], 1, s->low_cut);
            break;
        case DRIVE_HIGH_CUT:
            design_kind (&s->sections[DRIVE_SECTION_OUTPUT_LOWPASS], 0, scaled (s->high_cut));
            break;
        case DRIVE_CLIP_TYPE:
            copy_param_text (DRIVE_CLIP_TYPE, drive_clip_type_names[fxi::table_index (s->clip_type, DRIVE_CLIP_TYPE_COUNT)]);
            update_dc_correction (s);
            break;
        case DRIVE_BIAS:
            update_dc_correction (s);
            break;
        case DRIVE_BASS: case DRIVE_MID: case DRIVE_MID_FREQ: case DRIVE_TREB:
            update_bands (s);
            break;
        case PARAM_INDEX_BYPASS:
            if (block->params != nullptr)
                param_step_toggle (&block->params[DRIVE_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value));
            break;
        default:
            break;
    }
    refresh_states (s);
}

void drive_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < DRIVE_PARAM_COUNT; ++i)
        drive_set_param (block, i, mode, drive_defaults[i]);
    if (mode == MODE_SET)
        drive_set_param (block, DRIVE_TYPE, MODE_SET, drive_defaults[DRIVE_TYPE]);
}

int drive_edit_page (fx_block* block, int event)
{
    drive_state* s = drive_of (block);
    if (block_page_open (block, event, &s->page, 1, drive_load_defaults))
        return 1;
    lcd_draw_tab_bar (drive_tab_texts, 2, s->page.tab);
    if (s->page.tab == 1)
        return page_knob_row (block, event, &s->page.cursor, page2_knobs, 6, 11, 21, 33, 9, 1);
    return page_knob_row (block, event, &s->page.cursor, page1_knobs, 5, 15, 24, 33, 9, 1);
}

int drive_eq_page (fx_block* block, int event)
{
    drive_state* s = drive_of (block);
    const int count = (int) (sizeof (eq_page_knobs) / sizeof (eq_page_knobs[0]));
    if (s->page.cursor < 0 || s->page.cursor >= count)
        s->page.cursor = 0;
    s->page.cursor = value_wrap_step (event, s->page.cursor, count - 1);
    if ((event == PANEL_INCREMENT || event == PANEL_DECREMENT) && block->set_param != nullptr)
        block->set_param (block, eq_page_knobs[s->page.cursor].index, event, 0.0f);
    // The equaliser's knobs are never drawn: the page shows the block's title alone.
    page_begin (block);
    return 0;
}

void drive_process (fx_block*)
{
}

void drive_init_state (fx_block* block)
{
    drive_state* s = drive_of (block);
    new (s) drive_state {};
    drive_fill_level_table();
    block->mix = 1.0f;
    block->second_switch = 0;
    s->sections[DRIVE_SECTION_GAIN_LOWPASS].kind = 0;
    s->sections[DRIVE_SECTION_INPUT_HIGHPASS].kind = 1;
    s->sections[DRIVE_SECTION_OUTPUT_LOWPASS].kind = 0;
    const int band_types[3] = { 4, 6, 5 };
    const float band_freqs[3] = { 200.0f, 600.0f, 2000.0f };
    for (int i = 0; i < 3; ++i)
    {
        s->eq_bands[i].type = band_types[i];
        s->eq_bands[i].frequency = band_freqs[i];
        s->eq_bands[i].Q = 0.707f;
    }
    design_dc_blockers (s);
    s->oversampling_positions[0] = s->oversampling_positions[1] = 0;
}

void drive_init_defaults (fx_block* block)
{
    for (int i = 1; i < DRIVE_PARAM_COUNT; ++i)
        drive_set_param (block, i, MODE_SET, drive_defaults[i]);
    drive_set_param (block, DRIVE_TYPE, MODE_SET, 0.0f);
    block->bypassed = 0;
    refresh_states (drive_of (block));
}

void drive_prepare (fx_block* block)
{
    drive_state* s = drive_of (block);
    s->oversampling_positions[0] = s->oversampling_positions[1] = 0;
    design_dc_blockers (s);
    // Re-derive the model and every parameter at the new rate from the stored words: the user's
    // slew, cuts, clip type and bias stay as they were.
    drive_load_model (block, MODE_REFRESH);
    for (int i = 1; i < DRIVE_PARAM_COUNT; ++i)
        drive_set_param (block, i, MODE_REFRESH, 0.0f);
    refresh_states (s);
}

// Presets older than format 50 set their type again, with the model's recommended settings.
void drive_upgrade_format (fx_block* block, int image_version)
{
    if (image_version < 50)
        drive_set_param (block, DRIVE_TYPE, MODE_SET, (float) drive_of (block)->type);
}

const block_type_ops drive_ops = {
    drive_set_param, drive_load_defaults, drive_edit_page, drive_process,
    drive_init_state, drive_init_defaults, drive_prepare, nullptr, drive_upgrade_format,
};
