#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace
{
    struct Routing : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }

        static int cell (int column, int row) { return column * 4 + row; }

        // Puts a block into a cell the way the preset loader does, with a stored mask.
        static fx_block* put (int id, int column, int row, int mask)
        {
            fx_block* b = block_find_by_id (id);
            const int c = cell (column, row);
            grid_cells[c] = grid_place_cell_block (b, c);
            grid_cell_id (c) = id;
            grid_cell_mask (c) = mask;
            return b;
        }
    };
}

TEST_F (Routing, MaskBitsFollowTheNeighbouringCells)
{
    fx_block* first = put (200, 0, 1, 0b1111);       // column 0: always its own row, fed by NOISEGATE
    fx_block* a = put (201, 2, 0, 0);
    fx_block* b = put (100, 3, 1, 0b0101);            // row 2 of column 2 is empty
    fx_block* last = put (202, 11, 3, 0);
    grid_rebuild_routing();

    EXPECT_EQ (grid_cell_mask (cell (0, 1)), 0b0010);
    EXPECT_EQ (first->inputs[0], block_find_by_id (BLOCK_ID_NOISEGATE));
    EXPECT_EQ (first->inputs[1], nullptr);
    EXPECT_EQ (grid_cell_mask (cell (3, 1)), 0b0001);
    EXPECT_EQ (b->inputs[0], a);
    EXPECT_EQ (b->inputs[2], nullptr);

    fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    EXPECT_EQ (out->inputs[3], last);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ (out->inputs[r], nullptr);

    grid_clear_cell_mask (cell (3, 1));
    EXPECT_EQ (b->inputs[0], nullptr);
}

TEST_F (Routing, PlacementChecksTheBudgetAndMovesBlocks)
{
    fx_block* compressor = block_find_by_id (100);   // 4 %
    fx_block* reverb = block_find_by_id (110);       // 10 %

    engine_state.grid_load_percent = 90.0f;
    EXPECT_EQ (grid_place_block (110, 5), 0);
    EXPECT_STREQ (grid_last_panel_message(), "INSUFFICIENT CPU%");
    EXPECT_EQ (grid_cells[5], getGen1EmptyBlock());
    EXPECT_FALSE (reverb->in_use);

    engine_state.grid_load_percent = 89.0f;
    EXPECT_EQ (grid_place_block (110, 5), 1);
    EXPECT_EQ (grid_cells[5], reverb);
    EXPECT_TRUE (reverb->in_use);

    engine_state.grid_load_percent = 0.0f;
    EXPECT_EQ (grid_place_block (110, 9), 1);        // moves: the old cell is emptied
    EXPECT_EQ (grid_cells[5], getGen1EmptyBlock());
    EXPECT_EQ (grid_cell_id (5), 0);
    EXPECT_EQ (grid_cells[9], reverb);

    EXPECT_EQ (grid_place_block (BLOCK_ID_MAIN_OUTPUT, 3), 0);   // never placed in a cell
    EXPECT_EQ (grid_place_block (100, 48), 0);
    EXPECT_EQ (grid_place_block (100, 9), 1);
    EXPECT_FALSE (reverb->in_use);
    EXPECT_TRUE (compressor->in_use);
    EXPECT_EQ (grid_place_block (0, 9), 1);
    EXPECT_FALSE (compressor->in_use);
}
