#pragma once

/*  The controllers' LFO 1 rate (Hz), which the LFO-driven blocks copy when their RATE sits on its
    lowest step ("LFO1 SYNC"). The controllers block keeps it up to date. */

inline float lfo1_rate = 1.0f;

// The LFO shapes of the modulation blocks (quad chorus, phaser, pan/tremolo).
inline const char* const lfo_type_names[9] = {
    "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM", "LOG", "EXP", "TRAPEZOID" };
