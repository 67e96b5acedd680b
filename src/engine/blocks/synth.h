#pragma once

/*  Synth block (type 25, "SYN", SYNTH 1-2): two oscillator voices, each with a waveform, a
    frequency that can follow the input, a shift and fine tune, an attack, a resonant low-pass,
    a level and a pan. Voice 1 at 0-10, voice 2 at 11-21. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { SYNTH_PARAM_COUNT = 29, SYNTH_DESCRIPTOR_COUNT = 28 };

struct synth_voice
{
    int32_t waveform;
    float   frequency;
    int32_t track;
    int32_t shift_step;      // 103..151, 127 = none
    float   tune;            // cents
    float   duty;
    float   level;
    float   pan;
    float   attack;          // s
    float   hicut;           // Hz
    float   Q;
};

struct synth_block_state
{
    synth_voice voices[2];
    float   spare;
    float   shift[2];               // semitones
    float   ratio[2];
    float   attack_coefficient[2];
    filter_record filter;           // slot 1 voice 1's low-pass, slot 2 voice 2's
    int32_t tab, cursor;
    lcd_strip strip;
    dsp_iir_state* iir[2];          // the signal library's states over the filter records' slots
};

extern const char* const synth_waveform_names[7];
extern const char* const synth_track_names[4];
extern const float synth_defaults[SYNTH_PARAM_COUNT];
extern const param_descriptor synth_descriptors[SYNTH_DESCRIPTOR_COUNT];
extern const block_type_ops synth_ops;

void synth_set_param (fx_block* block, int index, int mode, float value);
void synth_load_defaults (fx_block* block, int mode);
int  synth_edit_page (fx_block* block, int event);
