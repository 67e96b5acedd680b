#pragma once

/* DRIVE block (type 19; DRIVE 1 and DRIVE 2, ids 133 and 134): overdrive, distortion, fuzz and
   boost pedals from the 22-row drive model table (drive_model_table.h), with a gain stage, a tone
   network, slew emphasis, clipping through the shared waveshaper and a three-band equaliser. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    DRIVE_PARAM_COUNT = 16,
    DRIVE_FIRST_ORDER_RUN = 9,
    DRIVE_LEVEL_TABLE_SIZE = 256,
};

enum drive_param
{
    DRIVE_TYPE = 0, DRIVE_DRIVE = 1, DRIVE_TONE = 2, DRIVE_LEVEL = 3, DRIVE_MIX = 4, DRIVE_BYPASS_MODE = 5,
    DRIVE_SLEW_LIMIT = 6, DRIVE_BYPASS_SLOT = 7, DRIVE_LOW_CUT = 8, DRIVE_HIGH_CUT = 9, DRIVE_CLIP_TYPE = 10,
    DRIVE_BIAS = 11, DRIVE_BASS = 12, DRIVE_MID = 13, DRIVE_MID_FREQ = 14, DRIVE_TREB = 15,
};

// Places in the run of first-order records.
enum drive_section
{
    DRIVE_SECTION_MODEL = 0,       // the model's own section, unity at Nyquist
    DRIVE_SECTION_GAIN_LOWPASS = 1,
    DRIVE_SECTION_INPUT_HIGHPASS = 2,
    DRIVE_SECTION_PRE_EMPHASIS = 3,
    DRIVE_SECTION_DC_BLOCK_1 = 4,
    DRIVE_SECTION_DC_BLOCK_2 = 5,
    DRIVE_SECTION_OUTPUT_LOWPASS = 6,
    DRIVE_SECTION_DE_EMPHASIS = 7,
    DRIVE_SECTION_TONE = 8,
};

struct drive_state
{
    // Parameter values.
    int32_t type;
    float drive, tone, level, slew_limit, low_cut, high_cut;
    int32_t clip_type;
    float bias, bass, mid, mid_freq, treble;

    // From the model.
    float model_constant;
    int32_t model_filter_flags[3];
    int32_t model_flag;
    int32_t tone_type;

    // Derived.
    float output_level_gain;
    float dc_correction;
    filter_record model_filters[3];
    filter_record eq_bands[3];     // low shelf, peaking, high shelf
    first_order_record sections[DRIVE_FIRST_ORDER_RUN];

    float interp_window[FIR_TABLE_TAPS];
    float decim_window[FIR_TABLE_TAPS];
    int32_t oversampling_positions[2];
    fxi::fir_state interpolator, decimator;
    fxi::iir_state model_filter_states[3][2];
    fxi::first_order_state section_states[DRIVE_FIRST_ORDER_RUN];
    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops drive_ops;
extern const param_descriptor drive_descriptors[DRIVE_PARAM_COUNT];
extern const float drive_defaults[DRIVE_PARAM_COUNT];

/* Fills the engine's level table that LEVEL reads with a gain taper: entry i = 4 (i / 255)^2, so
   LEVEL 0.5 is about unity gain and LEVEL 0 silence. Run by the drive's set-up. */
void drive_fill_level_table();

void drive_set_param (fx_block* block, int index, int mode, float value);
void drive_load_defaults (fx_block* block, int mode);
void drive_load_model (fx_block* block, int mode);
void drive_update_tone (fx_block* block);
int drive_edit_page (fx_block* block, int event);
/* The equaliser's page routine, beside the two tabs of drive_edit_page and reached from neither:
   3/4 move its cursor over BASS, MID, MID FREQ and TREB (wrapping), 7/8 step the parameter under
   it; it draws the block's title and nothing more. Returns 0: it never leaves the page. */
int drive_eq_page (fx_block* block, int event);
void drive_process (fx_block* block);
void drive_init_state (fx_block* block);
void drive_init_defaults (fx_block* block);
void drive_prepare (fx_block* block);
void drive_upgrade_format (fx_block* block, int image_version);

inline drive_state* drive_of (fx_block* block) { return block_state<drive_state> (block); }
