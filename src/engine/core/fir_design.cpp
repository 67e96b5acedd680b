// Windowed-sinc FIR designs and the fractional-delay table.

#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>

namespace
{
    struct window_terms { double a0, a1, a2; };

    window_terms window_of (int window)
    {
        switch (window)
        {
            case 0:  return { 0.5, 0.5, 0.0 };    // Hann
            case 1:  return { 0.54, 0.46, 0.0 };  // Hamming
            default: return { 0.42, 0.5, 0.08 };  // Blackman
        }
    }

    double sinc_pi (double t) { return std::sin (ENGINE_PI * t) / (ENGINE_PI * t); }
}

namespace
{
    /*  The two windowed-sinc designers differ only in where they sample: the engine's designer takes
        the window over n / (N - 1) and centres the sinc on (N - 1) / 2; the utility designer takes it
        over k / N for k = 1..N and centres the sinc on the whole number N / 2. */
    void windowed_sinc (float cutoff, int tap_count, int window, int normalise, float* taps, bool periodic)
    {
        if (taps == nullptr || tap_count <= 0)
            return;
        if (tap_count > 256)
            tap_count = 256;
        float w[256];
        if (window == 3)
        {
            for (int n = 0; n < tap_count; ++n)
                w[n] = 1.0f;
            dsp_window_kaiser (w, tap_count, 0.12f);
        }
        else
        {
            const window_terms c = window_of (window);
            const double span = periodic ? (double) tap_count : (tap_count > 1 ? (double) (tap_count - 1) : 1.0);
            for (int n = 0; n < tap_count; ++n)
            {
                const int p = periodic ? n + 1 : n;
                w[n] = (float) (c.a0 - c.a1 * std::cos (ENGINE_TWO_PI * p / span) + c.a2 * std::cos (2.0 * ENGINE_TWO_PI * p / span));
            }
        }
        float sum = 0.0f;
        for (int n = 0; n < tap_count; ++n)
        {
            const double t = periodic ? (double) cutoff * (tap_count / 2 - (n + 1)) + 1e-12
                                      : (double) cutoff * ((tap_count - 1) * 0.5 - n) + 1e-18;
            taps[n] = (float) (w[n] * sinc_pi (t));
            sum += taps[n];
        }
        if (normalise && sum != 0.0f && std::isfinite (sum))
            for (int n = 0; n < tap_count; ++n)
                taps[n] /= sum;
    }
}

void fir_design_windowed_sinc (float cutoff, int tap_count, int window, int normalise, float* taps)
{
    windowed_sinc (cutoff, tap_count, window, normalise, taps, false);
}

void fir_windowed_sinc (float cutoff, int tap_count, int window, int normalise, float* taps)
{
    windowed_sinc (cutoff, tap_count, window, normalise, taps, true);
}

void polyphase_split (int phases, int tap_count, const float* taps, float* out)
{
    if (phases <= 0 || taps == nullptr || out == nullptr)
        return;
    int o = 0;
    for (int i = phases - 1; i >= 0; --i)
        for (int k = i; k < tap_count; k += phases)
            out[o++] = taps[k];
}

void fractional_delay_table_design (float cutoff, int window)
{
    const window_terms c = window_of (window);
    for (int p = 0; p < FRACTIONAL_DELAY_ROWS; ++p)
    {
        const double f = p / 512.0;
        float row[FRACTIONAL_DELAY_TAPS];
        float sum = 0.0f;
        for (int j = 0; j < FRACTIONAL_DELAY_TAPS; ++j)
        {
            const double u = j + f;
            const double w = c.a0 - c.a1 * std::cos (ENGINE_TWO_PI * u / 16.0) + c.a2 * std::cos (2.0 * ENGINE_TWO_PI * u / 16.0);
            const double s = (double) cutoff * (8.0 - u) + 1e-18;
            row[j] = (float) (w * sinc_pi (s));
            sum += row[j];
        }
        for (int j = 0; j < FRACTIONAL_DELAY_TAPS; ++j)
            fractional_delay_table[p][j] = sum != 0.0f ? row[j] / sum : row[j];
    }
}
