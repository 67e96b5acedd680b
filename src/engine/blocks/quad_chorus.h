#pragma once

/*  Quad chorus block (type 32, "QCH", QUAD CHORUS 1-2): four modulated delay voices, each with its
    own time, level, pan, depth and LFO morph, under master controls and four LFOs. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { QUAD_CHORUS_PARAM_COUNT = 46, QUAD_CHORUS_CHANNELS = 4 };

/*  One voice's oscillator: its output smoother (a first-order low-pass whose two slots are the
    voice's two tap sets, left and right), then phase, LFO type, rate, depth, duty and the stereo
    phase offset, and the signal library's first-order states over the smoother's two slots. */
struct quad_chorus_voice
{
    first_order_record smoother;
    float   phase;
    int32_t lfo_type;
    float   rate;
    float   depth;
    float   duty;
    float   stereo_offset;
    dsp_iir_state* tap_states[2];
};

enum { QUAD_CHORUS_SMOOTHER_HZ = 20 };

struct quad_chorus_block_state
{
    float   master_time, master_level, master_pan, master_rate, master_depth, master_feedback;
    float   time[4], level[4], pan[4], depth[4], morph[4];
    float   rate_mult[4];
    float   main_depth;
    int32_t input_mode, lfo1_master, wide_mode;
    float   main_phase;
    float   hicut;
    quad_chorus_voice voices[QUAD_CHORUS_CHANNELS];
    float   spread_cos[4], spread_sin[4];
    filter_record hicut_filter;
    int32_t tab, cursor;
    lcd_strip strip;
    lcd_list list;
};

extern const float quad_chorus_defaults[QUAD_CHORUS_PARAM_COUNT];
extern const param_descriptor quad_chorus_descriptors[QUAD_CHORUS_PARAM_COUNT];
extern const block_type_ops quad_chorus_ops;

void quad_chorus_set_param (fx_block* block, int index, int mode, float value);
void quad_chorus_load_defaults (fx_block* block, int mode);
int  quad_chorus_edit_page (fx_block* block, int event);
