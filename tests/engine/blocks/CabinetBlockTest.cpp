#include "engine/core/engine.h"
#include "engine/blocks/cabinet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct CabinetBlock : ::testing::Test
{
    fx_block* cab = nullptr;
    cabinet_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        cab = block_find_by_id (108);
        ASSERT_NE (cab, nullptr);
        s = cabinet_of (cab);
    }
    void set (int index, float value, int mode = MODE_SET) { cab->set_param (cab, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};
} // namespace

TEST_F (CabinetBlock, LinkCarriesTheLeftChoiceToTheRight)
{
    set (CAB_LINK, 1.0f);
    set (CAB_L, 21.0f);
    EXPECT_EQ (s->cab_r, 21);
    EXPECT_EQ (text (CAB_L), "4x12 RECTO1");
    EXPECT_EQ (text (CAB_R), "4x12 RECTO1");
    set (CAB_MIC_L, 4.0f);
    EXPECT_EQ (s->mic_r, 4);
    EXPECT_EQ (text (CAB_MIC_R), "87A COND");

    // Re-deriving is not a set: the right side stays.
    cab->params[CAB_L] = 30;
    set (CAB_L, 0.0f, MODE_REFRESH);
    EXPECT_EQ (s->cab_l, 30);
    EXPECT_EQ (s->cab_r, 21);

    set (CAB_LINK, 0.0f);
    EXPECT_EQ (text (CAB_LINK), "OFF");
    set (CAB_L, 2.0f);
    EXPECT_EQ (s->cab_r, 21);

    set (CAB_LINK, 1.0f);
    set (CAB_DRIVE_L, 1.0f);
    EXPECT_EQ (cab->params[CAB_DRIVE_R], cab->params[CAB_DRIVE_L]);
}

TEST_F (CabinetBlock, NamesOfUserSlotsAndMicsAndModes)
{
    set (CAB_L, 45.0f);
    EXPECT_EQ (text (CAB_L), "USER 7");
    set (CAB_L, 39.0f);
    EXPECT_EQ (text (CAB_L), "USER 1");
    set (CAB_L, 48.0f);
    EXPECT_EQ (text (CAB_L), "USER 10");
    set (CAB_L, 60.0f);
    EXPECT_EQ (s->cab_l, 48);
    set (CAB_MIC_R, 10.0f);
    EXPECT_EQ (text (CAB_MIC_R), "67 COND");
    set (CAB_MODE, 2.0f);
    EXPECT_EQ (text (CAB_MODE), "STEREO");
}

TEST_F (CabinetBlock, LevelsDefaultsAndTheFilterParameter)
{
    set (CAB_LEVEL_L, -20.0f);
    EXPECT_NEAR (s->gain_l, 0.1f, 0.003f);
    block_load_defaults (cab, MODE_SET);
    EXPECT_EQ (s->cab_l, 7);
    EXPECT_EQ (s->link, 1);
    EXPECT_EQ (text (CAB_L), "1x12 E12L");
    EXPECT_FLOAT_EQ (s->drive_l, 0.02f);
    EXPECT_FLOAT_EQ (s->lowpass.frequency, 1000.0f);
    EXPECT_NEAR (s->pan_l, 0.25f, 1.0f / 254.0f);
    EXPECT_EQ (cab->bypassed, 0);
}

TEST_F (CabinetBlock, FactoryResponsesAndUserSlots)
{
    const int32_t* r0 = cabinet_ir_data (0);
    EXPECT_EQ (r0[0], 99535872);
    EXPECT_EQ (r0[3], 938086912);
    EXPECT_NEAR (cabinet_ir_set[0][0], 0.04635f, 1e-5f);
    for (int n = 0; n < CABINET_FACTORY_COUNT; ++n)
    {
        float energy = 0.0f;
        for (int j = 0; j < CABINET_IR_LENGTH; ++j)
            energy += cabinet_ir_set[n][j] * cabinet_ir_set[n][j];
        EXPECT_GT (energy, 0.0f) << n;
    }
    for (int n = CABINET_FACTORY_COUNT; n < CABINET_COUNT; ++n)
        for (int j = 0; j < CABINET_IR_LENGTH; ++j)
            ASSERT_EQ (cabinet_ir_set[n][j], 0.0f);
}

TEST_F (CabinetBlock, ResponseLengthFollowsTheRate)
{
    struct Case { float rate; int length; };
    const Case cases[] = { { 44100, 941 }, { 88200, 1882 }, { 96000, 2048 }, { 50000, 1024 }, { 48000, 1024 } };
    for (const Case& c : cases)
    {
        ASSERT_TRUE (engine_set_rate_and_block (c.rate, 256) || c.rate == sample_rate);
        EXPECT_EQ (s->ir_length, c.length) << c.rate;
        EXPECT_EQ (s->firs[0].tap_count, c.length / 2) << c.rate;
        EXPECT_EQ (s->firs[3].tap_count, c.length) << c.rate;
        EXPECT_EQ (s->ir_second_half, s->ir_buffer + c.length / 2);
        ASSERT_NE (s->ir_list[0], nullptr) << c.rate;
        EXPECT_EQ (cabinet_ir_length_for_rate (c.rate), c.length);
    }
}

TEST_F (CabinetBlock, PageOffersThreeTabsInMonoAndFourInStereo)
{
    set (CAB_MODE, 0.0f);
    for (int i = 0; i < 5; ++i)
        cab->edit_page (cab, 6);
    EXPECT_EQ (cabinet_of (cab)->page.tab, 2);
    cabinet_of (cab)->page.tab = 0;
    set (CAB_MODE, 2.0f);
    for (int i = 0; i < 5; ++i)
        cab->edit_page (cab, 6);
    EXPECT_EQ (cabinet_of (cab)->page.tab, 3);
    EXPECT_EQ (cab->edit_page (cab, 10), 1);
    EXPECT_EQ (panel_mode, 2);
}
