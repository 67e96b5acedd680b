#pragma once

/*  Parametric EQ block (type 4, "PEQ", PARAEQ 1-4): five bands; 2-4 peaking, 1 and 5 shelving,
    peaking or blocking. Each band change recomputes the 64-point response of the whole
    equaliser (one engine-wide curve) and the marker of the band last changed. */

#include "engine/core/engine.h"

struct dsp_iir_state;
#include "engine/panel/panel_lcd.h"

enum { PARAEQ_PARAM_COUNT = 24, PARAEQ_BANDS = 5, PARAEQ_RESPONSE_POINTS = 64 };

struct paraeq_block_state
{
    filter_record bands[PARAEQ_BANDS];
    int32_t band1_type, band5_type;     // 0 shelving, 1 peaking, 2 blocking
    int32_t tab, cursor;
    dsp_iir_state* iir[10];          // the signal library's states over the filter records' slots
};

// The response curve and marker are shared by all instances: the page of the block shown draws them.
extern float paraeq_response_curve[PARAEQ_RESPONSE_POINTS];
extern int32_t paraeq_marker_x;
extern lcd_graph paraeq_graph;

extern const char* const paraeq_type_names[3];
extern const float paraeq_defaults[PARAEQ_PARAM_COUNT];
extern const block_type_ops paraeq_ops;

void paraeq_set_param (fx_block* block, int index, int mode, float value);
void paraeq_load_defaults (fx_block* block, int mode);
int  paraeq_edit_page (fx_block* block, int event);
void paraeq_update_response (fx_block* block, int band);
