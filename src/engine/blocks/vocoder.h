#pragma once

/*  Vocoder block (type 26, "VOC", VOCODER): a channel vocoder of 4 to 16 bands. Each band uses
    four biquad sections: slot 2 of its A and B records is the band at its own centre (a
    stagger-tuned pair), slot 1 the same band at the shifted centre. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { VOCODER_PARAM_COUNT = 50, VOCODER_DESCRIPTOR_COUNT = 17, VOCODER_BANDS = 16 };

struct vocoder_block_state
{
    int32_t input, bands_choice;
    float   fmin, fmax, shift;
    int32_t freeze;
    float   master_level, master_pan, resonance, attack, release, hp_mix;
    float   band_level[VOCODER_BANDS];
    float   band_pan[VOCODER_BANDS];
    filter_record bank_a[VOCODER_BANDS];
    filter_record bank_b[VOCODER_BANDS];
    float   shifted_centre[VOCODER_BANDS];   // the centre the first sections run at
    int32_t band_count;
    float   attack_coefficient, release_coefficient;
    float   envelopes[15][2];
    int32_t tab, cursor;
    lcd_strip strip;
    dsp_iir_state* iir[64];          // the signal library's states over the filter records' slots
};

extern const float vocoder_defaults[VOCODER_PARAM_COUNT];
extern const param_descriptor vocoder_descriptors[VOCODER_DESCRIPTOR_COUNT];
extern const block_type_ops vocoder_ops;

void vocoder_set_param (fx_block* block, int index, int mode, float value);
void vocoder_load_defaults (fx_block* block, int mode);
void vocoder_design_banks (fx_block* block);
int  vocoder_edit_page (fx_block* block, int event);
