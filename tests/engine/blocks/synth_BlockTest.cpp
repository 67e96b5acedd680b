#include "BlockFixture.h"
#include "engine/blocks/synth.h"
#include "engine/blocks/vocoder.h"
#include "engine/blocks/quad_chorus.h"

#include "platform/dsp/DspPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace { struct SynthFamily : BlockTest {}; }

TEST_F (SynthFamily, ShiftAndTuneMakeTheRatio)
{
    fx_block* s = block (144);
    auto* st = state<synth_block_state> (s);
    set (s, 4, MODE_SET, 0);
    set (s, 3, MODE_SET, 139);
    EXPECT_FLOAT_EQ (st->ratio[0], 2.0f);
    const int32_t step = s->params[3];
    set (s, 213, MODE_TAPERED_SET, 0.25f);
    EXPECT_FLOAT_EQ (st->shift[0], -12.0f);
    EXPECT_FLOAT_EQ (st->ratio[0], 0.5f);
    EXPECT_EQ (s->params[3], step);
    set (s, 0, MODE_SET, 5);
    EXPECT_EQ (text (0), "WHT NOISE");
}

TEST_F (SynthFamily, VoiceFiltersAndAttacks)
{
    fx_block* s = block (145);
    auto* st = state<synth_block_state> (s);
    float voice1[6];
    std::copy (st->filter.section1, st->filter.section1 + 6, voice1);
    set (s, 21, MODE_SET, 5.0f);           // Q of voice 2
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (st->filter.section1[i], voice1[i]);
    set (s, 8, MODE_SET, 0.5f);
    set (s, 19, MODE_SET, 0.01f);
    // Setting voice 2's attack recomputes both voices' coefficients from their own times.
    EXPECT_NEAR (st->attack_coefficient[0], std::exp (-1.0 / (st->voices[0].attack * sample_rate)), 1e-6);
    EXPECT_NEAR (st->attack_coefficient[1], std::exp (-1.0 / (st->voices[1].attack * sample_rate)), 1e-6);
}

TEST_F (SynthFamily, VocoderBanksAndFreeze)
{
    fx_block* v = block (146);
    auto* st = state<vocoder_block_state> (v);
    vocoder_load_defaults (v, MODE_SET);
    EXPECT_EQ (st->band_count, 16);
    EXPECT_NEAR (st->attack, 0.005f, 1e-6f);
    EXPECT_NEAR (st->release, 0.005f, 1e-6f);
    set (v, 1, MODE_SET, 0);
    EXPECT_EQ (st->band_count, 4);
    set (v, 1, MODE_SET, 3);
    set (v, 3, MODE_SET, 20000);
    set (v, 4, MODE_SET, 2);
    EXPECT_FLOAT_EQ (st->shifted_centre[15], 22000.0f);
    EXPECT_NEAR (st->shifted_centre[0], 2.0f * st->fmin, 0.01f);
    set (v, 205, MODE_TAPERED_SET, 0.49f);
    EXPECT_EQ (st->freeze, 0);
    set (v, 205, MODE_TAPERED_SET, 0.5f);
    EXPECT_EQ (st->freeze, 1);
}

TEST_F (SynthFamily, QuadChorusDefaultsPhaseAndClamp)
{
    fx_block* q = block (156);
    auto* st = state<quad_chorus_block_state> (q);
    quad_chorus_load_defaults (q, MODE_SET);
    EXPECT_EQ (text (28), "LOG");
    EXPECT_NEAR (st->pan[1], -0.33f, 0.005f);
    EXPECT_NEAR (st->time[3], 0.04f, 0.0002f);
    set (q, 38, MODE_SET, 3.14159f / 2.0f);
    const float cosines[4] = { 1, 0, -1, 0 }, sines[4] = { 0, 1, 0, -1 };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (st->spread_cos[k], cosines[k], 0.01f);
        EXPECT_NEAR (st->spread_sin[k], sines[k], 0.01f);
    }
    set (q, 6, MODE_SET, 0.1f);
    EXPECT_FLOAT_EQ (st->time[0], 0.05f);
}

TEST_F (SynthFamily, QuadChorusVoiceOscillatorsAndSmoothers)
{
    fx_block* q = block (157);
    auto* st = state<quad_chorus_block_state> (q);
    for (int i = 0; i < QUAD_CHORUS_CHANNELS; ++i)
    {
        const quad_chorus_voice& v = st->voices[i];
        EXPECT_FLOAT_EQ (v.stereo_offset, i < 3 ? 3.1415927f : 3.1415927f / 2.0f) << i;
        EXPECT_FLOAT_EQ (v.duty, 0.5f);
        EXPECT_FLOAT_EQ (v.depth, 1.0f);
        EXPECT_EQ (v.smoother.kind, 0);
        ASSERT_NE (v.tap_states[0], nullptr);
        ASSERT_NE (v.tap_states[1], nullptr);
    }
    // Each voice's states run its 20 Hz smoother: a step settles at unity, a fast sine is cut.
    quad_chorus_set_param (q, 10, MODE_SET, 0.5f);
    const int n = (int) sample_rate;
    std::vector<float> step (n, 1.0f), out (n);
    dsp_iir_process (st->voices[2].tap_states[1], step.data(), out.data(), n);
    EXPECT_NEAR (out.back(), 1.0f, 1e-3f);
    std::vector<float> sine (n);
    for (int i = 0; i < n; ++i)
        sine[i] = (float) std::sin (2.0 * 3.14159265 * 2000.0 * i / sample_rate);
    dsp_iir_reset (st->voices[0].tap_states[0]);
    dsp_iir_process (st->voices[0].tap_states[0], sine.data(), out.data(), n);
    float peak = 0;
    for (int i = n / 2; i < n; ++i)
        peak = std::max (peak, std::fabs (out[i]));
    EXPECT_LT (peak, 0.02f);
}
