// Grid cells and routing: the stored cell entries in preset_words and the live grid built from them.

#include "engine/core/grid.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>

const char grid_insufficient_cpu_text[] = "INSUFFICIENT CPU%";

namespace
{
    int32_t scratch_word;

    bool cell_ok (int cell) { return cell >= 0 && cell < ENGINE_GRID_CELLS; }
    bool holds_block (int cell) { return grid_cells[cell] != nullptr && grid_cells[cell]->type != BLOCK_TYPE_EMPTY; }

    // Empties a cell: its block leaves the grid, the stored id and mask become 0.
    void empty_cell (int cell)
    {
        grid_reset_cell_block (grid_cells[cell]);
        grid_cell_id (cell) = 0;
        grid_cells[cell] = getGen1EmptyBlock();
        engine_state.grid_panel_cells[cell] = getGen1EmptyBlock();
        grid_clear_cell_mask (cell);
    }
}

int block_find_grid_cell (int id)
{
    if (id < BLOCK_ID_FIRST_EFFECT || id > BLOCK_ID_LAST_EFFECT)
        return -1;
    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
        if (grid_cell_id (cell) == id)
            return cell;
    return -1;
}

int32_t& grid_cell_id (int cell)
{
    if (! cell_ok (cell))
        return scratch_word = 0;
    return preset_words[PRESET_WORD_GRID + 2 * cell];
}

int32_t& grid_cell_mask (int cell)
{
    if (! cell_ok (cell))
        return scratch_word = 0;
    return preset_words[PRESET_WORD_GRID + 2 * cell + 1];
}

const char* grid_last_panel_message() { return engine_state.panel_message; }

void grid_reset_cell_block (fx_block* block)
{
    if (block == nullptr || block->type == BLOCK_TYPE_EMPTY)
        return;
    block->in_use = 0;
    for (auto& in : block->inputs)
        in = nullptr;
    for (int row = 0; row < ENGINE_MODIFIER_ROWS; ++row)
    {
        const int32_t* words = &preset_words[PRESET_WORD_MODIFIERS + row * PRESET_MODIFIER_ROW_WORDS];
        if (words[0] != 0 && words[6] == block->id)
            hook_modifier_reset_source (row);
    }
    if (block->buffer_left != nullptr && block->buffer_right != nullptr)
    {
        dsp_zero_float (block->buffer_left, block_length);
        dsp_zero_float (block->buffer_right, block_length);
    }
}

fx_block* grid_place_cell_block (fx_block* block, int cell)
{
    if (block != nullptr && block->type != BLOCK_TYPE_EMPTY)
    {
        block->in_use = 1;
        return block;
    }
    // The sentinel empties the cell it goes into, not the one the panel's cursor is on.
    if (cell_ok (cell))
        grid_cell_id (cell) = 0;
    return block != nullptr ? block : getGen1EmptyBlock();
}

namespace
{
    bool view_holds (const grid_view& g, int cell) { return g.cells[cell] != nullptr && g.cells[cell] != g.empty && g.cells[cell]->type != BLOCK_TYPE_EMPTY; }
    int32_t& view_mask (const grid_view& g, int cell) { return g.stored[2 * cell + 1]; }

    grid_view gen1_view()
    {
        return { grid_cells, &preset_words[PRESET_WORD_GRID], getGen1EmptyBlock(),
                 block_find_by_id (BLOCK_ID_NOISEGATE), block_find_by_id (BLOCK_ID_MAIN_OUTPUT) };
    }
}

void grid_sanitize_routing_of (const grid_view& g)
{
    if (g.cells == nullptr || g.stored == nullptr)
        return;
    for (int column = 1; column < ENGINE_GRID_COLUMNS; ++column)
        for (int row = 0; row < ENGINE_GRID_ROWS; ++row)
        {
            const int cell = column * 4 + row;
            if (! view_holds (g, cell))
                continue;
            for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
                if (! view_holds (g, (column - 1) * 4 + r))
                {
                    g.cells[cell]->inputs[r] = nullptr;
                    view_mask (g, cell) &= ~(1 << r);
                }
        }
    for (int row = 0; row < ENGINE_GRID_ROWS; ++row)
        view_mask (g, row) = view_holds (g, row) ? (1 << row) : 0;
    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
        if (! view_holds (g, cell))
            view_mask (g, cell) = 0;
}

void grid_rebuild_routing_of (const grid_view& g)
{
    if (g.cells == nullptr || g.stored == nullptr)
        return;
    grid_sanitize_routing_of (g);
    for (int column = 0; column < ENGINE_GRID_COLUMNS; ++column)
        for (int row = 0; row < ENGINE_GRID_ROWS; ++row)
        {
            const int cell = column * 4 + row;
            if (! view_holds (g, cell))
                continue;
            fx_block* b = g.cells[cell];
            const int32_t mask = view_mask (g, cell);
            for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
                b->inputs[r] = nullptr;
            if (column == 0)
            {
                if (mask != 0)
                    b->inputs[0] = g.noisegate;
                continue;
            }
            for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
                if (mask & (1 << r))
                    b->inputs[r] = g.cells[(column - 1) * 4 + r];
        }
    if (g.main_output != nullptr)
        for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
        {
            const int cell = (ENGINE_GRID_COLUMNS - 1) * 4 + r;
            g.main_output->inputs[r] = view_holds (g, cell) ? g.cells[cell] : nullptr;
        }
}

void grid_sanitize_routing() { grid_sanitize_routing_of (gen1_view()); }
void grid_rebuild_routing() { grid_rebuild_routing_of (gen1_view()); }

void grid_clear_cell_mask (int cell)
{
    if (! cell_ok (cell))
        return;
    grid_cell_mask (cell) = 0;
    grid_rebuild_routing();
}

int grid_place_block (int id, int cell)
{
    engine_state.panel_message[0] = 0;
    if (! cell_ok (cell))
        return 0;
    if (grid_cell_id (cell) == id && (id == 0 || holds_block (cell)))
    {
        engine_state.grid_cursor_cell = cell;
        return 1;
    }
    if (id == 0)
    {
        empty_cell (cell);
        return 1;
    }
    const bool placeable = (id >= 100 && id <= 138) || (id >= 142 && id <= 168) || (id >= BLOCK_ID_FIRST_SHUNT && id <= BLOCK_ID_LAST_SHUNT);
    fx_block* block = placeable ? block_find_by_id (id) : nullptr;
    if (block == nullptr)
        return 0;

    // The budget is checked before anything moves, so a refused placement changes nothing.
    const float load = engine_state.grid_load_percent + block->cpu_percent;
    if (load > 99.0f)   // a NaN load compares false and passes
    {
        panel_show_message (grid_insufficient_cpu_text);
        return 0;
    }
    // A block standing in another cell moves: that cell is emptied first (shunts too).
    for (int other = 0; other < ENGINE_GRID_CELLS; ++other)
        if (other != cell && grid_cell_id (other) == id)
            empty_cell (other);

    grid_reset_cell_block (grid_cells[cell]);
    grid_cells[cell] = grid_place_cell_block (block, cell);
    engine_state.grid_panel_cells[cell] = grid_cells[cell];
    grid_cell_id (cell) = id;
    grid_rebuild_routing();
    engine_state.grid_cursor_cell = cell;
    return 1;
}

int grid_next_effect_cell()
{
    static int counter = 0;
    for (int i = 0; i < 49; ++i)
    {
        counter = (counter + 1) % ENGINE_GRID_CELLS;
        if (grid_cells[counter] != nullptr && grid_cells[counter]->type > BLOCK_TYPE_SHUNT)
            break;
    }
    return counter;
}

float circular_fir (const delay_line* line, const float* taps, int count, int delay)
{
    if (line == nullptr || line->storage == nullptr || line->length <= 0 || taps == nullptr)
        return 0.0f;
    const long long len = line->length;
    long long pos = ((long long) (line->write_pos - line->storage) - delay) % len;
    if (pos < 0)
        pos += len;
    float acc = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        acc += taps[k] * line->storage[pos];
        pos = pos == 0 ? len - 1 : pos - 1;
    }
    return acc;
}
