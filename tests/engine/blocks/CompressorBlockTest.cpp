#include "engine/core/engine.h"
#include "engine/blocks/compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct CompressorBlock : ::testing::Test
{
    fx_block* cpr = nullptr;
    compressor_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        cpr = block_find_by_id (100);
        ASSERT_NE (cpr, nullptr);
        s = compressor_of (cpr);
    }
    void set (int index, float value, int mode = MODE_SET) { cpr->set_param (cpr, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};
} // namespace

TEST_F (CompressorBlock, DefaultsLandFilterOnItsMinimum)
{
    block_load_defaults (cpr, MODE_SET);
    EXPECT_FLOAT_EQ (s->detector_filter.frequency, 10.0f);
    EXPECT_EQ (cpr->params[CPR_FILTER], 0);
    EXPECT_FLOAT_EQ (s->running_gain, 1.0f);
    EXPECT_FLOAT_EQ (s->detector, 0.001f);
    EXPECT_FLOAT_EQ (s->current_gain, 0.0f);
    EXPECT_EQ (text (CPR_KNEE), "SOFT");
    EXPECT_FLOAT_EQ (cpr->mix, 1.0f);
    EXPECT_EQ (cpr->bypassed, 0);
}

TEST_F (CompressorBlock, MakeupGain)
{
    struct Case { float threshold, ratio, gain; };
    const Case cases[] = {
        { -30.0f, 20.0f, 1.0f },
        { 0.0f, 4.0f, 1.0f },
        { -80.0f, 20.0f, std::pow (10.0f, 1.5f) },  // 47.5 dB clamped to 30
        { -40.0f, 2.0f, std::pow (10.0f, 0.25f) },  // 10 - 5 = 5 dB
    };
    for (const Case& c : cases)
    {
        set (CPR_THRESHOLD, c.threshold);
        set (CPR_RATIO, c.ratio);
        EXPECT_NEAR (s->makeup_gain, c.gain, c.gain * 0.02f) << c.threshold << " " << c.ratio;
        EXPECT_NEAR (s->inverse_ratio, 1.0f / s->ratio, 1e-6f);
    }
}

TEST_F (CompressorBlock, CoefficientsKneeAndTexts)
{
    set (CPR_ATTACK, 100.0f);
    EXPECT_NEAR (s->attack_coeff, std::exp (-s->attack / 48000.0f), 1e-6f);
    EXPECT_NEAR (s->smoothing_coeff, std::exp (-(s->attack * 0.025f + 2.0f) / 48000.0f), 1e-6f);
    set (CPR_KNEE, 3.0f);
    EXPECT_EQ (text (CPR_KNEE), "SOFTEST");
    EXPECT_NEAR (s->knee_coeff, (10.0f / s->ratio - 10.0f) / 400.0f, 1e-6f);
    set (CPR_DETECT, 2.0f);
    EXPECT_EQ (text (CPR_DETECT), "RMS + PEAK");
    set (CPR_SCSEL, 6.0f);
    EXPECT_EQ (text (CPR_SCSEL), "INPUT2");
    set (CPR_LEVEL, 20.0f);
    EXPECT_NEAR (cpr->output_gain, 10.0f, 1e-4f);
}

TEST_F (CompressorBlock, TypeSetsThePageTabs)
{
    set (CPR_TYPE, 1.0f);
    EXPECT_EQ (text (CPR_TYPE), "PEDAL");
    EXPECT_EQ (compressor_page_tab_count (cpr), 2);
    set (CPR_TYPE, 0.0f);
    EXPECT_EQ (text (CPR_TYPE), "STUDIO");
    EXPECT_EQ (compressor_page_tab_count (cpr), 3);
}
