#pragma once

/*  Megatap delay block (type 27, "MGT", MEGATAP DELAY): up to 40 taps spread over a total time;
    three shapes place them in time, level and the stereo field, and a randomiser scatters them. */

#include "engine/core/engine.h"
#include "engine/panel/panel_lcd.h"

enum { MEGATAP_PARAM_COUNT = 18, MEGATAP_TAPS = 40 };

struct megatap_block_state
{
    float   input_gain, master_level, time;
    int32_t tap_count, time_shape;
    float   time_alpha;
    int32_t amplitude_shape;
    float   amplitude_alpha;
    int32_t pan_shape;
    float   pan_alpha, time_randomize;
    int32_t tap_delay[MEGATAP_TAPS];     // samples
    float   tap_amplitude[MEGATAP_TAPS];
    float   tap_pan[MEGATAP_TAPS];
    int32_t tab;
    lcd_list list;
};

extern const float megatap_defaults[MEGATAP_PARAM_COUNT];
enum { MEGATAP_DESCRIPTOR_COUNT = 17 };
extern const param_descriptor megatap_descriptors[MEGATAP_DESCRIPTOR_COUNT];
extern const block_type_ops megatap_ops;

void megatap_set_param (fx_block* block, int index, int mode, float value);
void megatap_load_defaults (fx_block* block, int mode);
int  megatap_edit_page (fx_block* block, int event);
int  megatap_edit_page_taps (fx_block* block, int event);   // the PAGE1 tab
