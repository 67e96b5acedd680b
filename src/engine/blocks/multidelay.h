#pragma once

/*  Multidelay block (type 9, "MTD", MULTIDELAY 1-2): nine modes over one set of 127 parameters:
    four-voice delays (band, detune, shift, series), a ten-tap delay, a rhythm-tap delay and a
    diffusor. The setter derives voice times, feedback gains, band filters, pitch ratios, voice
    gains, LFO rates, tap times, delays, gains and pans, and the tap-time texts. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum
{
    MULTIDELAY_PARAM_COUNT = 127,      // stored words 0..126
    MULTIDELAY_DEFAULT_COUNT = 127,
    MULTIDELAY_DESCRIPTOR_COUNT = 93,  // indices below 93 go through descriptors
    MULTIDELAY_TAPS = 10,
    MULTIDELAY_VOICES = 4,
    MULTIDELAY_TAP_CAPTURE_ROOM = 11,
};

enum multidelay_mode
{
    MULTIDELAY_QUAD_TAP = 0, MULTIDELAY_PLEX_DELAY = 1, MULTIDELAY_PLEX_DETUNE = 2, MULTIDELAY_PLEX_SHIFT = 3,
    MULTIDELAY_BAND_DELAY = 4, MULTIDELAY_QUAD_SERIES = 5, MULTIDELAY_TEN_TAP = 6, MULTIDELAY_RHYTHM_TAP = 7,
    MULTIDELAY_DIFFUSOR = 8,
};

struct multidelay_voice
{
    float   phase;            // pitch-shifter phase
    float   shortest_delay;   // s
    float   delay_time;       // s (the crossfade time in PLEX DETUNE)
    float   ratio_minus_1;
    float   crossfade;
    int32_t direction;
};

struct multidelay_lfo
{
    float   rate;             // as used: effective rate x MASTER RATE
    int32_t tempo;
    int32_t synced;           // follows the controllers' LFO 1
    float   effective_rate;   // Hz, before MASTER RATE
};

struct multidelay_tap
{
    float   time;             // s
    float   cumulative;       // s
    int32_t left_delay, right_delay;   // samples
    int32_t active;
    float   level_gain;       // linear
    float   gain;             // total
    float   pan;
};

struct multidelay_block_state
{
    // working values of the parameters
    float   time[4];
    int32_t tempo[4];
    float   level[4];
    float   feedback[4];
    float   pan[4];
    int32_t lfo_tempo[4];
    float   ingain;
    int32_t type;
    float   decay_time, diffusion, ducker_thresh, crossfade, master_time, master_level, master_pan;
    float   master_freq, master_q, master_feedback, master_pitch, master_detune;
    float   detune[4];
    int32_t shift[4];
    float   freq[4];
    float   q[4];
    float   master_rate, ducker_atten, master_depth;
    int32_t direction, spare68;
    float   lfo_depth[4];
    int32_t lfo1_as_master;
    int32_t fdbk_send, fdbk_ret, stereo;
    float   delay_time;
    int32_t spare79, quantize;
    float   decay;
    int32_t spare82, tap_count;
    float   shuffle;
    int32_t delay_tempo;
    float   spread;
    int32_t pan_shape;
    float   pan_alpha, low_cut, high_cut, ratio, series_feedback;
    float   tap_level_db[MULTIDELAY_TAPS];
    int32_t tap_tempo;
    float   ducker_release_time, diff_time;

    // derived state
    multidelay_voice voices[MULTIDELAY_VOICES];
    float   voice_feedback[4], left_gain[4], right_gain[4];
    filter_record voice_filters[2];          // voices 0/1 share the first, 2/3 the second
    multidelay_lfo lfos[4];
    multidelay_tap taps[MULTIDELAY_TAPS];
    filter_record tap_filters[MULTIDELAY_TAPS];
    float   release_coefficient, diffuser_amount, diffuser_time;
    int32_t busy;
    int32_t line_count, line_length;        // the delay memory layout: 1 x sr x 10.01 or 2 x sr x 5.01
    float*  memory;                         // room for either layout at the prepared rate
    int32_t memory_capacity;                // samples in `memory`
    delay_line lines[2];                    // the layout's lines over `memory`; unused ones empty

    // page state
    int32_t tab, cursor;
    lcd_list list;
    dsp_iir_state* iir[24];          // the signal library's states over the filter records' slots
};

// The engine-wide tap capture (index 127): the switch and the time stamps of the tap key, counted
// at 600,000,000 per second; whoever reads the tap key appends to it.
struct multidelay_tap_capture
{
    int32_t enabled;
    int32_t count;
    int64_t stamps[MULTIDELAY_TAP_CAPTURE_ROOM];
};
extern multidelay_tap_capture multidelay_capture;

extern const char* const multidelay_mode_names[9];
extern const float multidelay_defaults[MULTIDELAY_DEFAULT_COUNT];
extern const param_descriptor multidelay_descriptors[MULTIDELAY_DESCRIPTOR_COUNT];
extern const block_type_ops multidelay_ops;

void multidelay_set_param (fx_block* block, int index, int mode, float value);
void multidelay_load_defaults (fx_block* block, int mode);
/* Lays the delay memory out for MONO (one line of sr x 10.01 samples) or STEREO (two lines of
   sr x 5.01) and registers the lines. Never allocates and never lays a line past the memory: a
   layout the memory cannot hold gets shorter lines. */
void multidelay_setup_memory (fx_block* block);
// Samples the memory must hold at a rate so that both layouts fit.
int  multidelay_memory_samples (float rate);
int  multidelay_edit_page (fx_block* block, int event);
float multidelay_max_tap_time (fx_block* block);
float tempo_division_seconds_at (int division, int tempo);
void multidelay_update_tap_times (fx_block* block);
void multidelay_update_tap_delays (fx_block* block);
void multidelay_update_tap_gains (fx_block* block);
