#include "widgets/WidgetMath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST (WidgetMath, DecimalsFollowTheInterval)
{
    const struct { double interval; int decimals; } cases[] = {
        { 1.0, 0 }, { 0.1, 1 }, { 0.01, 2 }, { 0.25, 2 }, { 0.5, 1 }, { 5.0, 0 }, { 2.0, 0 },
        { 0.001, 3 }, { 10.0, -1 }, { 100.0, -2 }, { -0.1, 1 }, { 0.0, 7 },
        // Below the seventh decimal the count used to spin forever; such steps show 7 decimals.
        { 1.0e-8, 7 }, { 5.0e-9, 7 }, { std::numeric_limits<double>::denorm_min(), 7 },
    };
    for (auto c : cases)
        EXPECT_EQ (WidgetMath::decimalsForInterval (c.interval), c.decimals) << "interval " << c.interval;
}

TEST (WidgetMath, StepIsOneUnitOfTheLastDecimal)
{
    EXPECT_DOUBLE_EQ (WidgetMath::stepForInterval (0.1), 0.1);
    EXPECT_DOUBLE_EQ (WidgetMath::stepForInterval (0.25), 0.01);
    EXPECT_DOUBLE_EQ (WidgetMath::stepForInterval (1.0), 1.0);
    EXPECT_DOUBLE_EQ (WidgetMath::stepForInterval (0.0), 1.0);
}

TEST (WidgetMath, TextsRoundHalvesToEvenWithoutDecimals)
{
    EXPECT_EQ (WidgetMath::formatValue (12.5, 2), "12.50");
    EXPECT_EQ (WidgetMath::formatValue (12.5, 0), "12");
    EXPECT_EQ (WidgetMath::formatValue (13.5, 0), "14");
    EXPECT_EQ (WidgetMath::formatValue (-2.5, 0), "-2");
    EXPECT_EQ (WidgetMath::formatValue (125.0, -1), "125");
}

TEST (WidgetMath, ConversionsToIntStayInRange)
{
    EXPECT_EQ (WidgetMath::truncateToInt (2.9), 2);
    EXPECT_EQ (WidgetMath::truncateToInt (-2.9), -2);
    EXPECT_EQ (WidgetMath::truncateToInt (1.0e20), std::numeric_limits<int>::max());
    EXPECT_EQ (WidgetMath::truncateToInt (-1.0e20), std::numeric_limits<int>::min());
    EXPECT_EQ (WidgetMath::truncateToInt (std::nan ("")), 0);
    EXPECT_EQ (WidgetMath::truncateToInt (INFINITY), std::numeric_limits<int>::max());
    EXPECT_EQ (WidgetMath::roundHalfEven (std::nan ("")), 0);
    EXPECT_EQ (WidgetMath::roundHalfEven (1.0e30), std::numeric_limits<int>::max());
}

TEST (WidgetMath, LogarithmicRangesGetAPositiveFloor)
{
    EXPECT_EQ (WidgetMath::logFloor (20.0, 20000.0), 20.0);
    EXPECT_GT (WidgetMath::logFloor (0.0, 100.0), 0.0);
    EXPECT_LT (WidgetMath::logFloor (0.0, 100.0), 100.0);
    EXPECT_GT (WidgetMath::logFloor (-5.0, -1.0), 0.0);
    EXPECT_EQ (WidgetMath::proportion (3.0, 2.0, 2.0), 0.0);
}
