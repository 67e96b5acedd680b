#pragma once

/*  Crossover block (type 28, "XVR", CROSSOVER 1-2): each channel split into a low and a high band
    at one frequency, each of the four bands with its own level and pan. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { CROSSOVER_PARAM_COUNT = 15 };

struct crossover_block_state
{
    float   frequency;          // XOVER FREQUENCY, Hz
    int32_t multiplier;         // 0 "X 1", 1 "X 10"
    float   level[4];           // left low, left high, right low, right high (linear gain)
    float   pan[4];
    float   split_frequency;    // the frequency the four sections run at
    filter_record low[2];       // cascaded low-pass pair
    filter_record high[2];      // cascaded high-pass pair
    int32_t tab;
    lcd_list list;
    dsp_iir_state* iir[8];          // the signal library's states over the filter records' slots
};

extern const float crossover_defaults[CROSSOVER_PARAM_COUNT];
extern const param_descriptor crossover_descriptors[CROSSOVER_PARAM_COUNT];
extern const block_type_ops crossover_ops;

void crossover_set_param (fx_block* block, int index, int mode, float value);
void crossover_load_defaults (fx_block* block, int mode);
int  crossover_edit_page (fx_block* block, int event);
