#pragma once

/*  Gate/expander block (type 29, "GTE", GATE/EXP 1-2): a downward expander whose detector can
    listen to a side-chain source through a band filter. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { GATE_EXP_PARAM_COUNT = 13 };

struct gate_exp_block_state
{
    float   threshold_db, attack, hold, release, ratio;
    int32_t sidechain;
    float   low_cut, high_cut;
    float   threshold;              // linear
    float   attack_coefficient, release_coefficient;
    filter_record sidechain_filter;
    float   current_gain;           // shown by the page's meter
    float   state;                  // reset to 1 by the defaults
    int32_t tab, cursor;
    dsp_iir_state* iir[2];          // the signal library's states over the filter records' slots
};

extern const char* const gate_exp_sidechain_names[7];
extern const float gate_exp_defaults[GATE_EXP_PARAM_COUNT];
enum { GATE_EXP_DESCRIPTOR_COUNT = 12 };
extern const param_descriptor gate_exp_descriptors[GATE_EXP_DESCRIPTOR_COUNT];
extern const block_type_ops gate_exp_ops;

void gate_exp_set_param (fx_block* block, int index, int mode, float value);
void gate_exp_load_defaults (fx_block* block, int mode);
int  gate_exp_edit_page (fx_block* block, int event);
float time_constant_coefficient (float time);
