#include "engine/core/control_sources.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // At 1000 Hz a rate of 125 Hz advances the phase by a quarter of pi per sample (LOG and EXP by
    // an eighth), so sample i sits at phase (i + 1) pi / 4.
    constexpr float rate_quarter_pi = 125.0f;

    std::vector<float> generate (control_lfo& lfo, int count, std::vector<float>* b = nullptr, bool smooth = false)
    {
        std::vector<float> a ((size_t) count), scratch ((size_t) count);
        uint32_t random = 12345u;
        lfo_generate (lfo, lfo, random, 1000.0f, a.data(), b != nullptr ? b->data() : scratch.data(), count, smooth);
        return a;
    }
}

TEST (LfoGenerate, NineShapesAtKnownPhases)
{
    struct { int waveform; int sample; float expected; } cases[] = {
        { 0, 1, 0.5f },    // SINE at pi/2
        { 1, 1, 0.0f },    // TRIANGLE half way up
        { 1, 3, 0.5f },    // TRIANGLE at its top (pi, duty 0.5)
        { 2, 1, -0.5f },   // SQUARE before the duty point
        { 2, 4, 0.5f },    // SQUARE after it
        { 3, 1, -0.25f },  // SAW UP at pi/2
        { 4, 1, 0.25f },   // SAW DOWN
        { 6, 3, 0.5f },    // LOG at half the increment: pi/2
        { 7, 3, -0.5f },   // EXP
        { 8, 0, -0.5f },   // TRAPEZOID clipped at the bottom
        { 8, 2, 0.5f },    // and at the top
    };
    for (const auto& c : cases)
    {
        control_lfo lfo;
        lfo.waveform = c.waveform;
        lfo.rate = rate_quarter_pi;
        lfo.depth = 0.5f;
        lfo.duty = 0.5f;
        const auto a = generate (lfo, 8);
        EXPECT_NEAR (a[(size_t) c.sample], c.expected, 1e-5) << "waveform " << c.waveform << " sample " << c.sample;
    }
}

TEST (LfoGenerate, OutputBLeadsAndThePhaseCarriesOver)
{
    control_lfo lfo;
    lfo.rate = rate_quarter_pi;
    lfo.depth = 0.5f;
    lfo.phase_offset = 1.5707964f;
    std::vector<float> b (10);
    const auto a = generate (lfo, 10, &b);
    EXPECT_NEAR (a[0], 0.5f * std::sin (0.7853982f), 1e-5);
    EXPECT_NEAR (b[0], 0.5f * std::sin (0.7853982f + 1.5707964f), 1e-5);
    EXPECT_NEAR (lfo.phase, 1.5707964f, 1e-4);   // ten quarter turns of pi, wrapped once

    // RANDOM: both outputs hold one level within the depth, changing only at a wrap (every 8).
    control_lfo r;
    r.waveform = 5;
    r.rate = rate_quarter_pi;
    r.depth = 0.5f;
    std::vector<float> rb (24);
    const auto ra = generate (r, 24, &rb);
    std::vector<size_t> changes;
    for (size_t i = 0; i < ra.size(); ++i)
    {
        EXPECT_EQ (ra[i], rb[i]);
        EXPECT_LE (std::fabs (ra[i]), 0.5f);
        if (i > 0 && ra[i] != ra[i - 1])
            changes.push_back (i);
    }
    ASSERT_GE (changes.size(), 2u);
    for (size_t k = 1; k < changes.size(); ++k)
        EXPECT_EQ (changes[k] - changes[k - 1], 8u);
}

TEST (LfoGenerate, SmoothingFollowingAndBadRates)
{
    control_lfo square;
    square.waveform = 2;
    square.rate = 0.01f;
    square.duty = 0.99f;
    square.depth = 0.5f;
    const auto s = generate (square, 200, nullptr, true);
    EXPECT_LT (s[0], 0.0f);
    EXPECT_GT (s[0], -0.5f * 0.5f);              // the 100 Hz smoother starts slowly
    EXPECT_NEAR (s[199], -0.5f, 1e-3);          // and settles on the level

    control_lfo first, second;
    first.phase = 1.0f;
    first.rate = rate_quarter_pi;
    second.flags = CONTROL_LFO_FOLLOW_FIRST;
    second.rate = 3.0f;
    second.depth = 0.5f;
    std::vector<float> a (1), b (1);
    uint32_t random = 1u;
    lfo_generate (second, first, random, 1000.0f, a.data(), b.data(), 1, false);
    EXPECT_NEAR (second.phase, 1.0f + 0.7853982f, 1e-5);

    for (float rate : { NAN, INFINITY, -5.0f, 1.0e9f })
    {
        control_lfo bad;
        bad.rate = rate;
        const auto out = generate (bad, 16);
        for (float v : out)
            EXPECT_TRUE (std::isfinite (v)) << rate;
        EXPECT_TRUE (bad.phase >= 0.0f && bad.phase <= 6.3f) << rate;
    }
    generate (square, 0);                        // nothing to write
}

TEST (BlockPeriod, FollowsTheRateAndBlockLength)
{
    engine_reset_for_tests();
    struct { float rate; int block; } cases[] = { { 48000.0f, 256 }, { 96000.0f, 512 }, { 44100.0f, 100 } };
    for (const auto& c : cases)
    {
        sample_rate = c.rate;
        block_length = c.block;
        block_period_update();
        EXPECT_FLOAT_EQ (engine_state.block_duration, (float) c.block / c.rate);
    }
    sample_rate = 0.0f;                          // an unset rate keeps the last period
    block_period_update();
    EXPECT_FLOAT_EQ (engine_state.block_duration, 100.0f / 44100.0f);
    engine_reset_for_tests();
}
