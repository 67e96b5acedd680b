#pragma once

/* REVERB block (type 7; REVERB 1 and REVERB 2, ids 110 and 111): a feedback-delay-network reverb
   with 18 types in five classes (rooms, halls, chambers, plates, springs), run at a quarter of the
   sample rate, whose early reflections and sixteen delay lengths come from a model of a
   rectangular room. */

#include "engine/core/engine.h"
#include "engine/core/engine_shared_tables.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    REVERB_PARAM_COUNT = 25,
    REVERB_TYPE_COUNT = 18,
    REVERB_TYPE_PRESET_VALUES = 15,
    REVERB_LINES = 16,
    REVERB_REFLECTIONS = 6,
    REVERB_DIFFUSERS = 6,
    REVERB_CLASS_SPRING = 5,
};

enum reverb_param
{
    REVERB_TYPE = 0, REVERB_TIME = 1, REVERB_HICUT = 2, REVERB_HFRATIO = 3, REVERB_DIFFUSION = 4,
    REVERB_SIZE = 5, REVERB_REVERBDELAY = 6, REVERB_EARLYLEVEL = 7, REVERB_REVERBLEVEL = 8,
    REVERB_PREDELAY = 9, REVERB_LOWCUT = 10, REVERB_DEPTH = 11, REVERB_RATE = 12, REVERB_MIX = 13,
    REVERB_LEVEL = 14, REVERB_BALANCE = 15, REVERB_BYPASS_MODE = 16, REVERB_GLOBALMIX = 17,
    REVERB_GAIN = 18, REVERB_DENSITY = 19, REVERB_INPDIFF = 20, REVERB_INDIFFTIME = 21,
    REVERB_BYPASS = 22, REVERB_NUMSPRINGS = 23, REVERB_TONE = 24,
};

struct reverb_type_record
{
    char name[16];
    int32_t reverb_class; // 1 room or cathedral, 2 hall, 3 chamber, 4 plate, 5 spring
    float values[REVERB_TYPE_PRESET_VALUES];
};

extern const reverb_type_record reverb_type_table[REVERB_TYPE_COUNT];
// The parameter indices the 15 preset values of a type go to, in order.
extern const int reverb_type_value_params[REVERB_TYPE_PRESET_VALUES];

struct reverb_reflection_tap
{
    int32_t delay; // samples
    float gain;
};

struct reverb_state
{
    // Parameter values.
    int32_t type;
    float time, hicut, hfratio, wall_diffusion, size, tail_delay, early_level, reverb_level;
    float pre_delay, lowcut, mod_depth, mod_rate, input_gain;
    int32_t density;
    float input_diffusion, diffusion_time;
    int32_t num_springs;
    float spring_tone;

    // Derived.
    int32_t reverb_class;       // also the room shape code 0..5
    float band_low, band_high;  // the band filter's edges as last applied
    int32_t line_lengths[REVERB_LINES];
    float damping[REVERB_LINES / 2][4]; // per record: pole and gain of its two lines
    reverb_reflection_tap reflections_left[REVERB_REFLECTIONS];
    reverb_reflection_tap reflections_right[REVERB_REFLECTIONS];
    float early_gain, reverb_gain;
    first_order_record tone_correction;
    filter_record band_filter;
    filter_record spring_tone_filter;
    first_order_record first_order;
    fxi::oscillator modulation;

    float up_window[REVERB_RESAMPLING_TAPS];
    float down_window[REVERB_RESAMPLING_TAPS];
    fxi::fir_state upsampler, downsampler;
    const float* diffusion_response[REVERB_DIFFUSERS];
    int32_t diffusion_length[REVERB_DIFFUSERS];
    fxi::fir_state diffusers[REVERB_DIFFUSERS];
    fxi::iir_state band_state;
    fxi::first_order_state tone_states[2];
    fxi::first_order_state first_order_states[2];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops reverb_ops;
extern const param_descriptor reverb_descriptors[REVERB_PARAM_COUNT];
extern const float reverb_defaults[REVERB_PARAM_COUNT];

void reverb_set_param (fx_block* block, int index, int mode, float value);
void reverb_load_defaults (fx_block* block, int mode);
void reverb_load_type (fx_block* block, int mode);
void reverb_update_delays (fx_block* block);
void reverb_set_room_dimensions (fx_block* block);
void reverb_early_reflections (fx_block* block, float X, float Y, float Z);
void reverb_reflection (const float* image, const float* listener, float direct_distance, int32_t* delay_out, float* gain_out);
void reverb_room_modes (float X, float Y, float Z, float* lengths);
void reverb_room_modes_2d (float X, float Y, float* lengths);
int reverb_edit_page (fx_block* block, int event);
void reverb_process (fx_block* block);
void reverb_init_state (fx_block* block);
void reverb_init_defaults (fx_block* block);
void reverb_prepare (fx_block* block);
void reverb_upgrade_defaults (fx_block* block);
void reverb_upgrade_format (fx_block* block, int image_version);

inline reverb_state* reverb_of (fx_block* block) { return block_state<reverb_state> (block); }
