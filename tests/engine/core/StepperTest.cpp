#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
    // A free-standing record with its own stored words and descriptors, outside the engine's tables.
    struct test_state
    {
        float   linear;
        float   tapered;
        int32_t choice;
    };

    struct Steppers : ::testing::Test
    {
        std::unique_ptr<fx_block> block = std::make_unique<fx_block>();
        int32_t words[16] = {};
        param_descriptor d[16] = {};

        void SetUp() override
        {
            engine_reset_for_tests();
            std::memset (block.get(), 0, sizeof (fx_block));
            block->type = 2;
            block->params = words;
            block->param_count = 16;
        }

        void describe (int index, int kind, float min, float max, int32_t word)
        {
            d[index] = { word, param_flags (kind), min, max, 1.0f };
        }

        void set (int index, int mode, float value) { block_set_param_by_descriptor (block.get(), index, d, mode, value); }
        test_state* st() { return block_state<test_state> (block.get()); }
    };
}

TEST_F (Steppers, LinearParametersLandOnTheStepGrid)
{
    describe (0, KIND_LINEAR, -20.0f, 20.0f, FX_STATE_WORD (test_state, linear));
    describe (1, KIND_LINEAR, -80.0f, 0.0f, FX_STATE_WORD (test_state, linear));

    struct { int index, mode; float value; int step; float result; } cases[] = {
        { 0, MODE_SET, 0.0f, 127, 0.0f },
        { 0, MODE_SET, 20.0f, 254, 20.0f },
        { 0, MODE_STEP_UP, 0.0f, 254, 20.0f },      // stays at the top
        { 0, MODE_RAW, 300.0f, 254, 20.0f },         // raw step clamped
        { 0, MODE_STEP_DOWN, 0.0f, 253, 20.0f - 40.0f / 254.0f },
        { 0, MODE_QUIET_SET, -20.0f, 253, 20.0f - 40.0f / 254.0f }, // 21 leaves a linear step alone
        { 0, MODE_TAPERED_SET, -20.0f, 253, 20.0f - 40.0f / 254.0f }, // and so does 24
        { 0, MODE_SET, std::numeric_limits<float>::quiet_NaN(), 0, -20.0f },
        { 0, MODE_SET, std::numeric_limits<float>::infinity(), 254, 20.0f },
        { 1, MODE_SET, -40.0f, 127, -40.0f },
        { 1, MODE_RAW, 127.0f, 127, -40.0f },
        { 1, MODE_RAW, -5.0f, 0, -80.0f },
    };
    for (const auto& c : cases)
    {
        set (c.index, c.mode, c.value);
        EXPECT_EQ (words[c.index], c.step) << "mode " << c.mode << " value " << c.value;
        EXPECT_NEAR (st()->linear, c.result, 1e-4f) << "mode " << c.mode << " value " << c.value;
    }
}

TEST_F (Steppers, StepsWithPanelAcceleration)
{
    describe (0, KIND_LINEAR, 0.0f, 1.0f, FX_STATE_WORD (test_state, linear));
    words[0] = 100;
    panel_acceleration = 5;
    set (0, MODE_STEP_UP, 0.0f);
    EXPECT_EQ (words[0], 106);
    set (0, MODE_STEP_DOWN, 0.0f);
    EXPECT_EQ (words[0], 100);
    words[0] = 2147483647;   // a wild stored word does not overflow
    set (0, MODE_STEP_UP, 0.0f);
    EXPECT_EQ (words[0], 254);
}

TEST_F (Steppers, LogarithmicParameters)
{
    describe (0, KIND_LOG, 20.0f, 20000.0f, FX_STATE_WORD (test_state, tapered));
    describe (1, KIND_LOG_ALT, 10.0f, 1000.0f, FX_STATE_WORD (test_state, tapered));

    set (0, MODE_SET, 632.456f);
    EXPECT_EQ (words[0], 127);
    set (1, MODE_SET, 100.0f);
    EXPECT_EQ (words[1], 127);
    EXPECT_NEAR (st()->tapered, 100.0f, 0.01f);
    set (0, MODE_SET, 20000.0f);
    EXPECT_EQ (words[0], 254);
    EXPECT_NEAR (st()->tapered, 20000.0f, 0.5f);
    // At or below zero there is no logarithm: the bottom of the range.
    for (float v : { 0.0f, -3.0f })
    {
        words[0] = 90;
        set (0, MODE_SET, v);
        EXPECT_EQ (words[0], 0);
        EXPECT_NEAR (st()->tapered, 20.0f, 1e-4f);
    }
}

TEST_F (Steppers, ChoicesTruncateAndClamp)
{
    describe (0, KIND_CHOICE, 0.0f, 3.0f, FX_STATE_WORD (test_state, choice));
    struct { int mode; float value; int expected; } cases[] = {
        { MODE_SET, 2.9f, 2 }, { MODE_SET, -1.0f, 0 }, { MODE_QUIET_SET, 3.0f, 3 }, { MODE_STEP_UP, 0.0f, 3 },
        { MODE_STEP_DOWN, 0.0f, 2 }, { MODE_TAPERED_SET, 0.0f, 2 }, { MODE_RAW, 99.0f, 3 },
    };
    for (const auto& c : cases)
    {
        set (0, c.mode, c.value);
        EXPECT_EQ (words[0], c.expected);
        EXPECT_EQ (st()->choice, c.expected);
    }
}

TEST_F (Steppers, CommonGroupLevelBalanceMixAndSwitches)
{
    describe (0, KIND_LEVEL, 0, 0, 0);
    describe (1, KIND_BALANCE, 0, 0, 0);
    describe (2, KIND_MIX, 0, 0, 0);
    describe (3, KIND_BYPASS_MODE2, 0, 0, 0);
    describe (4, KIND_BYPASS_MODE5, 0, 0, 0);
    describe (5, KIND_BYPASS_MODE3, 0, 0, 0);
    describe (6, KIND_SECOND_SWITCH, 0, 0, 0);

    set (0, MODE_SET, 0.0f);
    EXPECT_EQ (words[0], 200);
    EXPECT_FLOAT_EQ (block->level_db, 0.0f);
    EXPECT_FLOAT_EQ (block->output_gain, 1.0f);
    set (0, MODE_SET, -60.0f);
    EXPECT_EQ (words[0], 0);
    EXPECT_FLOAT_EQ (block->level_db, -50.0f);

    set (1, MODE_SET, 0.0f);
    EXPECT_EQ (words[1], 127);
    set (2, MODE_SET, 1.0f);
    EXPECT_FLOAT_EQ (block->mix, 1.0f);

    words[3] = 1;
    set (3, MODE_STEP_UP, 0.0f);
    EXPECT_EQ (block->bypass_mode, 1);
    EXPECT_STREQ (param_text_table[3], "MUTE");
    words[3] = 0;
    set (3, MODE_STEP_DOWN, 0.0f);
    EXPECT_EQ (block->bypass_mode, 0);
    EXPECT_STREQ (param_text_table[3], "THRU");

    set (4, MODE_SET, 3.0f);
    EXPECT_STREQ (param_text_table[4], "MUTE FX IN");
    set (5, MODE_SET, 4.0f);
    EXPECT_STREQ (param_text_table[5], "MUTE OUT");
    set (6, MODE_SET, 1.0f);
    EXPECT_EQ (block->second_switch, 1);
    EXPECT_STREQ (param_text_table[6], "ON");
}

TEST_F (Steppers, ModulationTargetsFollowTheirRowsAndIgnoreIndicesPastTheTable)
{
    const modulation_descriptor rows[] = {
        { 0, MOD_MIX, 0, 0 }, { 0, MOD_LEVEL, 0, 0 }, { 0, MOD_BALANCE, 0, 0 },
        { FX_STATE_WORD (test_state, linear), MOD_LINEAR, -24.0f, 24.0f },
        { FX_STATE_WORD (test_state, tapered), MOD_TAPER, 0.1f, 10.0f },
    };
    block_set_modulated_param (block.get(), 201, rows, 5, MODE_TAPERED_SET, 0.5f);
    EXPECT_FLOAT_EQ (block->level_db, -18.25f);
    block_set_modulated_param (block.get(), 202, rows, 5, MODE_TAPERED_SET, 1.0f);
    EXPECT_FLOAT_EQ (block->balance, 1.0f);
    block_set_modulated_param (block.get(), 203, rows, 5, MODE_TAPERED_SET, 0.25f);
    EXPECT_FLOAT_EQ (st()->linear, -12.0f);
    block_set_modulated_param (block.get(), 204, rows, 5, MODE_TAPERED_SET, 0.5f);
    EXPECT_NEAR (st()->tapered, 1.0f, 1e-6f);
    st()->linear = 7.0f;
    block_set_modulated_param (block.get(), 255, rows, 5, MODE_TAPERED_SET, 1.0f);
    EXPECT_FLOAT_EQ (st()->linear, 7.0f);
}

TEST (StepperRoutines, ApplyLinearTaperAndUnitLevel)
{
    float out = 0;
    param_apply_linear (&out, MODE_TAPERED_SET, 0.25f, -24.0f, 24.0f);
    EXPECT_FLOAT_EQ (out, -12.0f);
    param_apply_linear (&out, MODE_SET, 30.0f, -24.0f, 24.0f);
    EXPECT_FLOAT_EQ (out, 24.0f);
    param_apply_linear (&out, MODE_REFRESH, 30.0f, 2.0f, 24.0f);
    EXPECT_FLOAT_EQ (out, 2.0f);
    param_apply_linear (&out, MODE_REFRESH, 30.0f, -2.0f, 24.0f);
    EXPECT_FLOAT_EQ (out, 0.0f);
    param_apply_taper (&out, MODE_TAPERED_SET, 0.5f, 0.1f, 10.0f);
    EXPECT_NEAR (out, 1.0f, 1e-6f);

    EXPECT_FLOAT_EQ (level_from_unit (1.0f), 13.5f);
    EXPECT_FLOAT_EQ (level_from_unit (0.0f), -50.0f);
    EXPECT_FLOAT_EQ (level_from_unit (0.5f), -18.25f);
}

TEST (StepperRoutines, WrapsToggleAndIntegerSteppers)
{
    EXPECT_EQ (value_wrap_step (3, 0, 4), 4);
    EXPECT_EQ (value_wrap_step (4, 4, 4), 0);
    EXPECT_EQ (value_wrap_step (5, 2, 4), 2);

    int32_t stored = 3, out = 0;
    value_step_wrap (&stored, &out, MODE_STEP_UP, 0, 1, 3);
    EXPECT_EQ (out, 1);
    value_step_wrap (&stored, &out, MODE_STEP_DOWN, 0, 1, 3);
    EXPECT_EQ (out, 3);

    int32_t step = 0, bypass = 0;
    param_step_toggle (&step, &bypass, MODE_SET, 5);
    EXPECT_EQ (bypass, 1);

    int32_t word = 4;
    param_step_int_clamped (&word, MODE_SET, 9, 10, 5);   // min wins when min > max
    EXPECT_EQ (word, 10);

    int32_t bits = 0b100, on = 0;
    param_step_onoff (&bits, &on, MODE_STEP_UP, 0, 1);
    EXPECT_EQ (bits, 0b110);
    param_step_onoff (&bits, &on, MODE_SET, 0, 2);
    EXPECT_EQ (bits, 0b010);
    EXPECT_EQ (on, 0);
}

TEST (StepperRoutines, FineStepperKeepsSixteenBitPositions)
{
    int32_t w[2] = {};
    float v = 0;
    param_step_fine (w, &v, MODE_SET, 0.5f, 0.01f, 10.0f, 0.001f);
    const int g = w[0] * 256 + w[1];
    EXPECT_EQ (g, (int) (0.49f / 9.99f * 65534.0f + 0.5f));
    EXPECT_NEAR (v, 0.5f, 9.99f / 65534.0f);

    w[0] = 255; w[1] = 254;
    param_step_fine (w, &v, MODE_STEP_UP, 0, 0.01f, 10.0f, 0.001f);
    EXPECT_EQ (w[0] * 256 + w[1], 65534);
    w[0] = 0; w[1] = 0;
    param_step_fine (w, &v, MODE_STEP_DOWN, 0, 0.01f, 10.0f, 0.001f);
    EXPECT_EQ (w[0] * 256 + w[1], 0);
}
