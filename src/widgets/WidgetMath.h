#pragma once

#include <juce_core/juce_core.h>

/*  Number rules that several widgets share: how many decimals an interval shows, the value text,
    and float-to-int conversions that never leave the int range.                                 */
namespace WidgetMath
{
    // Decimals shown for an interval: 7 minus the trailing decimal zeros of |interval| x 10^7
    // (1 -> 0, 0.1 -> 1, 0.25 -> 2, 10 -> -1). An interval of 0, or one too small to reach the
    // seventh decimal, shows 7.
    int decimalsForInterval (double interval) noexcept;

    // The step one increment moves a second-generation value: 10^-d for those decimals (1 for an
    // interval of 0).
    double stepForInterval (double interval) noexcept;

    // Truncation toward zero, clamped into int's range first (NaN reads as 0).
    int truncateToInt (double value) noexcept;

    // Nearest integer, halves to the even neighbour, clamped into int's range first.
    int roundHalfEven (double value) noexcept;

    // The value with that many decimals when decimals > 0, else rounded (halves to even).
    juce::String formatValue (double value, int decimals);

    // Clamps a value into [low, high] whichever way round the two are given.
    double clampBetween (double value, double low, double high) noexcept;
}

namespace WidgetMath
{
    // The lower end a logarithmic mapping uses: the range's own minimum when positive, else a
    // small positive number below the maximum, so that no log or power of 0 reaches a value.
    double logFloor (double low, double high) noexcept;

    // t = (x - low) / (high - low), 0 for an empty range.
    double proportion (double x, double low, double high) noexcept;
}
