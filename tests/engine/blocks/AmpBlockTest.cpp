#include "engine/core/engine.h"
#include "engine/blocks/amp.h"
#include "engine/blocks/amp_model_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
struct AmpBlock : ::testing::Test
{
    fx_block* amp = nullptr;
    amp_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        for (auto& slot : amp_global_slots)
            for (int32_t& w : slot)
                w = 0;
        amp = block_find_by_id (106);
        ASSERT_NE (amp, nullptr);
        s = amp_of (amp);
    }

    void set (int index, float value, int mode = MODE_SET) { amp->set_param (amp, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
    int step (int index) const { return amp->params[index]; }
};

// One step of a 254-step logarithmic scale, as a ratio.
float log_step_ratio (float min, float max)
{
    return std::pow (max / min, 1.0f / 254.0f);
}
} // namespace

TEST_F (AmpBlock, SetUpDeclaresTheTypeAndLoadsModelZero)
{
    EXPECT_EQ (amp->param_count, 39);
    EXPECT_FLOAT_EQ (amp->cpu_percent, 24.0f);
    EXPECT_EQ (amp->common_param_index, 20);
    EXPECT_EQ (s->type, 0);
    EXPECT_EQ (step (AMP_TYPE), 0);
    EXPECT_EQ (amp->bypassed, 0);
    EXPECT_EQ (s->tonestack_vintage, 1) << "TUBE PRE uses the VINTAGE tone stack";
    EXPECT_TRUE (block_type_available (BLOCK_TYPE_AMP));
}

TEST_F (AmpBlock, LogParametersDefaultingToZeroLandOnStepZero)
{
    // BRIGHT CAP and the input band's lower edge default to 0 on logarithmic scales.
    set (AMP_BRIGHT_CAP, 0.0f);
    EXPECT_EQ (step (AMP_BRIGHT_CAP), 0);
    EXPECT_FLOAT_EQ (s->bright_cap, 0.0001f);
    set (AMP_INPUT_BAND_LOW, 0.0f);
    EXPECT_EQ (step (AMP_INPUT_BAND_LOW), 0);
    EXPECT_FLOAT_EQ (s->input_band_low, 2.0f);
    EXPECT_TRUE (std::isfinite (s->input_band.section1[0]));
}

TEST_F (AmpBlock, SagTextsAndInverse)
{
    set (AMP_SAG, 0.0f);
    EXPECT_EQ (text (AMP_SAG), "P.A. OFF");
    EXPECT_FLOAT_EQ (s->sag_inverse, 1000.0f);
    EXPECT_FLOAT_EQ (s->power_amp_gain, 1.0f);
    set (AMP_SAG, 0.125f);
    EXPECT_EQ (text (AMP_SAG), "5.00") << "the numeric text shows SAG x 40";
    EXPECT_NEAR (s->sag_inverse, 8.0f, 0.01f);
    EXPECT_NEAR (s->sag_ratio, s->sag / s->bplus_capacitance, 1e-4f);
}

TEST_F (AmpBlock, ToneTextsFollowTheToneStackType)
{
    struct Case { int stack_type; float bass; const char* expected; };
    const Case cases[] = {
        { 0, 0.5f, "0.00 dB" },  // ACTIVE: (x - 0.5) x 24 dB
        { 0, 1.0f, "12.00 dB" },
        { 1, 0.5f, "5.00" },     // any other type: x x 10, no unit
        { 12, 0.0f, "0.00" },
    };
    for (const Case& c : cases)
    {
        set (AMP_TONESTACK_TYPE, (float) c.stack_type);
        set (AMP_BASS, c.bass);
        EXPECT_EQ (text (AMP_BASS), c.expected) << c.stack_type << " " << c.bass;
    }
    set (AMP_TONESTACK_TYPE, 0.0f);
    EXPECT_EQ (text (AMP_TONESTACK_TYPE), "ACTIVE");
    set (AMP_TONESTACK_TYPE, 11.0f);
    EXPECT_EQ (text (AMP_TONESTACK_TYPE), "RECTO ORG");
    set (AMP_TONESTACK_TYPE, 28.0f);
    EXPECT_EQ (text (AMP_TONESTACK_TYPE), "BRIT JM45");
}

TEST_F (AmpBlock, GlobalSlots)
{
    set (AMP_GLOBL, 0.0f);
    EXPECT_EQ (text (AMP_GLOBL), "OFF");

    // An empty slot names itself and copies nothing.
    set (AMP_DAMP, 0.08f);
    const int damp_step = step (AMP_DAMP);
    set (AMP_GLOBL, 3.0f);
    EXPECT_EQ (text (AMP_GLOBL), "GLOBAL 3");
    EXPECT_EQ (step (AMP_DAMP), damp_step);

    // A filled slot is copied into the block, all but GLBL, and re-derived.
    for (int i = 0; i < AMP_PARAM_COUNT; ++i)
        amp_global_slots[6][i] = amp->params[i];
    amp_global_slots[6][AMP_DAMP] = 0;
    amp_global_slots[6][AMP_GLOBL] = 9;
    amp_global_slots[6][AMP_TYPE] = 21;
    ASSERT_TRUE (amp_global_slot_filled (7));
    set (AMP_GLOBL, 7.0f);
    EXPECT_EQ (text (AMP_GLOBL), "GLOBAL 7");
    EXPECT_EQ (step (AMP_GLOBL), 7);
    EXPECT_EQ (step (AMP_DAMP), 0);
    EXPECT_FLOAT_EQ (s->damp, 0.0f);
    EXPECT_EQ (s->type, 21);
    EXPECT_EQ (text (AMP_TYPE), "RECTO ORANGE");
}

TEST_F (AmpBlock, EditsOnThePageLandInTheSelectedGlobalSlot)
{
    set (AMP_GLOBL, 0.0f);
    amp->edit_page (amp, 6);  // PG2
    amp->edit_page (amp, 7);  // PRES one step up
    EXPECT_FALSE (amp_global_slot_filled (3));

    set (AMP_GLOBL, 3.0f);
    amp->edit_page (amp, 7);
    EXPECT_EQ (amp_global_slots[2][AMP_PRES], step (AMP_PRES));
    EXPECT_EQ (amp_global_slots[2][AMP_GLOBL], 3);
}

TEST_F (AmpBlock, EventNineOnTypeFlipsBoostAndLeavesType)
{
    set (AMP_TYPE, 21.0f);
    amp->edit_page (amp, 3);  // cursor from GLOBL (0) wraps to TREB; move it to TYPE
    amp->edit_page (amp, 4);
    amp->edit_page (amp, 4);
    const int boost_before = s->switch_boost;
    amp->edit_page (amp, 9);
    EXPECT_NE (s->switch_boost, boost_before);
    EXPECT_EQ (s->type, 21);
    amp->edit_page (amp, 9);
    EXPECT_EQ (s->switch_boost, boost_before);
}

TEST_F (AmpBlock, GivenModelsLoadFieldByField)
{
    for (int model : { 2, 21 })
    {
        const amp_model_record& r = amp_model_table[model];
        set (AMP_TYPE, (float) model);
        EXPECT_EQ (text (AMP_TYPE), std::string (r.name).substr (0, 12));
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (s->stage[i], r.stage[i]);
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (s->model_filters[k].type, r.filters[k].type);
            EXPECT_FLOAT_EQ (s->model_filters[k].frequency, r.filters[k].frequency);
            EXPECT_FLOAT_EQ (s->model_filters[k].Q, r.filters[k].q);
            EXPECT_FLOAT_EQ (s->model_filters[k].gain, r.filters[k].gain);
            EXPECT_EQ (s->model_filter_flags[k], r.filters[k].flag);
        }
        EXPECT_EQ (s->preamp_curve, r.preamp_curve);
        EXPECT_FLOAT_EQ (s->power_curve_bias, r.power_curve_bias);
        EXPECT_FLOAT_EQ (s->mid_offset, r.mid_offset);
        EXPECT_FLOAT_EQ (s->depth_corner, r.depth_corner);
        EXPECT_EQ (s->power_curve, r.power_curve);
        EXPECT_EQ (s->tone_location, r.tone_location);
        EXPECT_EQ (s->switch_brt, r.bright_switch);

        // Voicing values land on their parameter's step grid.
        struct Seeded { float value; float expected; float min; float max; bool log; };
        const Seeded seeded[] = {
            { s->low_cut, r.low_cut, 10, 1000, true },
            { s->high_cut, r.high_cut, 2000, 20000, true },
            { s->tonestack_freq, r.tonestack_freq, 200, 2000, true },
            { s->transformer_lf, r.transformer_lf, 10, 1000, true },
            { s->speaker_res_freq, r.speaker_res_freq, 50, 500, true },
            { s->presence_freq, r.presence_freq, 500, 5000, true },
            { s->bplus_capacitance, r.bplus_capacitance, 0.001f, 1, true },
            { s->input_band_low, r.input_band_low, 2, 200, true },
            { s->sag, r.sag, 0, 0.25f, false },
            { s->damp, r.damp, 0, 0.1f, false },
            { s->tone_spread, r.tone_spread, 1.5f, 4, false },
            { s->power_tube_bias, r.power_tube_bias, 0, 1, false },
        };
        for (const Seeded& v : seeded)
        {
            if (v.log)
                EXPECT_NEAR (v.value / v.expected, 1.0f, log_step_ratio (v.min, v.max) - 1.0f) << model << " " << v.expected;
            else
                EXPECT_NEAR (v.value, v.expected, (v.max - v.min) / 254.0f) << model << " " << v.expected;
        }
    }
}

TEST_F (AmpBlock, TheGivenRowsAreKeptExactly)
{
    const amp_model_record& b = amp_model_table[2];
    EXPECT_STREQ (b.name, "BROWNFACE");
    EXPECT_FLOAT_EQ (b.drive_cap_brt_off, 1e-9f);
    EXPECT_EQ (b.filters[1].type, 2);
    EXPECT_FLOAT_EQ (b.filters[1].q, 0.0183f);
    EXPECT_FLOAT_EQ (b.high_cut_band_low, 60.0f);
    EXPECT_FLOAT_EQ (b.output_lowpass, 50000.0f);
    EXPECT_FLOAT_EQ (b.damp_corner_b, 12000.0f);
    EXPECT_EQ (b.tonestack_record, 0);
    const amp_model_record& r = amp_model_table[21];
    EXPECT_STREQ (r.name, "RECTO ORANGE");
    EXPECT_FLOAT_EQ (r.stage[1], 14.2f);
    EXPECT_FLOAT_EQ (r.drive_d, 2e-5f);
    EXPECT_FLOAT_EQ (r.filters[1].gain, 6.2f);
    EXPECT_FLOAT_EQ (r.section_a_pole, 144.0f);
    EXPECT_EQ (r.tonestack_record, 9);
    EXPECT_EQ (r.unused_316, 3);
    EXPECT_FLOAT_EQ (r.damp_corner_b, 8000.0f);
}

TEST_F (AmpBlock, EveryModelStaysInsideTheParameterRanges)
{
    for (int m = 0; m < AMP_MODEL_COUNT; ++m)
    {
        const amp_model_record& r = amp_model_table[m];
        EXPECT_GT (std::strlen (r.name), 0u) << m;
        EXPECT_LE (std::strlen (r.name), 12u) << m;
        struct Range { float v, lo, hi; };
        const Range ranges[] = {
            { r.low_cut, 10, 1000 }, { r.high_cut, 2000, 20000 }, { r.tonestack_freq, 200, 2000 },
            { r.tone_spread, 1.5f, 4 }, { r.bright_cap, 0.0001f, 0.01f }, { r.input_band_high, 400, 40000 },
            { r.transformer_lf, 10, 1000 }, { r.transformer_hf, 2000, 20000 }, { r.depth, 0, 1 },
            { r.preamp_bias, -1, 1 }, { r.sag, 0, 0.25f }, { r.damp, 0, 0.1f }, { r.presence_freq, 500, 5000 },
            { r.speaker_res_freq, 50, 500 }, { r.lf_resonance, 0, 1 }, { r.input_band_low, 2, 200 },
            { r.bplus_capacitance, 0.001f, 1 }, { r.power_tube_bias, 0, 1 },
        };
        for (const Range& x : ranges)
        {
            EXPECT_GE (x.v, x.lo) << m;
            EXPECT_LE (x.v, x.hi) << m;
        }
        EXPECT_GE (r.tone_location, 0);
        EXPECT_LE (r.tone_location, 2);
        EXPECT_GE (r.power_curve, 0);
        EXPECT_LE (r.power_curve, 9);
        EXPECT_GE (r.tonestack_record, 0);
        EXPECT_LE (r.tonestack_record, 26);
    }
    // Authored models differ from one another in their voicing.
    EXPECT_NE (amp_model_table[22].tonestack_record, amp_model_table[21].tonestack_record);
    EXPECT_NE (amp_model_table[8].tonestack_freq, amp_model_table[2].tonestack_freq);
    EXPECT_EQ (amp_model_table[0].tonestack_record, 15);
    EXPECT_EQ (amp_model_table[1].tonestack_record, 15);
}

TEST_F (AmpBlock, ModelChangeWithModeZeroKeepsTheVoicing)
{
    set (AMP_TYPE, 2.0f);
    set (AMP_DAMP, 0.02f);
    set (AMP_LOW_CUT, 200.0f);
    const int damp = step (AMP_DAMP), low_cut = step (AMP_LOW_CUT);
    set (AMP_TYPE, 21.0f, MODE_REFRESH);  // mode 0 with the word already holding 21
    amp->params[AMP_TYPE] = 21;
    set (AMP_TYPE, 0.0f, MODE_REFRESH);
    EXPECT_EQ (s->type, 21);
    EXPECT_EQ (step (AMP_DAMP), damp);
    EXPECT_EQ (step (AMP_LOW_CUT), low_cut);
    EXPECT_FLOAT_EQ (s->stage[1], 14.2f);

    set (AMP_TYPE, 21.0f);  // mode 23: the model's own voicing
    EXPECT_NEAR (s->damp, 0.09f, 0.1f / 254.0f);
    EXPECT_FLOAT_EQ (s->low_cut, 10.0f);
}

TEST_F (AmpBlock, OversampledSectionsFollowTheFactor)
{
    // At 48000 Hz the factor is 6; at 96000 Hz 3.
    ASSERT_TRUE (engine_set_rate_and_block (48000.0f, 256));
    EXPECT_NEAR (oversampling_factor_inverse, 1.0f / 6.0f, 1e-7f);
    set (AMP_SPKR_RES_FREQ, 90.0f);
    const float res48 = s->resonance.frequency;
    EXPECT_NEAR (res48, s->speaker_res_freq / 6.0f, 1e-3f);
    EXPECT_NEAR (s->transformer_highpass.frequency, s->transformer_lf / 6.0f, 1e-3f);

    ASSERT_TRUE (engine_set_rate_and_block (96000.0f, 256));
    EXPECT_EQ (oversampling_factor, 3);
    EXPECT_NEAR (s->resonance.frequency, s->speaker_res_freq / 3.0f, 1e-3f);
    EXPECT_NEAR (s->transformer_highpass.frequency, s->transformer_lf / 3.0f, 1e-3f);
    EXPECT_NEAR (s->bass_shelf.frequency, s->tonestack_freq / s->tone_spread / 3.0f, 1e-2f);
}

TEST_F (AmpBlock, ARateChangeKeepsTheUsersVoicing)
{
    set (AMP_TYPE, 21.0f);
    set (AMP_DAMP, 0.02f);
    set (AMP_SAG, 0.2f);
    set (AMP_POWER_CURVE, 8.0f);
    set (AMP_INPUT_BAND_HIGH, 9000.0f);
    set (AMP_PRES, 0.5f);
    int32_t before[AMP_PARAM_COUNT];
    std::memcpy (before, amp->params, sizeof before);

    ASSERT_TRUE (engine_set_rate_and_block (44100.0f, 512));
    for (int i = 0; i < AMP_PARAM_COUNT; ++i)
        EXPECT_EQ (amp->params[i], before[i]) << i;
    EXPECT_EQ (s->power_curve, 8);
    EXPECT_NEAR (s->damp, 0.02f, 0.1f / 254.0f);
    EXPECT_TRUE (std::isfinite (s->tonestack.section1[0]));
}

TEST_F (AmpBlock, DriveAndModulationRoutes)
{
    set (AMP_DRIVE, 0.99f);
    EXPECT_EQ (step (AMP_DRIVE), 254);
    const amp_model_record& r = amp_model_at (s->type);
    EXPECT_NEAR (s->drive_lowpass.frequency, r.drive_lp_max, 1e-2f);
    set (AMP_DRIVE, 0.0033f);
    EXPECT_NEAR (s->drive_lowpass.frequency, r.drive_lp_min, 1e-2f);

    // Route 203 tapers the drive between its ends and leaves the stored step alone.
    set (203, 0.5f, MODE_TAPERED_SET);
    EXPECT_NEAR (s->drive, 0.0033f * std::sqrt (0.99f / 0.0033f), 1e-4f);
    EXPECT_EQ (step (AMP_DRIVE), 0);
    set (207, 1.0f, MODE_TAPERED_SET);
    EXPECT_NEAR (s->master, 1.0f, 1e-6f);
    set (201, 1.0f, MODE_TAPERED_SET);
    EXPECT_FLOAT_EQ (amp->level_db, 13.5f);
    for (float c : s->drive_network.section1)
        EXPECT_TRUE (std::isfinite (c));
}

TEST_F (AmpBlock, SwitchesLiveInTheSwitchWord)
{
    set (AMP_PARAM_BOOST, 1.0f);
    set (AMP_PARAM_BRT, 0.0f);
    set (PARAM_INDEX_BYPASS, 1.0f);
    EXPECT_EQ (step (AMP_SWITCH_WORD), 0x9);
    EXPECT_EQ (amp->bypassed, 1);
    EXPECT_EQ (s->switch_boost, 1);
    EXPECT_EQ (s->switch_brt, 0);
    block_load_defaults (amp, MODE_SET);
    EXPECT_EQ (amp->bypassed, 0);
    // Values that are no number are taken as 0, never converted blindly.
    set (PARAM_INDEX_BYPASS, std::nanf (""));
    EXPECT_EQ (amp->bypassed, 0);
    set (AMP_PARAM_BOOST, 1e30f);
    EXPECT_EQ (s->switch_boost, 1);
}

TEST_F (AmpBlock, ThumpFollowsTheNoThumpSetting)
{
    set (AMP_THUMP, 1.0f);
    EXPECT_FLOAT_EQ (s->thump_amount, 1.0f);
    amp_no_thump_setting = 1;
    set (AMP_THUMP, 0.0f, MODE_REFRESH);
    EXPECT_FLOAT_EQ (s->thump_amount, 0.0f);
    amp_no_thump_setting = 0;
}

TEST_F (AmpBlock, DefaultToneStackSettingSeedsNewModels)
{
    amp_default_tonestack_setting = 1;
    set (AMP_TYPE, 5.0f);
    EXPECT_EQ (s->tonestack_type, 1);
    EXPECT_EQ (text (AMP_TONESTACK_TYPE), "PASSIVE");
    amp_default_tonestack_setting = 0;
    set (AMP_TYPE, 6.0f);
    EXPECT_EQ (s->tonestack_type, 0);
}

TEST_F (AmpBlock, OlderPresetFormatsTakeTheModelsNewerValues)
{
    set (AMP_TYPE, 21.0f);
    set (AMP_BPLUS, 0.5f);
    set (AMP_PWR_TUBE_BIAS, 1.0f);
    set (AMP_DEPTH, 1.0f);
    amp_ops.upgrade_format (amp, 51);
    EXPECT_FLOAT_EQ (s->power_tube_bias, 1.0f) << "format 51 keeps what it holds";
    amp_ops.upgrade_format (amp, 50);
    EXPECT_NEAR (s->power_tube_bias, 0.3f, 1.0f / 254.0f);
    EXPECT_NEAR (s->bplus_capacitance, 0.5f, 0.03f);
    amp->params[AMP_SWITCH_WORD] |= 4;
    amp_ops.upgrade_format (amp, 49);
    EXPECT_NEAR (s->bplus_capacitance, 0.05f, 0.05f * 0.03f);
    EXPECT_NEAR (s->depth, 0.5f, 1.0f / 254.0f);
}
