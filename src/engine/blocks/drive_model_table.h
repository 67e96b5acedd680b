#pragma once

#include <cstdint>

/* The DRIVE block's model table: 22 pedal models in records of 152 bytes, little-endian 32-bit
   fields, laid out as the processor stores them. */

enum { DRIVE_MODEL_COUNT = 22, DRIVE_MODEL_FILTER_COUNT = 3, DRIVE_TONE_CONSTANT_COUNT = 5 };

struct drive_model_filter
{
    int32_t type; // filter type code 0-7
    float frequency;
    float q;
    float gain; // dB
    int32_t flag;
};

struct drive_model_record
{
    char name[12];                   //   0 value text of TYPE
    float model_constant;            //  12
    float unused_16;                 //  16
    drive_model_filter filters[DRIVE_MODEL_FILTER_COUNT]; // 20
    float low_cut;                   //  80 parameter 8
    float high_cut;                  //  84 parameter 9
    float section_zero;              //  88 first-order section, unity at Nyquist
    float section_pole;              //  92
    int32_t model_flag;              //  96
    int32_t clip_type;               // 100 parameter 10
    float bias;                      // 104 parameter 11
    float gain_ceiling;              // 108 ceiling of the gain-stage corner (Hz)
    float gain_corner;               // 112 corner constant of the gain stage (Hz at DRIVE 1)
    int32_t tone_type;               // 116 tone network 0, 1 or 2
    float tone_k[DRIVE_TONE_CONSTANT_COUNT]; // 120 tone network constants
    float slew_limit;                // 140 parameter 6
    int32_t unused_144;              // 144
    int32_t unused_148;              // 148
};

static_assert (sizeof (drive_model_record) == 152, "drive model record is 152 bytes");

extern const drive_model_record drive_model_table[DRIVE_MODEL_COUNT];

const drive_model_record& drive_model_at (int index);
