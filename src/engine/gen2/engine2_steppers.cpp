#include "engine/gen2/engine2_steppers.h"

#include <atomic>
#include <climits>
#include <cmath>

namespace
{
    std::atomic<int> acceleration { 0 };

    int32_t clamp_position (int64_t p)
    {
        return (int32_t) (p < 0 ? 0 : (p > (int64_t) ENGINE2_POSITION_MAX ? (int64_t) ENGINE2_POSITION_MAX : p));
    }

    int32_t clamp_int (int64_t v, int min, int max)
    {
        if (v > max) v = max;
        if (v < min) v = min;  // min wins when min > max
        return (int32_t) v;
    }
}

int32_t engine2_trunc (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    if (value >= (double) INT_MAX)
        return INT_MAX;
    if (value <= (double) INT_MIN)
        return INT_MIN;
    return (int32_t) value;
}

int engine2_acceleration() noexcept            { return acceleration.load (std::memory_order_relaxed); }
void engine2_set_acceleration (int a) noexcept { acceleration.store (a < 0 ? 0 : (a > 20 ? 20 : a), std::memory_order_relaxed); }

void param2_step_int (int32_t& raw, float& out, int mode, float value, int min, int max) noexcept
{
    int64_t v = raw;
    if (mode == 7) v += 1;
    else if (mode == 8) v -= 1;
    else if (mode == 21 || mode == 23 || mode == 28) v = engine2_trunc (value);
    raw = clamp_int (v, min, max);
    out = (float) raw;
}

void param2_step_int_accel (int32_t& raw, float& out, int mode, float value, int min, int max) noexcept
{
    int64_t v = raw;
    if (mode == 7) v += 1 + engine2_acceleration();
    else if (mode == 8) v -= 1 + engine2_acceleration();
    else if (mode == 21 || mode == 23 || mode == 28) v = engine2_trunc (value);
    raw = clamp_int (v, min, max);
    out = (float) raw;
}

void param2_step_switch (int32_t& raw, float& out, int mode, float value) noexcept
{
    int64_t v = raw;
    if (mode == 7) v += 1;
    else if (mode == 8) v -= 1;
    else if (mode == 23 || mode == 28) v = engine2_trunc (value);
    raw = clamp_int (v, 0, 1);
    out = (float) raw;
}

double param2_linear16_value (int32_t p, double min, double max) noexcept
{
    return min + (max - min) * (double) p / (double) ENGINE2_POSITION_MAX;
}

double param2_log16_value (int32_t p, double min, double max) noexcept
{
    if (! (min > 0.0) || ! (max > 0.0))
        return min;
    return min * std::pow (max / min, (double) p / (double) ENGINE2_POSITION_MAX);
}

void param2_step_linear16 (int32_t& raw, float& out, int mode, float value, float min, float max, float step) noexcept
{
    const double range = (double) max - (double) min;
    int64_t p = raw;
    double target = 0.0;
    bool from_value = false;

    if (mode == 7 || mode == 8)
    {
        double current = param2_linear16_value (clamp_position (raw), min, max);
        double g = 1.0;
        if (step > 0.0f)
        {
            current = step * std::floor (current / step + 0.5);
            double k = range / step * 0.004;
            g = 1.0 + engine2_acceleration() * std::floor (k < 4.0 ? k : 4.0);
        }
        const double amount = (step > 0.0f ? step : range / ENGINE2_POSITION_MAX) * g;
        target = mode == 7 ? current + amount : current - amount;
        from_value = true;
    }
    else if (mode == 23)
    {
        target = value;
        from_value = true;
    }
    else if (mode == 28)
    {
        p = engine2_trunc (value);
    }

    if (from_value)
        p = range != 0.0 ? engine2_trunc ((target - min) / range * ENGINE2_POSITION_MAX + 0.5) : 0;

    raw = clamp_position (p);
    out = (float) param2_linear16_value (raw, min, max);
}

void param2_step_log16 (int32_t& raw, float& out, int mode, float value, float min, float max) noexcept
{
    int64_t p = raw;
    if (mode == 7)
        p += engine2_trunc ((engine2_acceleration() * 4 + 1) * 64.0);
    else if (mode == 8)
        p -= engine2_trunc ((engine2_acceleration() * 4 + 1) * 64.0);
    else if (mode == 23)
    {
        if (value <= 0.0f || ! (min > 0.0f) || ! (max > 0.0f) || max == min)
            p = 0;
        else
            p = engine2_trunc (std::log10 ((double) value / min) / std::log10 ((double) max / min) * ENGINE2_POSITION_MAX + 0.5);
    }
    else if (mode == 28)
        p = engine2_trunc (value);

    raw = clamp_position (p);
    out = (float) param2_log16_value (raw, min, max);
}
