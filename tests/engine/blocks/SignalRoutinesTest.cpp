#include "BlockFixture.h"

#include "engine/blocks/amp.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/delay.h"
#include "engine/core/modifier.h"
#include "engine/panel/panel_page.h"

#include <cmath>
#include <vector>

namespace
{
    void fill (fx_block* b, float left, float right)
    {
        for (int i = 0; i < block_length; ++i)
        {
            b->buffer_left[i] = left;
            b->buffer_right[i] = right;
        }
    }
}

TEST_F (BlockTest, CompressorSignalRoutineGainsTheMonoSum)
{
    struct
    {
        float ratio, mix, left, right;
        float first_out, last_out_max, last_out_min;
    } cases[] = {
        { 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f + 1e-5f, 1.0f - 1e-5f },    // ratio 1: the gain stays 1
        { 20.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f + 1e-6f, 0.5f - 1e-6f },   // all dry: the sum passes
        { 20.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f },                   // loud: the gain falls
        { 20.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1e-6f, -1e-6f },               // a silent sum
    };
    for (const auto& c : cases)
    {
        engine_reset_for_tests();
        fx_block* b = block (100);
        compressor_state* s = state<compressor_state> (b);
        s->ratio = c.ratio;
        b->mix = c.mix;
        b->output_gain = 1.0f;
        fill (b, c.left, c.right);
        compressor_signal_routine (b);
        EXPECT_FLOAT_EQ (b->buffer_left[0], c.first_out) << c.ratio << " " << c.mix;
        const float last = b->buffer_left[block_length - 1];
        EXPECT_LE (last, c.last_out_max) << c.ratio << " " << c.mix;
        EXPECT_GE (last, c.last_out_min) << c.ratio << " " << c.mix;
        EXPECT_EQ (b->buffer_right[block_length - 1], last);
        EXPECT_GE (s->current_gain, 0.001f);
        EXPECT_LE (s->current_gain, 1.0f);
        EXPECT_EQ (s->current_gain, s->running_gain);
    }

    // A state spoilt by NaN starts again from unity gain instead of spreading NaN.
    fx_block* b = block (101);
    compressor_state* s = state<compressor_state> (b);
    s->running_gain = NAN;
    s->detector = NAN;
    fill (b, 0.1f, 0.1f);
    compressor_signal_routine (b);
    for (int i = 0; i < block_length; ++i)
        ASSERT_TRUE (std::isfinite (b->buffer_left[i])) << i;
}

TEST_F (BlockTest, DelayDiffuserIsAnAllPassMixedByDiffusion)
{
    const float g4 = 0.707f * 0.707f * 0.707f * 0.707f;   // what passes the four stages at once
    struct { float diffusion; int stereo; float left0, right0; } cases[] = {
        { 0.0f, 1, 1.0f, 1.0f },                 // off: nothing changes
        { 1.0f, 0, g4, 1.0f },                   // mono leaves the right channel alone
        { 1.0f, 1, g4, g4 },
        { 0.5f, 1, 0.5f * g4 + 0.5f, 0.5f * g4 + 0.5f },
    };
    for (const auto& c : cases)
    {
        engine_reset_for_tests();
        fx_block* b = block (112);
        delay_state* s = state<delay_state> (b);
        s->diffusion = c.diffusion;
        s->diff_time = 0.5f;
        std::vector<float> left ((size_t) block_length, 0.0f), right ((size_t) block_length, 0.0f);
        left[0] = right[0] = 1.0f;
        delay_diffuser (b, left.data(), right.data(), c.stereo, block_length);
        EXPECT_NEAR (left[0], c.left0, 1e-4) << c.diffusion << " " << c.stereo;
        EXPECT_NEAR (right[0], c.right0, 1e-4) << c.diffusion << " " << c.stereo;
    }

    // Fully diffused, an impulse keeps its energy (the stages are all-pass).
    engine_reset_for_tests();
    fx_block* b = block (113);
    state<delay_state> (b)->diffusion = 1.0f;
    state<delay_state> (b)->diff_time = 1.0f;
    double energy = 0.0;
    std::vector<float> left ((size_t) block_length), right ((size_t) block_length);
    for (int pass = 0; pass < 40; ++pass)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        left[0] = pass == 0 ? 1.0f : 0.0f;
        delay_diffuser (b, left.data(), right.data(), 0, block_length);
        for (float v : left)
            energy += (double) v * v;
    }
    EXPECT_NEAR (energy, 1.0, 1e-3);
    delay_diffuser (b, nullptr, nullptr, 1, block_length);   // no buffers: nothing happens
}

TEST_F (BlockTest, AmpDcTrackerLimitsRisesAboveTheEstimate)
{
    struct { float estimate, input, out, next_estimate; } cases[] = {
        { 0.0f, 0.01f, 0.01f, 0.000001f },        // small: passes, the estimate creeps
        { 0.0f, 0.5f, 0.02f, 0.0005f },           // a jump: held at 0.02, followed faster
        { 0.4f, 0.41f, 0.41f, 0.400001f },        // close to the estimate: passes
        { NAN, 0.5f, 0.02f, 0.0005f },            // a spoilt estimate starts from 0
    };
    for (const auto& c : cases)
    {
        float estimate = c.estimate, out = -1.0f;
        amp_dc_tracker (&estimate, &c.input, &out, 1);
        EXPECT_FLOAT_EQ (out, c.out) << c.input;
        EXPECT_NEAR (estimate, c.next_estimate, 1e-7) << c.input;
    }
    float estimate = 0.0f;
    amp_dc_tracker (&estimate, nullptr, nullptr, 4);
    EXPECT_EQ (estimate, 0.0f);
}

namespace
{
    int benchmark_calls = 0;
    bool benchmark_saw_fresh_input = true;
    void doubling_process (fx_block* b)
    {
        ++benchmark_calls;
        if (b->buffer_left[0] != 0.25f || b->buffer_right[block_length - 1] != -0.5f)
            benchmark_saw_fresh_input = false;
        for (int i = 0; i < block_length; ++i)
        {
            b->buffer_left[i] *= 2.0f;
            b->buffer_right[i] *= 2.0f;
        }
    }
}

TEST_F (BlockTest, AmpBenchmarkRunsTheProcessSlotOnFreshCopies)
{
    fx_block* b = block (106);
    fill (b, 0.25f, -0.5f);
    b->process = doubling_process;
    benchmark_calls = 0;
    benchmark_saw_fresh_input = true;
    EXPECT_EQ (amp_process_benchmark (b), AMP_BENCHMARK_RUNS);
    EXPECT_EQ (benchmark_calls, 150);
    EXPECT_TRUE (benchmark_saw_fresh_input);
    EXPECT_EQ (b->buffer_left[3], 0.25f);
    EXPECT_EQ (b->buffer_right[3], -0.5f);

    b->process = nullptr;
    EXPECT_EQ (amp_process_benchmark (b), 0);
    EXPECT_EQ (amp_process_benchmark (nullptr), 0);
}

TEST_F (BlockTest, ModifierMarksOfParameters100To102)
{
    // Modifier targets start at 200, so parameters 100..102 never carry a modifier: a modifier on
    // a real target of the same block must not show on them.
    fx_block* b = block (106);
    const int row = modifier_assign (106, 200);
    ASSERT_GE (row, 0);
    modifier_set_param (row, 0, MODE_SET, 1.0f);
    ASSERT_EQ (modifier_find_row (106, 200), row);
    int32_t marks[3] = { -9, -9, -9 };
    block_load_modifier_marks3 (b, marks);
    EXPECT_EQ (marks[0], 1);
    EXPECT_EQ (marks[1], 1);
    EXPECT_EQ (marks[2], 1);
    block_load_modifier_marks3 (nullptr, marks);   // no block: nothing
}
