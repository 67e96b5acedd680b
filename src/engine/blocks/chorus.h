#pragma once

/* CHORUS block (type 10; CHORUS 1 and 2, ids 116 and 117): up to four modulated delay voices with
   a shelving tone section, a high cut and an LFO that can follow the tempo or the controllers'
   LFO 1. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    CHORUS_PARAM_COUNT = 23,
    CHORUS_MAX_VOICES = 4,
};

enum chorus_param
{
    CHO_VOICES = 0, CHO_RATE = 1, CHO_TEMPO = 2, CHO_DEPTH = 3, CHO_BASS = 4, CHO_TREBLE = 5,
    CHO_BASS_FREQ = 6, CHO_TREBLE_FREQ = 7, CHO_DELAY_TIME = 8, CHO_LFO_PHASE = 9, CHO_LFO_TYPE = 10,
    CHO_AUTO_DEPTH = 11, CHO_MIX = 12, CHO_LEVEL = 13, CHO_BALANCE = 14, CHO_BYPASS_MODE = 15,
    CHO_GLOBAL_MIX = 16, CHO_BYPASS_SLOT = 17, CHO_PHASE_REVERSE = 18, CHO_WIDTH = 19,
    CHO_LFO2_RATE = 20, CHO_LFO2_DEPTH = 21, CHO_HICUT_FREQ = 22,
};

struct chorus_state
{
    // Parameter values.
    int32_t voices;
    float rate;
    int32_t tempo;
    float depth, bass, treble, bass_freq, treble_freq, delay_time, lfo_phase;
    int32_t lfo_type, auto_depth, phase_reverse;
    float width, lfo2_rate, lfo2_depth, hicut_freq;

    // Derived.
    int32_t sync;                 // the LFO follows the controllers' LFO 1
    float voice_gain;
    float voice_left[CHORUS_MAX_VOICES][2];  // cosine and sine of each voice's starting phase
    float voice_right[CHORUS_MAX_VOICES][2];
    float right_offset;
    filter_record low_shelf, high_shelf, lowpass;
    fxi::oscillator lfo1, lfo2;
    fxi::iir_state shelf_states[2][2];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops chorus_ops;
extern const param_descriptor chorus_descriptors[CHORUS_PARAM_COUNT];
extern const float chorus_defaults[CHORUS_PARAM_COUNT];

void chorus_set_param (fx_block* block, int index, int mode, float value);
void chorus_load_defaults (fx_block* block, int mode);
int chorus_edit_page (fx_block* block, int event);
void chorus_process (fx_block* block);
void chorus_init_state (fx_block* block);

inline chorus_state* chorus_of (fx_block* block) { return block_state<chorus_state> (block); }
