#pragma once

/*  Tables shared by the instances of a block type, built by the engine so that every type file
    uses one copy: the volume tapers, the resonator's chord ratios, the megatap's random values and
    the reverb's resampling filters and chirp. */

#include "engine/core/engine_state.h"

enum { REVERB_CHIRP_ROOM = 1088, REVERB_RESAMPLING_TAPS = 96 };

inline float (&volume_taper_table)[4][256]     = engine_state.volume_taper_table;
inline float (&resonator_chord_ratios)[9][4]   = engine_state.resonator_chord_ratios;
inline float (&megatap_random_table)[40]       = engine_state.megatap_random_table;
inline float (&reverb_up_taps)[REVERB_RESAMPLING_TAPS]   = engine_state.reverb_up_taps;
inline float (&reverb_down_taps)[REVERB_RESAMPLING_TAPS] = engine_state.reverb_down_taps;
inline float (&reverb_chirp)[REVERB_CHIRP_ROOM] = engine_state.reverb_chirp;

// Chord intervals in semitones, 9 chords of 4.
extern const int32_t resonator_chord_intervals[9][4];

/*  Row 0: i / 255; rows k = 1, 2, 3: (1 - cos(pi/2 * i / 255)) ^ k. The fourth row continues the
    family with the cube, the steepest of the cosine tapers. */
void volume_taper_table_build();
void resonator_chord_ratios_build();        // 2 ^ (interval / 12)
void megatap_random_table_build();          // 40 values of the C library generator x 2^-30, seed 1

// Diffusion length of the reverb set-up: trunc(rate / 1777.7777) x 16, bounded by the chirp table.
int  reverb_diffusion_length (float rate);
// The reverb preparation's chirp length: max(432, 16 x trunc(rate / 1777.7777)), bounded by the table.
int  reverb_chirp_length_for (float rate);
// Designs reverb_up_taps, reverb_down_taps and reverb_chirp for the rate; returns the chirp length.
int  reverb_resampling_design (float rate);
