#pragma once

/*  Enhancer block (type 20, "ENH", ENHANCER): a stereo widener by a short inter-channel delay,
    with polarity inversion, pans and a balance. Its setter has a case per parameter. */

#include "engine/core/engine.h"

enum { ENHANCER_PARAM_COUNT = 6 };

struct enhancer_block_state
{
    float   width;           // 0..1
    int32_t invert;          // 0 none, 1 left, 2 right, 3 both
    int32_t delay_samples;   // trunc(sample rate x 0.02 x WIDTH)
    float   pan_left;
    float   pan_right;
    int32_t page_cursor;
};

extern const char* const enhancer_invert_names[4];
extern const float enhancer_defaults[ENHANCER_PARAM_COUNT];
extern const block_type_ops enhancer_ops;

void enhancer_set_param (fx_block* block, int index, int mode, float value);
void enhancer_load_defaults (fx_block* block, int mode);
int  enhancer_edit_page (fx_block* block, int event);
