#include "BlockFixture.h"
#include "engine/blocks/mixer.h"

namespace { struct MixerBlock : BlockTest {}; }

TEST_F (MixerBlock, LevelTargetAndDefaults)
{
    fx_block* m = block (137);
    auto* st = state<mixer_block_state> (m);
    mixer_load_defaults (m, MODE_SET);
    EXPECT_FLOAT_EQ (m->output_gain, 1.0f);
    set (m, 208, MODE_TAPERED_SET, 0.5f);
    EXPECT_FLOAT_EQ (st->level_db, -40.0f);
    EXPECT_NEAR (m->output_gain, 0.01f, 1e-6f);
    set (m, 9, MODE_SET, 1);
    EXPECT_EQ (text (9), "MONO");
}

TEST_F (MixerBlock, HasNoBypassOfItsOwn)
{
    fx_block* m = block (138);
    mixer_load_defaults (m, MODE_SET);
    const int bypassed = m->bypassed;
    int32_t words[MIXER_PARAM_COUNT];
    for (int i = 0; i < MIXER_PARAM_COUNT; ++i)
        words[i] = m->params[i];
    set (m, PARAM_INDEX_BYPASS, MODE_SET, 1);
    EXPECT_EQ (m->bypassed, bypassed);
    for (int i = 0; i < MIXER_PARAM_COUNT; ++i)
        EXPECT_EQ (m->params[i], words[i]);
}

TEST_F (MixerBlock, BalanceMinusOneKeepsTheWholeGainOnTheLeft)
{
    fx_block* m = block (137);
    auto* st = state<mixer_block_state> (m);
    set (m, 0, MODE_SET, 1.0f);
    set (m, 4, MODE_SET, -1.0f);
    EXPECT_FLOAT_EQ (st->left_gain[0], 1.0f);
    EXPECT_FLOAT_EQ (st->right_gain[0], 0.0f);
    set (m, 4, MODE_SET, 1.0f);
    EXPECT_FLOAT_EQ (st->left_gain[0], 0.0f);
    EXPECT_FLOAT_EQ (st->right_gain[0], 1.0f);
}
