#pragma once

/*  Second-generation routines around the grid, presets, modifiers, the parameter profile, the
    pedals and the LFOs that only the panel would use. Nothing in the program calls them. */

#include <cstdint>

struct engine2_block;
struct control_lfo;

// The cell (0..47) whose stored effect id is `id`; -1 for ids outside 100..169 or when absent.
int  grid2_cell_of_id (int id);
void grid2_set_cell_block (int cell, engine2_block* block);
// The cell's input mask becomes 0 and the routing is rebuilt.
void grid2_clear_cell_inputs (int cell);
/*  As grid_connect on the second generation's tables: from 100 (the noise gate into row 0 of the
    `to` cell), to 101 (the `from` cell into the output), else bit (from mod 4) of the `to` cell's
    mask toggled (0), set (1) or cleared (2). 0 when a cell holds the empty sentinel or is no cell. */
int  grid2_connect (int from, int to, int kind);
/*  The inputs of the placed blocks from the cell masks; a block in column 0 with a mask takes the
    noise gate as input 0, and the output takes the blocks of column 11. */
void grid2_rebuild_routing();

// One block's values and its modifier rows from the engine's preset image. 0 when the image
// has no chunk for the id (nothing changes), 1 when loaded.
int  preset2_load_block (int number, int id);

// Each entry keeps its parameter id in the low 16 bits and gets its modifier (modifier2_find)
// in bits 24-31.
void modifier2_tag_params (int id, int count, int32_t* params);

// The profile's range of a parameter for the block's current type value, truncated; 0 for a
// missing block or a block of type below 2.
double engine2_param_minimum (int id, int index);
double engine2_param_maximum (int id, int index);

// The two pedals' calibration from the global words 349-352 (minimum and maximum of each, 0..255).
struct pedal2_record
{
    float scale;
    float minimum;
    int32_t reserved[3];
};
pedal2_record* pedal2_records();   // two records
void pedal2_apply_calibration();

/*  `count` samples of an LFO into out1 and its phase-shifted copy into out2 (either may be null);
    the phase is stored back. An LFO that follows takes the first LFO's rate and phase. Shapes above
    8 write nothing. */
void lfo2_render (control_lfo& lfo, float* out1, float* out2, int count);

// v = stored; mode 7: + 1, 8: - 1, 21, 23, 28: v = value; limited to min..max; stored = trunc(v).
void value_step_clamped (int32_t* stored, float* out, int mode, float value, float min, float max);
// The table read at position 0..1 over n entries with linear interpolation; 1 gives the last.
float table_interpolate (const float* table, float position, int n);
