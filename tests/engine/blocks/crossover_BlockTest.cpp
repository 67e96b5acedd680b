#include "BlockFixture.h"
#include "engine/blocks/crossover.h"

namespace { struct CrossoverBlock : BlockTest {}; }

TEST_F (CrossoverBlock, MultiplierScalesTheSplitWithoutMovingTheStep)
{
    fx_block* x = block (148);
    auto* st = state<crossover_block_state> (x);
    set (x, 0, MODE_SET, 400);
    const int32_t step = x->params[0];
    set (x, 1, MODE_SET, 1);
    EXPECT_EQ (text (1), "X 10");
    EXPECT_NEAR (st->split_frequency, 4000.0f, 30.0f);
    EXPECT_NEAR (st->high[1].frequency, st->split_frequency, 0.01f);
    set (x, 1, MODE_SET, 0);
    EXPECT_NEAR (st->split_frequency, 400.0f, 3.0f);
    EXPECT_EQ (x->params[0], step);
}

TEST_F (CrossoverBlock, DefaultsPanLeftBandsLeftAndRightBandsRight)
{
    fx_block* x = block (149);
    crossover_load_defaults (x, MODE_SET);
    auto* st = state<crossover_block_state> (x);
    EXPECT_EQ (st->pan[0], 0.0f);
    EXPECT_EQ (st->pan[1], 0.0f);
    EXPECT_EQ (st->pan[2], 1.0f);
    EXPECT_EQ (st->pan[3], 1.0f);
}
