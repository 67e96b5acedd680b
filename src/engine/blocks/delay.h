#pragma once

/* DELAY block (type 8; DELAY 1 and DELAY 2, ids 112 and 113): six types (MONO, STEREO, PING-PONG,
   DUAL, REVERSE, LOOPER) with tempo-synced fine times, feedback filters with a selectable slope,
   drive, two modulation LFOs, a ducker, a diffuser and looper switches. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    DELAY_PARAM_COUNT = 53,
    DELAY_LOOPER_SWITCHES = 5,   // parameters 54..58: RECORD, PLAY, ONCE, STACK, REV
    DELAY_FIRST_LOOPER_PARAM = 54,
    DELAY_AUTO_ENGAGE = 1002,
};

enum delay_param
{
    DLY_TYPE = 0, DLY_TIME = 1, DLY_TIME_LOW = 2, DLY_RATIO = 3, DLY_FEEDBACK = 4, DLY_FEEDBACK_L = 5,
    DLY_FEEDBACK_R = 6, DLY_ECHO_PAN = 7, DLY_SPREAD = 8, DLY_TEMPO = 9, DLY_LOWCUT = 10, DLY_HIGHCUT = 11,
    DLY_LFO1_RATE = 12, DLY_LFO2_RATE = 13, DLY_LFO1_DEPTH = 14, DLY_LFO2_DEPTH = 15, DLY_DRIVE = 16,
    DLY_MIX = 17, DLY_LEVEL = 18, DLY_BALANCE = 19, DLY_BYPASS_MODE = 20, DLY_GLOBAL_MIX = 21,
    DLY_BYPASS_SLOT = 22, DLY_INGAIN = 23, DLY_LFO1_TYPE = 24, DLY_LFO2_TYPE = 25, DLY_TIME_R = 26,
    DLY_TIME_R_LOW = 27, DLY_MASTER_FEEDBACK = 28, DLY_TEMPO_R = 29, DLY_FEEDBACK_LR = 30,
    DLY_FEEDBACK_RL = 31, DLY_LEVEL_L = 32, DLY_LEVEL_R = 33, DLY_PAN_L = 34, DLY_PAN_R = 35,
    DLY_LFO1_PHASE = 36, DLY_LFO2_PHASE = 37, DLY_XFADE_TIME = 38, DLY_RUN = 39, DLY_TRIG_RESTART = 40,
    DLY_FILTER_SLOPE = 41, DLY_DUCKER_ATTEN = 42, DLY_DUCKER_THRESHOLD = 43, DLY_DUCKER_RELEASE = 44,
    DLY_DEPTH_RANGE = 45, DLY_DIFFUSION = 46, DLY_DIFF_TIME = 47, DLY_PHASE_REV = 48,
    DLY_LFO1_TARGET = 49, DLY_LFO2_TARGET = 50, DLY_LFO1_TEMPO = 51, DLY_LFO2_TEMPO = 52,
};

enum delay_type { DELAY_MONO = 0, DELAY_STEREO = 1, DELAY_PING_PONG = 2, DELAY_DUAL = 3, DELAY_REVERSE = 4, DELAY_LOOPER = 5 };

struct delay_state
{
    // Parameter values.
    int32_t type;
    float time;
    float ratio, feedback, feedback_l, feedback_r, echo_pan, spread;
    int32_t tempo;
    float low_cut, high_cut, lfo_rate[2], lfo_depth[2], drive, ingain;
    int32_t lfo_type[2];
    float time_r, master_feedback;
    int32_t tempo_r;
    float feedback_lr, feedback_rl, level_l, level_r, pan_l, pan_r, lfo_phase[2], xfade_time;
    int32_t run, trig_restart, filter_slope;
    float ducker_atten, ducker_threshold, ducker_release;
    int32_t depth_range;
    float diffusion, diff_time;
    int32_t phase_rev, lfo_target[2], lfo_tempo[2];

    // Derived.
    int32_t stereo;
    float lfo_amount[2];
    float ducker_coeff;
    int32_t time_modulated;
    int32_t looper_switches[DELAY_LOOPER_SWITCHES];
    int32_t looper_positions[2];   // record and play positions in the private line
    filter_record low_cut_filter, high_cut_filter;
    first_order_record first_order[4];
    fxi::oscillator lfo[2];

    delay_line private_line;
    float* private_storage;
    fxi::first_order_state first_order_states[4][2];
    fxi::iir_state filter_states[2][2];

    // The diffuser: four all-pass lines per channel, each of `diffuser_capacity` samples.
    float* diffuser_storage;
    int32_t diffuser_capacity;
    int32_t diffuser_positions[2][4];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops delay_ops;
extern const param_descriptor delay_descriptors[DELAY_PARAM_COUNT];
extern const float delay_defaults[DELAY_PARAM_COUNT];
extern const char* const delay_type_names[6];

void delay_set_param (fx_block* block, int index, int mode, float value);
void delay_load_defaults (fx_block* block, int mode);
void delay_update_stereo_flag (fx_block* block);
int delay_looper_switch (fx_block* block, int param); // parameters 54..58, 0 or 1
int delay_edit_page (fx_block* block, int event);
void delay_process (fx_block* block);
/*  The diffuser: with DIFFUSION above 0.001 each channel (the right one only when `stereo`) runs
    through four all-pass stages (gain 0.707) whose lengths start at DIFF TIME x rate x 0.01 and
    shrink by 0.7 from stage to stage; the result is mixed with the input by DIFFUSION. Works in
    place on `count` samples. */
void delay_diffuser (fx_block* block, float* left, float* right, int stereo, int count);
void delay_init_state (fx_block* block);
void delay_prepare (fx_block* block);
void delay_release (fx_block* block);

inline delay_state* delay_of (fx_block* block) { return block_state<delay_state> (block); }
