#include "engine/blocks/delay.h"

#include "engine/core/looper_gen1.h"
#include "platform/dsp/DspPrimitives.h"

#include <new>

namespace
{
#define W(member) FX_STATE_WORD (delay_state, member)
constexpr float TIME_MIN = 0.001f, TIME_MAX = 8.0f, TIME_RESOLUTION = 0.001f;
constexpr float LFO_MIN[2] = { 0.1f, 0.2f };
constexpr float LFO_MAX[2] = { 10.0f, 20.0f };
constexpr float E = 2.7182817f;
} // namespace

const param_descriptor delay_descriptors[DELAY_PARAM_COUNT] = {
    /*  0 TYPE           */ { W (type), 0x10, 0.0f, 5.0f, 1.0f },
    /*  1 TIME (fine)    */ { W (time), 0x0, TIME_MIN, TIME_MAX, 1000.0f },
    /*  2 (fine, low)    */ { 0, 0x0, 0.0f, 0.0f, 1.0f },
    /*  3 RATIO          */ { W (ratio), 0x22, 0.01f, 1.0f, 100.0f },
    /*  4 FEEDBACK       */ { W (feedback), 0x22, 0.0f, 1.0f, 100.0f },
    /*  5 FEEDBACK L     */ { W (feedback_l), 0x22, 0.0f, 1.0f, 100.0f },
    /*  6 FEEDBACK R     */ { W (feedback_r), 0x22, 0.0f, 1.0f, 100.0f },
    /*  7 ECHO PAN       */ { W (echo_pan), 0x22, 0.0f, 1.0f, 100.0f },
    /*  8 SPREAD         */ { W (spread), 0x22, 0.0f, 1.0f, 100.0f },
    /*  9 TEMPO          */ { W (tempo), 0x10, 0.0f, 29.0f, 1.0f },
    /* 10 LOWCUT FREQ    */ { W (low_cut), 0x231, 20.0f, 2000.0f, 1.0f },
    /* 11 HIGHCUT FREQ   */ { W (high_cut), 0x230, 200.0f, 20000.0f, 1.0f },
    /* 12 LFO1 RATE (own)*/ { W (lfo_rate[0]), 0x0, 0.1f, 10.0f, 1.0f },
    /* 13 LFO2 RATE (own)*/ { W (lfo_rate[1]), 0x0, 0.2f, 20.0f, 1.0f },
    /* 14 LFO1 DEPTH     */ { W (lfo_depth[0]), 0x22, 0.0f, 1.0f, 100.0f },
    /* 15 LFO2 DEPTH     */ { W (lfo_depth[1]), 0x22, 0.0f, 1.0f, 100.0f },
    /* 16 DRIVE          */ { W (drive), 0x42, 0.01f, 1.0f, 10.0f },
    /* 17 MIX            */ { FX_WORD (mix), 0x50, 0.0f, 1.0f, 0.0f },
    /* 18 LEVEL          */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, 0.0f },
    /* 19 BAL            */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, 0.0f },
    /* 20 BYP MODE       */ { FX_WORD (bypass_mode), 0xa0, 0.0f, 4.0f, 0.0f },
    /* 21 GLBL MIX       */ { FX_WORD (second_switch), 0xb0, 0.0f, 1.0f, 0.0f },
    /* 22 bypass         */ { 0, 0x0, 0.0f, 0.0f, 0.0f },
    /* 23 INGAIN         */ { W (ingain), 0x22, 0.0f, 1.0f, 100.0f },
    /* 24 LFO1 TYPE      */ { W (lfo_type[0]), 0x10, 0.0f, 8.0f, 1.0f },
    /* 25 LFO2 TYPE      */ { W (lfo_type[1]), 0x10, 0.0f, 8.0f, 1.0f },
    /* 26 TIME R (fine)  */ { W (time_r), 0x0, TIME_MIN, TIME_MAX, 1000.0f },
    /* 27 (fine, low)    */ { 0, 0x0, 0.0f, 0.0f, 1.0f },
    /* 28 MASTER FEEDBK  */ { W (master_feedback), 0x22, 0.0f, 1.0f, 100.0f },
    /* 29 TEMPO R        */ { W (tempo_r), 0x10, 0.0f, 29.0f, 1.0f },
    /* 30 FEEDBACK L->R  */ { W (feedback_lr), 0x22, 0.0f, 1.0f, 100.0f },
    /* 31 FEEDBACK R->L  */ { W (feedback_rl), 0x22, 0.0f, 1.0f, 100.0f },
    /* 32 LEVEL L        */ { W (level_l), 0x22, 0.0f, 1.0f, 100.0f },
    /* 33 LEVEL R        */ { W (level_r), 0x22, 0.0f, 1.0f, 100.0f },
    /* 34 PAN L          */ { W (pan_l), 0x22, -1.0f, 1.0f, 50.0f },
    /* 35 PAN R          */ { W (pan_r), 0x22, -1.0f, 1.0f, 50.0f },
    /* 36 LFO1 PHASE     */ { W (lfo_phase[0]), 0x22, 0.0f, 3.14159f, 1.0f },
    /* 37 LFO2 PHASE     */ { W (lfo_phase[1]), 0x22, 0.0f, 3.14159f, 1.0f },
    /* 38 XFADE TIME     */ { W (xfade_time), 0x21, 0.001f, 0.255f, 1000.0f },
    /* 39 RUN            */ { W (run), 0x10, 0.0f, 1.0f, 1.0f },
    /* 40 TRIG RESTART   */ { W (trig_restart), 0x10, 0.0f, 1.0f, 1.0f },
    /* 41 FILTER SLOPE   */ { W (filter_slope), 0x10, 0.0f, 2.0f, 1.0f },
    /* 42 DUCKER ATTEN   */ { W (ducker_atten), 0x121, 0.0f, 80.0f, 1.0f },
    /* 43 DUCKER THRSHLD */ { W (ducker_threshold), 0x121, -80.0f, 0.0f, 1.0f },
    /* 44 DUCKER REL     */ { W (ducker_release), 0x43, 0.001f, 1.0f, 1000.0f },
    /* 45 DEPTH RANGE    */ { W (depth_range), 0x10, 0.0f, 1.0f, 1.0f },
    /* 46 DIFFUSION      */ { W (diffusion), 0x22, 0.0f, 1.0f, 100.0f },
    /* 47 DIFF TIME      */ { W (diff_time), 0x22, 0.1f, 1.0f, 100.0f },
    /* 48 PHASE REV      */ { W (phase_rev), 0x10, 0.0f, 1.0f, 1.0f },
    /* 49 LFO1 TARGET    */ { W (lfo_target[0]), 0x10, 0.0f, 2.0f, 1.0f },
    /* 50 LFO2 TARGET    */ { W (lfo_target[1]), 0x10, 0.0f, 2.0f, 1.0f },
    /* 51 LFO1 TEMPO     */ { W (lfo_tempo[0]), 0x10, 0.0f, 29.0f, 1.0f },
    /* 52 LFO2 TEMPO     */ { W (lfo_tempo[1]), 0x10, 0.0f, 29.0f, 1.0f },
};

const float delay_defaults[DELAY_PARAM_COUNT] = {
    1.0f, 0.5f, 0.0f, 1.0f, 0.1f, 0.1f, 0.1f, 0.5f, 1.0f, 0.0f, 20.0f, 20000.0f, 0.5f, 5.0f, 0.0f, 0.0f, 0.0f,
    0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
    -1.0f, 1.0f, 0.0f, 0.0f, 0.01f, 1.0f, 0.0f, 0.0f, 0.0f, -40.0f, 0.01f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f,
};

const char* const delay_type_names[6] = { "MONO", "STEREO", "PING-PONG", "DUAL", "REVERSE", "LOOPER" };

namespace
{
const modulation_descriptor delay_modulation[] = {
    { FX_WORD (mix), MOD_MIX, 0.0f, 1.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
    { W (time), MOD_LINEAR, TIME_MIN, TIME_MAX },
    { W (time_r), MOD_LINEAR, TIME_MIN, TIME_MAX },
    { W (feedback), MOD_LINEAR, 0.0f, 1.0f },
    { W (echo_pan), MOD_LINEAR, 0.0f, 1.0f },
    { W (spread), MOD_LINEAR, 0.0f, 1.0f },
    { W (ingain), MOD_LINEAR, 0.0f, 1.0f },
    { W (ratio), MOD_LINEAR, 0.0f, 1.0f },
    { 0, MOD_NONE, 0.0f, 0.0f },          // 210 RUN: its own case
    { W (level_l), MOD_LINEAR, 0.0f, 1.0f },
    { W (level_r), MOD_LINEAR, 0.0f, 1.0f },
    { W (master_feedback), MOD_LINEAR, 0.0f, 1.0f },
};
constexpr int DELAY_MODULATION_ROWS = (int) (sizeof delay_modulation / sizeof delay_modulation[0]);

const char* const slope_names[3] = { "6 dB/OCT", "12 dB/OCT", "18 dB/OCT" };
const char* const depth_range_names[2] = { "LOW", "HIGH" };
const char* const target_names[3] = { "BOTH", "LEFT", "RIGHT" };

float tempo_time (int division)
{
    float t = 0.0f;
    param_apply_linear (&t, MODE_SET, tempo_division_seconds (fxi::table_index (division, 30)), TIME_MIN, TIME_MAX);
    return t;
}

float tempo_lfo_rate (int lfo, int division)
{
    float r = tempo_division_rate (fxi::table_index (division, 30));
    return r < LFO_MIN[lfo] ? LFO_MIN[lfo] : r > LFO_MAX[lfo] ? LFO_MAX[lfo] : r;
}

void update_lfo_amounts (delay_state* s)
{
    for (int i = 0; i < 2; ++i)
    {
        float a = s->lfo_rate[i] > 0.0f ? s->lfo_depth[i] / s->lfo_rate[i] : 9.9999f;
        s->lfo_amount[i] = a < 9.9999f ? a : 9.9999f;
    }
}

void update_filters (delay_state* s)
{
    const float q = s->filter_slope == 2 ? 1.0f : 0.707f;
    s->low_cut_filter.frequency = s->low_cut;
    s->low_cut_filter.Q = q;
    s->high_cut_filter.frequency = s->high_cut;
    s->high_cut_filter.Q = q;
    filter_update (&s->low_cut_filter);
    filter_update (&s->high_cut_filter);
    s->first_order[0].frequency = s->low_cut;
    s->first_order[1].frequency = s->high_cut;
    filter_design (&s->first_order[0]);
    filter_design (&s->first_order[1]);
}

void refresh_states (delay_state* s)
{
    for (int i = 0; i < 4; ++i)
    {
        fxi::first_order_state_load (&s->first_order_states[i][0], s->first_order[i].raw1);
        fxi::first_order_state_load (&s->first_order_states[i][1], s->first_order[i].raw2);
    }
    fxi::iir_state_load_slot1 (&s->filter_states[0][0], s->low_cut_filter);
    fxi::iir_state_load_slot2 (&s->filter_states[0][1], s->low_cut_filter);
    fxi::iir_state_load_slot1 (&s->filter_states[1][0], s->high_cut_filter);
    fxi::iir_state_load_slot2 (&s->filter_states[1][1], s->high_cut_filter);
}

// The fine time on two step words; while the time follows the tempo its step follows too and the
// value stays the tempo's.
void step_time (fx_block* block, float* time, int word, int tempo, int mode, float value)
{
    if (block->params == nullptr)
        return;
    if (tempo != 0)
    {
        const float t = tempo_time (tempo);
        param_step_fine (&block->params[word], time, MODE_SET, t, TIME_MIN, TIME_MAX, TIME_RESOLUTION);
        *time = t;
    }
    else
        param_step_fine (&block->params[word], time, mode, value, TIME_MIN, TIME_MAX, TIME_RESOLUTION);
    if (*time > TIME_MAX)
        *time = TIME_MAX;
}

void step_lfo_rate (fx_block* block, delay_state* s, int lfo, int mode, float value)
{
    if (block->params == nullptr)
        return;
    int32_t* word = &block->params[DLY_LFO1_RATE + lfo];
    if (s->lfo_tempo[lfo] != 0)
    {
        const float r = tempo_lfo_rate (lfo, s->lfo_tempo[lfo]);
        param_step_log (word, &s->lfo_rate[lfo], MODE_SET, r, LFO_MIN[lfo], LFO_MAX[lfo]);
        s->lfo_rate[lfo] = r;
    }
    else
        param_step_log (word, &s->lfo_rate[lfo], mode, value, LFO_MIN[lfo], LFO_MAX[lfo]);
    s->lfo[lfo].rate = s->lfo_rate[lfo];
}

void make_private_line (fx_block* block, delay_state* s)
{
    const int main_line = block->id == 113 ? 2 : 0;
    const int length = 2 * engine_state.delay_buffer_lines[main_line].length;
    dsp_free (s->private_storage);
    s->private_storage = length > 0 ? dsp_malloc_float (length) : nullptr;
    delay_line_register (block, &s->private_line, s->private_storage, s->private_storage != nullptr ? length : 0);
    // Looper positions never point past the line they run in.
    for (int32_t& p : s->looper_positions)
        if (p < 0 || p >= s->private_line.length)
            p = 0;
}

constexpr float DIFFUSER_SCALE = 0.01f;   // seconds of the first stage at DIFF TIME 1
constexpr float DIFFUSER_RATIO = 0.7f;    // each stage against the one before
constexpr float DIFFUSER_GAIN = 0.707f;

// The diffuser's lines for the current rate: the first stage's longest length, plus one.
void make_diffuser (delay_state* s)
{
    delete[] s->diffuser_storage;
    const int capacity = trunc_clamped ((double) sample_rate * DIFFUSER_SCALE, 0, 1 << 20) + 2;
    s->diffuser_storage = new float[(size_t) capacity * 8]();
    s->diffuser_capacity = capacity;
    for (auto& channel : s->diffuser_positions)
        for (int32_t& p : channel)
            p = 0;
}

const page_knob main_knobs[2] = { { DLY_TYPE, "TYPE", "", -1, 0, 1.0f / 23.0f, 0.0f },
                                  { DLY_INGAIN, "INGAIN", "", 208, 0 } };
const int page_looper_params[5] = { 54, 55, 56, 57, 58 };
const int page_mono_params[8] = { 1, 4, 7, 9, 10, 11, 41, 16 };
const int page_stereo_params[11] = { 1, 3, 8, 28, 5, 6, 9, 10, 11, 41, 16 };
const int page_pingpong_params[8] = { 1, 4, 8, 9, 10, 11, 41, 16 };
const int page_dual_params[18] = { 32, 33, 1, 26, 8, 28, 9, 29, 5, 6, 30, 31, 34, 35, 10, 11, 41, 16 };
const int page_reverse_params[9] = { 1, 4, 7, 39, 40, 9, 38, 10, 11 };
const int page_mod_params[19] = { 24, 49, 12, 51, 14, 36, 25, 50, 13, 52, 15, 37, 45, 42, 43, 44, 46, 47, 48 };
const char* const looper_labels[5] = { "RECORD", "PLAY", "ONCE", "STACK", "REV" };
const char* const mono_labels[8] = { "TIME", "FEEDBACK", "ECHO PAN", "TEMPO", "LOWCUT FREQ", "HIGHCUT FREQ",
                                     "FILTER SLOPE", "DRIVE" };
const char* const stereo_labels[11] = { "TIME", "RATIO", "SPREAD", "MASTER FEEDBK", "FEEDBACK L", "FEEDBACK R",
                                        "TEMPO", "LOWCUT FREQ", "HIGHCUT FREQ", "FILTER SLOPE", "DRIVE" };
const char* const pingpong_labels[8] = { "TIME", "FEEDBACK", "SPREAD", "TEMPO", "LOWCUT FREQ", "HIGHCUT FREQ",
                                         "FILTER SLOPE", "DRIVE" };
const char* const dual_labels[18] = { "LEVEL L", "LEVEL R", "TIME L", "TIME R", "MASTER PAN", "MASTER FEEDBK",
                                      "TEMPO L", "TEMPO R", "FEEDBACK L->L", "FEEDBACK R->R", "FEEDBACK L->R",
                                      "FEEDBACK R->L", "PAN L", "PAN R", "LOWCUT FREQ", "HIGHCUT FREQ",
                                      "FILTER SLOPE", "DRIVE" };
const char* const reverse_labels[9] = { "TIME", "FEEDBACK", "ECHO PAN", "RUN", "TRIG RESTART", "TEMPO", "XFADE TIME",
                                        "LOWCUT FREQ", "HIGHCUT FREQ" };
const char* const mod_labels[19] = { "LFO1 TYPE", "LFO1 TARGET", "LFO1 RATE", "LFO1 TEMPO", "LFO1 DEPTH",
                                     "LFO1 PHASE", "LFO2 TYPE", "LFO2 TARGET", "LFO2 RATE", "LFO2 TEMPO",
                                     "LFO2 DEPTH", "LFO2 PHASE", "DEPTH RANGE", "DUCKER ATTEN", "DUCKER THRSHLD",
                                     "DUCKER REL TIME", "DIFFUSION", "DIFF TIME", "PHASE REV" };

// The modifier target of a parameter that a list row shows (-1 for none).
int row_target (int param)
{
    switch (param)
    {
        case 1: return 203;  case 26: return 204; case 4: return 205;  case 7: return 206;
        case 8: return 207;  case 23: return 208; case 3: return 209;  case 39: return 210;
        case 32: return 211; case 33: return 212; case 28: return 213;
        default: return -1;
    }
}

// A parameter list with each row's target, for the kit's list.
int delay_page_list (fx_block* block, int event, lcd_list* list, const int* params, const char* const* labels,
                     int count, bool marked)
{
    page_row rows[19];
    count = count > 19 ? 19 : count;
    for (int i = 0; i < count; ++i)
        rows[i] = page_row { params[i], labels[i], marked ? row_target (params[i]) : -1 };
    return page_list_marked (block, event, list, rows, count, 72, marked ? 114 : 0);
}

// The looper's switches as five on/off knobs; event 9 toggles the one under the cursor.
int delay_page_looper (fx_block* block, int event, delay_state* s)
{
    int32_t& cursor = s->page.cursor;
    cursor = value_wrap_step (event, cursor < 0 || cursor > 4 ? 0 : cursor, 4);
    if (event == PANEL_MODIFIER)
        delay_set_param (block, page_looper_params[cursor], MODE_SET, 0.0f);
    for (int k = 0; k < 5; ++k)
    {
        page_report_label (page_looper_params[k], looper_labels[k], "");
        lcd_draw_ring_knob (15 + 24 * k, 35, 9, s->looper_switches[k] != 0, k == cursor, looper_labels[k]);
    }
    return 0;
}
} // namespace

void delay_update_stereo_flag (fx_block* block)
{
    delay_state* s = delay_of (block);
    s->stereo = (s->type == DELAY_STEREO || s->type == DELAY_DUAL) ? 1 : 0;
}

int delay_looper_switch (fx_block* block, int param)
{
    const int i = param - DELAY_FIRST_LOOPER_PARAM;
    if (i < 0 || i >= DELAY_LOOPER_SWITCHES)
        return 0;
    return delay_of (block)->looper_switches[i];
}

void delay_set_param (fx_block* block, int index, int mode, float value)
{
    delay_state* s = delay_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < DELAY_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = delay_defaults[index];
    }
    if (index >= 0 && index < DELAY_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, delay_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + DELAY_MODULATION_ROWS)
        block_set_modulated_param (block, index, delay_modulation, DELAY_MODULATION_ROWS, mode, value);

    switch (index)
    {
        case DLY_TYPE:
            copy_param_text (DLY_TYPE, delay_type_names[fxi::table_index (s->type, 6)]);
            delay_update_stereo_flag (block);
            break;
        case DLY_TIME:
            step_time (block, &s->time, DLY_TIME, s->tempo, mode, value);
            break;
        case DLY_TIME_R:
            step_time (block, &s->time_r, DLY_TIME_R, s->tempo_r, mode, value);
            break;
        case DLY_TEMPO:
        case DLY_TEMPO_R:
            copy_param_text (index, tempo_division_names[fxi::table_index (index == DLY_TEMPO ? s->tempo : s->tempo_r, 30)]);
            delay_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            delay_set_param (block, index == DLY_TEMPO ? DLY_TIME : DLY_TIME_R, MODE_REFRESH, 0.0f);
            break;
        case DLY_LOWCUT:
        case DLY_HIGHCUT:
            update_filters (s);
            break;
        case DLY_FILTER_SLOPE:
            copy_param_text (DLY_FILTER_SLOPE, slope_names[fxi::table_index (s->filter_slope, 3)]);
            update_filters (s);
            break;
        case DLY_LFO1_RATE:
        case DLY_LFO2_RATE:
            step_lfo_rate (block, s, index - DLY_LFO1_RATE, mode, value);
            update_lfo_amounts (s);
            break;
        case DLY_LFO1_DEPTH:
        case DLY_LFO2_DEPTH:
            s->lfo[index - DLY_LFO1_DEPTH].depth = s->lfo_depth[index - DLY_LFO1_DEPTH];
            update_lfo_amounts (s);
            break;
        case DLY_LFO1_TYPE:
        case DLY_LFO2_TYPE:
            copy_param_text (index, fxi::lfo_type_names[fxi::table_index (s->lfo_type[index - DLY_LFO1_TYPE], 9)]);
            s->lfo[index - DLY_LFO1_TYPE].waveform = s->lfo_type[index - DLY_LFO1_TYPE];
            break;
        case DLY_RUN:
            copy_param_text (index, off_on_texts[fxi::table_index (s->run, 2)]);
            break;
        case DLY_TRIG_RESTART:
            copy_param_text (index, off_on_texts[fxi::table_index (s->trig_restart, 2)]);
            break;
        case DLY_PHASE_REV:
            copy_param_text (index, off_on_texts[fxi::table_index (s->phase_rev, 2)]);
            break;
        case DLY_DEPTH_RANGE:
            copy_param_text (index, depth_range_names[fxi::table_index (s->depth_range, 2)]);
            break;
        case DLY_LFO1_TARGET:
        case DLY_LFO2_TARGET:
            copy_param_text (index, target_names[fxi::table_index (s->lfo_target[index - DLY_LFO1_TARGET], 3)]);
            break;
        case DLY_LFO1_TEMPO:
        case DLY_LFO2_TEMPO:
        {
            const int lfo = index - DLY_LFO1_TEMPO;
            copy_param_text (index, tempo_division_names[fxi::table_index (s->lfo_tempo[lfo], 30)]);
            s->lfo[lfo].division = s->lfo_tempo[lfo];
            delay_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            delay_set_param (block, DLY_LFO1_RATE + lfo, MODE_REFRESH, 0.0f);
            break;
        }
        case DLY_DUCKER_RELEASE:
        {
            const float d = sample_rate * s->ducker_release;
            s->ducker_coeff = d > 0.0f ? pow_float (E, -1.0f / d) : 0.0f;
            break;
        }
        case DLY_RATIO:
        case DLY_FEEDBACK_L:
        case 209:
            if (s->type == DELAY_STEREO && mode != MODE_REFRESH)
                delay_set_param (block, DLY_FEEDBACK_R, MODE_SET, pow_float (s->feedback_l, s->ratio));
            break;
        case 203:
        case 204:
            s->time_modulated = 1;
            break;
        case 210:
            if (value > 0.55f)
                s->run = 1;
            else if (value < 0.45f)
                s->run = 0;
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (s->tempo != 0)
                s->time = tempo_time (s->tempo);
            if (s->tempo_r != 0)
                s->time_r = tempo_time (s->tempo_r);
            for (int lfo = 0; lfo < 2; ++lfo)
                if (s->lfo_tempo[lfo] != 0)
                    s->lfo_rate[lfo] = s->lfo[lfo].rate = tempo_lfo_rate (lfo, s->lfo_tempo[lfo]);
            update_lfo_amounts (s);
            break;
        case PARAM_INDEX_BYPASS:
            if (block->params != nullptr)
                param_step_toggle (&block->params[DLY_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value));
            break;
        case DELAY_AUTO_ENGAGE:
            if (fxi::controllers_auto_delay())
                block->bypassed = 0;
            break;
        default:
            if (index >= DELAY_FIRST_LOOPER_PARAM && index < DELAY_FIRST_LOOPER_PARAM + DELAY_LOOPER_SWITCHES)
            {
                int32_t& sw = s->looper_switches[index - DELAY_FIRST_LOOPER_PARAM];
                sw = sw ? 0 : 1;
                delay_looper_toggle (block, index);
            }
            break;
    }
    refresh_states (s);
}

void delay_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < DELAY_PARAM_COUNT; ++i)
        delay_set_param (block, i, mode, delay_defaults[i]);
    if (mode == MODE_REFRESH)
    {
        delay_state* s = delay_of (block);
        for (int32_t& p : s->looper_positions)
            p = 0;
        for (int32_t& sw : s->looper_switches)
            sw = 0;
    }
}

int delay_edit_page (fx_block* block, int event)
{
    static const char* const looper_tab_texts[3] = { "PG1", "PG2", "MIX" };
    static const char* const tab_texts[4] = { "PG1", "PG2", "MOD", "MIX" };
    delay_state* s = delay_of (block);
    const bool looper = s->type == DELAY_LOOPER;
    const int* list = page_mono_params;
    const char* const* labels = mono_labels;
    int count = 8;
    switch (s->type)
    {
        case DELAY_STEREO: list = page_stereo_params; labels = stereo_labels; count = 11; break;
        case DELAY_PING_PONG: list = page_pingpong_params; labels = pingpong_labels; count = 8; break;
        case DELAY_DUAL: list = page_dual_params; labels = dual_labels; count = 18; break;
        case DELAY_REVERSE: list = page_reverse_params; labels = reverse_labels; count = 9; break;
        default: break;
    }
    if (block_page_open (block, event, &s->page, looper ? 2 : 3, delay_load_defaults))
        return 1;
    lcd_draw_tab_bar (looper ? looper_tab_texts : tab_texts, looper ? 3 : 4, s->page.tab);
    const int tab = s->page.tab;
    if (tab == 0)
    {
        if (page_knob_row (block, event, &s->page.cursor, main_knobs, 2, 42, 42, 33, 9, 1))
            return 1;
        lcd_draw_centred_text (page_param_text (DLY_TYPE));
        return 0;
    }
    if (tab == 1 && looper)
        return delay_page_looper (block, event, s);
    if (tab == 1)
        return delay_page_list (block, event, &s->page.list, list, labels, count, true);
    if (tab == 2 && ! looper)
        return delay_page_list (block, event, &s->page.list, page_mod_params, mod_labels, 19, false);
    return block_mix_page (block, event, MIX_LAYOUT_5WAY);
}

void delay_process (fx_block*)
{
}

void delay_diffuser (fx_block* block, float* left, float* right, int stereo, int count)
{
    if (block == nullptr || left == nullptr || count <= 0)
        return;
    delay_state* s = delay_of (block);
    const float amount = s->diffusion;
    if (! (amount > 0.001f) || s->diffuser_storage == nullptr || s->diffuser_capacity < 2)
        return;
    const int capacity = s->diffuser_capacity;
    const int first = trunc_clamped ((double) s->diff_time * sample_rate * DIFFUSER_SCALE, 1, capacity - 1);
    int lengths[4];
    lengths[0] = first;
    for (int k = 1; k < 4; ++k)
    {
        const int l = trunc_clamped ((double) lengths[k - 1] * DIFFUSER_RATIO, 1, capacity - 1);
        lengths[k] = l;
    }
    const int channels = stereo != 0 && right != nullptr ? 2 : 1;
    for (int ch = 0; ch < channels; ++ch)
    {
        float* buffer = ch == 0 ? left : right;
        for (int i = 0; i < count; ++i)
        {
            const float x = buffer[i];
            float y = x;
            for (int k = 0; k < 4; ++k)
            {
                float* line = s->diffuser_storage + (size_t) (ch * 4 + k) * (size_t) capacity;
                int32_t& pos = s->diffuser_positions[ch][k];
                if (pos < 0 || pos >= capacity)
                    pos = 0;
                int read = pos - lengths[k];
                if (read < 0)
                    read += capacity;
                const float tap = line[read];
                const float v = y - DIFFUSER_GAIN * tap;
                line[pos] = v;
                pos = pos + 1 < capacity ? pos + 1 : 0;
                y = tap + DIFFUSER_GAIN * v;
            }
            buffer[i] = y * amount + x * (1.0f - amount);
        }
    }
}

void delay_init_state (fx_block* block)
{
    delay_state* s = delay_of (block);
    new (s) delay_state {};
    s->first_order[0].kind = 1;
    s->first_order[1].kind = 0;
    s->low_cut_filter.type = 3;
    s->low_cut_filter.Q = 0.707f;
    s->low_cut_filter.frequency = 20000.0f;
    s->high_cut_filter.type = 1;
    s->high_cut_filter.Q = 0.707f;
    s->high_cut_filter.frequency = 20000.0f;
    biquad_coefficients d {};
    filter_first_order_design (&d, 2000.0f, 20000.0f, 0);
    filter_store_sections (&s->first_order[2], &d, &d);
    biquad_coefficients p {};
    filter_prototype_init (&p, 2000.0f);
    filter_store_sections (&s->first_order[3], &p, &p);
    for (fxi::oscillator& o : s->lfo)
    {
        o.waveform = 0;
        o.stereo_offset = (float) (ENGINE_PI / 2.0);
        o.duty = 0.5f;
        fxi::oscillator_smoother (&o, 50.0f);
    }
    make_private_line (block, s);
    make_diffuser (s);
    filter_design (&s->first_order[0]);
    filter_design (&s->first_order[1]);
    filter_update (&s->low_cut_filter);
    filter_update (&s->high_cut_filter);
    refresh_states (s);
}

void delay_prepare (fx_block* block)
{
    delay_state* s = delay_of (block);
    make_private_line (block, s);
    make_diffuser (s);
    for (fxi::oscillator& o : s->lfo)
        fxi::oscillator_smoother (&o, 50.0f);
    // Everything that follows the rate is derived again from the stored words.
    delay_set_param (block, DLY_LOWCUT, MODE_REFRESH, 0.0f);
    delay_set_param (block, DLY_DUCKER_RELEASE, MODE_REFRESH, 0.0f);
}

void delay_release (fx_block* block)
{
    delay_state* s = delay_of (block);
    dsp_free (s->private_storage);
    s->private_storage = nullptr;
    s->private_line = delay_line {};
    delete[] s->diffuser_storage;
    s->diffuser_storage = nullptr;
    s->diffuser_capacity = 0;
}

const block_type_ops delay_ops = {
    delay_set_param, delay_load_defaults, delay_edit_page, delay_process,
    delay_init_state, nullptr, delay_prepare, delay_release, nullptr,
};
