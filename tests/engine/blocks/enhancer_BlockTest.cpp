#include "BlockFixture.h"
#include "engine/blocks/enhancer.h"

namespace { struct EnhancerBlock : BlockTest {}; }

TEST_F (EnhancerBlock, WidthSetsTheInterChannelDelay)
{
    fx_block* e = block (135);
    const std::pair<float, int> cases[] = { { 1.0f, 960 }, { 0.5f, 480 }, { 0.0f, 0 } };
    for (auto [width, samples] : cases)
    {
        set (e, 0, MODE_SET, width);
        EXPECT_EQ (state<enhancer_block_state> (e)->delay_samples, samples) << width;
    }
}

TEST_F (EnhancerBlock, InvertTextsAndIgnoredIndices)
{
    fx_block* e = block (135);
    set (e, 1, MODE_SET, 2);
    EXPECT_EQ (text (1), "RIGHT");
    const float balance = e->balance;
    const float gain = e->output_gain;
    set (e, 201, 24, 1.0f);
    EXPECT_EQ (e->balance, balance);
    EXPECT_EQ (e->output_gain, gain);
}

TEST_F (EnhancerBlock, FeedbackReturnDefaultsAndSendDoesNothing)
{
    fx_block* r = block (143);
    r->set_param (r, 0, MODE_SET, 0.7f);
    block_load_defaults (r, MODE_SET);
    EXPECT_EQ (r->mix, 0.0f);
    EXPECT_EQ (r->params[1], 200);
    EXPECT_EQ (r->params[2], 127);
    EXPECT_NEAR (r->level_db, 0.0f, 0.2f);

    fx_block* s = block (142);
    s->bypassed = 1;
    block_load_defaults (s, MODE_SET);
    EXPECT_EQ (s->bypassed, 1);
}
