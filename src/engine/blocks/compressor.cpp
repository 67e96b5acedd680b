#include "engine/blocks/compressor.h"

#include <cmath>

#include <new>

namespace
{
#define W(member) FX_STATE_WORD (compressor_state, member)
} // namespace

const param_descriptor compressor_descriptors[COMPRESSOR_PARAM_COUNT] = {
    /*  0 THRSH    */ { W (threshold), 0x121, -80.0f, 0.0f, 1.0f },
    /*  1 RATIO    */ { W (ratio), 0x41, 1.0f, 20.0f, 1.0f },
    /*  2 ATT      */ { W (attack), 0x40, 10.0f, 1000.0f, 1.0f },
    /*  3 REL      */ { W (release), 0x40, 1.0f, 100.0f, 1.0f },
    /*  4 LEVEL    */ { FX_WORD (level_db), 0x121, -20.0f, 20.0f, 1.0f },
    /*  5 KNEE     */ { W (knee), 0x10, 0.0f, 3.0f, 1.0f },
    /*  6 MAKEUP   */ { W (makeup), 0x10, 0.0f, 1.0f, 1.0f },
    /*  7 DETECT   */ { W (detect), 0x10, 0.0f, 2.0f, 1.0f },
    /*  8 FILTER   */ { W (detector_filter.frequency), 0x230, 10.0f, 1000.0f, 1.0f },
    /*  9 bypass   */ { 0, 0x0, 0.0f, 0.0f, 1.0f },
    /* 10 SCSEL    */ { W (scsel), 0x10, 0.0f, 6.0f, 1.0f },
    /* 11 MIX      */ { FX_WORD (mix), 0x22, 0.0f, 1.0f, 100.0f },
    /* 12 TYPE     */ { W (type), 0x10, 0.0f, 1.0f, 1.0f },
    /* 13 BYP MODE */ { FX_WORD (bypass_mode), 0x80, 0.0f, 2.0f, 1.0f },
    /* 14 time     */ { W (time), 0x24, 0.0f, 0.002f, 1000.0f },
    /* 15 switch   */ { W (switch15), 0x10, 0.0f, 1.0f, 1.0f },
};

const float compressor_defaults[COMPRESSOR_PARAM_COUNT] = {
    -40.0f, 2.0f, 100.0f, 10.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0005f, 1.0f,
};

namespace
{
const char* const knee_names[4] = { "HARD", "SOFT", "SOFTER", "SOFTEST" };
const float knee_widths[4] = { 5.0f, 5.0f, 10.0f, 20.0f };
const char* const detect_names[3] = { "RMS", "PEAK", "RMS + PEAK" };
const char* const scsel_names[7] = { "NONE", "ROW1", "ROW2", "ROW3", "ROW4", "INPUT1", "INPUT2" };
const char* const type_names[2] = { "STUDIO", "PEDAL" };
constexpr float E = 2.7182817f;

const char* const studio_tab_texts[3] = { "PG1", "PG2", "PG3" };
const char* const pedal_tab_texts[2] = { "PG1", "PG2" };
const page_knob main_knobs[2] = { { CPR_TYPE, "TYPE", "", -1, 2 }, { CPR_SWITCH, "", "", -1, 2 } };
const page_knob studio_knobs[5] = { { CPR_THRESHOLD, "THRSH", "", -1, 0 }, { CPR_RATIO, "RATIO", "", -1, 0 },
                                    { CPR_ATTACK, "ATT", "", -1, 0 }, { CPR_RELEASE, "REL", "", -1, 0 },
                                    { CPR_LEVEL, "LEVEL", "", -1, 0 } };
const page_knob pedal_knobs[4] = { { CPR_RATIO, "SUST", "", -1, 0 }, { CPR_ATTACK, "ATT", "", -1, 0 },
                                   { CPR_RELEASE, "REL", "", -1, 0 }, { CPR_LEVEL, "LEVEL", "", -1, 0 } };
const page_knob options_knobs[5] = { { CPR_KNEE, "KNEE", "", -1, 4 }, { CPR_MAKEUP, "MAKEUP", "", -1, 2 },
                                     { CPR_DETECT, "DETECT", "", -1, 3 }, { CPR_FILTER, "FILTER", "", -1, 0 },
                                     { CPR_SCSEL, "SCSEL", "", -1, 7 } };
} // namespace

void compressor_set_param (fx_block* block, int index, int mode, float value)
{
    compressor_state* s = compressor_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < COMPRESSOR_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = compressor_defaults[index];
    }
    if (index >= 0 && index < COMPRESSOR_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, compressor_descriptors, mode, value);

    const float sr = sample_rate > 0.0f ? sample_rate : 48000.0f;
    switch (index)
    {
        case CPR_ATTACK:
            s->attack_coeff = pow_float (E, -s->attack / sr);
            s->smoothing_coeff = pow_float (E, -(s->attack * 0.025f + 2.0f) / sr);
            break;
        case CPR_RELEASE:
            s->release_coeff = pow_float (E, -s->release / sr);
            break;
        case CPR_LEVEL:
            block_update_output_gain (block);
            break;
        case CPR_KNEE:
            copy_param_text (CPR_KNEE, knee_names[fxi::table_index (s->knee, 4)]);
            break;
        case CPR_MAKEUP:
            copy_param_text (CPR_MAKEUP, off_on_texts[fxi::table_index (s->makeup, 2)]);
            break;
        case CPR_DETECT:
            copy_param_text (CPR_DETECT, detect_names[fxi::table_index (s->detect, 3)]);
            break;
        case CPR_SCSEL:
            copy_param_text (CPR_SCSEL, scsel_names[fxi::table_index (s->scsel, 7)]);
            break;
        case CPR_TYPE:
            copy_param_text (CPR_TYPE, type_names[fxi::table_index (s->type, 2)]);
            break;
        case CPR_FILTER:
            filter_design (&s->detector_filter);
            break;
        case PARAM_INDEX_BYPASS:
            if (block->params != nullptr)
                param_step_toggle (&block->params[CPR_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value));
            break;
        default:
            break;
    }

    // The values that depend on several parameters.
    if (s->ratio > 0.0f)
        s->inverse_ratio = 1.0f / s->ratio;
    const float d = -30.0f - s->threshold;
    float boost = s->ratio > 0.0f ? d - d / s->ratio : 0.0f;
    if (boost < 0.0f)
        boost = 0.0f;
    if (boost > 30.0f)
        boost = 30.0f;
    s->makeup_gain = pow_float (10.0f, 0.05f * boost);
    const float w = knee_widths[fxi::table_index (s->knee, 4)];
    const float h = w / 2.0f;
    s->knee_coeff = s->ratio > 0.0f ? (h / s->ratio - h) / (w * w) : 0.0f;
    fxi::first_order_state_load (&s->detector_state, s->detector_filter.raw1);
}

void compressor_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < COMPRESSOR_PARAM_COUNT; ++i)
        compressor_set_param (block, i, mode, compressor_defaults[i]);
    compressor_state* s = compressor_of (block);
    s->running_gain = 1.0f;
    s->detector = 0.001f;
}

int compressor_page_tab_count (fx_block* block)
{
    return compressor_of (block)->type == 0 ? 3 : 2;
}

void compressor_draw_gain_meter (fx_block* block)
{
    const float gain = compressor_of (block)->current_gain;
    float db = gain > 0.0f && std::isfinite (gain) ? 20.0f * std::log10 (gain) : -30.0f;
    db = db < -30.0f ? -30.0f : db;
    lcd_draw_meter_bar (36, 53, 7, 54, (db + 30.0f) / 30.0f, "GAIN");
}

int compressor_edit_page (fx_block* block, int event)
{
    compressor_state* s = compressor_of (block);
    panel_redraw = 1;   // the meter moves with the signal
    const bool studio = s->type == 0;
    if (block_page_open (block, event, &s->page, studio ? 2 : 1, compressor_load_defaults))
        return 1;
    lcd_draw_tab_bar (studio ? studio_tab_texts : pedal_tab_texts, studio ? 3 : 2, s->page.tab);
    int left = 0;
    if (s->page.tab == 0)
        // No modifier page opens from here: neither knob has a target.
        left = page_knob_row (block, event, &s->page.cursor, main_knobs, 2, 42, 42, 33, 9, 1);
    else if (s->page.tab == 1 && studio)
        left = page_knob_row (block, event, &s->page.cursor, studio_knobs, 5, 15, 24, 33, 9, 1);
    else if (s->page.tab == 1)
        left = page_knob_row (block, event, &s->page.cursor, pedal_knobs, 4, 19, 29, 33, 9, 1);
    else
        left = page_knob_row (block, event, &s->page.cursor, options_knobs, 5, 15, 24, 33, 9, 1);
    if (left == 0)
        compressor_draw_gain_meter (block);
    return left;
}

void compressor_process (fx_block*)
{
}

void compressor_signal_routine (fx_block* block)
{
    if (block == nullptr || block->buffer_left == nullptr || block->buffer_right == nullptr || block_length <= 0)
        return;
    compressor_state* s = compressor_of (block);
    float* left = block->buffer_left;
    float* right = block->buffer_right;
    const float c = s->smoothing_coeff;
    const float slope = (s->ratio - 1.0f) * 20.0f;
    const float wet_scale = 2.0f * block->output_gain * block->mix;
    const float dry_scale = 1.0f - block->mix;
    float gain = std::isfinite (s->running_gain) ? s->running_gain : 1.0f;
    float detector = std::isfinite (s->detector) ? s->detector : 0.0f;
    float peak = std::isfinite (s->peak) ? s->peak : 0.0f;
    for (int i = 0; i < block_length; ++i)
    {
        const float dry = (left[i] + right[i]) * 0.5f;
        const float x = dry * gain;
        float e = std::fabs (x);
        if (s->detect != 0)
        {
            peak = (peak > e ? peak : e) * 0.99f;
            e = peak;
        }
        detector = c * detector + (1.0f - c) * e;
        const float next = 1.0f - detector * slope;
        gain = next > 0.001f ? next : 0.001f;   // also catches a NaN
        const float out = x * wet_scale + dry * dry_scale;
        left[i] = out;
        right[i] = out;
    }
    s->running_gain = gain;
    s->detector = detector;
    s->peak = peak;
    s->current_gain = gain;
}

void compressor_init_state (fx_block* block)
{
    compressor_state* s = compressor_of (block);
    new (s) compressor_state {};
    s->current_gain = 0.0f;
    s->detector_filter.kind = 1;
    s->detector_filter.frequency = 100.0f;
    filter_design (&s->detector_filter);
    fxi::first_order_state_load (&s->detector_state, s->detector_filter.raw1);
}

// The attack and release coefficients follow the sample rate: derived again from the stored steps.
void compressor_prepare (fx_block* block)
{
    compressor_set_param (block, CPR_ATTACK, MODE_REFRESH, 0.0f);
    compressor_set_param (block, CPR_RELEASE, MODE_REFRESH, 0.0f);
}

const block_type_ops compressor_ops = {
    compressor_set_param, compressor_load_defaults, compressor_edit_page, compressor_process,
    compressor_init_state, nullptr, compressor_prepare, nullptr, nullptr,
};
