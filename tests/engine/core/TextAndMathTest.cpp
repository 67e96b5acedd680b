#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST (NumberText, FormatsBothSetsOfVectors)
{
    struct { float x; int decimals; const char* unit; const char* text; } cases[] = {
        { -40.0f, 1, "dB", "-40.0 dB" },
        { 3.14159f, 2, "ms", "3.14 ms" },
        { 3.14159f, 2, "dB", "3.14 dB" },
        { 1234.5f, 2, "", "1235" },
        { 0.0f, 1, "", "0.0" },
        { 0.0f, 0, "", "0" },
        { 99999.0f, 0, "", "99999" },
        { 12.5f, 0, "Hz", "13 Hz" },
        { 0.5f, 2, "seconds", "0.50 seco" },      // at most four characters of the unit
        { std::numeric_limits<float>::quiet_NaN(), 1, "", "0.0" },
        { 1.0e9f, 0, "", "99999" },
    };
    for (const auto& c : cases)
    {
        char out[32] = {};
        char* end = format_number_text (out, c.unit, c.decimals, c.x);
        EXPECT_STREQ (out, c.text);
        EXPECT_EQ (end, out + std::string (c.text).size());
    }
}

TEST (NumberText, DecimalTextAndSmallRoutines)
{
    struct { int v; const char* text; } cases[] = { { 0, "0" }, { -5, "-5" }, { 1000, "1000" }, { 120, "120" }, { 123456, "9999" } };
    for (const auto& c : cases)
    {
        char out[16];
        int_to_decimal_text (out, c.v);
        EXPECT_STREQ (out, c.text);
    }
    EXPECT_EQ (clamp_to_magnitude (7, -5), 5);
    EXPECT_EQ (clamp_to_magnitude (-7, 5), -5);
    EXPECT_EQ (clamp_to_magnitude (3, 5), 3);
    EXPECT_EQ (clamp_to_magnitude (9, std::numeric_limits<int>::min()), 9);
    EXPECT_TRUE (std::isnan (max_float (std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    EXPECT_FLOAT_EQ (max_float (-3.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (clip_symmetric (3, -2), 2);
    EXPECT_FLOAT_EQ (clip_symmetric (-3, 2), -2);
    EXPECT_FLOAT_EQ (clip_symmetric (1, -2), 1);
    float s = 1;
    const float v[] = { 1, 2, 3.5f };
    sum_floats (v, &s, 0);
    EXPECT_EQ (s, 0.0f);
    sum_floats (v, &s, 3);
    EXPECT_EQ (s, 6.5f);
}

TEST (TempoDivisions, SecondsAndRatesFollowTheEngineTempo)
{
    engine_reset_for_tests();
    struct { int bpm, division; float seconds; } cases[] = {
        { 120, 6, 0.5f }, { 120, 1, 2.0f }, { 60, 14, 8.0f }, { 120, 0, 0.0f }, { 120, 30, 0.0f }, { 0, 6, 0.0f },
    };
    for (const auto& c : cases)
    {
        engine_tempo_bpm = c.bpm;
        EXPECT_FLOAT_EQ (tempo_division_seconds (c.division), c.seconds);
    }
    engine_tempo_bpm = 120;
    EXPECT_FLOAT_EQ (tempo_division_rate (6), 2.0f);
    EXPECT_FLOAT_EQ (tempo_division_rate (0), 0.0f);
    EXPECT_STREQ (tempo_division_names[4], "1/2 TRIP ");
}

TEST (PanShapes, ConstantAndSineEnds)
{
    float v[8];
    pan_shape_values (0, 0.7f, 8, v);
    for (float x : v)
        EXPECT_EQ (x, 1.0f);
    pan_shape_values (5, 0.0f, 8, v);
    for (float x : v)
        EXPECT_FLOAT_EQ (x, 1.0f);
    float one[1] = { -1 };
    pan_shape_values (5, 0.5f, 0, one);   // n' = 1
    EXPECT_NEAR (one[0], 0.5f, 1e-6f);
    pan_shape_values (1, 0.1f, 3, v);     // t^1 with t = 1/4, 2/4, 3/4
    EXPECT_NEAR (v[0], 0.25f, 1e-6f);
    EXPECT_NEAR (v[2], 0.75f, 1e-6f);
}

TEST (LevelFollower, QuietInputLeavesUnityAndLoudInputPullsTheGainDown)
{
    engine_reset_for_tests();
    block_length = 4;
    level_follower f { 0.0f, -20.0f, 2.0f, 0.5f, 1.0f };
    const float quiet[4] = { 0.001f, 0.001f, 0.001f, 0.001f };
    float gain[4];
    level_follow_gain (&f, quiet, quiet, gain);
    EXPECT_FLOAT_EQ (gain[3], 1.0f);
    const float loud[4] = { 1, 1, 1, 1 };
    for (int i = 0; i < 50; ++i)
        level_follow_gain (&f, loud, loud, gain);
    EXPECT_LT (gain[3], 1.0f);
    EXPECT_GT (gain[3], 0.0f);
    engine_reset_for_tests();
}
