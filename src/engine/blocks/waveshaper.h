#pragma once

/* The static waveshaper shared by the AMP and DRIVE blocks: ten curves (codes 0-9), with the
   small vector and float routines it is built from. Codes 0-7 are the DRIVE block's clip types;
   8 and 9 are reached only through the amp's power-amp curve. */

enum
{
    WAVESHAPER_CURVE_COUNT = 10,
    DRIVE_CLIP_TYPE_COUNT = 8
};

/* Names of clip types 0-7 as the DRIVE block shows them. */
extern const char* const drive_clip_type_names[DRIVE_CLIP_TYPE_COUNT];

/* Scales and biases src in place (and clips it in place for the curves that clip), writes the
   curve's output to dst. src and dst may be the same array. A curve outside 0-9 leaves dst
   untouched. Allocates nothing. */
void waveshaper_process (float* src, float* dst, int curve, float bias, int count);

/* Output of a curve for a block of four zero samples: the curve's rest output. */
float waveshaper_rest_output (int curve, float bias);

void vec_add_scalar (const float* src, float x, float* dst, int count);
void vec_clip_abs (const float* src, float x, float* dst, int count);
void vec_clip_abs2 (const float* src, float x, float* dst, int count);
void vec_min_scalar (const float* src, float x, float* dst, int count);
void vec_max_scalar (const float* src, float x, float* dst, int count);

float with_sign_of (float a, float b);
float abs_float2 (float x);
float abs_float_bits (int bits);
float min3_float (float a, float b, float c);
