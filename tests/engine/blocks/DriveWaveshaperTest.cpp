#include "engine/blocks/waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Output of a curve for an input that reaches the curve as exactly c (a zero sample plus bias c).
float at (int curve, float c)
{
    float src[1] = { 0.0f }, dst[1] = { 0.0f };
    waveshaper_process (src, dst, curve, c, 1);
    return dst[0];
}
} // namespace

TEST (DriveWaveshaper, CurvePiecesMeetAtTheirBreakpoints)
{
    EXPECT_NEAR (at (0, 0.320018f), 1.5f * 0.630035f, 2e-5f);
    EXPECT_NEAR (at (0, 0.3200185f), 1.5f * 0.630035f, 2e-5f);
    EXPECT_NEAR (at (0, -1.689f), 1.5f * -0.8675f, 1e-3f);
    EXPECT_NEAR (at (0, -1.6890005f), 1.5f * -0.867528f, 1e-6f);
    EXPECT_NEAR (at (0, -0.0411f), at (0, -0.04110001f), 1e-4f);
    EXPECT_NEAR (at (9, 0.9f), 0.805f, 1e-6f);
    EXPECT_NEAR (at (9, 0.8999999f), 0.805f, 1e-5f);
}

TEST (DriveWaveshaper, RestOutputsOfAZeroBlock)
{
    struct Case { int curve; float expected; };
    const Case cases[] = {
        { 5, 0.0211f },    // the HV TUBE polynomial's constant
        { 7, -0.8785f },   // 2 (1.5 (-0.35) + 2 x 0.042875)
        { 8, -0.5f },
        { 9, -0.5f },
        { 0, 0.0f },
        { 1, 0.0f },
        { 6, 0.0f },
    };
    for (const Case& c : cases)
        EXPECT_NEAR (waveshaper_rest_output (c.curve, 0.0f), c.expected, 1e-6f) << c.curve;
    float src[4] = {}, dst[4] = {};
    waveshaper_process (src, dst, 5, 0.0f, 4);
    for (float y : dst)
        EXPECT_NEAR (y, 0.0211f, 1e-7f);
}

TEST (DriveWaveshaper, ScalingClippingAndWhereResultsGo)
{
    // FW RECT: no scaling, the magnitude of the clipped input.
    float src[4] = { -0.5f, 2.0f, -3.0f, 0.25f }, dst[4] = {};
    waveshaper_process (src, dst, 4, 0.0f, 4);
    const float rect[4] = { 0.5f, 1.0f, 1.0f, 0.25f };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (dst[i], rect[i]);

    // HARD: src keeps the scaled input, dst the clipped one.
    float hard_src[2] = { 0.1f, -0.5f }, hard_dst[2] = {};
    waveshaper_process (hard_src, hard_dst, 1, 0.0f, 2);
    EXPECT_FLOAT_EQ (hard_src[0], 0.5f);
    EXPECT_FLOAT_EQ (hard_src[1], -2.5f);
    EXPECT_FLOAT_EQ (hard_dst[0], 0.5f);
    EXPECT_FLOAT_EQ (hard_dst[1], -1.0f);

    // In place works; an unknown curve leaves dst alone.
    float inplace[1] = { 0.1f };
    waveshaper_process (inplace, inplace, 3, 0.0f, 1);
    const float c = 0.1f * 3.3333f;
    EXPECT_NEAR (inplace[0], 1.5f * (c - c * c * c * 0.33333334f), 1e-6f);
    float keep_src[1] = { 0.3f }, keep_dst[1] = { 42.0f };
    waveshaper_process (keep_src, keep_dst, 10, 0.0f, 1);
    EXPECT_FLOAT_EQ (keep_dst[0], 42.0f);
}

TEST (DriveWaveshaper, VectorAndFloatHelpers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float v[4] = { 0.5f, -2.0f, nan, 2.0f };
    vec_clip_abs (v, -1.0f, v, 4);
    EXPECT_FLOAT_EQ (v[0], 0.5f);
    EXPECT_FLOAT_EQ (v[1], -1.0f);
    EXPECT_FLOAT_EQ (v[2], -1.0f) << "an unordered sample takes the negative limit";
    EXPECT_FLOAT_EQ (v[3], 1.0f);

    float m[2] = { nan, 3.0f };
    vec_max_scalar (m, 1.0f, m, 2);
    EXPECT_FLOAT_EQ (m[0], 1.0f);
    EXPECT_FLOAT_EQ (m[1], 3.0f);
    float n[2] = { 0.5f, 3.0f };
    vec_min_scalar (n, 1.0f, n, 2);
    EXPECT_FLOAT_EQ (n[0], 0.5f);
    EXPECT_FLOAT_EQ (n[1], 1.0f);

    EXPECT_FLOAT_EQ (with_sign_of (3.0f, -0.0f), 3.0f);
    EXPECT_FLOAT_EQ (with_sign_of (3.0f, -1.0f), -3.0f);
    EXPECT_FLOAT_EQ (min3_float (2.0f, -1.0f, 0.5f), -1.0f);
    int bits;
    const float minus_two = -2.0f;
    static_assert (sizeof bits == sizeof minus_two, "");
    std::memcpy (&bits, &minus_two, sizeof bits);
    EXPECT_FLOAT_EQ (abs_float_bits (bits), 2.0f);
}
