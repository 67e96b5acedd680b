#pragma once

/*  Filter block (type 18, "FIL", FILTER 1-4): one biquad per channel of seven kinds, the right
    channel's frequency offset from the left, pans and a level. Each instance keeps the 64-point
    magnitude response of its left section for the page's graph. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { FILTER_PARAM_COUNT = 11, FILTER_RESPONSE_POINTS = 64 };

struct filter_block_state
{
    float   right_offset;    // ROFFS: right frequency = FREQ x ROFFS
    float   pan_left;
    float   pan_right;
    filter_record filter;    // TYPE, FREQ, Q and GAIN are its design values; slot 2 is the right channel
    float   response[FILTER_RESPONSE_POINTS];  // dB of the left section, 20 Hz .. 20 kHz
    lcd_graph graph;
    int32_t page_cursor;
    int32_t page_marks[10];
    lcd_list page_list;         // the page's list, kept with the block so that a reset engine starts it at the top
    dsp_iir_state* iir[2];          // the signal library's states over the filter records' slots
};

extern const char* const filter_kind_names[8];   // "0", "LOWPASS" .. "NOTCH"
extern const float filter_defaults[FILTER_PARAM_COUNT];
extern const param_descriptor filter_descriptors[FILTER_PARAM_COUNT];
extern const block_type_ops filter_ops;

void filter_set_param (fx_block* block, int index, int mode, float value);
void filter_load_defaults (fx_block* block, int mode);
int  filter_edit_page (fx_block* block, int event);
void filter_init_state (fx_block* block);
void filter_update_response (fx_block* block);
float biquad_magnitude_squared (const float* section, float w);
