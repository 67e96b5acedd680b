#include "engine/blocks/amp.h"
#include "engine/blocks/delay.h"
#include "engine/core/block_params.h"
#include "engine/core/controllers_block.h"
#include "engine/core/device_settings.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_settings.h"
#include "engine/core/looper_gen1.h"
#include "engine/core/modifier.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/preset2_image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class Gen1Test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            device_settings_reset();
            global_settings_reset();
            engine_reset_for_tests();
        }
        void TearDown() override { device_set_cycle_clock (nullptr); }

        static fx_block* control() { return block_find_by_id (BLOCK_ID_CONTROL); }
        static void setControl (int index, int mode, float value) { control_set_param (nullptr, index, mode, value); }
    };

    uint64_t fake_cycles = 0;
    uint64_t fake_clock() { return fake_cycles; }

    int bypass_calls = 0;
    void counting_bypass_setter (fx_block* b, int index, int mode, float value)
    {
        if (index == PARAM_INDEX_BYPASS)
        {
            ++bypass_calls;
            b->bypassed = value >= 0.5f ? 1 : 0;
        }
        if (index == 30 && mode == MODE_REFRESH)
            ++bypass_calls;
    }
}

TEST_F (Gen1Test, ControllersTempoAndLfoSync)
{
    setControl (CONTROL1_TEMPO, MODE_SET, 300.0f);
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 250);
    setControl (CONTROL1_TEMPO, MODE_SET, 10.0f);
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 30);

    setControl (CONTROL1_TEMPO, MODE_SET, 120.0f);
    setControl (5, MODE_SET, 6.0f);  // LFO1 TEMPO "1/4"
    EXPECT_NEAR (control1()->sources.lfo[0].rate, 2.0f, 1e-4f);
    EXPECT_STREQ (param_text_at (5), "1/4");
    setControl (1, MODE_STEP_UP, 0.0f);
    EXPECT_NEAR (control1()->sources.lfo[0].rate, 2.0f, 0.02f);

    control_set_global_tempo (90);
    setControl (CONTROL1_TEMPO_TO_USE, MODE_SET, 1.0f);
    EXPECT_EQ (control1()->tempo, 90.0f);
    EXPECT_NEAR (control1()->sources.lfo[0].rate, 1.5f, 1e-3f);

    const int32_t before = control1()->sources.lfo[0].flags;
    setControl (206, MODE_TAPERED_SET, 0.5f);
    EXPECT_EQ (control1()->sources.lfo[0].flags, before);
    setControl (206, MODE_TAPERED_SET, 0.2f);
    EXPECT_NE (control1()->sources.lfo[0].flags & CONTROL_LFO_HOLD, 0);
}

TEST_F (Gen1Test, ModifierRowLookup)
{
    EXPECT_EQ (modifier_find_row (140, -1), -2);
    EXPECT_EQ (modifier_find_row (140, 201), -1);
    const int a = modifier_assign (140, 201);
    EXPECT_EQ (modifier_find_row (140, 201), -1);  // source still 0: not in use
    modifier_set_param (a, 0, MODE_SET, 1.0f);
    const int b = modifier_assign (140, 201);
    modifier_set_param (b, 0, MODE_SET, 2.0f);
    EXPECT_EQ (modifier_find_row (140, 201), a);
    EXPECT_STREQ (modifier_text (a, 0), "LFO 1A");

    for (int r = modifier_first_free(); r >= 0; r = modifier_first_free())
        modifier_set_param (modifier_assign (140, 202), 0, MODE_SET, 3.0f);
    EXPECT_EQ (modifier_assign (140, 202), -1);
}

TEST_F (Gen1Test, AutoEngageFastWithThreshold)
{
    fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    ASSERT_NE (out->set_param, nullptr);
    out->set_param (out, PARAM_INDEX_BYPASS, MODE_SET, 1.0f);
    ASSERT_EQ (out->bypassed, 1);

    const int row = modifier_assign (140, 201);
    modifier_set_param (row, 10, MODE_SET, 3.0f);   // FAST
    modifier_set_param (row, 12, MODE_SET, 0.2f);
    modifier_set_param (row, 0, MODE_SET, 10.0f);   // external controller 1
    const int cc = device_controller_value (ASSIGN_EXTERNAL_FIRST);

    device_controller_message (cc, 64);
    engine_apply_modifiers (-100.0f);
    EXPECT_EQ (out->bypassed, 0);
    EXPECT_EQ (modifier_rows()[row].counter, 299);

    device_controller_message (cc, 0);
    int blocks = 0;
    while (out->bypassed == 0 && blocks < 2000)
    {
        engine_apply_modifiers (-100.0f);
        ++blocks;
    }
    EXPECT_EQ (blocks, 298);
}

TEST_F (Gen1Test, BypassTargetFollowsTheOutput)
{
    fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    const int row = modifier_assign (140, 255);
    modifier_set_param (row, 0, MODE_SET, 10.0f);
    const int cc = device_controller_value (ASSIGN_EXTERNAL_FIRST);
    // Default curve: output = m - 0.5 + offset 0.5 = m, undamped.
    device_controller_message (cc, 20);
    engine_apply_modifiers (-100.0f);
    EXPECT_EQ (out->bypassed, 1);
    device_controller_message (cc, 127);
    engine_apply_modifiers (-100.0f);
    EXPECT_EQ (out->bypassed, 0);
}

TEST_F (Gen1Test, GlobalSettings)
{
    global_set_param (9, MODE_SET, 440.0f);
    EXPECT_NEAR (tuner_note_frequencies[0], 13.75f, 1e-4f);
    EXPECT_NEAR (tuner_note_frequencies[48], 220.0f, 1e-3f);

    global_set_param (14, MODE_SET, 1.0f);
    global_set_param (21, MODE_SET, 1.0f);
    EXPECT_STREQ (global_param_text (14), "");
    EXPECT_STREQ (global_param_text (21), "");

    global_set_cell (3, 5, MODE_SET);
    EXPECT_EQ (global_cell (3, 5), 103);
    EXPECT_EQ (global_cell_shift (3, 5), -24);
    for (int i = 0; i < 60; ++i)
        global_set_cell (3, 5, MODE_STEP_UP);
    EXPECT_EQ (global_cell (3, 5), 151);
    EXPECT_EQ (global_cell_shift (3, 5), 24);
    global_set_cell (32, 0, MODE_SET);   // outside the table: ignored
    global_set_cell (0, 12, MODE_SET);

    global_set_param (32, MODE_SET, -12.0f);
    EXPECT_NEAR (global_output_gain (0), 0.251f, 0.001f);

    global_set_param (17, MODE_SET, 12.7f);
    EXPECT_NEAR (tuner_string_offsets[2], 12.7f, 1e-4f);

    fx_block* amp1 = block_find_by_id (106);
    fx_block* amp2 = block_find_by_id (107);
    amp1->set_param = counting_bypass_setter;
    amp2->set_param = counting_bypass_setter;
    bypass_calls = 0;
    global_set_param (10, MODE_SET, 2.0f);
    EXPECT_EQ (bypass_calls, 2);
    EXPECT_STREQ (global_param_text (10), "ON-NO THUMP");
    EXPECT_EQ (amp_no_thump_setting, 1);
    global_set_param (10, MODE_STEP_DOWN, 0.0f);
    EXPECT_EQ (amp_no_thump_setting, 0);
    EXPECT_EQ (bypass_calls, 4);

    global_set_param (23, MODE_SET, 1.0f);
    EXPECT_EQ (amp_default_tonestack_setting, 1);
    EXPECT_STREQ (global_param_text (23), "PASSIVE");
    global_set_param (23, MODE_SET, 0.0f);
    EXPECT_EQ (amp_default_tonestack_setting, 0);
    EXPECT_EQ (bypass_calls, 4);   // the tone stack default reaches the amps when their model loads
}

TEST_F (Gen1Test, NoThumpSilencesARealAmpsThump)
{
    fx_block* amp = block_find_by_id (106);
    ASSERT_NE (amp, nullptr);
    ASSERT_NE (amp->set_param, nullptr);
    amp->set_param (amp, AMP_THUMP, MODE_SET, 1.0f);
    global_set_param (10, MODE_SET, 2.0f);
    EXPECT_FLOAT_EQ (block_state<amp_state> (amp)->thump_amount, 0.0f);
    global_set_param (10, MODE_SET, 0.0f);
    EXPECT_FLOAT_EQ (block_state<amp_state> (amp)->thump_amount, 1.0f);
}

TEST_F (Gen1Test, DelayLooperSwitchesPressTheLooper)
{
    for (int id : { 112, 113 })
    {
        fx_block* delay = block_find_by_id (id);
        ASSERT_NE (delay, nullptr);
        looper_state& st = looper_gen1_state (id == 112 ? 0 : 1);
        looper_clear_controls (st);
        for (int control = 0; control < 5; ++control)
        {
            if (control == LOOPER_ONCE)
                continue;   // a once trigger is consumed by the audio block, not held
            delay_set_param (delay, 54 + control, MODE_SET, 0.0f);
            EXPECT_EQ (looper_get_control (st, control), 1) << id << " " << control;
            EXPECT_EQ (delay_looper_switch (delay, 54 + control), 1);
            delay_set_param (delay, 54 + control, MODE_SET, 0.0f);
            EXPECT_EQ (looper_get_control (st, control), 0) << id << " " << control;
        }
        delay_set_param (delay, 53, MODE_SET, 0.0f);   // outside the switches: no press
        EXPECT_EQ (looper_get_control (st, LOOPER_RECORD), 0);
    }
}

TEST_F (Gen1Test, DeviceSettingsAndControllerMessages)
{
    device_controller_set (0, MODE_SET, 130.0f);
    device_controller_set (0, MODE_STEP_UP, 0.0f);
    EXPECT_EQ (device_controller_value (0), 1);
    device_controller_set (0, MODE_STEP_DOWN, 0.0f);
    EXPECT_EQ (device_controller_value (0), 130);
    EXPECT_STREQ (device_controller_text (0), "PEDAL2");

    device_pedal_set (4, MODE_SET, 40.0f);
    device_pedal_set (5, MODE_SET, 10.0f);
    EXPECT_EQ (device_pedal_value (5), 40);

    const int bypassCc = device_controller_value (ASSIGN_GLOBAL_BYPASS);
    device_controller_message (bypassCc, 63);
    EXPECT_TRUE (device_global_bypass());
    device_controller_message (bypassCc, 64);
    EXPECT_FALSE (device_global_bypass());

    fx_block* first = block_table[0];
    first->set_param = counting_bypass_setter;
    first->bypassed = 0;
    bypass_calls = 0;
    engine2_set_changed (false);
    const int blockCc = device_controller_value (ASSIGN_BLOCK_BYPASS_FIRST);
    device_controller_message (blockCc, 0);
    EXPECT_EQ (first->bypassed, 1);
    EXPECT_TRUE (engine2_changed());
    engine2_set_changed (false);
    device_controller_message (blockCc, 0);
    EXPECT_EQ (bypass_calls, 1);
    EXPECT_FALSE (engine2_changed());

    EXPECT_EQ (device_program_change (0, 5), 5);
    EXPECT_EQ (device_program_change (3, 5), -1);  // another channel
}

TEST_F (Gen1Test, OutputLevelControllersStepTheMasterLevelAndRebuildTheImage)
{
    fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    ASSERT_NE (out, nullptr);
    out->set_param (out, 8, MODE_SET, -3.0f);
    // The master level lives on a grid of 254 steps: a step of 1 dB lands within half a step.
    struct { int assignment; float direction; } cases[] = {
        { ASSIGN_OUTPUT_UP, 1.0f }, { ASSIGN_OUTPUT_UP, 1.0f }, { ASSIGN_OUTPUT_DOWN, -1.0f },
    };
    for (const auto& c : cases)
    {
        const float before = block_state<main_output_state> (out)->master_db;
        engine_state.preset_image[0] = -7;       // a stale image
        engine_state.preset_changed = 1;
        device_controller_message (device_controller_value (c.assignment), 100);
        EXPECT_NEAR (block_state<main_output_state> (out)->master_db - before, c.direction, 0.15f);

        // The shared image now holds exactly what a build of the current state gives.
        int32_t fresh[PRESET_IMAGE_WORDS];
        preset_image_build_into (fresh, -1);
        EXPECT_EQ (0, std::memcmp (fresh, engine_state.preset_image, sizeof fresh)) << c.direction;
        EXPECT_EQ (engine_state.preset_changed, 0);
    }
}

TEST_F (Gen1Test, TapTempo)
{
    device_set_cycle_clock (fake_clock);
    fake_cycles = 10'000'000'000ull;
    tap_tempo (0);
    for (int i = 0; i < 3; ++i)
    {
        fake_cycles += 300'000'000ull;  // 0.5 s at 600 MHz
        tap_tempo (0);
    }
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 120);

    // A tap 3 s later restarts the measurement and changes nothing.
    fake_cycles += 1'800'000'000ull;
    tap_tempo (0);
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 120);
    fake_cycles += 600'000'000ull;   // 1 s: 60 BPM, averaged afresh
    tap_tempo (0);
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 60);

    // Taps closer than 0.1 s are ignored.
    fake_cycles += 30'000'000ull;
    tap_tempo (0);
    EXPECT_EQ (control()->params[CONTROL1_TEMPO], 60);
}
