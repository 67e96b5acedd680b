// The wrapping and rounding helpers kept beside the settings pages.
#include "dialogs/NumericFunctions.h"
#include <gtest/gtest.h>
#include <cmath>

TEST (NumericFunctions, WrapAndRoundAsTheTableSays)
{
    struct IntRow { int m, v, expected; };
    for (auto [m, v, expected] : { IntRow { 360, -30, 330 }, IntRow { 360, 725, 5 }, IntRow { 360, -360, 0 },
                                   IntRow { 360, 359, 359 }, IntRow { 360, 360, 0 }, IntRow { 7, -15, 6 } })
        EXPECT_EQ (positiveModulo (m, v), expected) << m << ", " << v;

    int angle = -90;
    EXPECT_EQ (wrapAngle360 (angle), 270);

    struct FloatRow { float m, v, expected; };
    for (auto [m, v, expected] : { FloatRow { 1.0f, -0.25f, 0.75f }, FloatRow { 360.0f, -360.0f, 0.0f },
                                   FloatRow { 2.5f, 6.0f, 1.0f }, FloatRow { 1.0f, -1e-9f, 0.0f } })
    {
        const float r = positiveModuloFloat (m, v);
        EXPECT_NEAR (r, expected, 1e-6f) << m << ", " << v;
        EXPECT_TRUE (r >= 0.0f && r < m) << m << ", " << v;
    }

    // Halves go away from zero, in both precisions.
    struct RoundRow { double x; int n; double expected; };
    for (auto [x, n, expected] : { RoundRow { 2.25, 1, 2.3 }, RoundRow { -2.25, 1, -2.3 }, RoundRow { 2.24, 1, 2.2 },
                                   RoundRow { 1234.5, 0, 1235.0 }, RoundRow { -0.125, 2, -0.13 } })
    {
        EXPECT_NEAR (roundToDecimalPlaces (x, n), expected, 1e-9) << x << ", " << n;
        const float xf = (float) x;
        EXPECT_NEAR (roundToDecimalPlaces (xf, n), (float) expected, 1e-5f) << x << ", " << n;
    }

    struct SignificantRow { float x; int n; float expected; };
    for (auto [x, n, expected] : { SignificantRow { 123456.0f, 2, 120000.0f }, SignificantRow { 0.012345f, 3, 0.0123f },
                                   SignificantRow { -987.0f, 1, -1000.0f }, SignificantRow { 0.0f, 3, 0.0f },
                                   SignificantRow { 42.42f, 0, 42.42f } })
        EXPECT_NEAR (roundToSignificantDigits (x, n), expected, std::fabs (expected) * 1e-5f) << x << ", " << n;

    // The tolerance is absolute and far below float resolution.
    const float one = 1.0f, nearOne = 1.0f + 1e-7f, tiny = 1e-21f, zero = 0.0f;
    EXPECT_FALSE (nearlyEqual (one, nearOne));
    EXPECT_TRUE (nearlyEqual (one, one));
    EXPECT_TRUE (nearlyEqual (tiny, zero));
}
