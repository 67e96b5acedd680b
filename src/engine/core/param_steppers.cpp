// The value steppers: a set mode and a value become a clamped stored word and an engineering value.

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"

#include <climits>
#include <cmath>
#include <cstdint>

int trunc_to_int (double x)
{
    if (std::isnan (x))
        return 0;
    if (x >= (double) INT_MAX)
        return INT_MAX;
    if (x <= (double) INT_MIN)
        return INT_MIN;
    return (int) x;
}

int trunc_clamped (double x, int lo, int hi)
{
    int v = trunc_to_int (x);
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

namespace
{
    // Clamp in 64 bits so that a wild stored word plus a step cannot overflow.
    int32_t clamp64 (int64_t v, int64_t lo, int64_t hi)
    {
        if (v > hi) v = hi;
        if (v < lo) v = lo;   // min wins when min > max
        return (int32_t) v;
    }

    int acceleration() { return panel_acceleration < 0 ? 0 : (panel_acceleration > 20 ? 20 : panel_acceleration); }

    float clamp_float (float v, float lo, float hi)
    {
        if (std::isnan (v))
            return lo;
        if (v > hi) v = hi;
        if (v < lo) v = lo;
        return v;
    }

    // The integer steppers' common move: 7 and 8 step by one (plus the panel's acceleration when
    // `accelerated`), 23 and 28 (and 21 where `quiet_sets`) take the value, any other mode keeps it.
    int64_t int_step (int64_t s, int mode, int value, bool accelerated, bool quiet_sets)
    {
        switch (mode)
        {
            case MODE_STEP_UP:   return s + 1 + (accelerated ? acceleration() : 0);
            case MODE_STEP_DOWN: return s - 1 - (accelerated ? acceleration() : 0);
            case MODE_QUIET_SET: return quiet_sets ? (int64_t) value : s;
            case MODE_SET:
            case MODE_RAW:       return value;
            default:             return s;
        }
    }

    // The 0..254 step grid: mode 23 handled by the caller's conversion, the rest here.
    int64_t step254 (int32_t current, int mode, float value, bool& from_value)
    {
        from_value = false;
        switch (mode)
        {
            case MODE_STEP_UP:   return (int64_t) current + 1 + acceleration();
            case MODE_STEP_DOWN: return (int64_t) current - 1 - acceleration();
            case MODE_SET:       from_value = true; return current;
            case MODE_RAW:       return trunc_to_int (value);
            default:             return current;
        }
    }
}

void param_step_choice (int32_t* step, int32_t* out, int mode, int value, int min, int max)
{
    int64_t s = int_step (*step, mode, value, false, true);
    *step = clamp64 (s, min, max);
    if (out != nullptr)
        *out = *step;
}

void param_step_linear (int32_t* step, float* out, int mode, float value, float min, float max)
{
    bool from_value;
    int64_t s = step254 (*step, mode, value, from_value);
    if (from_value)
    {
        const float position = (value - min) / (max - min) * 254.0f + 0.5f;
        s = trunc_clamped (position, -1, 255);
    }
    *step = clamp64 (s, 0, 254);
    if (out != nullptr)
        *out = min + (max - min) * ((float) *step * (1.0f / 254.0f));
}

void param_step_log (int32_t* step, float* out, int mode, float value, float min, float max)
{
    bool from_value;
    int64_t s = step254 (*step, mode, value, from_value);
    if (from_value)
    {
        if (! (value > 0.0f) || ! (min > 0.0f))
            s = 0;   // log of zero or less is undefined: the bottom of the range
        else
        {
            const float num = (float) std::log10 ((double) (value / min));
            const float den = (float) std::log10 ((double) (max / min));
            s = trunc_clamped (num / den * 254.0f + 0.5f, -1, 255);
        }
    }
    *step = clamp64 (s, 0, 254);
    if (out != nullptr)
        *out = min * (float) std::pow ((double) (max / min), (double) ((float) *step / 254.0f));
}

void param_step_toggle (int32_t* step, int32_t* out, int mode, int value)
{
    int64_t s = int_step (*step, mode, value, false, false);
    *step = clamp64 (s, 0, 1);
    if (out != nullptr)
        *out = *step;
}

void param_step_onoff (int32_t* step, int32_t* out, int mode, int value, int bit)
{
    if (bit < 0 || bit > 30)
        return;
    const int32_t mask = (int32_t) 1 << bit;
    int on = (*step & mask) != 0 ? 1 : 0;
    switch (mode)
    {
        case MODE_STEP_UP:   on = 1; break;
        case MODE_STEP_DOWN: on = 0; break;
        case MODE_SET:
        case MODE_RAW:       on = value > 0 ? 1 : 0; break;
        default: break;
    }
    *step = on ? (*step | mask) : (*step & ~mask);
    if (out != nullptr)
        *out = on;
}

void param_step_int_accel (int32_t* step, int32_t* out, int mode, int value, int min, int max)
{
    int64_t s = int_step (*step, mode, value, true, true);
    *step = clamp64 (s, min, max);
    if (out != nullptr)
        *out = *step;
}

void param_step_int_clamped (int32_t* word, int mode, int value, int min, int max)
{
    int64_t s = int_step (*word, mode, value, false, false);
    *word = clamp64 (s, min, max);
}

void param_apply_linear (float* out, int mode, float value, float min, float max)
{
    float v = 0.0f;
    if (mode == MODE_SET)
        v = value;
    else if (mode == MODE_TAPERED_SET)
        v = min + (max - min) * value;
    *out = clamp_float (v, min, max);
}

void param_apply_taper (float* out, int mode, float value, float min, float max)
{
    float v = 0.0f;
    if (mode == MODE_SET)
        v = value;
    else if (mode == MODE_TAPERED_SET)
        v = min * (float) std::pow ((double) (max / min), (double) value);
    *out = clamp_float (v, min, max);
}

namespace
{
    int32_t fine_position (const int32_t* words)
    {
        const int64_t g = (int64_t) (words[0] & 0xFF) * 256 + (words[1] & 0xFF);
        return clamp64 (g, 0, 65534);
    }

    void store_fine_position (int32_t* words, int64_t g)
    {
        const int32_t p = clamp64 (g, 0, 65534);
        words[0] = (p >> 8) & 0xFF;
        words[1] = p & 0xFF;
    }

    float fine_value (int32_t g, float min, float max) { return min + (max - min) * (float) g / 65534.0f; }
}

float param_step_fine (int32_t* step_words, float* out, int mode, float value, float min, float max, float resolution)
{
    const int32_t g = fine_position (step_words);
    int64_t next = g;
    if (resolution > 0.0f && (mode == MODE_STEP_UP || mode == MODE_STEP_DOWN || mode == MODE_SET || mode == MODE_RAW))
    {
        float current = resolution * (float) std::floor ((double) (fine_value (g, min, max) / resolution + 0.5f));
        const float amount = resolution * (float) (8 * acceleration() + 1);
        if (mode == MODE_STEP_UP)        current += amount;
        else if (mode == MODE_STEP_DOWN) current -= amount;
        else                             current = value;
        next = trunc_clamped ((current - min) / (max - min) * 65534.0f + 0.5f, -1, 65535);
    }
    store_fine_position (step_words, next);
    const float v = fine_value (fine_position (step_words), min, max);
    if (out != nullptr)
        *out = v;
    return v;
}

void value_step_16bit (int32_t* step_words, float* out, int mode, float value, float min, float max, float step)
{
    const int32_t p = fine_position (step_words);
    int64_t next = p;
    if (step > 0.0f && (mode == MODE_STEP_UP || mode == MODE_STEP_DOWN || mode == MODE_SET || mode == MODE_RAW))
    {
        float current = fine_value (p, min, max);
        current = step * (float) trunc_to_int (current / step + 0.5f);
        if (mode == MODE_STEP_UP)        current += step * (float) (8 * acceleration() + 1);
        else if (mode == MODE_STEP_DOWN) current -= step * (float) (8 * acceleration() + 1);
        else                             current = value;
        next = trunc_clamped ((current - min) / (max - min) * 65534.0f + 0.5f, -1, 65535);
    }
    store_fine_position (step_words, next);
    if (out != nullptr)
        *out = fine_value (fine_position (step_words), min, max);
}

void value_step_wrap (int32_t* stored, int32_t* out, int mode, int value, int min, int max)
{
    int64_t v = int_step (*stored, mode, value, false, true);
    if (v > max) v = min;
    if (v < min) v = max;
    *stored = (int32_t) v;
    if (out != nullptr)
        *out = (int32_t) v;
}

int value_wrap_step (int event, int cursor, int last)
{
    if (last < 0)
        return 0;
    int64_t c = cursor;
    if (event == 3) c -= 1;
    else if (event == 4) c += 1;
    if (c < 0)
        c = last;
    return (int) (c % ((int64_t) last + 1));
}

float level_from_unit (float x)
{
    return clamp_float (x * 63.5f - 50.0f, -50.0f, 13.5f);
}
