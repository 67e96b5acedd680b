#pragma once

#include "engine/gen2/engine2_tables.h"
#include "engine/core/engine_types.h"
#include "engine/core/looper.h"

#include <cstdint>

/*  The second-generation engine (Quartz): 70 effect records and 36 shunts, the current preset in
    one state record of 3,045 words, and the read, write, default and reload operations by effect
    id. Apart from CONTROL, PARAEQ, FILTER (engine2_filters.h) and LOOPER a block is only its
    parameter words; the parameter rules come from the installed profile (engine2_profile.h).

    Threads: everything here runs on the message thread, except engine2_set_param_by_id and what
    it calls, which the modifier evaluation also calls on the audio thread. Words of the state are
    read and written whole (engine2_sync.h). */

struct engine2_block;
using engine2_set_param_fn = int (*) (engine2_block* block, int index, int mode, float value);
using engine2_process_fn = void (*) (engine2_block* block);
using engine2_edit_page_fn = int (*) (engine2_block* block, int event);

struct engine2_block
{
    const char* name = "";
    const char* short_tag = "";
    int32_t type = 0;
    int32_t id = 0;
    int32_t in_use = 0;
    engine2_block* inputs[4] = {};
    engine2_process_fn process = nullptr;     // PARAEQ and FILTER only; does nothing here
    float output_gain = 1.0f;
    engine2_set_param_fn set_param = nullptr;
    engine2_edit_page_fn edit_page = nullptr; // PARAEQ and FILTER only; returns 0
    int32_t common_param_index = 0;   // number of extra parameter sets: 1 = X and Y
    float level_db = 0.0f;
    float balance = 0.0f;
    float mix = 1.0f;
    int32_t bypassed = 0;
    int32_t second_switch = 0;
    int32_t bypass_mode = 0;
    int32_t* params = nullptr;        // this block's words inside the preset state
    int32_t param_count = 0;
    float cpu_percent = 0.0f;
    int32_t tempo_sync = 0;
    const void* descriptors = nullptr;
    int32_t current_set = 0;          // 0 = X, 1 = Y
    int32_t stored_id = 0;            // the tag under which the block last arrived in an image
    int32_t stored_flag = 0;
    int32_t state_offset = 0;
};

// Start-up and re-initialisation after a configuration is loaded.
void engine2_init();
void engine2_reinit();

// Value-initialises the whole second-generation state and runs engine2_init again (tests).
void engine2_reset_for_tests();

// Second-generation preparation for a rate and block length: refreshes CONTROL from its stored
// words (mode 0), reallocates the loop buffer and re-derives the modifiers. Defaults survive.
void engine2_prepare_for (float sample_rate, int block_length);
float engine2_sample_rate();
int engine2_block_length();

engine2_block* const* block2_table();
int32_t* engine2_state();
int32_t* get_engine_parameter_block();
int32_t* engine2_globals();
enum { ENGINE2_GLOBAL_WORDS = 1024, ENGINE2_GLOBAL_TEMPO = 215 };

engine2_block* findEngineBlockById (int id);
engine2_block* engine2_empty_block();
int max_int (int a, int b);

// Parameter access by effect id. Values are the device protocol's raw integers.
int engine2_set_param_by_id (int id, int index, float value);
double block2_get_param_value (int id, int index);
int engine2_reset_param (int id, int index, int set);
double engine2_param_default (int id, int index);
double engine2_param_display_value (int id, int index);  // the same, as the asset library names it
void engine2_block_load_defaults (int id);
void engine2_block_load (engine2_block* block, int mode);

// The current set (0 X, 1 Y); a Y request for a block without two sets is refused.
bool engine2_set_current_set (int id, int set);

// Grid cells of the second generation.
engine2_block** grid2_cell_blocks();
// Marks a block placed; the empty sentinel (or no block) also empties the stored id of `cell`.
engine2_block* grid2_place_cell_block (engine2_block* block, int cell);
void grid2_reset_cell_block (engine2_block* block);
// Inputs of every placed block from the state's cell input masks.
void engine2_rebuild_inputs();

// PITCH: the custom scale of a block (step 0..7) and the engine-wide key 0..11.
int engine2_pitch_scale_step (int id, int step);
int engine2_pitch_scale_notes (int id);
int engine2_global_key();

// LOOPER.
looper_state& engine2_looper_state();
// Indices 6 (record), 7 (play), 8 (once), 9 (dub) and 10 (reverse) toggle their control whatever
// the mode and value; every other index does nothing. Returns 0.
int  looper2_set_param (engine2_block* looper, int index, int mode, float value);
// Mode 0 clears play, once, once running, dub, previous record, record and reverse; others nothing.
void looper2_clear_controls (engine2_block* looper, int mode);

/*  The second generation's delay lines: four long buffers (the left and right lines of DELAY 1
    and DELAY 2, each 16.02 s of samples raised to whole blocks) and the LOOPER's loop buffer, listed
    in the generation's own delay-line list. Preparation and release run on the message thread
    with the audio evaluation suspended; clearing every listed line clears the loop too. */
enum { ENGINE2_DELAY_BUFFERS = 4, ENGINE2_DELAY_LINE_ROOM = 16 };
void engine2_delay_buffers_prepare();
void engine2_delay_buffers_free();
// The LOOPER's own preparation: its loop buffer of twice the looper length, listed with LOOPER as
// owner. Other blocks: nothing.
void engine2_line_block_prepare (engine2_block* block);
void engine2_delay_lines_clear();
int engine2_delay_line_count();
const delay_line* engine2_delay_line_at (int i);   // null outside 0 .. count - 1
const engine2_block* engine2_delay_line_owner (int i);
int engine2_delay_buffer_length();
void looper2_process (engine2_block* looper, const float* in_left, const float* in_right, float* out, int n);

// EQ display curves of REVERB (0) and DELAY (1): 64 points in dB, and the marker position.
enum { ENGINE2_EQ_POINTS = 64 };
struct engine2_eq_graph
{
    int32_t x = 0, y = 0, width = 170, height = 120;
    const float* curve = nullptr;
    float minimum = -15.0f, maximum = 15.0f;
    int32_t points = ENGINE2_EQ_POINTS;
    int32_t marker = 0;
};
struct engine2_eq_geometry { int32_t x = 0, y = 0, width = 180, height = 120; };
const engine2_eq_graph& engine2_eq_graph_for (int which);
const engine2_eq_geometry& eq_graph_layout();
void engine2_eq_curve_update (engine2_block* block, int changed_index);
int engine2_eq_marker_for_frequency (double frequency);

// One audio block of the second generation: the modifiers, then the looper, skipped while a
// suspension is held. `out` receives the looper output (n samples).
void engine2_audio_block (float input_level_db, const float* in_left, const float* in_right, float* out, int n);
