#pragma once

#include "engine/gen2/engine2_steppers.h"
#include "engine/core/engine_types.h"

#include <cstdint>

/*  The second generation's FILTER (type 18: ids 131, 132, 164, 165) and PARAEQ (type 4: ids 104,
    105, 162, 163) blocks: the only effect blocks of that generation that turn their parameter
    words into filter designs. Both keep their bands as filter objects (two coefficient slots,
    left and right, and the type, gain, Q and frequency they were designed from), designed with
    the engine's shared biquad designers, and a 64-point response curve in dB for an editor graph.

    Parameter words are raw protocol values: choices as their index, continuous parameters as a
    16-bit position 0..65534 (engine2_steppers.h). The descriptor tables below describe every
    parameter in the same shape as CONTROL's; `field` is the parameter's own index in the block's
    value array, and kind 0 marks a word without a value rule (the stored bypass word, spares).
    The defaults are engineering values, as mode 23 takes them. */

struct engine2_block;

enum
{
    FILTER2_PARAM_COUNT = 11,
    PARAEQ2_PARAM_COUNT = 24,
    PARAEQ2_BANDS = 5,
    FILTER2_BYPASS_WORD = 8,
    PARAEQ2_BYPASS_WORD = 23,
    ENGINE2_FILTER_CURVE_POINTS = 64,
};

// FILTER: 0 type, 1 frequency, 2 Q, 3 gain, 4 level, 5 balance, 6 bypass mode, 7 right-channel
// frequency multiplier (x2, x4), 8 bypass word, 9 and 10 pans.
extern const param_descriptor2 filter2_descriptors[FILTER2_PARAM_COUNT];
extern const float filter2_defaults[FILTER2_PARAM_COUNT];

// PARAEQ: 0-4 band frequencies, 5-9 band Qs, 10-14 band gains, 15 and 16 the shapes of the lowest
// and highest band, 17 and 18 spare, 19 level, 20 balance, 21 bypass mode, 22 second switch,
// 23 bypass word.
extern const param_descriptor2 paraeq2_descriptors[PARAEQ2_PARAM_COUNT];
extern const float paraeq2_defaults[PARAEQ2_PARAM_COUNT];

// The setters (installed as the blocks' set_param) and their default loaders. Modes: 0 refresh
// from the stored word, 7/8 step, 21/23 set, 27 default, 28 raw; index 1001 steps the bypass.
// Indices outside the table (and 1001) change nothing else. Both return 0.
int filter2_set_param (engine2_block* block, int index, int mode, float value);
void filter2_load_defaults (engine2_block* block, int mode);
int paraeq2_set_param (engine2_block* block, int index, int mode, float value);
void paraeq2_load_defaults (engine2_block* block, int mode);

// Filter objects: the second generation keeps only slot 1 (left), slot 2 (right) and the
// filter settings of a filter_record; its raw copies are unused. Storing normalises a design into
// slot 1 (flag 0) or slot 2 (any other flag), or into both.
void filter2_store_section (filter_record* f, const biquad_coefficients* d, int slot);
void filter2_store_both (filter_record* f, const biquad_coefficients* d);
// Design by the object's own filter settings, then store into one slot or both.
void filter2_design_slot (filter_record* f, int slot);
void filter2_design_both (filter_record* f);
// The summed response in dB of the filters' slot 1 at 64 points, 20 Hz .. 20 kHz (point i at
// 20 x 10^(3i/63) Hz). A point where a filter's response vanishes reads -120 dB, never -inf/NaN.
void filter2_response_curve (const filter_record* const* filters, int count, float* out64);

// The PARAEQ and FILTER set-ups: setters, page and process slots, counts, the bands designed once
// and then the blocks' own defaults (mode 23). Run at start-up and after a configuration loads.
void engine2_filters_setup();
// Re-derives a PARAEQ or FILTER block's bands, gains and curves from its stored words (after its
// words were replaced by a preset or reset to the profile's defaults). Other blocks: nothing.
void engine2_filters_refresh (engine2_block* block);
// True where a PARAEQ or FILTER setter stores the (clamped) word itself, so that the write path
// must not store the unclamped value over it.
bool engine2_filters_own_word (const engine2_block* block, int index);

// Read access for editor graphs and tests; null or 0 for ids of other blocks.
const filter_record* filter2_band (int id);
const filter_record* paraeq2_band (int id, int band);
float filter2_frequency_multiplier (int id);
int paraeq2_band_shape (int id, int which);          // which 0: lowest band, 1: highest band
const float* filter2_curve (int id);                 // 64 points, dB, 20 Hz .. 20 kHz
int filter2_curve_changed (int id);                  // 1 while the curve lags behind the filter
const float* paraeq2_curve();                        // one curve shared by every PARAEQ block
int paraeq2_curve_changed();
int paraeq2_marker();                                // x of the band last changed (graph pixels)
// Redraws the curves that changes on the audio thread left behind (message thread).
void engine2_filter_curves_update();

// The second generation's parameter text table: 14 characters per parameter index (PARAEQ's band
// shapes write theirs). `out` receives up to 14 characters and a terminator.
enum { ENGINE2_PARAM_TEXT_ENTRIES = 200, ENGINE2_PARAM_TEXT_BYTES = 14 };
void engine2_param_text (int index, char out[ENGINE2_PARAM_TEXT_BYTES + 1]);
