#include "BlockFixture.h"
#include "engine/blocks/resonator.h"
#include "engine/blocks/phaser.h"
#include "engine/blocks/rotary.h"
#include "engine/blocks/ring_mod.h"
#include "engine/blocks/wahwah.h"

#include <cmath>

namespace { struct ModulationBlocks : BlockTest {}; }

TEST_F (ModulationBlocks, ResonatorChordsIgnoreMasterFreq)
{
    fx_block* r = block (158);
    auto* st = state<resonator_block_state> (r);
    resonator_load_defaults (r, MODE_SET);
    const float manual[4] = { 200, 300, 400, 600 };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (st->filters[k].frequency, manual[k], manual[k] * 0.01f) << k;
    set (r, 4, MODE_SET, 2.0f);
    set (r, 0, MODE_SET, 1);               // CHORDAL alone keeps the frequencies
    EXPECT_NEAR (st->filters[0].frequency, 400.0f, 5.0f);
    set (r, 3, MODE_SET, 220);
    set (r, 1, MODE_SET, 6);               // "MINOR 7"
    EXPECT_EQ (text (1), "MINOR 7");
    const float chord[4] = { 220.0f, 261.6f, 329.6f, 392.0f };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (st->filters[k].frequency, chord[k], 0.3f) << k;
}

TEST_F (ModulationBlocks, PhaserOrdersAndVibe)
{
    fx_block* p = block (122);
    auto* st = state<phaser_block_state> (p);
    phaser_load_defaults (p, MODE_SET);
    EXPECT_EQ (st->stages, 4);
    EXPECT_EQ (text (2), "TRIANGLE");
    set (p, 7, MODE_SET, 10);
    set (p, 0, MODE_SET, 6);
    EXPECT_NEAR (st->stage_ratio, std::pow (10.0, 1.0 / 11.0), 1e-4);
    set (p, 0, MODE_STEP_UP, 0);           // 6 -> 7
    EXPECT_EQ (text (0), "VIBE (4)");
    EXPECT_EQ (st->lfo_type, 0);
    const float vibe[4] = { 1, 14, 47, 470 };
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ (st->multipliers[k], vibe[k]);
    set (p, 0, MODE_STEP_DOWN, 0);         // 7 -> 6
    EXPECT_EQ (st->lfo_type, 1);
    set (p, 2, MODE_SET, 4);
    set (p, 0, MODE_SET, 7);               // a plain set leaves LFO TYPE alone
    EXPECT_EQ (st->lfo_type, 4);
}

TEST_F (ModulationBlocks, TempoRates)
{
    engine_tempo_bpm = 120;
    fx_block* p = block (123);
    set (p, 3, MODE_SET, 6);               // "1/4": the rate, snapped to the nearest RATE step
    EXPECT_NEAR (state<phaser_block_state> (p)->rate, 2.0f, 0.02f);
    set (p, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0);
    EXPECT_FLOAT_EQ (state<phaser_block_state> (p)->rate, 2.0f);
    fx_block* r = block (120);
    auto* rs = state<rotary_block_state> (r);
    set (r, 4, MODE_SET, 9);               // "1/8"
    EXPECT_NEAR (rs->rate, 4.0f, 0.02f);
    set (r, 4, MODE_SET, 14);              // "2": within a step of 0.25 Hz, above the 0.1 Hz floor
    EXPECT_NEAR (rs->rate, 0.25f, 0.02f);
    set (r, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0);
    EXPECT_FLOAT_EQ (rs->rate, 0.25f);
    set (r, 3, MODE_SET, -6);
    EXPECT_NEAR (rs->hf_gain, 0.501f, 0.001f);
}

TEST_F (ModulationBlocks, RingModAndWah)
{
    fx_block* g = block (152);
    auto* gs = state<ring_mod_block_state> (g);
    ring_mod_load_defaults (g, MODE_SET);
    EXPECT_NEAR (gs->oscillator_frequency, 200.0f, 2.0f);
    set (g, 204, MODE_TAPERED_SET, 1.0f);
    EXPECT_FLOAT_EQ (gs->multiplier, 2.0f);
    EXPECT_NEAR (gs->oscillator_frequency, 2.0f * gs->frequency, 0.01f);

    fx_block* w = block (124);
    auto* ws = state<wahwah_block_state> (w);
    wahwah_load_defaults (w, MODE_SET);
    EXPECT_EQ (text (0), "BANDPASS");
    EXPECT_NEAR (ws->sweep_ratio, 5.0f, 0.05f);
    EXPECT_NEAR (ws->filter.Q, 7.5f, 0.1f);
    set (w, 0, MODE_SET, 2);
    EXPECT_EQ (text (0), "PEAKING");
}
