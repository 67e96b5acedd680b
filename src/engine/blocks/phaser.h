#pragma once

/*  Phaser block (type 13, "PHR", PHASER 1-2): 2 to 12 all-pass stages swept by an LFO, or a
    four-stage "vibe" order with fixed stage ratios. */

#include "engine/core/engine.h"
#include "engine/panel/panel_lcd.h"

enum { PHASER_PARAM_COUNT = 16 };

struct phaser_block_state
{
    int32_t order;
    float   rate;
    int32_t lfo_type, tempo;
    float   depth, feedback, start_freq, freq_span, lfo_phase, bias;
    int32_t stages, vibe, lfo1_synced;
    float   sweep_shape, stage_ratio;
    float   multipliers[12];
    float   allpass[12][2];         // the stages' coefficients, left and right
    int32_t tab, cursor;
    lcd_list list;
};

extern const float phaser_defaults[PHASER_PARAM_COUNT];
extern const param_descriptor phaser_descriptors[PHASER_PARAM_COUNT];
extern const block_type_ops phaser_ops;

void phaser_set_param (fx_block* block, int index, int mode, float value);
void phaser_load_defaults (fx_block* block, int mode);
int  phaser_edit_page (fx_block* block, int event);
