// Tables shared by the instances of a block type.

#include "engine/core/engine_shared_tables.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_util.h"
#include "engine/core/filter_design.h"

#include <cmath>

const int32_t resonator_chord_intervals[9][4] = {
    { 0, 4, 7, 12 }, { 0, 4, 7, 9 }, { 0, 4, 7, 10 }, { 0, 4, 7, 11 }, { 0, 3, 7, 12 },
    { 0, 3, 7, 9 },  { 0, 3, 7, 10 }, { 0, 3, 6, 9 }, { 0, 4, 8, 10 },
};

void volume_taper_table_build()
{
    for (int i = 0; i < 256; ++i)
    {
        volume_taper_table[0][i] = (float) i / 255.0f;
        const float c = (float) std::cos (ENGINE_PI / 2.0 * ((double) i / 255.0));
        for (int k = 1; k <= 3; ++k)
            volume_taper_table[k][i] = pow_float (1.0f - c, (float) k);
    }
}

void resonator_chord_ratios_build()
{
    for (int chord = 0; chord < 9; ++chord)
        for (int n = 0; n < 4; ++n)
            resonator_chord_ratios[chord][n] = pow_float (2.0f, (float) resonator_chord_intervals[chord][n] / 12.0f);
}

void megatap_random_table_build()
{
    uint32_t state = 1;
    for (float& v : megatap_random_table)
    {
        state = state * 214013u + 2531011u;
        const int r = (int) ((state >> 16) & 0x7FFF);
        v = (float) r * (float) std::ldexp (1.0, -30);
    }
}

int reverb_diffusion_length (float rate)
{
    const int n = trunc_clamped ((double) rate / 1777.7777, 0, REVERB_CHIRP_ROOM) * 16;
    return n > REVERB_CHIRP_ROOM ? REVERB_CHIRP_ROOM : n;
}

int reverb_chirp_length_for (float rate)
{
    int n = 16 * trunc_clamped ((double) rate / 1777.7777, 0, REVERB_CHIRP_ROOM);
    if (n < 432)
        n = 432;
    // Above about 122.7 kHz the rule asks for more than the table holds: the table bounds it.
    return n > REVERB_CHIRP_ROOM ? REVERB_CHIRP_ROOM : n;
}

int reverb_resampling_design (float rate)
{
    const float b = std::fmax (2.5f, rate / 44100.0f * 2.3f);
    fir_design_windowed_sinc (0.20833333f / b, REVERB_RESAMPLING_TAPS, 2, 1, reverb_up_taps);
    for (float& t : reverb_up_taps)
        t *= 10.0f;
    fir_design_windowed_sinc (0.20833333f, REVERB_RESAMPLING_TAPS, 2, 1, reverb_down_taps);

    const int N = reverb_chirp_length_for (rate);
    const double c = std::fmax (1.0, (double) rate / 48000.0);
    const double d = std::fmin ((double) rate / 12.0, 4000.0);
    const double e = std::fmin (1.0 / (double) rate, 1.0 / 48000.0);
    float scale = 0.066f;
    if (rate == 88200.0f) scale = 0.025f;
    else if (rate == 96000.0f) scale = 0.022f;
    for (int i = 0; i < REVERB_CHIRP_ROOM; ++i)
    {
        if (i < N)
        {
            const double t = 4.0 * e * i;
            reverb_chirp[i] = (float) std::sin (ENGINE_PI * (d / (0.024 * c)) * t * t) * scale;
        }
        else
            reverb_chirp[i] = 0.0f;
    }
    engine_state.reverb_chirp_length = N;
    return N;
}
