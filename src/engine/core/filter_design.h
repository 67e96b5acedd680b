#pragma once

/*  Filter coefficient design and the two-slot filter records. Designs read the engine's
    sample_period when they run, use 6.283185307392 for two pi, evaluate trigonometric, log and
    power functions in double precision and narrow the results to float. They allocate nothing. */

#include "engine/core/engine_types.h"

inline constexpr double ENGINE_TWO_PI = 6.283185307392;
inline constexpr double ENGINE_PI     = 3.141592653696;

// The eight biquad designs (raw b0, b1, b2, a0, a1, a2).
void biquad_unity (biquad_coefficients* d);
void biquad_lowpass (biquad_coefficients* d, float Q, float frequency);
void biquad_bandpass (biquad_coefficients* d, float Q, float frequency);
void biquad_highpass (biquad_coefficients* d, float Q, float frequency);
void biquad_low_shelf (biquad_coefficients* d, float gain, float Q, float frequency);
void biquad_high_shelf (biquad_coefficients* d, float gain, float Q, float frequency);
void biquad_peaking (biquad_coefficients* d, float gain, float Q, float frequency);
void biquad_notch (biquad_coefficients* d, float Q, float frequency);
// Dispatch by the record's type; a type above 7 leaves d as it was.
void biquad_design (const filter_record* f, biquad_coefficients* d);

// Slot = b0/a0, b1/a0, b2/a0, -a1/a0, -a2/a0, a0. Returns the float behind the six written.
float* biquad_normalize (const biquad_coefficients* d, float* slot);
void biquad_store_pair (filter_record* f, const biquad_coefficients* d1, const biquad_coefficients* d2);
void biquad_store (filter_record* f, const biquad_coefficients* d, int which); // 0 slot 1, else slot 2

// First-order designs: only b0, b1, a0, a1 of the record are written.
void filter_prototype_init (biquad_coefficients* d, float frequency);      // low-pass
void filter_prototype_highpass (biquad_coefficients* d, float frequency);
float* filter_prototype_normalize (const biquad_coefficients* d, float* out); // three floats
// Bilinear first-order section from two corners (zero and pole); unity flag 1 = unity gain at DC.
void filter_first_order_design (biquad_coefficients* d, float zero_hz, float pole_hz, int unity);

// Filter records.
void filter_update (filter_record* f);
void filter_update_section (filter_record* f, int which);
void filter_set_bandpass_edges (filter_record* f, float lower, float upper);
void filter_design (first_order_record* r);
void filter_store_sections (first_order_record* r, const biquad_coefficients* d1, const biquad_coefficients* d2);

// |H|^2 of a slot at w radians per sample, and the 64-point response curve (dB) of a slot set.
float biquad_slot_response (const float* slot, float w);
void filter_response_curve (const filter_record* const* filters, int count, float* out64);

// Further designs of the utility set. The bilinear transform at the engine's rate F of the analog
// section (a + b s + c s^2) / (dd + e s + f s^2):
void biquad_from_analog (biquad_coefficients* d, float a, float b, float c, float dd, float e, float f);
// A section from two (gain, angular frequency) pairs, the angles taken times the sample period;
// an angle at half the sample rate gives the unity design.
void biquad_two_frequency (biquad_coefficients* d, float q1, float w1, float q2, float w2);
float one_pole_coefficient (float time, float rate);

// Windowed-sinc FIR design: window 0 Hann, 1 Hamming, 2 Blackman, 3 Kaiser (alpha 0.12).
void fir_design_windowed_sinc (float cutoff, int tap_count, int window, int normalise, float* taps);
void fir_windowed_sinc (float cutoff, int tap_count, int window, int normalise, float* taps);
void polyphase_split (int phases, int tap_count, const float* taps, float* out);
void fractional_delay_table_design (float cutoff, int window);

// Delay lines.
void delay_line_register (fx_block* owner, delay_line* line, float* storage, int length);
// `count` samples starting `delay` + block_length samples behind the write position, wrapping.
void delay_line_read (const delay_line* line, float* out, int delay, int count);
// One block: block_length samples starting `delay` + block_length samples behind the write position.
void delay_line_read_block (const delay_line* line, float* out, int delay);
// Per-sample delays with linear interpolation toward the older neighbour; the second reads one
// sample later. Delays outside 0 .. length - 2 are held to it.
void delay_line_read_interp (const delay_line* line, float* out, const int* delays, const float* fractions, int count);
void delay_line_read_interp2 (const delay_line* line, float* out, const int* delays, const float* fractions, int count);
void delay_line_write (delay_line* line, const float* in);
