#pragma once

/* Small pieces shared by the amp, drive, cabinet, reverb, delay, compressor, chorus and flanger
   blocks: the filter states each block keeps beside its filter records (loaded from the records'
   raw coefficients after every set, as the processor's signal library would be), FIR states over
   tap tables, and the numeric value texts drawn from a parameter's descriptor. */

#include "engine/core/engine.h"

namespace fxi
{
/* A biquad state over one slot of a filter record: the slot's coefficients normalised by a0 and
   the section's two history words. Loading coefficients never allocates. */
struct iir_state
{
    float coeffs[5]; // b0, b1, b2, a1, a2 over a0
    float history[2];
};

/* A first-order state over one slot of a first-order record. */
struct first_order_state
{
    float coeffs[3]; // b0, b1, a1 over a0
    float history;
};

/* A FIR state (single or multi-rate) over a tap table it does not own. */
struct fir_state
{
    const float* taps;
    int32_t tap_count;
    int32_t up;
    int32_t down;
};

void iir_state_load (iir_state* state, const float* raw6);
void iir_state_load_slot1 (iir_state* state, const filter_record& f);
void iir_state_load_slot2 (iir_state* state, const filter_record& f);
void first_order_state_load (first_order_state* state, const float* raw4);
void fir_state_set (fir_state* state, const float* taps, int tap_count, int up, int down);

/* Writes the value of a numeric parameter into its text entry: the value times the descriptor's
   display scale, with the descriptor's decimals and its unit (1 "dB", 2 "Hz"). */
void numeric_text (int index, const param_descriptor& d, float value);

/* Float parameter value of a descriptor's word. */
float descriptor_float (fx_block* block, const param_descriptor& d);
int32_t descriptor_int (fx_block* block, const param_descriptor& d);

/* An index into a table of `count` entries taken from a parameter value: clamped, never past. */
int table_index (int value, int count);

/* The rate of a tempo division, kept within min..max. */
float tempo_rate_within (int division, float min, float max);

/* The RATE of an LFO block, stored at `index`: while `tempo` selects a division the rate is the
   tempo's and the step follows it; otherwise the step sets it, and its lowest step hands the rate
   to the controllers' LFO 1 (`sync` set, text "LFO1 SYNC"). */
void step_synced_rate (fx_block* block, int index, float* rate, int32_t* sync, int tempo, int mode,
                       float value, float min, float max);

/* Modes that set a value (the setters' "set modes"): 7, 8, 23, 27 and 28. */
bool is_set_mode (int mode);
} // namespace fxi

namespace fxi
{
/* The modulation oscillator of the LFO-driven blocks: an output smoother, then phase, waveform,
   rate, depth, duty, stereo phase offset (the second output's lead), tempo division and tempo-sync
   switch, and the smoother's two states. */
struct oscillator
{
    first_order_record smoother;
    float phase;
    int32_t waveform;
    float rate;
    float depth;
    float duty;
    float stereo_offset;
    int32_t division;
    int32_t sync;
    first_order_state smoother_states[2];
};

void oscillator_smoother (oscillator* o, float lowpass_hz); // designs the smoother as a low-pass

/* The controllers' LFO 1 rate (Hz) as its stored words give it: the tempo division's rate while
   LFO1 TEMPO is set, else the LFO1 RATE step on its 0.05..20 Hz scale. */
float controllers_lfo1_rate();
// The controllers' auto delay switch (their parameter 51).
bool controllers_auto_delay();

extern const char* const lfo_type_names[9];
} // namespace fxi
