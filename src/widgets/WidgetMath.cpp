#include "widgets/WidgetMath.h"
#include <cmath>
#include <limits>

namespace WidgetMath
{
    int decimalsForInterval (double interval) noexcept
    {
        int decimals = 7;
        if (interval == 0.0 || ! std::isfinite (interval))
            return decimals;

        const auto scaled = std::abs (interval) * 10000000.0;
        // Beyond this the product no longer fits the count; such steps show no decimals at all.
        if (scaled >= 9.0e18)
            return 0;

        auto n = (long long) scaled;
        // A step below the seventh decimal truncates to 0: stop there instead of dividing forever.
        while (n != 0 && n % 10 == 0)
        {
            n /= 10;
            --decimals;
        }
        return decimals;
    }

    double stepForInterval (double interval) noexcept
    {
        if (interval == 0.0)
            return 1.0;
        return std::pow (10.0, -decimalsForInterval (interval));
    }

    int truncateToInt (double value) noexcept
    {
        if (std::isnan (value))
            return 0;
        constexpr auto low = (double) std::numeric_limits<int>::min();
        constexpr auto high = (double) std::numeric_limits<int>::max();
        return (int) juce::jlimit (low, high, value);
    }

    int roundHalfEven (double value) noexcept
    {
        if (std::isnan (value))
            return 0;
        constexpr auto low = (double) std::numeric_limits<int>::min();
        constexpr auto high = (double) std::numeric_limits<int>::max();
        return (int) std::nearbyint (juce::jlimit (low, high, value));
    }

    juce::String formatValue (double value, int decimals)
    {
        if (decimals > 0)
            return juce::String (value, decimals);
        return juce::String (roundHalfEven (value));
    }

    double clampBetween (double value, double low, double high) noexcept
    {
        if (low > high)
            std::swap (low, high);
        if (std::isnan (value))
            return low;
        return juce::jlimit (low, high, value);
    }
}

namespace WidgetMath
{
    double logFloor (double low, double high) noexcept
    {
        if (low > 0.0)
            return low;
        return high > 0.0 ? high * 1.0e-6 : 1.0e-6;
    }

    double proportion (double x, double low, double high) noexcept
    {
        const auto span = high - low;
        return span != 0.0 ? (x - low) / span : 0.0;
    }

    float sixteenBitRealValue (int highByte, int lowByte, double rawMinimum, double rawMaximum,
                               double minimum, double maximum, bool logarithmic) noexcept
    {
        // A reset leaves the high byte at -1: shifted as unsigned, so no negative number is shifted.
        const auto n = (int) ((((unsigned) highByte << 8) & 0xFF00u) | ((unsigned) lowByte & 0xFFu));
        auto f = (float) ((rawMaximum - rawMinimum) * n / 65534.0 + rawMinimum);

        if (logarithmic)
        {
            const auto low = logFloor (rawMinimum, rawMaximum);
            const auto r = low * std::pow (std::max (rawMaximum, low) / low, n / 65534.0);
            f = (float) (minimum + proportion (r, rawMinimum, rawMaximum) * (maximum - minimum));
        }

        return std::floor (f / 0.001f + 0.5f) * 0.001f;
    }

    juce::Point<int> shiftToNonNegative (juce::Point<int>& readoutPosition, juce::Rectangle<int>& labelBounds) noexcept
    {
        juce::Point<int> offset;
        if (readoutPosition.x < 0 || labelBounds.getX() < 0)
            offset.x = -std::min (readoutPosition.x, labelBounds.getX());
        if (readoutPosition.y < 0 || labelBounds.getY() < 0)
            offset.y = -std::min (readoutPosition.y, labelBounds.getY());

        readoutPosition += offset;
        labelBounds.translate (offset.x, offset.y);
        return offset;
    }
}
