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
}
