#pragma once

/*  Resonator block (type 33, "RES", RESONATOR 1-2): four tuned resonators; in manual mode each has
    its own frequency, in chordal mode they sit on the notes of a chord over one root. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { RESONATOR_PARAM_COUNT = 40, RESONATOR_CHORDS = 9 };

struct resonator_block_state
{
    int32_t mode, chord;
    float   ingain, frequency, master_freq, master_level, master_pan, master_feedback, master_q;
    float   freq[4], feedback[4];
    int32_t location[4];
    float   q[4], level[4], pan[4];
    int32_t input_mode;
    float   period[4];
    filter_record filters[4];
    int32_t tab, cursor;
    lcd_list list;
    dsp_iir_state* iir[8];          // the signal library's states over the filter records' slots
};

extern const char* const resonator_chord_names[RESONATOR_CHORDS];
extern const float resonator_defaults[RESONATOR_PARAM_COUNT];
extern const param_descriptor resonator_descriptors[RESONATOR_PARAM_COUNT];
extern const block_type_ops resonator_ops;

void resonator_set_param (fx_block* block, int index, int mode, float value);
void resonator_load_defaults (fx_block* block, int mode);
int  resonator_edit_page (fx_block* block, int event);
