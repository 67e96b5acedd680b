#pragma once

/*  Grid cells and routing of the first generation: 12 columns by 4 rows, cell = column * 4 + row.
    The stored cell entries in preset_words are the truth; grid_cells and each block's inputs are
    rebuilt from them. */

#include "engine/core/engine_types.h"

// Stored entry of a cell: word 0 block id (0 empty), word 1 input mask (bit r = row r of the
// previous column).
int32_t& grid_cell_id (int cell);
int32_t& grid_cell_mask (int cell);
// The cell (0..47) whose stored entry holds an effect id 100..168; -1 for any other id or when absent.
int       block_find_grid_cell (int id);

void      grid_reset_cell_block (fx_block* block);
/*  Marks a block placed and returns what the cell is to hold. The empty sentinel (or no block)
    also empties the stored id of `cell`, the cell it is placed into. */
fx_block* grid_place_cell_block (fx_block* block, int cell);
/*  One grid's data, so that the second generation's grid runs the same routing: its 48 live
    cells, its 96 stored words (id, mask per cell), its empty sentinel, and the blocks that feed
    column 0 and take column 11. grid_sanitize_routing / grid_rebuild_routing run these on the
    first generation's grid. */
struct grid_view
{
    fx_block** cells;
    int32_t*   stored;
    fx_block*  empty;
    fx_block*  noisegate;
    fx_block*  main_output;
};
void      grid_sanitize_routing_of (const grid_view& g);
void      grid_rebuild_routing_of (const grid_view& g);

void      grid_sanitize_routing();
void      grid_rebuild_routing();
void      grid_clear_cell_mask (int cell);

enum { GRID_FROM_INPUT = 100, GRID_TO_OUTPUT = 101 };
enum { GRID_CONNECT_TOGGLE = 0, GRID_CONNECT_SET = 1, GRID_CONNECT_CLEAR = 2 };
/*  Changes one connection and rebuilds the routing: from GRID_FROM_INPUT (the noise gate into
    row 0 of the `to` cell), to GRID_TO_OUTPUT (the `from` cell into the output's input of its
    row), or bit (from mod 4) of the `to` cell's input mask. 0 (nothing changed) when a cell holds
    the empty sentinel or is not a cell. */
int       grid_connect (int from, int to, int kind);
// Type 0: the empty sentinel; else the first block of that type not placed; null when none.
fx_block* block_find_free (int type);
// Exchanges the blocks of two cells (the input masks stay with the cells) and rebuilds the routing.
void      grid_swap_cells (int a, int b);
// Exchanges cell a and cell b = a + 1 of one column with their connections.
void      grid_swap_rows (int a, int b);

// Places (or with id 0 removes) a block in a cell under the processing budget. Returns 1 when
// handled, 0 when refused ("INSUFFICIENT CPU%") or when the id cannot be placed.
int       grid_place_block (int id, int cell);
extern const char grid_insufficient_cpu_text[];   // "INSUFFICIENT CPU%"
// Last message the placement path showed on the panel ("" when none).
const char* grid_last_panel_message();

void main_output_process (fx_block* block);
void effects_loop_process (fx_block* block);
int  grid_next_effect_cell();
float circular_fir (const delay_line* line, const float* taps, int count, int delay);
