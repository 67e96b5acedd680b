#include "BlockFixture.h"
#include "engine/blocks/megatap.h"

namespace
{
struct MegatapBlock : BlockTest
{
    fx_block* mt = nullptr;
    megatap_block_state* st = nullptr;
    void SetUp() override
    {
        BlockTest::SetUp();
        mt = block (147);
        st = state<megatap_block_state> (mt);
        megatap_load_defaults (mt, MODE_SET);
    }
};
}

TEST_F (MegatapBlock, ConstantShapeSpacesTapsEvenly)
{
    set (mt, 11, MODE_SET, 0);      // no randomising
    set (mt, 5, MODE_SET, 0);       // CONSTANT
    set (mt, 4, MODE_SET, 4);
    set (mt, 2, MODE_SET, 2.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (st->tap_delay[k], (k + 1) / 4.0 * st->time * sample_rate, 2.0) << k;
}

TEST_F (MegatapBlock, OneSineTapAtAlphaOneFallsAtTime)
{
    // Every shape value is 0 here: the division by the last cumulative time must not happen.
    set (mt, 11, MODE_SET, 0);
    set (mt, 5, MODE_SET, 5);       // SINE
    set (mt, 6, MODE_SET, 1.0f);
    set (mt, 4, MODE_SET, 1);
    EXPECT_EQ (st->tap_delay[0], (int32_t) (st->time * sample_rate));
    EXPECT_EQ (text (5), "SINE");
}

TEST_F (MegatapBlock, TimeIsKeptAtMostTwoAndAHalfSeconds)
{
    set (mt, 2, MODE_SET, 4.0f);
    EXPECT_FLOAT_EQ (st->time, 2.5f);
    const int32_t word17 = mt->params[17];
    set (mt, 17, MODE_SET, 1.0f);
    EXPECT_EQ (mt->params[17], word17);
}

TEST_F (MegatapBlock, TimeSurvivesARawStepRoundTrip)
{
    set (mt, 2, MODE_SET, 1.5f);
    const int32_t high = mt->params[2], low = mt->params[3];
    const float time = st->time;
    set (mt, 2, MODE_SET, 0.2f);
    set (mt, 2, 28, (float) high);
    set (mt, 3, 28, (float) low);
    EXPECT_FLOAT_EQ (st->time, time);
}
