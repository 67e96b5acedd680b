#pragma once

/* AMP block (type 5; AMP 1 and AMP 2, ids 106 and 107): a preamp with drive and bright network, an
   active or modelled passive tone section, a power amp with presence, depth, sag and damping, and
   speaker resonances. 71 models (amp_model_table.h) seed its filters and voicing; the derived
   sections below are the block's state. */

#include "engine/core/engine.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

enum
{
    AMP_PARAM_COUNT = 39,
    AMP_GLOBAL_SLOT_COUNT = 10,
    AMP_GLOBAL_SLOT_WORDS = 44,
    AMP_PARAM_BRT = 250,
    AMP_PARAM_BOOST = 253,
    AMP_SWITCH_WORD = 28,
    AMP_BIQUAD_SECTIONS = 9,
    AMP_FIRST_ORDER_SECTIONS = 16,
};

// Parameter indices.
enum amp_param
{
    AMP_TYPE = 0, AMP_DRIVE = 1, AMP_BASS = 2, AMP_MID = 3, AMP_TREB = 4, AMP_MSTR = 5,
    AMP_LOW_CUT = 6, AMP_HIGH_CUT = 7, AMP_TONESTACK_FREQ = 8, AMP_TONE_SPREAD = 9,
    AMP_BRIGHT_CAP = 10, AMP_INPUT_BAND_HIGH = 11, AMP_TRANSFORMER_LF = 12, AMP_TRANSFORMER_HF = 13,
    AMP_TONE_LOCATION = 14, AMP_INPUT_SELECT = 15, AMP_DEPTH = 16, AMP_PREAMP_BIAS = 17,
    AMP_POWER_CURVE = 18, AMP_SAG = 19, AMP_PRES = 20, AMP_LEVEL = 21, AMP_BALANCE = 22,
    AMP_BYPASS_MODE = 23, AMP_DAMP = 24, AMP_PRESENCE_FREQ = 25, AMP_SPKR_RES_FREQ = 26,
    AMP_LF_RESONANCE = 27, AMP_WARMTH = 29, AMP_THUMP = 30, AMP_GLOBL = 31,
    AMP_INPUT_BAND_LOW = 32, AMP_STABILIZER = 33, AMP_TONESTACK_TYPE = 34, AMP_BPLUS = 35,
    AMP_PWR_TUBE_BIAS = 36, AMP_PRES_DEPTH_TYPE = 37, AMP_HF_RESONANCE = 38,
};

struct amp_state
{
    // Parameter values (the descriptors' words).
    int32_t type;
    float drive, bass, mid, treble, master;
    float low_cut, high_cut, tonestack_freq, tone_spread, bright_cap, input_band_high;
    float transformer_lf, transformer_hf;
    int32_t tone_location, input_select;
    float depth, preamp_bias;
    int32_t power_curve;
    float sag, presence;
    float damp, presence_freq, speaker_res_freq, lf_resonance;
    float warmth, thump;
    int32_t global_slot;
    float input_band_low;
    int32_t stabilizer, tonestack_type;
    float bplus_capacitance, power_tube_bias;
    int32_t pres_depth_type;
    float hf_resonance;

    // Copied from the model.
    float stage[4];
    int32_t model_filter_flags[5];
    int32_t preamp_curve;
    float power_curve_bias;
    float mid_offset;
    float power_amp_constant;
    float depth_corner;

    // Switches and power amp.
    int32_t switch_brt, switch_boost;
    float sag_inverse, sag_ratio, bplus_value;
    float power_amp_gain, power_amp_companion;
    float thump_amount;
    int32_t loading;
    float preamp_rest_output, power_rest_output;
    float resonance_coeffs[5];
    float damp_corner, damp_corner_a;
    int32_t tonestack_vintage;
    float tonestack_biquad5[5];
    float tonestack_biquad6[6];

    // Biquad sections.
    filter_record model_filters[5];
    filter_record drive_network, bass_shelf, mid_peak, treble_shelf, tonestack, presence_shelf;
    filter_record resonance, input_band, high_cut_band;

    // First-order sections.
    first_order_record drive_lowpass, low_cut_highpass, depth_section, presence_section;
    first_order_record damping_section, stabiliser, output_lowpass, transformer_highpass;
    first_order_record transformer_lowpass, section_a, section_b, section_c, warmth1, warmth2;
    first_order_record flat1, flat2, input_highpass, tonestack_highpass;

    // Oversampling windows and the states the sections are loaded into.
    float interp_window[FIR_TABLE_TAPS];
    float decim_window[FIR_TABLE_TAPS];
    fxi::fir_state interpolator, decimator;
    fxi::iir_state biquad_states[AMP_BIQUAD_SECTIONS];
    fxi::first_order_state first_order_states[AMP_FIRST_ORDER_SECTIONS];

    block_page_state page;     // the front-panel page's tab, cursor and list
};

extern const block_type_ops amp_ops;

/* Pans the block's pair of channels in place (block_length samples): with a' = (a + 1) / 2 and
   b' = (b + 1) / 2, left = left (1 - a') + right (1 - b') and right = left a' + right b', both taken
   from the inputs. The amp's name for the engine's stereo_cross_mix. */
void stereo_pan_pair (float a, float b, float* left, float* right);
extern const param_descriptor amp_descriptors[AMP_PARAM_COUNT];
extern const float amp_defaults[AMP_PARAM_COUNT];

/* Global amp slots GLOBAL 1 .. GLOBAL 10: the first 39 words of a slot hold the stored words of an
   amp block; a slot is filled when its first two words do not sum to 0. */
extern int32_t amp_global_slots[AMP_GLOBAL_SLOT_COUNT][AMP_GLOBAL_SLOT_WORDS];
bool amp_global_slot_filled (int slot); // slot 1..10

/* Engine-wide amp settings that the global settings own: the default tone stack for a newly loaded
   model (0 "ACTIVE", 1 "PASSIVE") and the no-thump setting (non-zero forces the thump amount to 0).
   The global setter writes them and re-applies AMP parameter 30 with mode 0 on both amps. */
extern int32_t amp_default_tonestack_setting;
extern int32_t amp_no_thump_setting;
// Set while an amp model is being loaded (read by the block runner).
extern int32_t amp_model_loading;

// The two oversampled work buffers both amps share (oversampling_factor x block_length floats).
extern float* amp_oversampled_buffers[2];

void amp_set_param (fx_block* block, int index, int mode, float value);
void amp_load_defaults (fx_block* block, int mode);
void amp_load_model (fx_block* block, int mode);
void amp_update_tone_controls (fx_block* block);
void amp_update_drive_network (fx_block* block);
void amp_update_tone_stack (fx_block* block);
int amp_edit_page (fx_block* block, int event);
void amp_process (fx_block* block);
/*  The amp's offset tracker over `count` samples (the oversampled block): the estimate follows the
    input slowly (0.9999); where the input runs more than 0.02 above it, the output is held at 0.02
    and the estimate follows faster (0.999). */
void amp_dc_tracker (float* estimate, const float* in, float* out, int count);
/*  Runs the block's process slot AMP_BENCHMARK_RUNS times, each time on a fresh copy of the
    block's two buffers, and leaves the buffers as they were. Returns the runs made (0 without a
    process slot or buffers). For measuring only: it allocates. */
enum { AMP_BENCHMARK_RUNS = 150 };
int amp_process_benchmark (fx_block* block);
void amp_init_state (fx_block* block);
void amp_init_defaults (fx_block* block);
void amp_prepare (fx_block* block);
void amp_release (fx_block* block);
void amp_upgrade_format (fx_block* block, int image_version);

inline amp_state* amp_of (fx_block* block) { return block_state<amp_state> (block); }
