#pragma once

#include <cstdint>

struct fx_block;

/*  The first generation's 17 modifier rows. A row makes one modulation target of a block (or its
    bypass, parameter id 255) follow a controller source through a quartic response curve fitted
    from five points. Setters run on the message thread; engine_apply_modifiers once per audio
    block on the audio thread, without allocating. */

enum { MODIFIER_ROWS = 17, MODIFIER_PARAMS = 13, MODIFIER_SOURCES = 18, MODIFIER_CURVE_POINTS = 50,
       MODIFIER_ROW_FIRST_WORD = 106 };

struct modifier_row
{
    float smoothed;          // m
    float output;            // 0..1
    float curve[5];          // c0..c4
    float damping[2];        // (a, 1 - a)
    int32_t source;          // 0..17
    int32_t block_id;        // 0..168
    fx_block* block;         // the record of block_id, null when none
    int32_t param_id;        // 200..255 (255 = bypass)
    float start, middle, end;
    float slope;
    float damping_time;
    float scale;
    float offset;
    int32_t* raw;            // the row's 13 stored words
    int32_t auto_engage;     // 0 OFF, 1 SLOW, 2 MED, 3 FAST
    int32_t counter;
    float last;
    int32_t engaged;
    int32_t wait_for_movement;
    float threshold;         // 0.05..0.95
};

extern const char* const modifier_source_names[MODIFIER_SOURCES];

void engine_modifiers_init();
int modifier_first_free();
int modifier_assign (int block_id, int param_id);
void modifier_reset_source (int row);
void modifier_load_defaults (int row, int mode);
void modifier_set_param (int row, int index, int mode, float value);
int modifier_find_row (int block_id, int param_id);
double modifier_param_default (int index);

modifier_row* modifier_rows();
const char* modifier_text (int row, int index);
const float* modifier_curve_table();
// The 18 source values (index = source number) and the three leading pedal-following values.
const float* modifier_source_values();
const float* modifier_leading_values();

void engine_apply_modifiers (float input_level_db);

using modifier_notify_fn = void (*) (const modifier_row* rows, void* context);
void modifier_set_notify (modifier_notify_fn fn, void* context);
