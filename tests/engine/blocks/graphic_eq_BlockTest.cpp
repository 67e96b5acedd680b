#include "BlockFixture.h"
#include "engine/blocks/graphic_eq.h"
#include "engine/blocks/paraeq.h"
#include "engine/blocks/multicomp.h"

namespace { struct EqBlocks : BlockTest {}; }

TEST_F (EqBlocks, GraphicEqSpareIndicesChangeNothingAndDefaultIsFlat)
{
    fx_block* g = block (102);
    graphic_eq_load_defaults (g, MODE_SET);
    int32_t before[GRAPHIC_EQ_PARAM_COUNT];
    for (int i = 0; i < GRAPHIC_EQ_PARAM_COUNT; ++i)
        before[i] = g->params[i];
    for (int index : { 8, 12, 13, 14, 15, 16 })
        for (int mode : { 7, 23, 28 })
            set (g, index, mode, 100);
    for (int i = 0; i < GRAPHIC_EQ_PARAM_COUNT; ++i)
        EXPECT_EQ (g->params[i], before[i]) << i;
    set (g, 3, MODE_SET, 12);
    set (g, 3, MODE_DEFAULT, 5);
    EXPECT_FLOAT_EQ (state<graphic_eq_block_state> (g)->bands[3].gain, 0.0f);
}

TEST_F (EqBlocks, ParaEqBandTypesAndFlatResponse)
{
    fx_block* p = block (104);
    paraeq_load_defaults (p, MODE_SET);
    auto* st = state<paraeq_block_state> (p);
    set (p, 20, MODE_SET, 1);
    set (p, 21, MODE_SET, 1);
    for (float v : paraeq_response_curve)
        EXPECT_NEAR (v, 0.0f, 1e-3f);
    set (p, 20, MODE_SET, 2);
    EXPECT_EQ (st->bands[0].type, 3);
    EXPECT_EQ (text (20), "BLOCKING");
    set (p, 21, MODE_SET, 2);
    EXPECT_EQ (st->bands[4].type, 1);
    set (p, 0, MODE_SET, 5000);
    EXPECT_FLOAT_EQ (st->bands[0].frequency, 2000.0f);
    set (p, 4, MODE_SET, 50);
    EXPECT_FLOAT_EQ (st->bands[4].frequency, 200.0f);
}

TEST_F (EqBlocks, MulticompThresholdsAndMeter)
{
    fx_block* m = block (154);
    auto* st = state<multicomp_block_state> (m);
    set (m, 2, MODE_SET, -80);
    EXPECT_NEAR (st->bands[0].threshold, 0.0001f, 1e-7f);
    set (m, 9, MODE_SET, 0);
    EXPECT_NEAR (st->bands[1].threshold, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ (multicomp_meter_fill (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (multicomp_meter_fill (0.0316f), 0.0f);
    set (m, 22, MODE_SET, 1);
    EXPECT_EQ (text (22), "MUTE");
}
