#pragma once

/*  Formant block (type 15, "FRM", FORMANT): three band-pass sections on the formants of a vowel
    that moves from START through MID to END as CTRL goes from 0 to 1. */

#include "engine/core/engine.h"

struct dsp_iir_state;

enum { FORMANT_PARAM_COUNT = 12, FORMANT_VOWELS = 10 };

struct formant_vowel
{
    const char* name;
    float f1, f2, f3;
};

struct formant_block_state
{
    int32_t start, mid, end;
    float   resonance;       // RES, the Q of all four sections
    float   control;         // CTRL 0..1
    filter_record sections[4];
    int32_t tab, cursor;
    int32_t marks[2];
    dsp_iir_state* iir[8];          // the signal library's states over the filter records' slots
};

extern const formant_vowel formant_vowel_table[FORMANT_VOWELS];
extern const float formant_defaults[FORMANT_PARAM_COUNT];
extern const param_descriptor formant_descriptors[FORMANT_PARAM_COUNT];
extern const block_type_ops formant_ops;

void formant_set_param (fx_block* block, int index, int mode, float value);
void formant_load_defaults (fx_block* block, int mode);
void formant_update (fx_block* block);
int  formant_edit_page (fx_block* block, int event);
