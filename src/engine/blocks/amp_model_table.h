#pragma once

#include <cstdint>

/* The AMP block's model table: 71 records of 352 bytes, little-endian 32-bit fields, laid out
   exactly as the processor stores them. A record sets the model's fixed filters and the defaults
   of its voicing parameters. */

enum { AMP_MODEL_COUNT = 71, AMP_MODEL_FILTER_COUNT = 5 };

struct amp_model_filter
{
    int32_t type; // filter type code 0-7
    float frequency;
    float q;
    float gain; // dB
    int32_t flag;
};

struct amp_model_record
{
    char name[16];                  //   0 value text of TYPE (some padded with spaces)
    float stage[4];                 //  16 preamp stage constants
    float drive_h;                  //  32 drive network constant h
    float drive_series_brt_on;      //  36 series value with BRT on
    float bright_cap;               //  40 BRIGHT CAP default (parameter 10)
    float drive_d;                  //  44 drive network constant d
    float drive_series_brt_off;     //  48 series value with BRT off
    float drive_cap_brt_off;        //  52 bright capacitance with BRT off
    amp_model_filter filters[AMP_MODEL_FILTER_COUNT]; // 56
    float low_cut;                  // 156 parameter 6
    float high_cut;                 // 160 parameter 7
    float section_a_zero;           // 164
    float section_a_pole;           // 168
    float section_b_zero;           // 172
    float section_b_pole;           // 176
    float input_band_low;           // 180 parameter 32
    float input_band_high;          // 184 parameter 11
    float high_cut_band_low;        // 188 lower edge of the high-cut band
    float transformer_lf;           // 192 parameter 12
    float transformer_hf;           // 196 parameter 13
    float mid_offset;               // 200 dB added to MID
    float tonestack_freq;           // 204 parameter 8, tone stack nominal frequency
    float tone_spread;              // 208 parameter 9
    float unused_212;               // 212
    float treble_offset;            // 216 dB added to TREB
    int32_t tone_location;          // 220 parameter 14
    int32_t preamp_curve;           // 224 waveshaper curve of the preamp
    int32_t power_curve;            // 228 parameter 18
    float preamp_bias;              // 232 parameter 17
    float power_curve_bias;         // 236
    float damp;                     // 240 parameter 24
    float sag;                      // 244 parameter 19
    float presence_freq;            // 248 parameter 25
    float speaker_res_freq;         // 252 parameter 26 and the resonance filter
    float resonance_q;              // 256
    float lf_resonance;             // 260 parameter 27
    float drive_lp_min;             // 264 drive low-pass corner at DRIVE minimum
    float drive_lp_max;             // 268 drive low-pass corner at DRIVE maximum
    int32_t bright_switch;          // 272 BRT default
    float input_highpass;           // 276
    float output_lowpass;           // 280
    float stabiliser_highpass;      // 284
    float bplus_capacitance;        // 288 parameter 35
    float depth;                    // 292 parameter 16
    int32_t tonestack_record;       // 296 the model's own tone-stack record 0-26
    float tonestack_divisor;        // 300
    float unused_304;               // 304
    int32_t unused_308;             // 308
    float power_tube_bias;          // 312 parameter 36
    int32_t unused_316;             // 316
    float depth_corner;             // 320 passive depth corner
    float section_c_zero;           // 324
    float section_c_pole;           // 328
    float power_amp_constant;       // 332
    int32_t section_c_unity_at_nyquist; // 336
    float damp_corner_a;            // 340
    float damp_corner_b;            // 344
    int32_t half_bright_cap;        // 348
};

static_assert (sizeof (amp_model_record) == 352, "amp model record is 352 bytes");

extern const amp_model_record amp_model_table[AMP_MODEL_COUNT];

/* The record for a TYPE value, the index clamped to the table. */
const amp_model_record& amp_model_at (int index);

/* The model's name as TYPE's value text: at most 12 characters, zero-terminated. */
void amp_model_name_text (int index, char* out13);
