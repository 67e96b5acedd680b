#include "engine/gen2/engine2.h"

#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_steppers.h"
#include "engine/gen2/engine2_sync.h"

#include <cmath>

/*  The EQ display curves of the second generation's REVERB and DELAY: the response in dB of the
    block's EQ sections at 64 frequencies from 20 Hz to 20 kHz, and the position of the marker
    that follows the section being edited. */

namespace
{
    struct section { int type; float gain, q, frequency; };

    // A display section as a filter object of its own, designed by the engine's shared designers.
    filter_record band_of (const section& s)
    {
        filter_record f {};
        f.type = s.type;
        f.gain = s.gain;
        f.Q = s.q;
        f.frequency = s.frequency;
        filter2_design_slot (&f, 0);
        return f;
    }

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

    filter_record bands[4];
    const filter_record* curve_bands[4];
    for (int k = 0; k < count; ++k)
    {
        bands[k] = band_of (sections[k]);
        curve_bands[k] = &bands[k];
    }
    float points[ENGINE2_EQ_POINTS];
    filter2_response_curve (curve_bands, count, points);
    for (int j = 0; j < ENGINE2_EQ_POINTS; ++j)
        engine2_storef (curves[which][j], points[j]);

    const double fm = sections[marker_section].frequency;
    const int32_t position = fm > 0.0 ? engine2_trunc (geometry.width / 3.0 * std::log10 (fm * 0.05)) + geometry.x + 2 : geometry.x + 2;
    engine2_store (graphs[which].marker, position);
}

int engine2_eq_marker_for_frequency (double frequency)
{
    return engine2_trunc (geometry.width / 3.0 * std::log10 (frequency * 0.05)) + geometry.x + 2;
}
