#pragma once

#include <cstdint>

/* The amp's passive tone stack: a three-knob RC network (treble, bass and mid pots) driven from a
   source resistance, taken from a table of 27 component sets. Its third-order transfer function is
   split into a first-order high-pass and a second-order section, the latter discretised with the
   bilinear transform at the oversampled rate. */

enum { AMP_TONE_STACK_COUNT = 27, AMP_TONE_STACK_VINTAGE = 15 };

struct amp_tone_stack_record
{
    int32_t kind;            // topology 0, 1 or 2
    float c1, c2, c3;        // treble, bass, mid capacitors (F)
    float r1, r2, r3;        // treble, bass, mid pots (ohm)
    float r4;                // slope resistor
    float r5;                // source resistance
    int32_t bass_taper, mid_taper, treble_taper;
};

static_assert (sizeof (amp_tone_stack_record) == 48, "tone stack record is 48 bytes");

extern const amp_tone_stack_record amp_tone_stack_table[AMP_TONE_STACK_COUNT];
extern const char* const amp_tone_stack_names[AMP_TONE_STACK_COUNT];

/* Pot position for a knob at x (0..1) with a taper code; never below 0.01. */
float pot_taper (float x, int code);

struct amp_tone_stack_input
{
    int record;              // 0..26 (clamped)
    float model_freq;        // the model's nominal tone stack frequency
    float model_divisor;     // the model's frequency divisor
    float tonestack_freq;    // TONESTACK FREQ
    float bass, mid, treble; // knobs 0..1
    float sample_rate;
    int oversampling_factor;
};

struct amp_tone_stack_output
{
    float biquad5[5];        // b0, b1, b2, -a1, -a2 over a0, gain included
    float biquad6[6];        // b0, b1, b2, a0, a1, a2 over a0, gain included
    float highpass_hz;       // corner of the first-order high-pass, at the oversampled rate
    int vintage;             // record 15: MID has no effect
    int valid;               // 0 when the inputs gave no usable network (previous design kept)
};

/* Designs the tone stack. Never produces NaN: when the network's denominator has a single real
   root the general cubic solution is used, and inputs that give no finite design report valid 0. */
void amp_tone_stack_design (const amp_tone_stack_input& in, amp_tone_stack_output& out);
