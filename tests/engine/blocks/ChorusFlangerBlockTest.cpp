#include "engine/core/engine.h"
#include "engine/blocks/chorus.h"
#include "engine/blocks/flanger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct ChorusFlanger : ::testing::Test
{
    fx_block* chorus = nullptr;
    fx_block* flanger = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        engine_tempo_bpm = 120;
        chorus = block_find_by_id (116);
        flanger = block_find_by_id (118);
        ASSERT_NE (chorus, nullptr);
        ASSERT_NE (flanger, nullptr);
    }
    void set (fx_block* b, int index, float value, int mode = MODE_SET) { b->set_param (b, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};
} // namespace

TEST_F (ChorusFlanger, LowestRateStepFollowsTheControllersLfo)
{
    chorus_state* s = chorus_of (chorus);
    set (chorus, CHO_RATE, 0.0f, MODE_RAW);
    EXPECT_EQ (s->sync, 1);
    EXPECT_EQ (text (CHO_RATE), "LFO1 SYNC");
    EXPECT_NEAR (s->rate, fxi::controllers_lfo1_rate(), 1e-6f);
    set (chorus, CHO_RATE, 1.0f, MODE_RAW);
    EXPECT_EQ (s->sync, 0);
    EXPECT_NEAR (s->rate, 0.098f * std::pow (10.0f / 0.098f, 1.0f / 254.0f), 1e-5f);
}

TEST_F (ChorusFlanger, TempoHoldsTheRate)
{
    flanger_state* f = flanger_of (flanger);
    set (flanger, FLG_TEMPO, 9.0f);  // "1/8" at 120 BPM: 4 Hz
    EXPECT_EQ (text (FLG_TEMPO), "1/8");
    EXPECT_FLOAT_EQ (f->rate, 4.0f);
    set (flanger, FLG_RATE, 0.0f, MODE_STEP_UP);
    EXPECT_FLOAT_EQ (f->rate, 4.0f);
    engine_tempo_bpm = 60;
    set (flanger, PARAM_INDEX_TEMPO_REFRESH, 0.0f, MODE_REFRESH);
    EXPECT_FLOAT_EQ (f->rate, 2.0f);
}

TEST_F (ChorusFlanger, VoicesAndLfoTypeExcludeEachOther)
{
    chorus_state* s = chorus_of (chorus);
    set (chorus, CHO_VOICES, 1.0f);
    set (chorus, CHO_LFO_TYPE, 1.0f);  // TRIANGLE
    set (chorus, CHO_VOICES, 3.0f);
    EXPECT_EQ (s->lfo_type, 0);
    EXPECT_EQ (text (CHO_LFO_TYPE), "SINE");
    set (chorus, CHO_LFO_TYPE, 2.0f);  // SQUARE
    EXPECT_EQ (s->voices, 1);

    set (chorus, CHO_LFO_TYPE, 0.0f);
    set (chorus, CHO_VOICES, 4.0f);
    EXPECT_FLOAT_EQ (s->voice_gain, 0.5f);
    set (chorus, CHO_LFO_PHASE, 3.14159f);
    EXPECT_NEAR (s->voice_left[2][0], std::cos (2.0f * s->lfo_phase / 4.0f), 1e-6f);
    EXPECT_NEAR (s->voice_right[2][1], std::sin (2.0f * s->lfo_phase / 4.0f + s->lfo_phase), 1e-6f);
    EXPECT_NEAR (s->right_offset, 3.14159f / 2.0f, 1e-4f);
}

TEST_F (ChorusFlanger, ToneSectionsAndSmoother)
{
    chorus_state* c = chorus_of (chorus);
    set (chorus, CHO_BASS, 6.0f);
    EXPECT_NEAR (c->low_shelf.gain, 6.0f, 24.0f / 254.0f);
    EXPECT_EQ (c->low_shelf.type, 4);
    set (chorus, CHO_HICUT_FREQ, 2000.0f);
    EXPECT_NEAR (c->lowpass.frequency, 2000.0f, 2000.0f * 0.02f);

    flanger_state* f = flanger_of (flanger);
    set (flanger, FLG_LFO_HICUT, 10.0f);
    EXPECT_NEAR (f->lfo.smoother.frequency, 10.0f, 0.2f);
    EXPECT_NE (f->lfo.smoother_states[0].coeffs[0], 0.0f);
    set (flanger, FLG_PHASE_REVERSE, 3.0f);
    EXPECT_EQ (text (FLG_PHASE_REVERSE), "BOTH");
    set (flanger, 205, 1.0f, MODE_TAPERED_SET);
    EXPECT_FLOAT_EQ (f->feedback, 0.995f);
}

TEST_F (ChorusFlanger, BypassIsBitZeroOfItsStepWord)
{
    set (chorus, PARAM_INDEX_BYPASS, 1.0f);
    EXPECT_EQ (chorus->bypassed, 1);
    EXPECT_EQ (chorus->params[CHO_BYPASS_SLOT] & 1, 1);
    set (flanger, PARAM_INDEX_BYPASS, 0.0f, MODE_STEP_UP);
    EXPECT_EQ (flanger->bypassed, 1);
    EXPECT_EQ (flanger->params[FLG_BYPASS_SLOT] & 1, 1);
    block_load_defaults (flanger, MODE_SET);
    EXPECT_EQ (flanger->bypassed, 0);
    EXPECT_NEAR (flanger->mix, 0.5f, 1.0f / 254.0f);
    EXPECT_NEAR (chorus->mix, 0.25f, 1.0f / 254.0f);
}
