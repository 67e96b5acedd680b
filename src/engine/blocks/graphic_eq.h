#pragma once

/*  Graphic EQ block (type 3, "GEQ", GRAPHIC EQ 1-4): eight peaking bands at fixed frequencies.
    It has no descriptor array: its setter steps the band gains itself and hands the common
    parameters to the engine's common steppers. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { GRAPHIC_EQ_PARAM_COUNT = 17, GRAPHIC_EQ_BANDS = 8 };

struct graphic_eq_block_state
{
    filter_record bands[GRAPHIC_EQ_BANDS];
    int32_t tab, cursor;
    dsp_iir_state* iir[16];          // the signal library's states over the filter records' slots
};

extern const float graphic_eq_band_frequencies[GRAPHIC_EQ_BANDS];
extern const char* const graphic_eq_band_labels[GRAPHIC_EQ_BANDS];
extern const float graphic_eq_defaults[GRAPHIC_EQ_PARAM_COUNT];
extern const block_type_ops graphic_eq_ops;

void graphic_eq_set_param (fx_block* block, int index, int mode, float value);
void graphic_eq_load_defaults (fx_block* block, int mode);
int  graphic_eq_edit_page (fx_block* block, int event);
