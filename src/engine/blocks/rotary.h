#pragma once

/*  Rotary block (type 12, "ROT", ROTARY 1-2): a rotating speaker's rotor and horn, with a rate
    that can follow the tempo, a depth per band and a level for the horn band. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { ROTARY_PARAM_COUNT = 12 };

struct rotary_block_state
{
    float   rate, lf_depth, hf_depth, hf_level_db;
    int32_t tempo;
    float   hf_length;
    float   lf_factor, hf_factor, hf_gain;
    filter_record filters[3];       // low-pass 1, high-pass, low-pass 2: the rotor/horn crossover
    filter_record peak;
    int32_t tab, cursor;
    dsp_iir_state* iir[6];          // the signal library's states over the filter records' slots
};

extern const float rotary_defaults[ROTARY_PARAM_COUNT];
extern const param_descriptor rotary_descriptors[ROTARY_PARAM_COUNT];
extern const block_type_ops rotary_ops;

void rotary_set_param (fx_block* block, int index, int mode, float value);
void rotary_load_defaults (fx_block* block, int mode);
int  rotary_edit_page (fx_block* block, int event);
