#pragma once

/*  Multiband compressor block (type 31, "MBC", MULTICOMP 1-2): two crossovers split the signal
    into three bands, each compressed with its own threshold, ratio, times, level, detector and mute. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { MULTICOMP_PARAM_COUNT = 28, MULTICOMP_BANDS = 3 };

struct multicomp_band
{
    float   threshold_db;
    float   ratio;
    float   attack;           // ATT as set (10..1000)
    float   release;          // REL as set (1..100)
    float   level_db;
    int32_t detector;
    int32_t mute;
    // derived
    float   threshold;        // linear amplitude
    float   inverse_ratio;
    float   attack_coefficient;
    float   release_coefficient;
    float   output_gain;
    float   state;            // reset to 1 by the defaults
    float   gain_reduction;   // shown by the page's meters
};

struct multicomp_block_state
{
    float   freq1, freq2;
    multicomp_band bands[MULTICOMP_BANDS];
    filter_record splitter[8];   // LP pair and HP pair at FREQ1, then at FREQ2
    int32_t tab, cursor;
    lcd_strip strip;
    dsp_iir_state* iir[16];          // the signal library's states over the filter records' slots
};

extern const float multicomp_defaults[MULTICOMP_PARAM_COUNT];
extern const param_descriptor multicomp_descriptors[MULTICOMP_PARAM_COUNT];
extern const block_type_ops multicomp_ops;

void multicomp_set_param (fx_block* block, int index, int mode, float value);
void multicomp_load_defaults (fx_block* block, int mode);
int  multicomp_edit_page (fx_block* block, int event);
float multicomp_meter_fill (float gain);
