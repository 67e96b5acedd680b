#pragma once

/*  Pitch block (type 17, "PIT", PITCH 1-2): ten algorithms (detune, fixed and scale-aware harmony,
    two whammies, octave divider, crystals, arpeggiator, custom shifter, auto pitch) over 82
    parameter indices. Indices 0-43 have descriptors; 44-81 are stepped by the setter. TONIC (81)
    is one engine-wide key shared by every pitch block, not a stored word. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum
{
    PITCH_DEFAULT_COUNT = 82,
    PITCH_DESCRIPTOR_COUNT = 44,
    PITCH_STAGES = 16,
    PITCH_NOTES = 13,
    PITCH_TYPE_MAX = 39,
};

enum pitch_type
{
    PITCH_DETUNE = 0, PITCH_FIXED_HARM = 1, PITCH_INTEL_HARM = 2, PITCH_CL_WHAMMY = 3, PITCH_OCTAVE_DIV = 4,
    PITCH_CRYSTALS = 5, PITCH_AD_WHAMMY = 6, PITCH_ARPEGGIATOR = 7, PITCH_CUST_SHIFT = 8, PITCH_AUTO_PITCH = 9,
};

struct pitch_voice
{
    float   delay_time;
    float   ratio_minus_1;
    float   crossfade;
    int32_t direction;
    float   splice_time;
};

struct pitch_block_state
{
    // working values, descriptor-driven (0-43)
    int32_t type, whammy_mode;
    float   control;
    int32_t harmony[2], key, scale, track_mode;
    float   detune[2];
    int32_t shift[2];
    float   level_db[2], pan[2], delay[2], feedback[2];
    int32_t pitch_track;
    float   tracking;
    float   ingain, crossfade, splice[2];
    int32_t delay_tempo[2], splice_tempo[2], feedback_type, direction;
    float   hicut, glide_time, master_delay, master_feedback, master_pan, master_level;
    // setter-stepped (44-80)
    int32_t custom_count;
    int32_t notes[PITCH_NOTES];       // semitones above the tonic; notes[0] is the tonic
    int32_t voice_scale[2], stages, repeats, run, tempo;
    int32_t stage_shift[PITCH_STAGES];
    int32_t amp_shape;
    float   amp_alpha;
    int32_t pan_shape;
    float   pan_alpha, detune_delay[2];
    int32_t source;
    // derived
    float   ratio_minus_1[2], voice_gain[2];
    pitch_voice voices[2];
    float   feedback_self[2], feedback_cross[2];   // voice 1 to itself, voice 2 to itself; 1 to 2, 2 to 1
    float   glide_coefficient, arp_rate;
    float   stage_gain[PITCH_STAGES], stage_pan[PITCH_STAGES];
    filter_record voice_filters[2], type_bandpass, hicut_filter, fixed_bandpass;
    // page state
    int32_t tab, cursor;
    lcd_list list;
    dsp_iir_state* iir[10];          // the signal library's states over the filter records' slots
};

// The engine-wide key (TONIC, 0-11) that every pitch block shares.
extern int32_t pitch_engine_key;

extern const char* const pitch_type_names[10];
extern const char* const pitch_whammy_mode_names[6];
extern const char* const pitch_key_names[12];
extern const char* const pitch_scale_names[18];
extern const char* const pitch_note_names[12];
extern const float pitch_defaults[PITCH_DEFAULT_COUNT];
extern const param_descriptor pitch_descriptors[PITCH_DESCRIPTOR_COUNT];
extern const block_type_ops pitch_ops;

void pitch_set_param (fx_block* block, int index, int mode, float value);
void pitch_load_defaults (fx_block* block, int mode);
void pitch_update_custom_notes (fx_block* block, int mode, int first);
int  pitch_edit_page (fx_block* block, int event);
const char* pitch_type_text (int type);   // the name, or "TYPE n" for the unnamed types 10-39
