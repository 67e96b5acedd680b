#pragma once

/*  Wah block (type 14, "WAH", WAHWAH 1-2): one resonant filter swept between FMIN and FMAX by a
    pedal position, with an envelope-tracking amount. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { WAHWAH_PARAM_COUNT = 13 };

struct wahwah_block_state
{
    int32_t type;            // 0 low-pass, 1 band-pass, 2 peaking
    float   fmin, fmax;
    float   track, position;
    float   sweep_ratio;     // FMAX / FMIN
    filter_record filter;    // its Q is RES
    int32_t tab, cursor;
    dsp_iir_state* iir[2];          // the signal library's states over the filter records' slots
};

extern const float wahwah_defaults[WAHWAH_PARAM_COUNT];
enum { WAHWAH_DESCRIPTOR_COUNT = 9 };
extern const param_descriptor wahwah_descriptors[WAHWAH_DESCRIPTOR_COUNT];
extern const block_type_ops wahwah_ops;

void wahwah_set_param (fx_block* block, int index, int mode, float value);
void wahwah_load_defaults (fx_block* block, int mode);
int  wahwah_edit_page (fx_block* block, int event);
