#pragma once

/*  Ring modulator block (type 30, "RNG", RING MOD): the signal times an oscillator at FREQ x FMULT,
    with optional pitch tracking and a cut filter. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { RING_MOD_PARAM_COUNT = 10 };

struct ring_mod_block_state
{
    float   frequency, multiplier;
    int32_t track;
    float   low_cut;
    float   oscillator_frequency;
    filter_record filter;
    int32_t tab, cursor;
    dsp_iir_state* iir[2];          // the signal library's states over the filter records' slots
};

extern const float ring_mod_defaults[RING_MOD_PARAM_COUNT];
enum { RING_MOD_DESCRIPTOR_COUNT = 9 };
extern const param_descriptor ring_mod_descriptors[RING_MOD_DESCRIPTOR_COUNT];
extern const block_type_ops ring_mod_ops;

void ring_mod_set_param (fx_block* block, int index, int mode, float value);
void ring_mod_load_defaults (fx_block* block, int mode);
int  ring_mod_edit_page (fx_block* block, int event);
