#pragma once

/*  The panel's editor of the first generation's grid: tabs EDIT (place blocks, draw
    connections), MOVE (blocks, columns and rows), GATE (the input noise gate) and MIX (the output
    block's own page). It works on the grid tables directly. */

#include "engine/core/engine_types.h"

#include <cstdint>

enum { LAYOUT_IDLE = 0, LAYOUT_CHOOSING = 1, LAYOUT_CONNECTING = 2, LAYOUT_NO_CELL = 100 };
enum { LAYOUT_EVENT_BLINK = 25 };

struct layout_page_state
{
    int32_t tab;
    int32_t cursor;        // cell 0..47
    int32_t edit_state;    // LAYOUT_IDLE, LAYOUT_CHOOSING, LAYOUT_CONNECTING
    int32_t show;          // blink phase while choosing or connecting
    int32_t marked;        // the cell a connection starts from
    int32_t first_column;  // first of the four columns on show (0..8)
    fx_block* proposal[48];
    int32_t function;      // MOVE: 0..7
    int32_t gate_knob;     // GATE: 0..3
};
extern layout_page_state layout_state;
void layout_reset();       // the page's state back to its start, the proposals from the grid

int layout_page (int event);
int layout_edit_tab (int event);
int layout_move_tab (int event);
int layout_gate_tab (fx_block* noisegate, int event);

// The next or previous placeable block of the type cycle for a cell now holding `current`.
fx_block* layout_next_block (fx_block* proposal, fx_block* current);
fx_block* layout_prev_block (fx_block* proposal, fx_block* current);

void layout_draw_grid (int highlighted, int first_column, int flag);
void layout_draw_cables (int first_column);
void layout2_draw_cables (int first_column);   // the second generation's grid, on its display
