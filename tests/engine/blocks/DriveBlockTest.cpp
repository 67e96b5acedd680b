#include "engine/core/engine.h"
#include "engine/blocks/drive.h"
#include "engine/blocks/drive_model_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
struct DriveBlock : ::testing::Test
{
    fx_block* drive = nullptr;
    drive_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        drive = block_find_by_id (133);
        ASSERT_NE (drive, nullptr);
        s = drive_of (drive);
    }
    void set (int index, float value, int mode = MODE_SET) { drive->set_param (drive, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};

constexpr float linear_step (float min, float max) { return (max - min) / 254.0f; }
float log_ratio (float min, float max) { return std::pow (max / min, 1.0f / 254.0f) - 1.0f; }
} // namespace

TEST_F (DriveBlock, DefaultsTakeTheFirstModelsRecommendedSettings)
{
    block_load_defaults (drive, MODE_SET);
    EXPECT_EQ (s->type, 0);
    EXPECT_EQ (text (DRIVE_TYPE), "RAT DIST");
    EXPECT_NEAR (s->slew_limit / 0.3f, 1.0f, log_ratio (0.1f, 1.0f));
    EXPECT_NEAR (s->low_cut / 60.0f, 1.0f, log_ratio (20.0f, 2000.0f));
    EXPECT_NEAR (s->high_cut / 15000.0f, 1.0f, log_ratio (200.0f, 20000.0f));
    EXPECT_EQ (s->clip_type, 6);
    EXPECT_EQ (text (DRIVE_CLIP_TYPE), "SI DIODE");
    EXPECT_NEAR (s->bias, 0.05f, linear_step (-1.0f, 1.0f));
    EXPECT_NEAR (s->drive / 0.562f, 1.0f, log_ratio (0.316f, 1.0f));
    EXPECT_FLOAT_EQ (drive->mix, 1.0f);
    EXPECT_EQ (drive->bypassed, 0);
    EXPECT_EQ (drive->param_count, 16);
    EXPECT_FLOAT_EQ (drive->cpu_percent, 8.0f);
}

TEST_F (DriveBlock, TypeWithModeZeroKeepsTheUsersSettings)
{
    set (DRIVE_LOW_CUT, 500.0f);
    set (DRIVE_CLIP_TYPE, 2.0f);
    set (DRIVE_BIAS, -0.5f);
    const int32_t low_cut = drive->params[DRIVE_LOW_CUT], bias = drive->params[DRIVE_BIAS];
    drive->params[DRIVE_TYPE] = 6;
    set (DRIVE_TYPE, 0.0f, MODE_REFRESH);
    EXPECT_EQ (text (DRIVE_TYPE), "T808 OD");
    EXPECT_EQ (s->model_filters[0].type, 6);
    EXPECT_FLOAT_EQ (s->model_filters[0].frequency, 800.0f);
    EXPECT_EQ (drive->params[DRIVE_LOW_CUT], low_cut);
    EXPECT_EQ (drive->params[DRIVE_BIAS], bias);
    EXPECT_EQ (s->clip_type, 2);
}

TEST_F (DriveBlock, GivenModelsLoadFieldByField)
{
    for (int model : { 0, 6 })
    {
        const drive_model_record& r = drive_model_table[model];
        set (DRIVE_TYPE, (float) model);
        EXPECT_EQ (text (DRIVE_TYPE), r.name);
        EXPECT_FLOAT_EQ (s->model_constant, r.model_constant);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (s->model_filters[k].type, r.filters[k].type);
            EXPECT_FLOAT_EQ (s->model_filters[k].frequency, r.filters[k].frequency);
            EXPECT_FLOAT_EQ (s->model_filters[k].Q, r.filters[k].q);
            EXPECT_FLOAT_EQ (s->model_filters[k].gain, r.filters[k].gain);
            EXPECT_EQ (s->model_filter_flags[k], r.filters[k].flag);
        }
        EXPECT_EQ (s->model_flag, r.model_flag);
        EXPECT_EQ (s->tone_type, r.tone_type);
        EXPECT_EQ (s->clip_type, r.clip_type);
    }
    const drive_model_record& rat = drive_model_table[0];
    EXPECT_FLOAT_EQ (rat.section_zero, 145.0f);
    EXPECT_FLOAT_EQ (rat.section_pole, 1540.0f);
    EXPECT_FLOAT_EQ (rat.gain_ceiling, 20000.0f);
    EXPECT_FLOAT_EQ (rat.tone_k[0], 100000.0f);
    EXPECT_FLOAT_EQ (rat.tone_k[4], 3.3e-9f);
    EXPECT_EQ (rat.unused_144, 2);
    const drive_model_record& t808 = drive_model_table[6];
    EXPECT_FLOAT_EQ (t808.unused_16, 0.35f);
    EXPECT_FLOAT_EQ (t808.filters[0].q, 0.636f);
    EXPECT_FLOAT_EQ (t808.gain_corner, 5500.0f);
    EXPECT_FLOAT_EQ (t808.tone_k[2], 220.0f);
    EXPECT_EQ (t808.unused_148, 1);
}

TEST_F (DriveBlock, EveryModelCarriesItsRecommendedSettings)
{
    struct Row { const char* name; float slew, low, high; int clip; float bias; };
    const Row rows[DRIVE_MODEL_COUNT] = {
        { "RAT DIST", 0.3f, 60, 15000, 6, 0.05f },     { "PI FUZZ", 0, 100, 2000, 1, 0.05f },
        { "TUBE DRIVE", 0, 800, 20000, 0, 0.025f },    { "SUPER OD", 0.3f, 80, 1000, 7, 0.1f },
        { "TREB BOOST", 0, 2000, 5000, 6, 0.02f },     { "MID BOOST", 0, 20, 15000, 6, 0.01f },
        { "T808 OD", 0.3f, 700, 800, 6, 0.01f },       { "FAT RAT", 0.2f, 60, 1500, 3, 0.05f },
        { "T808 MOD", 0.3f, 400, 1500, 6, 0.01f },     { "OCTV DIST", 0, 100, 4000, 4, 0 },
        { "PLUS DIST", 0.3f, 700, 15000, 3, 0.01f },   { "HARD FUZZ", 0, 20, 15000, 1, 0.05f },
        { "FET BOOST", 0, 20, 20000, 6, 0 },           { "TAPE DIST", 0, 20, 2000, 6, 0 },
        { "FULL OD", 0.3f, 700, 800, 6, 0.1f },        { "BLUES OD", 0.3f, 20, 2200, 2, 0.01f },
        { "SHRED DIST", 0, 1000, 5000, 6, 0.01f },     { "M-ZONE DIST", 0, 800, 15000, 6, 0.01f },
        { "BENDER FUZZ", 0, 20, 20000, 6, 0.2f },      { "BB PRE", 0.5f, 700, 800, 6, 0.01f },
        { "MASTER FUZZ", 0.1f, 20, 5000, 3, -1 },      { "FACE FUZZ", 0.1f, 20, 5000, 3, 0.503937f },
    };
    for (int i = 0; i < DRIVE_MODEL_COUNT; ++i)
    {
        const drive_model_record& r = drive_model_table[i];
        EXPECT_STREQ (r.name, rows[i].name);
        EXPECT_FLOAT_EQ (r.slew_limit, rows[i].slew) << i;
        EXPECT_FLOAT_EQ (r.low_cut, rows[i].low) << i;
        EXPECT_FLOAT_EQ (r.high_cut, rows[i].high) << i;
        EXPECT_EQ (r.clip_type, rows[i].clip) << i;
        EXPECT_FLOAT_EQ (r.bias, rows[i].bias) << i;
        EXPECT_GE (r.tone_type, 0);
        EXPECT_LE (r.tone_type, 2);
        EXPECT_LE (r.gain_corner / 0.316f, 1e6f);
        set (DRIVE_TYPE, (float) i);
        EXPECT_TRUE (std::isfinite (s->sections[DRIVE_SECTION_TONE].section1[0])) << i;
        EXPECT_TRUE (std::isfinite (s->sections[DRIVE_SECTION_GAIN_LOWPASS].section1[0])) << i;
    }
}

TEST_F (DriveBlock, GainStageCornerIsLimitedByTheCeiling)
{
    set (DRIVE_TYPE, 0.0f);
    set (DRIVE_DRIVE, 0.316f);
    EXPECT_NEAR (s->sections[DRIVE_SECTION_GAIN_LOWPASS].frequency, 400.0f / s->drive, 1e-2f);
    EXPECT_NEAR (s->sections[DRIVE_SECTION_GAIN_LOWPASS].frequency, 1265.8f, 0.5f);
    set (DRIVE_TYPE, 12.0f);  // FET BOOST: 10000 / 0.316 is over its 20000 Hz ceiling
    set (DRIVE_DRIVE, 0.316f);
    EXPECT_FLOAT_EQ (s->sections[DRIVE_SECTION_GAIN_LOWPASS].frequency, 20000.0f);
}

TEST_F (DriveBlock, LevelReadsAFilledTableAndNeverPastIt)
{
    EXPECT_FLOAT_EQ (level_table[0], 0.0f);
    EXPECT_FLOAT_EQ (level_table[255], 4.0f);
    set (DRIVE_LEVEL, 0.5f);
    EXPECT_NEAR (s->output_level_gain, 1.0f, 0.02f) << "the default level is about unity, not silence";
    set (DRIVE_LEVEL, 1.0f);
    EXPECT_FLOAT_EQ (s->output_level_gain, 4.0f);
    set (203, 1.0f, MODE_TAPERED_SET);
    EXPECT_FLOAT_EQ (s->output_level_gain, 4.0f);
    set (203, 0.0f, MODE_TAPERED_SET);
    EXPECT_FLOAT_EQ (s->output_level_gain, 0.0f);
}

TEST_F (DriveBlock, DcCorrectionProbesTheClipCurve)
{
    set (DRIVE_BIAS, 0.0f);
    set (DRIVE_CLIP_TYPE, 5.0f);
    EXPECT_EQ (text (DRIVE_CLIP_TYPE), "HV TUBE");
    EXPECT_NEAR (s->dc_correction, 0.0211f, 1e-6f);
    set (DRIVE_CLIP_TYPE, 7.0f);
    EXPECT_NEAR (s->dc_correction, -0.8785f, 1e-5f);
}

TEST_F (DriveBlock, IndexSevenChangesNothingAndBypassUsesIt)
{
    int32_t before[DRIVE_PARAM_COUNT];
    std::memcpy (before, drive->params, sizeof before);
    set (7, 5.0f);
    for (int i = 0; i < DRIVE_PARAM_COUNT; ++i)
        EXPECT_EQ (drive->params[i], before[i]);
    set (PARAM_INDEX_BYPASS, 5.0f);
    EXPECT_EQ (drive->bypassed, 1);
    EXPECT_EQ (drive->params[DRIVE_BYPASS_SLOT], 1);
}

TEST_F (DriveBlock, ARateChangeKeepsTheVoicingAndRedesignsTheRateSections)
{
    set (DRIVE_TYPE, 3.0f);
    set (DRIVE_LOW_CUT, 300.0f);
    set (DRIVE_SLEW_LIMIT, 0.9f);
    set (DRIVE_CLIP_TYPE, 1.0f);
    int32_t before[DRIVE_PARAM_COUNT];
    std::memcpy (before, drive->params, sizeof before);
    ASSERT_TRUE (engine_set_rate_and_block (96000.0f, 256));
    for (int i = 0; i < DRIVE_PARAM_COUNT; ++i)
        EXPECT_EQ (drive->params[i], before[i]) << i;
    EXPECT_NEAR (s->sections[DRIVE_SECTION_DC_BLOCK_1].frequency, 10.0f / 3.0f, 1e-5f);
    EXPECT_NEAR (s->sections[DRIVE_SECTION_OUTPUT_LOWPASS].frequency, s->high_cut / 3.0f, 1e-2f);
}
