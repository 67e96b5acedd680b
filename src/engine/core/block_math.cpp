// Tempo divisions, pan shapes and the number-to-text formatter.

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"

#include <cmath>

const char* const tempo_division_names[30] = {
    "NONE ", "1", "1/2 DOT", "1/2", "1/2 TRIP ", "1/4 DOT", "1/4", "1/4 TRIP ", "1/8 DOT", "1/8",
    "1/8 TRIP", "1/16 DOT", "1/16", "1/16 TRIP", "2", "1 TRIP", "15/16", "14/16", "13/16", "11/16",
    "10/16", "9/16", "7/16", "5/16", "1/32 DOT", "1/32", "1/32 TRIP", "1/64 DOT", "1/64", "1/64 TRIP",
};

const float tempo_division_table[29] = {
    4.0f, 3.0f, 2.0f, 4.0f / 3.0f, 1.5f, 1.0f, 2.0f / 3.0f, 0.75f, 0.5f, 1.0f / 3.0f, 0.375f, 0.25f,
    1.0f / 6.0f, 8.0f, 8.0f / 3.0f, 3.75f, 3.5f, 3.25f, 2.75f, 2.5f, 2.25f, 1.75f, 1.25f, 0.1875f,
    0.125f, 1.0f / 12.0f, 0.09375f, 0.0625f, 1.0f / 24.0f,
};

float tempo_division_seconds (int division)
{
    // Division 0 and divisions past the table have no length; a tempo of zero or less neither.
    if (division <= 0 || division > 29 || engine_tempo_bpm <= 0)
        return 0.0f;
    return tempo_division_table[division - 1] * 60.0f / (float) engine_tempo_bpm;
}

float tempo_division_rate (int division)
{
    const float s = tempo_division_seconds (division);
    return s > 0.0f ? 1.0f / s : 0.0f;
}

const char* const pan_shape_names[6] = { "CONSTANT", "INCREASING", "DECREASING", "UP / DOWN", "DOWN / UP", "SINE" };

void pan_shape_values (int shape, float alpha, int count, float* values)
{
    if (values == nullptr)
        return;
    const float d = 10.0f * alpha;
    auto p = [] (float base, float e) { return (float) std::pow ((double) base, (double) e); };
    if (shape == 5)
    {
        const int n = count > 1 ? count : 1;
        for (int k = 0; k < n; ++k)
        {
            const float t = (float) (k + 1) / (float) n;
            values[k] = ((float) std::cos (ENGINE_PI * (double) ((float) n * alpha * t)) + 1.0f) / 2.0f;
        }
        return;
    }
    if (count <= 0)
        return;
    const int m = count / 2;
    auto t = [count] (int k) { return (float) (k + 1) / (float) (count + 1); };
    for (int k = 0; k < count; ++k)
    {
        float v = 1.0f;
        switch (shape)
        {
            case 1: v = p (t (k), d); break;
            case 2: v = p (1.0f - t (k), d); break;
            case 3: v = (k < m ? p (t (k), d) : p (1.0f - t (k), d)) / p (t (m), d); break;
            case 4: v = (k < m ? p (1.0f - t (k), d) : p (t (k), d)) / p (1.0f - t (0), d); break;
            default: v = 1.0f; break;
        }
        values[k] = v;
    }
}

char* format_number_text (char* out, const char* unit, int decimals, float x)
{
    char* p = out;
    if (! std::isfinite (x))
        x = 0.0f;
    // Five integer digits at most: larger magnitudes are held at the largest the text can show.
    if (x > 99999.0f) x = 99999.0f;
    if (x < -99999.0f) x = -99999.0f;
    const int c = x == 0.0f ? 1 : trunc_to_int (std::log10 ((double) std::fabs (x))) + 1;
    int i = decimals;
    if (i > 4 - c) i = 4 - c;
    if (i < 0) i = 0;
    if (x < 0.0f)
    {
        *p++ = '-';
        x = -x;
    }
    float rest = x + 0.5f * (float) std::pow (0.1, (double) i);
    bool written = false;
    for (int n = i > 0 ? 3 - i : 4; n >= 0; --n)
    {
        const float power = (float) std::pow (10.0, (double) n);
        const int digit = trunc_clamped (rest / power, 0, 9);
        rest -= (float) digit * power;
        if (digit != 0 || written)
        {
            *p++ = (char) ('0' + digit);
            written = true;
        }
    }
    if (! written)
        *p++ = '0';
    if (i > 0)
    {
        *p++ = '.';
        float fraction = rest;
        for (int k = 0; k < i; ++k)
        {
            fraction *= 10.0f;
            const int digit = trunc_clamped (fraction, 0, 9);
            fraction -= (float) digit;
            *p++ = (char) ('0' + digit);
        }
    }
    if (unit != nullptr && unit[0] != 0)
    {
        *p++ = ' ';
        for (int k = 0; k < 4 && unit[k] != 0; ++k)
            *p++ = unit[k];
    }
    *p = 0;
    return p;
}
