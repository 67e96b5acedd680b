// Grid cells and routing: the stored cell entries in preset_words and the live grid built from them.

#include "engine/core/grid.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>
#include <utility>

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

int grid_connect (int from, int to, int kind)
{
    const bool from_input = from == GRID_FROM_INPUT, to_output = to == GRID_TO_OUTPUT;
    if ((! from_input && ! cell_ok (from)) || (! to_output && ! cell_ok (to)) || (from_input && to_output))
        return 0;
    if ((! from_input && ! holds_block (from)) || (! to_output && ! holds_block (to)))
        return 0;
    if (from_input)
    {
        grid_cells[to]->inputs[0] = block_find_by_id (BLOCK_ID_NOISEGATE);
        grid_cell_mask (to) |= 1;
    }
    else if (to_output)
    {
        if (fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT))
            out->inputs[from % 4] = grid_cells[from];
    }
    else
    {
        const int32_t bit = 1 << (from % 4);
        int32_t& mask = grid_cell_mask (to);
        mask = kind == GRID_CONNECT_TOGGLE ? (mask ^ bit) : kind == GRID_CONNECT_SET ? (mask | bit) : (mask & ~bit);
    }
    grid_rebuild_routing();
    return 1;
}

fx_block* block_find_free (int type)
{
    if (type == BLOCK_TYPE_EMPTY)
        return getGen1EmptyBlock();
    for (fx_block* b : block_table)
        if (b != nullptr && b->type == type && ! b->in_use)
            return b;
    return nullptr;
}

namespace
{
    void set_cell_block (int cell, fx_block* b)
    {
        grid_cells[cell] = b != nullptr ? b : getGen1EmptyBlock();
        engine_state.grid_panel_cells[cell] = grid_cells[cell];
        grid_cell_id (cell) = holds_block (cell) ? grid_cells[cell]->id : 0;
    }

    void connect_edges (int cell)
    {
        if (! holds_block (cell))
            return;
        if (cell / 4 == ENGINE_GRID_COLUMNS - 1)
            grid_connect (cell, GRID_TO_OUTPUT, GRID_CONNECT_SET);
        if (cell / 4 == 0)
            grid_connect (GRID_FROM_INPUT, cell, GRID_CONNECT_SET);
    }
}

void grid_swap_cells (int a, int b)
{
    if (! cell_ok (a) || ! cell_ok (b) || a == b)
        return;
    fx_block* block_a = grid_cells[a];
    set_cell_block (a, grid_cells[b]);
    set_cell_block (b, block_a);
    connect_edges (a);
    connect_edges (b);
    grid_rebuild_routing();
}

void grid_swap_rows (int a, int b)
{
    if (! cell_ok (a) || b != a + 1 || a / 4 != b / 4)
        return;
    const int column = a / 4, row = a % 4;
    if (column < ENGINE_GRID_COLUMNS - 1)
        for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
        {
            int32_t& mask = grid_cell_mask ((column + 1) * 4 + r);
            const int32_t low = (mask >> row) & 1, high = (mask >> (row + 1)) & 1;
            mask = (mask & ~(3 << row)) | (high << row) | (low << (row + 1));
        }
    const int32_t id_a = grid_cell_id (a), mask_a = grid_cell_mask (a);
    grid_cell_id (a) = grid_cell_id (b);
    grid_cell_mask (a) = grid_cell_mask (b);
    grid_cell_id (b) = id_a;
    grid_cell_mask (b) = mask_a;
    std::swap (grid_cells[a], grid_cells[b]);
    engine_state.grid_panel_cells[a] = grid_cells[a];
    engine_state.grid_panel_cells[b] = grid_cells[b];
    for (int r = 0; r < ENGINE_GRID_ROWS; ++r)
        connect_edges ((ENGINE_GRID_COLUMNS - 1) * 4 + r);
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
