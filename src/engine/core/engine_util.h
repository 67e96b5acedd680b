#pragma once

/*  Small numeric routines shared across the engine. */

#include "engine/core/engine_types.h"

void  sum_floats (const float* values, float* out, int count);
int   clamp_to_magnitude (int value, int limit);
float max_float (float x, float floor);
float pow_float (float base, float exponent);
float abs_float (float x);
float clip_symmetric (float a, float b);
char* int_to_decimal_text (char* buffer, int value);   // -9999..9999; returns the end
void  vec_zero2 (float* a, float* b, int count);
void  vec_copy (const float* src, float* dst, int count);
void  vec_mul (const float* a, const float* b, float* out, int count);
void  vec_abs (const float* src, float* dst, int count);
void  vec_zero (delay_line* line);
void  vec_scale (const float* src, float factor, float* dst, int count);   // dst[i] = src[i] x factor
void  vec_add (const float* a, const float* b, float* dst, int count);     // dst[i] = a[i] + b[i]
void  empty_hook();
void  stereo_cross_mix (float pan1, float pan2, float* left, float* right);
// Splits `length` interleaved samples of `channels` channels into planar channels, channel c at
// out[c * frames], frames = length / channels.
void  deinterleave (int channels, int length, const float* in, float* out);
char* text_in_parentheses (char* out, const char* text);

// acos in double precision narrowed to float, with the argument held to [-1, 1] (a NaN argument
// counts as 1), so that rounding in a design (the amp's tone stack) never yields NaN.
float acos_float_clamped (float x);

// Level follower of the panel routines: smoothed power, threshold (dB), ratio, release
// coefficient and the current gain.
struct level_follower
{
    float power;
    float threshold_db;
    float ratio;
    float release;
    float gain;
};
// Over one engine block: follows the mean power of both channels and writes a gain per sample.
void level_follow_gain (level_follower* f, const float* left, const float* right, float* gain_out);
