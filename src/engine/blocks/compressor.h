#pragma once

/* COMPRESSOR block (type 2; COMPRESSOR 1 and 2, ids 100 and 101): a dynamics compressor with a
   studio and a pedal character, a selectable detector, knee and side-chain source. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    COMPRESSOR_PARAM_COUNT = 16,
};

enum compressor_param
{
    CPR_THRESHOLD = 0, CPR_RATIO = 1, CPR_ATTACK = 2, CPR_RELEASE = 3, CPR_LEVEL = 4, CPR_KNEE = 5,
    CPR_MAKEUP = 6, CPR_DETECT = 7, CPR_FILTER = 8, CPR_BYPASS_SLOT = 9, CPR_SCSEL = 10, CPR_MIX = 11,
    CPR_TYPE = 12, CPR_BYPASS_MODE = 13, CPR_TIME = 14, CPR_SWITCH = 15,
};

struct compressor_state
{
    int32_t type, knee;
    float attack_coeff, release_coeff;
    float detector;
    float smoothing_coeff;
    float current_gain;      // the gain meter the document reads
    int32_t makeup, detect;
    float makeup_gain;       // linear
    int32_t scsel;
    float knee_coeff;
    first_order_record detector_filter; // high-pass, its frequency is FILTER
    float threshold, ratio, inverse_ratio, attack, release;
    float time;
    int32_t switch15;
    float running_gain;      // the signal routine's gain from one sample to the next
    float peak;
    fxi::first_order_state detector_state;
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops compressor_ops;
extern const param_descriptor compressor_descriptors[COMPRESSOR_PARAM_COUNT];
extern const float compressor_defaults[COMPRESSOR_PARAM_COUNT];

void compressor_set_param (fx_block* block, int index, int mode, float value);
void compressor_load_defaults (fx_block* block, int mode);
int compressor_edit_page (fx_block* block, int event);
int compressor_page_tab_count (fx_block* block); // 3 in the studio type, 2 in the pedal type
/*  The gain meter under every page: a bar at (36, 53), 7 high and 54 wide, captioned "GAIN", full at
    0 dB of gain and empty at -30 dB or less. */
void compressor_draw_gain_meter (fx_block* block);
void compressor_process (fx_block* block);
/*  The compressor's signal path over the block's two buffers (block_length samples each, in
    place): the mono sum is gained by the gain of the previous sample, detected (|x|, or a peak
    hold with DETECT not 0), smoothed, and turned into the next gain; the wet sum, scaled by twice
    the output gain and the mix, joins the dry sum scaled by 1 - mix on both channels. The current
    gain is published for the meter. */
void compressor_signal_routine (fx_block* block);
void compressor_init_state (fx_block* block);
void compressor_prepare (fx_block* block);

inline compressor_state* compressor_of (fx_block* block) { return block_state<compressor_state> (block); }
