#pragma once

/*  Block parameter machinery: the steppers that turn a set mode and a value into a stored word and
    an engineering value, the dispatch by descriptor kind, the common level/balance/mix/bypass
    group, the shared value texts, and the load-defaults dispatch.

    Every stepper clamps; values are never rejected. Float-to-int conversions truncate toward zero
    and are clamped first, so NaN and infinities land on an end of the range. */

#include "engine/core/engine_types.h"

// --- shared value texts ------------------------------------------------------------------------
extern const char* const bypass_mode_texts[7];  // "MIX = 0%" .. "MUTE IN", "THRU", "MUTE"
extern const char* const off_on_texts[2];       // "OFF", "ON"

// Copies a text (at most 13 characters, then a zero) into param_text_table[index]; indices
// outside the table are ignored.
void copy_param_text (int index, const char* text);
const char* param_text_at (int index);

// --- conversions ---------------------------------------------------------------------------------
int trunc_to_int (double x);           // truncation toward zero; NaN -> 0, clamped to the int range
int trunc_clamped (double x, int lo, int hi);

// --- steppers (stored word, engineering value out, mode, value, range) ---------------------------
void param_step_choice (int32_t* step, int32_t* out, int mode, int value, int min, int max);
void param_step_linear (int32_t* step, float* out, int mode, float value, float min, float max);
void param_step_log (int32_t* step, float* out, int mode, float value, float min, float max);
void param_step_toggle (int32_t* step, int32_t* out, int mode, int value);
void param_step_onoff (int32_t* step, int32_t* out, int mode, int value, int bit);
void param_step_int_accel (int32_t* step, int32_t* out, int mode, int value, int min, int max); // out may be null
void param_step_int_clamped (int32_t* word, int mode, int value, int min, int max);
void param_apply_linear (float* out, int mode, float value, float min, float max);
void param_apply_taper (float* out, int mode, float value, float min, float max);

// Fine (16-bit) stepper: position g 0..65534 kept as two words, high byte then low byte.
float param_step_fine (int32_t* step_words, float* out, int mode, float value, float min, float max, float resolution);
// The same 16-bit step as the panel routines use it.
void value_step_16bit (int32_t* step_words, float* out, int mode, float value, float min, float max, float step);
void value_step_wrap (int32_t* stored, int32_t* out, int mode, int value, int min, int max);
int  value_wrap_step (int event, int cursor, int last);

// Level -50..13.5 dB and balance -1..1 from a 0..1 control (modulation rules 6 and 7).
float level_from_unit (float x);

// --- the descriptor dispatch ---------------------------------------------------------------------
// Steps parameter `index` by its descriptor's kind; the stored word is block->params[index].
void block_set_param_by_descriptor (fx_block* block, int index, const param_descriptor* descriptors, int mode, float value);
// Applies modulation row index - 200 (indices 200 and up); the effect blocks call this for their
// whole target range. No stored word is written.
// `row_count` bounds the table: an index past its last row changes nothing.
void block_set_modulated_param (fx_block* block, int index, const modulation_descriptor* rows, int row_count, int mode, float value);

// --- the common group ----------------------------------------------------------------------------
void block_update_output_gain (fx_block* block);
void block_set_level (fx_block* block, int index, int mode, float value);    // kind 6
void block_set_balance (fx_block* block, int index, int mode, float value);  // kind 7
void block_set_mix (fx_block* block, int index, int mode, float value);      // kind 5
void block_set_switch (fx_block* block, int index, int mode, int value);     // kind 9, "THRU" / "MUTE"
void block_set_choice3 (fx_block* block, int index, int mode, float value);  // kind 8
void block_set_choice5 (fx_block* block, int index, int mode, float value);  // kind 10
void block_set_switch2 (fx_block* block, int index, int mode, float value);  // kind 11, "OFF" / "ON"
void block_set_level_from_unit (fx_block* block, float x);
void block_set_balance_from_unit (fx_block* block, float x);
void block_set_mix_from_unit (fx_block* block, float x);
// The common page's knob: set_param(mix_base + offset), then the gain update.
void block_set_mix_group_param (fx_block* block, int offset, int mode, float value);

// --- per-type dispatch ---------------------------------------------------------------------------
// The routines a type supplies (null when its file is not linked in yet).
const block_type_ops* block_type_ops_for (int type);
bool block_type_available (int type);      // true when the type's setter and loader are there
// set_param through the record's slot, saying plainly when there is none.
block_set_result block_set_param_checked (fx_block* block, int index, int mode, float value);

void block_load_defaults (fx_block* block, int mode);
void control_load_defaults (fx_block* block, int mode);
// The engine's block period (seconds per processing block) from the current rate and block length;
// control_load_defaults runs it. An unset rate leaves the period as it was.
void block_period_update();
void main_output_load_defaults (fx_block* block, int mode);
void main_output_set_param (fx_block* block, int index, int mode, float value);
void global_load_defaults (int mode);
// Tempo refresh of every placed tempo-following effect.
void tempo_refresh_blocks();
// The stored word at `index` of the CONTROL run, as a float; of the second generation's global
// parameter words when the model setting (engine_state.model_index) is the second generation.
float param_word_value (int index);

// MAIN OUTPUT / EFFECTS LOOP type state, in this order.
struct main_output_state
{
    float left_gain[4];
    float right_gain[4];
    float master_gain;      // linear
    float master_db;
    float row_level_db[4];
    float row_pan[4];
    filter_record eq[8];    // the output's 8-band equaliser
};

// The equaliser flat: peaking bands at 63 Hz .. 8 kHz, Q 1.414, 0 dB, designed.
void main_output_eq_reset (main_output_state* s);

// --- tempo and block math ------------------------------------------------------------------------
extern const char* const tempo_division_names[30];
extern const float tempo_division_table[29];
float tempo_division_seconds (int division);
float tempo_division_rate (int division);
extern const char* const pan_shape_names[6];
void pan_shape_values (int shape, float alpha, int count, float* values);
void onepole_coeff_from_time (float* out_pair, float time, float rate);

// --- number texts --------------------------------------------------------------------------------
// Writes x with up to `decimals` decimals (fewer when the integer part needs the room), then a
// blank and at most four characters of `unit` when it is not empty. Returns the end of the text.
char* format_number_text (char* out, const char* unit, int decimals, float x);
