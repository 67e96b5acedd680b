#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A stand-in compressor whose preparation reloads its defaults, as a careless type might.
    struct fake_state { float values[16]; };

    param_descriptor fake_descriptors[16];
    int fake_prepares = 0;

    void fake_set_param (fx_block* b, int index, int mode, float value)
    {
        if (mode == MODE_DEFAULT) { mode = MODE_SET; value = 0.5f; }
        if (index < b->param_count)
            block_set_param_by_descriptor (b, index, fake_descriptors, mode, value);
        else if (index == PARAM_INDEX_BYPASS)
            param_step_toggle (&b->params[9], &b->bypassed, mode, (int) value);
    }
    void fake_load_defaults (fx_block* b, int mode)
    {
        for (int i = 0; i < b->param_count; ++i)
            fake_set_param (b, i, mode, 0.5f);
    }
    void fake_prepare (fx_block* b) { ++fake_prepares; fake_load_defaults (b, MODE_SET); }
    int fake_releases = 0;
    void fake_release (fx_block*) { ++fake_releases; }

    const block_type_ops fake_ops = { fake_set_param, fake_load_defaults, nullptr, nullptr, nullptr, nullptr, fake_prepare, fake_release, nullptr };

    struct Prepare : ::testing::Test
    {
        void SetUp() override
        {
            for (int i = 0; i < 16; ++i)
                fake_descriptors[i] = { FX_STATE_WORD (fake_state, values) + i, param_flags (i == 9 ? KIND_NONE : KIND_LINEAR), 0.0f, 1.0f, 1.0f };
            block_type_ops_set_for_tests (BLOCK_TYPE_COMPRESSOR, &fake_ops);
            engine_reset_for_tests();
        }
        void TearDown() override
        {
            block_type_ops_set_for_tests (BLOCK_TYPE_COMPRESSOR, nullptr);
            engine_reset_for_tests();
        }
    };
}

TEST_F (Prepare, TimingFollowsTheRate)
{
    struct { float rate; int factor, taps; } cases[] = { { 48000, 6, 144 }, { 48001, 3, 72 }, { 44100, 6, 144 }, { 96000, 3, 72 } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (engine_set_rate_and_block (c.rate, 256));
        EXPECT_EQ (oversampling_factor, c.factor);
        EXPECT_EQ (oversampled_tap_count, c.taps);
        EXPECT_FLOAT_EQ (sample_period, 1.0f / c.rate);
        EXPECT_FLOAT_EQ (oversampling_factor_inverse, 1.0f / (float) c.factor);
    }
    EXPECT_FALSE (engine_set_rate_and_block (96000, 256));   // nothing changed, nothing runs
    EXPECT_FALSE (engine_set_rate_and_block (std::nanf (""), 256));
    EXPECT_FALSE (engine_set_rate_and_block (48000, 0));
}

TEST_F (Prepare, BufferSizes)
{
    EXPECT_EQ (engine_delay_buffer_length (48000, 256), 769280);
    EXPECT_EQ (engine_document_line_length (256), 256);
    EXPECT_EQ (engine_document_buffer_length (256), 1024);
    EXPECT_EQ (engine_megatap_line_length (256), 131584);
    EXPECT_EQ (engine_document_line_length (100), 3200);
    EXPECT_EQ (engine_document_buffer_length (100), 700);

    ASSERT_TRUE (engine_set_rate_and_block (48000, 100));
    EXPECT_EQ (engine_state.delay_buffer_length, engine_delay_buffer_length (48000, 100));
    EXPECT_EQ (engine_state.delay_buffer_lines[3].owner, block_find_by_id (113));
    EXPECT_EQ (engine_state.delay_line_count, 4);
    EXPECT_EQ (engine_state.filter_buffers.document_buffer_length, 700);
    EXPECT_NE (block_find_by_id (100)->buffer_left, nullptr);
    EXPECT_EQ (block_find_by_id (BLOCK_ID_CONTROL)->buffer_left, nullptr);
    EXPECT_FLOAT_EQ (engine_state.unity_buffer[99], 1.0f);
}

TEST_F (Prepare, ARateChangeKeepsTheUsersValues)
{
    fx_block* c = block_find_by_id (100);
    ASSERT_EQ (c->set_param, fake_set_param);
    c->set_param (c, 3, MODE_SET, 0.9f);
    c->set_param (c, PARAM_INDEX_BYPASS, MODE_SET, 1.0f);
    const int step = c->params[3];
    fake_prepares = 0;

    ASSERT_TRUE (engine_set_rate_and_block (96000, 512));
    EXPECT_EQ (fake_prepares, 2);   // both compressors
    EXPECT_EQ (c->params[3], step);
    EXPECT_EQ (c->params[9], 1);
    EXPECT_NEAR (block_state<fake_state> (c)->values[3], 0.9f, 1.0f / 254.0f);
}

TEST_F (Prepare, LoadDefaultsDispatchAndBypassReset)
{
    fx_block* c = block_find_by_id (101);
    c->set_param (c, 0, MODE_SET, 1.0f);
    c->set_param (c, PARAM_INDEX_BYPASS, MODE_SET, 1.0f);
    block_load_defaults (c, MODE_REFRESH);     // re-derives, keeps the words
    EXPECT_EQ (c->params[0], 254);
    EXPECT_EQ (c->bypassed, 1);
    block_load_defaults (c, MODE_SET);
    EXPECT_EQ (c->params[0], 127);
    EXPECT_EQ (c->bypassed, 0);
}

TEST_F (Prepare, TeardownReleasesEverythingOnce)
{
    fake_releases = 0;
    engine_shutdown();
    EXPECT_EQ (fake_releases, 2);
    for (int i = 0; i < ENGINE_BLOCK_TABLE_COUNT; ++i)
    {
        EXPECT_EQ (block_table[i]->buffer_left, nullptr);
        EXPECT_EQ (block_table[i]->buffer_right, nullptr);
    }
    for (float* d : engine_state.delay_buffers)
        EXPECT_EQ (d, nullptr);
    EXPECT_EQ (engine_state.unity_buffer, nullptr);
    EXPECT_EQ (engine_state.fft_spec_512, nullptr);
    engine_shutdown();   // a second teardown frees nothing twice
    EXPECT_EQ (fake_releases, 4);
}

TEST (EngineUtility, AcosArgumentsOutsideTheirRangeAreHeld)
{
    EXPECT_FLOAT_EQ (acos_float_clamped (1.0000001f), 0.0f);
    EXPECT_NEAR (acos_float_clamped (-1.5f), 3.14159265f, 1e-6f);
    EXPECT_FLOAT_EQ (acos_float_clamped (std::nanf ("")), 0.0f);
    EXPECT_NEAR (acos_float_clamped (0.0f), 1.5707964f, 1e-6f);
}
