#include "engine/core/engine.h"
#include "engine/blocks/delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct DelayBlock : ::testing::Test
{
    fx_block* delay = nullptr;
    delay_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        engine_tempo_bpm = 120;
        delay = block_find_by_id (112);
        ASSERT_NE (delay, nullptr);
        s = delay_of (delay);
    }
    void set (int index, float value, int mode = MODE_SET) { delay->set_param (delay, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};
} // namespace

TEST_F (DelayBlock, SetUpAndDefaults)
{
    EXPECT_EQ (delay->param_count, 53);
    EXPECT_EQ (delay->common_param_index, 17);
    EXPECT_FLOAT_EQ (delay->cpu_percent, 6.0f);
    EXPECT_EQ (delay->tempo_sync, 1);
    EXPECT_EQ (s->type, DELAY_STEREO);
    EXPECT_EQ (s->stereo, 1);
    EXPECT_NEAR (s->time, 0.5f, 0.001f);
    EXPECT_NEAR (delay->mix, 0.15f, 1.0f / 254.0f);
    EXPECT_FLOAT_EQ (s->drive, 0.01f);
    EXPECT_FLOAT_EQ (s->pan_l, -1.0f);
    // The private line is twice the main line and registered to the block.
    EXPECT_EQ (s->private_line.length, 2 * engine_state.delay_buffer_lines[0].length);
    EXPECT_EQ (s->private_line.owner, delay);
}

TEST_F (DelayBlock, TimeFollowsTheTempo)
{
    set (DLY_TEMPO, 6.0f);  // "1/4"
    EXPECT_EQ (text (DLY_TEMPO), "1/4");
    EXPECT_FLOAT_EQ (s->time, 0.5f);
    set (DLY_TIME, 0.0f, MODE_STEP_UP);
    EXPECT_FLOAT_EQ (s->time, 0.5f) << "stepping does not move a tempo-locked time";
    const int g = delay->params[DLY_TIME] * 256 + delay->params[DLY_TIME_LOW];
    EXPECT_NEAR (0.001f + 7.999f * g / 65534.0f, 0.5f, 0.0002f);

    engine_tempo_bpm = 30;
    set (DLY_TEMPO, 14.0f);  // "2": eight beats, 16 s at 30 BPM
    EXPECT_FLOAT_EQ (s->time, 8.0f);

    set (DLY_TEMPO, 0.0f);
    set (DLY_TIME, 1.234f);
    EXPECT_NEAR (s->time, 1.234f, 0.0002f);
    set (DLY_TIME, 0.0f, MODE_STEP_UP);
    EXPECT_NEAR (s->time, 1.235f, 0.0002f);
}

TEST_F (DelayBlock, StereoFeedbackRatio)
{
    set (DLY_TYPE, (float) DELAY_STEREO);
    set (DLY_RATIO, 0.5f);
    set (DLY_FEEDBACK_L, 0.5f);
    EXPECT_NEAR (s->feedback_r, 0.7071f, 1.0f / 254.0f);
    // Not in the other types, and not when re-deriving.
    set (DLY_TYPE, (float) DELAY_MONO);
    set (DLY_FEEDBACK_L, 0.2f);
    EXPECT_NEAR (s->feedback_r, 0.7071f, 1.0f / 254.0f);
}

TEST_F (DelayBlock, FilterSlopeSetsTheQ)
{
    struct Case { int slope; float q; const char* name; };
    const Case cases[] = { { 2, 1.0f, "18 dB/OCT" }, { 1, 0.707f, "12 dB/OCT" }, { 0, 0.707f, "6 dB/OCT" } };
    for (const Case& c : cases)
    {
        set (DLY_FILTER_SLOPE, (float) c.slope);
        EXPECT_FLOAT_EQ (s->low_cut_filter.Q, c.q);
        EXPECT_FLOAT_EQ (s->high_cut_filter.Q, c.q);
        EXPECT_EQ (text (DLY_FILTER_SLOPE), c.name);
    }
    set (DLY_LOWCUT, 200.0f);
    EXPECT_NEAR (s->low_cut_filter.frequency, 200.0f, 200.0f * 0.02f);
    EXPECT_EQ (s->low_cut_filter.type, 3);
    EXPECT_FLOAT_EQ (s->first_order[0].frequency, s->low_cut);
}

TEST_F (DelayBlock, LooperSwitchesToggleAndLoadDefaultsClearsThemOnlyOnRefresh)
{
    set (54, 0.0f, MODE_RAW);
    EXPECT_EQ (delay_looper_switch (delay, 54), 1);
    set (54, 1.0f, MODE_SET);
    EXPECT_EQ (delay_looper_switch (delay, 54), 0) << "twice with any mode leaves it as it was";

    set (55, 0.0f);
    s->looper_positions[0] = 100;
    delay_load_defaults (delay, MODE_SET);
    EXPECT_EQ (s->looper_positions[0], 100);
    EXPECT_EQ (delay_looper_switch (delay, 55), 1);
    delay_load_defaults (delay, MODE_REFRESH);
    EXPECT_EQ (s->looper_positions[0], 0);
    EXPECT_EQ (delay_looper_switch (delay, 55), 0);
}

TEST_F (DelayBlock, LfoRatesAmountsAndTexts)
{
    set (DLY_LFO1_RATE, 2.0f);
    set (DLY_LFO1_DEPTH, 1.0f);
    EXPECT_NEAR (s->lfo_amount[0], 1.0f / s->lfo_rate[0], 1e-5f);
    set (DLY_LFO2_DEPTH, 1.0f);
    set (DLY_LFO2_RATE, 0.0f);  // clamps to 0.2 Hz: 1 / 0.2 = 5
    EXPECT_NEAR (s->lfo_amount[1], 5.0f, 1e-4f);
    set (DLY_LFO1_TEMPO, 6.0f);  // 2 Hz at 120
    EXPECT_FLOAT_EQ (s->lfo_rate[0], 2.0f);
    set (DLY_LFO1_RATE, 0.0f, MODE_STEP_UP);
    EXPECT_FLOAT_EQ (s->lfo_rate[0], 2.0f);
    EXPECT_EQ (text (DLY_LFO1_TEMPO), "1/4");
    set (DLY_LFO2_TYPE, 8.0f);
    EXPECT_EQ (text (DLY_LFO2_TYPE), "TRAPEZOID");
    set (DLY_LFO1_TARGET, 2.0f);
    EXPECT_EQ (text (DLY_LFO1_TARGET), "RIGHT");
    set (DLY_DEPTH_RANGE, 1.0f);
    EXPECT_EQ (text (DLY_DEPTH_RANGE), "HIGH");
    set (DLY_BYPASS_MODE, 3.0f);
    EXPECT_EQ (text (DLY_BYPASS_MODE), "MUTE FX IN");
}

TEST_F (DelayBlock, ModulationRoutesRunAndDucker)
{
    set (203, 0.5f, MODE_TAPERED_SET);
    EXPECT_NEAR (s->time, 0.001f + 7.999f * 0.5f, 1e-4f);
    EXPECT_EQ (s->time_modulated, 1);
    set (210, 0.6f, MODE_TAPERED_SET);
    EXPECT_EQ (s->run, 1);
    set (210, 0.5f, MODE_TAPERED_SET);
    EXPECT_EQ (s->run, 1);
    set (210, 0.4f, MODE_TAPERED_SET);
    EXPECT_EQ (s->run, 0);
    set (DLY_DUCKER_RELEASE, 0.01f);
    EXPECT_NEAR (s->ducker_coeff, std::exp (-1.0f / (48000.0f * s->ducker_release)), 1e-5f);
}

TEST_F (DelayBlock, ARateChangeRebuildsThePrivateLineAndBoundsTheLooper)
{
    s->looper_positions[1] = 1 << 30;
    ASSERT_TRUE (engine_set_rate_and_block (44100.0f, 128));
    EXPECT_EQ (s->private_line.length, 2 * engine_state.delay_buffer_lines[0].length);
    EXPECT_EQ (s->looper_positions[1], 0);
    EXPECT_NE (s->private_storage, nullptr);
}
