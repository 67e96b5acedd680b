#pragma once

/*  The oscillator the LFO-driven blocks (pan/tremolo, each synth voice) hold, and its renderer. */

#include <cstdint>

enum lfo_waveform
{
    LFO_SINE = 0, LFO_TRIANGLE = 1, LFO_SQUARE = 2, LFO_SAWTOOTH = 3, LFO_RANDOM = 4,
    LFO_WHITE_NOISE = 5, LFO_PINK_NOISE = 6,
};

struct lfo_oscillator
{
    float   phase;       // 0 .. 2 pi
    float   held;        // the random waveform's value (amplitude included)
    int32_t type;        // lfo_waveform
    float   rate;        // Hz
    float   amplitude;
    float   duty;        // 0.01 .. 0.99
    float   pink[3];     // the pink-noise filter states
};

// Fills `out` with block_length x factor samples of the oscillator's waveform and stores the
// phase back. A factor below 1 renders nothing.
void lfo_render (lfo_oscillator* osc, float* out, int factor);
// A uniform random number in [0, 2) from the engine's oscillator random source.
float lfo_random_unit2();
