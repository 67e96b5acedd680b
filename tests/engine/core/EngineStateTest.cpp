#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace
{
    struct EngineState : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }
    };
}

TEST_F (EngineState, FindsBlocksByIdAndNotTheSentinels)
{
    EXPECT_EQ (block_find_by_id (0), nullptr);
    EXPECT_EQ (block_find_by_id (169), nullptr);
    fx_block* shunt = block_find_by_id (231);
    ASSERT_NE (shunt, nullptr);
    EXPECT_EQ (shunt, block_table[100]);
    EXPECT_EQ (shunt->type, BLOCK_TYPE_SHUNT);
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        EXPECT_EQ (block_find_by_id (block_instance_rows[i].id), block_table[i]);
}

TEST_F (EngineState, SetUpLeavesAnEmptyGridAndOnlyTheAlwaysPresentBlocksInUse)
{
    for (int c = 0; c < ENGINE_GRID_CELLS; ++c)
    {
        EXPECT_EQ (grid_cells[c], getGen1EmptyBlock());
    }
    EXPECT_EQ (getGen1EmptyBlock()->type, 0);
    EXPECT_EQ (getGen1EmptyBlock()->id, 0);
    for (int i = 0; i < ENGINE_BLOCK_TABLE_COUNT; ++i)
    {
        const int id = block_table[i]->id;
        const bool always = id == BLOCK_ID_NOISEGATE || id == BLOCK_ID_MAIN_OUTPUT || id == BLOCK_ID_CONTROL;
        EXPECT_EQ (block_table[i]->in_use != 0, always) << id;
    }
}
