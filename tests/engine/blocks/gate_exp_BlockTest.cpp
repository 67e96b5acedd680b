#include "BlockFixture.h"
#include "engine/blocks/gate_exp.h"

#include <cmath>

namespace { struct GateExpBlock : BlockTest {}; }

TEST_F (GateExpBlock, LowCutAndHighCutInterlock)
{
    fx_block* g = block (150);
    auto* st = state<gate_exp_block_state> (g);
    set (g, 7, MODE_SET, 500);
    set (g, 6, MODE_SET, 1000);
    EXPECT_NEAR (st->low_cut, st->high_cut - 100.0f, 0.01f);
    EXPECT_NEAR (st->high_cut, 500.0f, 10.0f);
    // Lowering HICUT pulls LOWCUT down with it; the side-chain band follows both edges.
    set (g, 7, MODE_SET, 300);
    EXPECT_LE (st->low_cut, st->high_cut - 100.0f + 0.01f);
    EXPECT_NEAR (st->sidechain_filter.frequency, std::sqrt (st->low_cut * st->high_cut), 0.5f);
}

TEST_F (GateExpBlock, DerivedValuesAndIgnoredIndices)
{
    fx_block* g = block (151);
    auto* st = state<gate_exp_block_state> (g);
    set (g, 1, MODE_SET, 0.001f);
    EXPECT_NEAR (st->attack_coefficient, std::exp (-1.0f / 48.0f), 1e-4f);
    set (g, 0, MODE_SET, -100);
    EXPECT_NEAR (st->threshold, 1e-5f, 1e-7f);
    set (g, 5, MODE_SET, 5);
    EXPECT_EQ (text (5), "INPUT1");
    const int32_t word8 = g->params[8];
    set (g, 8, MODE_SET, 0);
    set (g, 12, MODE_SET, 1);
    EXPECT_EQ (g->params[8], word8);
    EXPECT_EQ (g->bypassed, 0);
}
