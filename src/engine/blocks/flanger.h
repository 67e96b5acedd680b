#pragma once

/* FLANGER block (type 11; FLANGER 1 and 2, ids 118 and 119): a short modulated delay with feedback,
   a shelving tone section, a high cut and a smoothed LFO that can follow the tempo or the
   controllers' LFO 1. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    FLANGER_PARAM_COUNT = 23,
};

enum flanger_param
{
    FLG_RATE = 0, FLG_TEMPO = 1, FLG_DEPTH = 2, FLG_FEEDBACK = 3, FLG_BASS = 4, FLG_TREBLE = 5,
    FLG_BASS_FREQ = 6, FLG_TREBLE_FREQ = 7, FLG_TIME = 8, FLG_MANUAL = 9, FLG_LFO_PHASE = 10,
    FLG_LFO_TYPE = 11, FLG_LFO_HICUT = 12, FLG_AUTO_DEPTH = 13, FLG_MIX = 14, FLG_LEVEL = 15,
    FLG_BALANCE = 16, FLG_BYPASS_MODE = 17, FLG_GLOBAL_MIX = 18, FLG_BYPASS_SLOT = 19,
    FLG_PHASE_REVERSE = 20, FLG_DRY_DELAY = 21, FLG_HICUT_FREQ = 22,
};

struct flanger_state
{
    // Parameter values.
    float rate;
    int32_t tempo;
    float depth, feedback, bass, treble, bass_freq, treble_freq, time, manual, lfo_phase;
    int32_t lfo_type;
    float lfo_hicut;
    int32_t auto_depth, phase_reverse;
    float dry_delay, hicut_freq;

    // Derived.
    int32_t sync;
    filter_record low_shelf, high_shelf, lowpass;
    fxi::oscillator lfo;
    fxi::iir_state shelf_states[2][2];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops flanger_ops;
extern const param_descriptor flanger_descriptors[FLANGER_PARAM_COUNT];
extern const float flanger_defaults[FLANGER_PARAM_COUNT];

void flanger_set_param (fx_block* block, int index, int mode, float value);
void flanger_load_defaults (fx_block* block, int mode);
int flanger_edit_page (fx_block* block, int event);
void flanger_process (fx_block* block);
void flanger_init_state (fx_block* block);

inline flanger_state* flanger_of (fx_block* block) { return block_state<flanger_state> (block); }
