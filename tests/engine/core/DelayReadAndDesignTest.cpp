#include "engine/core/engine_state.h"
#include "engine/core/engine_util.h"
#include "engine/core/filter_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    class DelayReadAndDesign : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            engine_reset_for_tests();
            block_length = 4;
            sample_rate = 48000.0f;
            sample_period = 1.0f / 48000.0f;
        }
        void TearDown() override { engine_reset_for_tests(); }
    };
}

TEST_F (DelayReadAndDesign, InterpolatedReadsBetweenNeighbours)
{
    // A line of 16 samples holding 0, 1, 2, ... written up to (not including) position 8.
    std::vector<float> storage (16);
    for (int i = 0; i < 16; ++i)
        storage[(size_t) i] = (float) i;
    delay_line line { storage.data(), storage.data() + 8, 16, nullptr };
    // Sample i of the last block written is storage[4 + i]; a delay d reads 4 + i - d.
    struct { int delay; float fraction; int sample; float expected, expected_later; } cases[] = {
        { 0, 0.0f, 0, 4.0f, 5.0f },
        { 1, 0.0f, 2, 5.0f, 6.0f },
        { 2, 0.5f, 3, 4.5f, 5.5f },      // half way toward the older sample
        { 6, 0.25f, 0, 13.75f, 15.0f },  // wraps behind the start: 14 - 0.25
        { -3, 0.0f, 1, 5.0f, 6.0f },     // a negative delay is held at 0
        { 99, 0.0f, 0, 6.0f, 7.0f },     // beyond the line: held at length - 2
    };
    for (const auto& c : cases)
    {
        std::vector<int> delays (4, c.delay);
        std::vector<float> fractions (4, c.fraction), out (4, -1.0f), later (4, -1.0f);
        delay_line_read_interp (&line, out.data(), delays.data(), fractions.data(), 4);
        delay_line_read_interp2 (&line, later.data(), delays.data(), fractions.data(), 4);
        EXPECT_FLOAT_EQ (out[(size_t) c.sample], c.expected) << c.delay;
        if (c.fraction == 0.0f)
            EXPECT_FLOAT_EQ (later[(size_t) c.sample], c.expected_later) << c.delay;
    }
    std::vector<float> out (4, -1.0f);
    const int d[4] = {};
    const float f[4] = {};
    delay_line empty {};
    delay_line_read_interp (&empty, out.data(), d, f, 4);
    delay_line_read_interp (&line, out.data(), nullptr, f, 4);
    EXPECT_EQ (out[0], -1.0f);
}

TEST_F (DelayReadAndDesign, DeinterleaveSplitsChannels)
{
    const float in[7] = { 0, 10, 1, 11, 2, 12, 3 };
    struct { int channels, length; std::vector<float> expected; } cases[] = {
        { 2, 6, { 0, 1, 2, 10, 11, 12 } },
        { 2, 7, { 0, 1, 2, 10, 11, 12 } },        // the partial last frame is not read
        { 1, 3, { 0, 10, 1 } },
        { 3, 6, { 0, 11, 10, 2, 1, 12 } },
    };
    for (const auto& c : cases)
    {
        std::vector<float> out (c.expected.size() + 1, -1.0f);
        deinterleave (c.channels, c.length, in, out.data());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (out[i], c.expected[i]) << c.channels << " " << i;
        EXPECT_EQ (out.back(), -1.0f);
    }
    float untouched = -1.0f;
    deinterleave (0, 6, in, &untouched);
    EXPECT_EQ (untouched, -1.0f);
}

TEST_F (DelayReadAndDesign, BilinearAndAngleDesigns)
{
    // (a + b s + c s^2) / (d + e s + f s^2) at F = 48000.
    struct { float a, b, c, d, e, f; biquad_coefficients expected; } analog[] = {
        { 1, 0, 0, 1, 0, 0, { 1, 2, 1, 1, 2, 1 } },
        { 0, 1, 0, 1, 0, 0, { 96000, 0, -96000, 1, 2, 1 } },
        { 0, 0, 1, 0, 0, 1, { 9216000000.0f, -18432000000.0f, 9216000000.0f, 9216000000.0f, -18432000000.0f, 9216000000.0f } },
    };
    for (const auto& c : analog)
    {
        biquad_coefficients d {};
        biquad_from_analog (&d, c.a, c.b, c.c, c.d, c.e, c.f);
        EXPECT_FLOAT_EQ (d.b0, c.expected.b0);
        EXPECT_FLOAT_EQ (d.b1, c.expected.b1);
        EXPECT_FLOAT_EQ (d.b2, c.expected.b2);
        EXPECT_FLOAT_EQ (d.a0, c.expected.a0);
        EXPECT_FLOAT_EQ (d.a1, c.expected.a1);
        EXPECT_FLOAT_EQ (d.a2, c.expected.a2);
    }

    // Angle pairs: w x T = pi / 2 gives sin 1, cos 0.
    const float quarter = (float) (ENGINE_PI / 2.0) * 48000.0f;
    struct { float g1, w1, g2, w2; biquad_coefficients expected; } angles[] = {
        { 1.0f, quarter, 0.5f, quarter, { 3.0f, 0.0f, 1.0f, 2.5f, 0.0f, 1.5f } },
        { 0.0f, 0.0f, 0.0f, 0.0f, { 1.0f, -2.0f, 1.0f, 1.0f, -2.0f, 1.0f } },
        { 1.0f, 48000.0f * (float) ENGINE_PI, 1.0f, quarter, { 1, 0, 0, 1, 0, 0 } },   // Nyquist: unity
        { 1.0f, quarter, 1.0f, 48000.0f * (float) ENGINE_PI, { 1, 0, 0, 1, 0, 0 } },
    };
    for (const auto& c : angles)
    {
        biquad_coefficients d {};
        biquad_two_frequency (&d, c.g1, c.w1, c.g2, c.w2);
        const float got[6] = { d.b0, d.b1, d.b2, d.a0, d.a1, d.a2 };
        const float want[6] = { c.expected.b0, c.expected.b1, c.expected.b2, c.expected.a0, c.expected.a1, c.expected.a2 };
        for (int k = 0; k < 6; ++k)
        {
            EXPECT_TRUE (std::isfinite (got[k])) << c.w1 << " " << k;
            EXPECT_NEAR (got[k], want[k], 1e-4) << c.w1 << " " << k;
        }
    }
}

TEST_F (DelayReadAndDesign, BlockReadScaleAddAndPanPair)
{
    // A line of 16 samples 0..15 written up to position 8: one block (4 samples) read with delay d
    // starts d + 4 behind the write position, wrapping.
    std::vector<float> storage (16);
    for (int i = 0; i < 16; ++i)
        storage[(size_t) i] = (float) i;
    delay_line line { storage.data(), storage.data() + 8, 16, nullptr };
    struct { int delay; float first; } cases[] = { { 0, 4.0f }, { 2, 2.0f }, { 6, 14.0f } };
    for (const auto& c : cases)
    {
        float out[4] = {};
        delay_line_read_block (&line, out, c.delay);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (out[i], std::fmod (c.first + (float) i, 16.0f)) << c.delay << " " << i;
    }

    const float a[4] = { 1.0f, -2.0f, 0.5f, 0.0f }, b[4] = { 3.0f, 4.0f, -0.5f, 1.0f };
    float sum[4], scaled[4];
    vec_add (a, b, sum, 4);
    vec_scale (a, -2.0f, scaled, 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (sum[i], a[i] + b[i]);
        EXPECT_FLOAT_EQ (scaled[i], -2.0f * a[i]);
    }
}
