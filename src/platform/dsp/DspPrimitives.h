#pragma once

/*  The signal-processing primitives the firmware model uses: aligned buffers, clearing and
    filling, biquad and first-order IIR states over raw coefficients, single-rate and multi-rate
    FIR states, the Kaiser window, real FFT set-ups and 5 x 5 matrices. Plain C++, no JUCE.

    States are created once (allocating) and updated in place afterwards: dsp_iir_set_taps and
    dsp_fir_set_taps never allocate, because the modifiers change coefficients on the audio thread.
    Every creation returns null on failure; every other routine accepts a null state and then does
    nothing. */

#include <cstddef>

// --- buffers ---------------------------------------------------------------------------------------
float*   dsp_malloc_float (int count);           // 64-byte aligned, zeroed; null for count <= 0 or on failure
unsigned char* dsp_malloc_bytes (int count);
void     dsp_free (void* p);                      // null is fine
void     dsp_zero_float (float* p, int count);
// Leaves the buffer all zeros, writing only the stretches that are not zero yet: a fresh buffer
// of dsp_malloc_float stays off the resident memory until the engine really writes to it. Whole
// pages of a large buffer are handed back to the system instead of being read.
void     dsp_zero_float_sparse (float* p, int count);
void     dsp_set_float (float value, float* p, int count);
void     dsp_copy_float (const float* src, float* dst, int count);
void     dsp_ramp_float (float* p, int count, float offset, float slope); // p[i] = offset + slope * i

// Kaiser window in place: w[n] *= I0(alpha * sqrt(((N-1)/2)^2 - (n - (N-1)/2)^2)) / I0(alpha * (N-1)/2).
void     dsp_window_kaiser (float* p, int count, float alpha);
double   dsp_bessel_i0 (double x);

// --- IIR states ------------------------------------------------------------------------------------
// Biquad: raw b0, b1, b2, a0, a1, a2 (normalised by a0 inside). First order: raw b0, b1, a0, a1.
struct dsp_iir_state;
dsp_iir_state* dsp_iir_create_biquad (const float* raw6);
dsp_iir_state* dsp_iir_create_first_order (const float* raw4);
void dsp_iir_set_taps (dsp_iir_state* s, const float* raw);  // same layout as at creation; keeps the history
void dsp_iir_reset (dsp_iir_state* s);
void dsp_iir_process (dsp_iir_state* s, const float* in, float* out, int count); // in place allowed
void dsp_iir_free (dsp_iir_state* s);

// --- FIR states ------------------------------------------------------------------------------------
struct dsp_fir_state;
dsp_fir_state* dsp_fir_create (const float* taps, int tap_count);
// Multi-rate: zero-stuff by `up`, filter, keep every `down`-th sample (polyphase).
dsp_fir_state* dsp_fir_create_multirate (const float* taps, int tap_count, int up, int down);
bool dsp_fir_set_taps (dsp_fir_state* s, const float* taps);  // tap count fixed at creation
void dsp_fir_reset (dsp_fir_state* s);
// Single-rate: count outputs from count inputs. Multi-rate: `count` inputs give count * up / down
// outputs (count must be a multiple of down).
void dsp_fir_process (dsp_fir_state* s, const float* in, float* out, int count);
void dsp_fir_free (dsp_fir_state* s);
int  dsp_fir_tap_count (const dsp_fir_state* s);

// --- real FFT --------------------------------------------------------------------------------------
struct dsp_fft_spec;
dsp_fft_spec* dsp_fft_create (int order);   // 2^order points, orders 1..16
void dsp_fft_free (dsp_fft_spec* s);
int  dsp_fft_size (const dsp_fft_spec* s);
// Forward: n reals -> n/2 + 1 complex values (re, im pairs). Inverse: back, divided by n.
void dsp_fft_forward (const dsp_fft_spec* s, const float* in, float* out_complex);
void dsp_fft_inverse (const dsp_fft_spec* s, const float* in_complex, float* out);

// --- 5 x 5 matrices (row major) --------------------------------------------------------------------
void dsp_mat5_transpose (const float* a, float* out);
void dsp_mat5_multiply (const float* a, const float* b, float* out);
bool dsp_mat5_invert (const float* a, float* out);   // false for a singular matrix (out untouched)
void dsp_mat5_vector (const float* a, const float* v, float* out);
