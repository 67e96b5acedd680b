#include "engine/core/engine2.h"

#include "engine/core/engine2_steppers.h"
#include "engine/core/engine2_sync.h"

#include <cmath>

/*  The EQ display curves of the second generation's REVERB and DELAY: the response in dB of the
    block's EQ sections at 64 frequencies from 20 Hz to 20 kHz, and the position of the marker
    that follows the section being edited. */

namespace
{
    constexpr double two_pi = 6.283185307392;

    struct section { int type; float gain, q, frequency; };

    float curves[2][ENGINE2_EQ_POINTS] = {};
    engine2_eq_graph graphs[2];
    const engine2_eq_geometry geometry;

    struct init_graphs
    {
        init_graphs()
        {
            for (int i = 0; i < 2; ++i)
                graphs[i].curve = curves[i];
        }
    } graphs_ready;

    // Cookbook design by filter type (0 unity .. 7 notch), raw b0 b1 b2 a0 a1 a2.
    void design (const section& s, float sample_rate, double c[6])
    {
        const float w0 = (float) (two_pi * s.frequency / sample_rate);
        const float sn = (float) std::sin ((double) w0), cs = (float) std::cos ((double) w0);
        const float q = s.q > 0.0f ? s.q : 0.1f;
        const float alpha = sn / (2.0f * q);
        const float A = (float) std::pow (10.0, s.gain * 0.025);
        const float S = (float) std::sqrt ((double) A) * sn / q;
        switch (s.type)
        {
            case 1: c[0] = (1 - cs) / 2; c[1] = 1 - cs; c[2] = (1 - cs) / 2; c[3] = 1 + alpha; c[4] = -2 * cs; c[5] = 1 - alpha; break;
            case 2: c[0] = alpha; c[1] = 0; c[2] = -alpha; c[3] = 1 + alpha; c[4] = -2 * cs; c[5] = 1 - alpha; break;
            case 3: c[0] = (1 + cs) / 2; c[1] = -(1 + cs); c[2] = (1 + cs) / 2; c[3] = 1 + alpha; c[4] = -2 * cs; c[5] = 1 - alpha; break;
            case 4:
                c[0] = A * ((A + 1) - (A - 1) * cs + S); c[1] = 2 * A * ((A - 1) - (A + 1) * cs);
                c[2] = A * ((A + 1) - (A - 1) * cs - S); c[3] = (A + 1) + (A - 1) * cs + S;
                c[4] = -2 * ((A - 1) + (A + 1) * cs); c[5] = (A + 1) + (A - 1) * cs - S;
                break;
            case 5:
                c[0] = A * ((A + 1) + (A - 1) * cs + S); c[1] = -2 * A * ((A - 1) + (A + 1) * cs);
                c[2] = A * ((A + 1) + (A - 1) * cs - S); c[3] = (A + 1) - (A - 1) * cs + S;
                c[4] = 2 * ((A - 1) - (A + 1) * cs); c[5] = (A + 1) - (A - 1) * cs - S;
                break;
            case 6: c[0] = 1 + alpha * A; c[1] = -2 * cs; c[2] = 1 - alpha * A; c[3] = 1 + alpha / A; c[4] = -2 * cs; c[5] = 1 - alpha / A; break;
            case 7: c[0] = 1; c[1] = -2 * cs; c[2] = 1; c[3] = 1 + alpha; c[4] = -2 * cs; c[5] = 1 - alpha; break;
            default: c[0] = 1; c[1] = 0; c[2] = 0; c[3] = 1; c[4] = 0; c[5] = 0; break;
        }
    }

    double response_db (const double c[6], double w)
    {
        const double c1 = std::cos (w), s1 = std::sin (w), c2 = std::cos (2 * w), s2 = std::sin (2 * w);
        const double nr = c[0] + c[1] * c1 + c[2] * c2, ni = -(c[1] * s1 + c[2] * s2);
        const double dr = c[3] + c[4] * c1 + c[5] * c2, di = -(c[4] * s1 + c[5] * s2);
        const double num = nr * nr + ni * ni, den = dr * dr + di * di;
        if (! (num > 0.0) || ! (den > 0.0))
            return -150.0;
        return 10.0 * std::log10 (num / den);
    }

    int32_t word (engine2_block* b, int index)
    {
        const int set = b->common_param_index == 1 && engine2_load (b->current_set) == 1 ? 1 : 0;
        const int stride = engine2_type_stride (b->type);
        if (index >= stride)
            return 0;
        return engine2_load (b->params[set * stride + index]);
    }

    float log_value (engine2_block* b, int index, float min, float max)  { return (float) param2_log16_value (word (b, index), min, max); }
    float lin_value (engine2_block* b, int index, float min, float max)
    {
        // Gains move in steps of 2 dB.
        const float v = (float) param2_linear16_value (word (b, index), min, max);
        return 2.0f * std::floor (v / 2.0f + 0.5f);
    }
}

const engine2_eq_graph& engine2_eq_graph_for (int which) { return graphs[which == 1 ? 1 : 0]; }
const engine2_eq_geometry& eq_graph_layout()             { return geometry; }

void engine2_eq_curve_update (engine2_block* b, int changed_index)
{
    if (b == nullptr || b->params == nullptr || (b->type != BLOCK2_REV && b->type != BLOCK2_DLY))
        return;
    section sections[4];
    int count = 0;
    int marker_section = 0;
    const int which = b->type == BLOCK2_REV ? 0 : 1;

    if (b->type == BLOCK2_REV)
    {
        sections[0] = { 6, lin_value (b, 30, -12, 12), log_value (b, 28, 0.1f, 10), log_value (b, 26, 20, 2000) };
        sections[1] = { 6, lin_value (b, 31, -12, 12), log_value (b, 29, 0.1f, 10), log_value (b, 27, 100, 10000) };
        float low = log_value (b, 10, 20, 2000);
        const float high = log_value (b, 2, 200, 20000);
        const float E = high * 3000.0f / 20000.0f;
        if (high < low - E)
            low = high - E;
        if (! (low > 1.0f)) low = 1.0f;
        const float centre = std::sqrt (low * high);
        const float q = high > low ? centre / (high - low) : 10.0f;
        sections[2] = { 2, 0.0f, q, centre };
        count = 3;
        marker_section = (changed_index == 27 || changed_index == 29 || changed_index == 31) ? 1 : 0;
    }
    else
    {
        const float q = log_value (b, 59, 0.1f, 10);
        sections[0] = { 4, -12.0f, q, log_value (b, 10, 20, 2000) };
        sections[1] = { 6, lin_value (b, 65, -12, 12), log_value (b, 63, 0.1f, 10), log_value (b, 61, 20, 2000) };
        sections[2] = { 6, lin_value (b, 66, -12, 12), log_value (b, 64, 0.1f, 10), log_value (b, 62, 100, 10000) };
        sections[3] = { 5, -12.0f, q, log_value (b, 11, 200, 20000) };
        count = 4;
        marker_section = (changed_index == 62 || changed_index == 64 || changed_index == 66) ? 2 : 1;
    }

    const float rate = engine2_sample_rate();
    double coefficients[4][6];
    for (int s = 0; s < count; ++s)
        design (sections[s], rate, coefficients[s]);

    for (int j = 0; j < ENGINE2_EQ_POINTS; ++j)
    {
        const double f = 20.0 * std::pow (10.0, 3.0 * j / 63.0);
        const double w = two_pi * f / rate;
        double sum = 0.0;
        for (int s = 0; s < count; ++s)
            sum += response_db (coefficients[s], w);
        engine2_storef (curves[which][j], (float) sum);
    }

    const double fm = sections[marker_section].frequency;
    const int32_t position = fm > 0.0 ? engine2_trunc (geometry.width / 3.0 * std::log10 (fm * 0.05)) + geometry.x + 2 : geometry.x + 2;
    engine2_store (graphs[which].marker, position);
}

int engine2_eq_marker_for_frequency (double frequency)
{
    return engine2_trunc (geometry.width / 3.0 * std::log10 (frequency * 0.05)) + geometry.x + 2;
}
