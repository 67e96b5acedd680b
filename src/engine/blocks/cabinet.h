#pragma once

/* CABINET block (type 6; CABINET 1 and CABINET 2, ids 108 and 109): a speaker cabinet and a
   microphone per side from 39 factory impulse responses and 10 user slots, linked or separate left
   and right choices, three processing modes and per-side level, pan and drive. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    CABINET_PARAM_COUNT = 18,
    CABINET_FACTORY_COUNT = 39,
    CABINET_USER_COUNT = 10,
    CABINET_COUNT = 49,
    CABINET_MIC_COUNT = 11,
    CABINET_IR_LENGTH = 1024,   // samples at 48000 Hz
    CABINET_RATE_SET_COUNT = 3, // 44100, 88200 and 96000 Hz
};

enum cabinet_param
{
    CAB_L = 0, CAB_MIC_L = 1, CAB_R = 2, CAB_MIC_R = 3, CAB_LINK = 4, CAB_LEVEL_L = 5, CAB_LEVEL_R = 6,
    CAB_PAN_L = 7, CAB_PAN_R = 8, CAB_LEVEL = 9, CAB_BALANCE = 10, CAB_BYPASS_MODE = 11, CAB_MODE = 12,
    CAB_BYPASS_SLOT = 13, CAB_DRIVE_L = 14, CAB_DRIVE_R = 15, CAB_PARAM_16 = 16, CAB_FILTER_FREQ = 17,
};

struct cabinet_state
{
    int32_t cab_l, mic_l, cab_r, mic_r, link;
    float level_l_db, level_r_db, pan_l, pan_r;
    int32_t mode;
    float drive_l, drive_r, param16;
    float gain_l, gain_r;
    filter_record lowpass;

    const float* ir_list[CABINET_COUNT]; // the impulse responses for the current rate
    int32_t ir_length;
    float* ir_buffer;                    // ir_length floats
    float* ir_first_half;
    float* ir_second_half;
    fxi::fir_state firs[4];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops cabinet_ops;
extern const param_descriptor cabinet_descriptors[CABINET_PARAM_COUNT];
extern const float cabinet_defaults[CABINET_PARAM_COUNT];

// Cabinet names 0-48: the factory names, then "USER 1" .. "USER 10".
extern const char* cabinet_names[CABINET_COUNT];
extern char user_cab_names[CABINET_USER_COUNT][8];
extern const char* const cabinet_mic_names[CABINET_MIC_COUNT];
extern const char* const cabinet_mode_names[3];

/* The factory impulse responses in their stored form: 39 x 1024 signed 32-bit fixed-point samples
   (value / 2^31). They are made by code, once: each a short synthetic speaker response whose
   resonances follow the cabinet's size. */
const int32_t* cabinet_ir_data (int cabinet);

// The float responses of the 48000 Hz set (0-38 factory, 39-48 user slots, silent at set-up).
extern float* cabinet_ir_set[CABINET_COUNT];
// Length of the responses for a sample rate, and the set index (-1 for the 48000 Hz set).
int cabinet_ir_length_for_rate (float rate);

void cabinet_set_param (fx_block* block, int index, int mode, float value);
void cabinet_load_defaults (fx_block* block, int mode);
int cabinet_edit_page (fx_block* block, int event);
void cabinet_process (fx_block* block);
void cabinet_init_state (fx_block* block);
void cabinet_prepare (fx_block* block);
void cabinet_release (fx_block* block);

inline cabinet_state* cabinet_of (fx_block* block) { return block_state<cabinet_state> (block); }
