#include "BlockFixture.h"
#include "engine/blocks/filter.h"

#include <cmath>
#include <vector>
#include "platform/dsp/DspPrimitives.h"

namespace { struct FilterBlock : BlockTest {}; }

TEST_F (FilterBlock, TypeTextsNameTheFilterKinds)
{
    fx_block* f = block (131);
    const std::pair<int, const char*> cases[] = { { 3, "HIGHPASS" }, { 0, "0" }, { 7, "NOTCH" }, { 9, "NOTCH" } };
    for (auto [type, name] : cases)
    {
        set (f, 0, MODE_SET, (float) type);
        EXPECT_EQ (text (0), name) << type;
    }
}

TEST_F (FilterBlock, RightOffsetDesignsTheRightSectionLowerAndKeepsFreq)
{
    fx_block* f = block (132);
    set (f, 0, MODE_SET, 1);
    set (f, 1, MODE_SET, 1000);
    set (f, 7, MODE_SET, 0.5f);
    auto* st = state<filter_block_state> (f);
    EXPECT_NEAR (st->filter.frequency, 1000.0f, 15.0f);   // the nearest step of the log grid
    // A low-pass at 500 Hz passes less at 800 Hz than one at 1000 Hz.
    const float w = (float) (2.0 * M_PI * 800.0 / sample_rate);
    EXPECT_LT (biquad_magnitude_squared (st->filter.section2, w), biquad_magnitude_squared (st->filter.section1, w));
}

TEST_F (FilterBlock, EveryInstanceKeepsItsOwnResponse)
{
    fx_block* a = block (131);
    fx_block* d = block (165);
    set (a, 0, MODE_SET, 6);
    set (a, 3, MODE_SET, 12);
    set (d, 0, MODE_SET, 6);
    set (d, 3, MODE_SET, -12);
    auto* sa = state<filter_block_state> (a);
    auto* sd = state<filter_block_state> (d);
    // Point nearest 1 kHz: a +12 dB peak on one, a -12 dB cut on the other.
    EXPECT_NEAR (sa->response[37], 12.0f, 1.5f);
    EXPECT_NEAR (sd->response[37], -12.0f, 1.5f);
    EXPECT_EQ (sd->graph.changed, 0);
}

TEST_F (FilterBlock, LevelAndBypassFollowTheContract)
{
    fx_block* f = block (164);
    set (f, 4, MODE_SET, 20);
    EXPECT_NEAR (f->output_gain, 10.0f, 0.01f);
    set (f, PARAM_INDEX_BYPASS, MODE_SET, 5);
    EXPECT_EQ (f->bypassed, 1);
    EXPECT_EQ (f->params[8], 1);
}

TEST_F (FilterBlock, SignalStatesFollowTheRecords)
{
    fx_block* f = block (131);
    auto* st = state<filter_block_state> (f);
    std::vector<float> ones (4096, 1.0f), out (4096);
    const std::pair<int, float> cases[] = { { 1, 1.0f }, { 3, 0.0f } };   // low-pass passes DC, high-pass blocks it
    for (auto [type, dc] : cases)
    {
        set (f, 0, MODE_SET, (float) type);
        dsp_iir_reset (st->iir[0]);
        dsp_iir_process (st->iir[0], ones.data(), out.data(), (int) ones.size());
        EXPECT_NEAR (out.back(), dc, 1e-3f) << type;
    }
}
