#pragma once

#include <cstdint>

/*  The second generation's 24 modifiers (ids 100-123). A modifier makes one block parameter
    follow a controller source through a two-parabola response curve, scaled into the target's
    range from the profile. The setters run on the message thread; engine2_apply_modifiers runs
    once per audio block on the audio thread and allocates nothing. */

struct engine2_block;

enum { MODIFIER2_COUNT = 24, MODIFIER2_FIRST_ID = 100, MODIFIER2_SOURCE_VALUES = 29, MODIFIER2_CURVE_POINTS = 70 };

struct modifier2_record
{
    engine2_block* block = nullptr;       // target block, looked up from the block id
    const void* descriptor = nullptr;     // the bypass descriptor for parameter id 255
    int32_t id = 0;
    float smoothed = 0.0f;
    float output = 0.0f;
    float left[3] = {};                   // k0, k1, k2 for x < 0
    float right[3] = {};                  // k0, k1, k2 for x >= 0
    float damping[2] = { 0.0f, 1.0f };
    int32_t source = 0;
    int32_t block_id = 0;
    int32_t param_id = 0;
    float minimum = 0.0f, maximum = 0.0f;
    float start = 0.0f, middle = 0.5f, end = 1.0f;
    float slope = 0.5f;
    float damping_time = 0.0f;
    float scale = 0.0f;
    float offset = 0.0f;
    int32_t* raw = nullptr;               // this modifier's 13 words in the preset state
    int32_t auto_engage = 0;
    int32_t counter = 0;
    float last = 0.0f;
    int32_t curve_kind = 0;               // 3 LOG, 2 LIN, 1 other, 0 no target
    int32_t engaged = 0;
    int32_t wait_for_movement = 0;
    float param12 = 0.0f;
    // Kept by the setter for the evaluation: the target's raw range as positions.
    int32_t write_min = 0, write_max = 0;
};

void engine2_modifiers_init();
modifier2_record* modifier2_table();
float* getModifierSourceValues();
int modifier2_first_free();
// Attaches the first free modifier to (block id, parameter id): writes both ids and the defaults
// of the other columns. Its id, or -1 when all 24 are in use (nothing is written then).
int modifier2_assign (int block_id, int param_id);
int modifier2_find (int block_id, int param_id);
void modifier2_load_default_by_id (int id);
void modifier2_reset (int i, int mode);
void modifier2_set_param (int id, int index, int mode, float value);
double modifier2_param_default (int index);
const float* modifier2_curve_table();

// Once per audio block: advances the sources and drives every target. `input_level_db` is the
// document's measured input level.
void engine2_apply_modifiers (float input_level_db);

// Called with the record array after an evaluation in which a modifier was in use (audio thread).
using modifier2_notify_fn = void (*) (const modifier2_record* records, void* context);
void modifier2_set_notify (modifier2_notify_fn fn, void* context);
