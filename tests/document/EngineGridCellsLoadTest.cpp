// The grid the preset loader leaves and the grid EngineGridCells reads and edits must be the same
// grid: putting the empty sentinel into one cell must not empty another cell's stored entry.
#include "document/EngineGridCells.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/preset2_image.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
    int storedId (bool second, int cell)
    {
        return second ? engine2_state()[PRESET2_CELLS_WORD + 2 * cell] : grid_cell_id (cell);
    }

    std::vector<int> readIds (const EngineGridCells& cells)
    {
        std::vector<int> ids;
        for (int c = 0; c < EngineGridCells::numCells; ++c)
            ids.push_back (cells.readCell (c).effectId);
        return ids;
    }

    // Loads a grid of three blocks through the generation's preset image, as a received preset.
    void loadPreset (bool second)
    {
        engine_reset_for_tests();
        engine2_reset_for_tests();
        const int cells[3] = { 1, 5, 6 }, ids[3] = { 106, 110, 200 };
        if (second)
        {
            for (int k = 0; k < 3; ++k)
            {
                engine2_state()[PRESET2_CELLS_WORD + 2 * cells[k]] = ids[k];
                engine2_store (findEngineBlockById (ids[k])->in_use, 1);
            }
            ASSERT_EQ (preset2_image_encode (-1), PRESET2_ENCODE_OK);
            engine2_reset_for_tests();
            preset2_image_apply (-1);
        }
        else
        {
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ (grid_place_block (ids[k], cells[k]), 1);
            ASSERT_EQ (preset_image_build (-1), PRESET_OK);
            std::vector<int32_t> image (engine_state.preset_image, engine_state.preset_image + 1024);
            engine_reset_for_tests();
            ASSERT_EQ (preset_image_decode_from (image.data(), -1), PRESET_OK);
        }
    }
}

TEST (EngineGridCellsLoad, TheSentinelEmptiesOnlyItsCellAndTheGridsAgree)
{
    for (const int model : { 0, 3 })
    {
        const bool second = model == 3;
        SCOPED_TRACE (model);
        loadPreset (second);
        const EngineGridCells cells (model);
        ASSERT_EQ (cells.readCell (5).effectId, 110);
        ASSERT_EQ (cells.readCell (1).effectId, 106);

        // The panel's cursor stands on a placed block; the document clears an empty cell.
        engine_state.grid_cursor_cell = 6;
        EXPECT_FALSE (cells.placeBlock (9, 0));

        const std::vector<int> read = readIds (cells);
        for (int c = 0; c < EngineGridCells::numCells; ++c)
            EXPECT_EQ (storedId (second, c), read[(size_t) c]) << "cell " << c;

        // What a preset built now carries loads back into the same grid.
        if (second)
        {
            ASSERT_EQ (preset2_image_encode (-1), PRESET2_ENCODE_OK);
            preset2_image_apply (-1);
        }
        else
        {
            ASSERT_EQ (preset_image_build (-1), PRESET_OK);
            ASSERT_EQ (preset_image_decode (-1), PRESET_OK);
        }
        EXPECT_EQ (readIds (cells), read);
    }
}
