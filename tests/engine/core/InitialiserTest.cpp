#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    struct Initialisers : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }
    };

    std::string narrow (const char32_t* s)
    {
        std::string out;
        for (; s != nullptr && *s != 0; ++s)
            out += (char) *s;
        return out;
    }
}

TEST_F (Initialisers, DeclarationsByType)
{
    struct { int id, params, common; float cpu; int tempo; } cases[] = {
        { 110, 25, 13, 10.0f, 0 }, { 113, 53, 17, 6.0f, 1 }, { 141, 55, 0, 0.0f, 1 },
        { 136, 13, 8, 1.0f, 0 }, { 140, 13, 8, 1.0f, 0 }, { 142, 0, 0, 1.0f, 0 }, { 106, 39, 20, 24.0f, 0 },
    };
    for (const auto& c : cases)
    {
        fx_block* b = block_find_by_id (c.id);
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->param_count, c.params) << c.id;
        EXPECT_EQ (b->common_param_index, c.common) << c.id;
        EXPECT_FLOAT_EQ (b->cpu_percent, c.cpu) << c.id;
        EXPECT_EQ (b->tempo_sync, c.tempo) << c.id;
    }
    fx_block* loop = block_find_by_id (136);
    fx_block* out = block_find_by_id (140);
    EXPECT_EQ (loop->set_param, out->set_param);
    EXPECT_NE (loop->process, out->process);
    EXPECT_NE (loop->edit_page, out->edit_page);
    EXPECT_EQ (narrow (loop->name), "EFFECTS LOOP");
    EXPECT_EQ (narrow (block_find_by_id (161)->name), "GRAPHIC EQ 4");
    EXPECT_EQ (narrow (block_find_by_id (200)->name), "SHUNT");
    EXPECT_EQ (narrow (getGen1EmptyBlock()->name), "NONE");
    EXPECT_STREQ (block_find_by_id (139)->short_tag, "GTE");
    EXPECT_STREQ (block_find_by_id (150)->short_tag, "GTE");
    EXPECT_NE (block_find_by_id (139)->short_tag, block_find_by_id (150)->short_tag);
}

TEST_F (Initialisers, ParameterRunsMatchTheStructuredLayout)
{
    // First word of each id's run, as the library's first-generation structured preset has it.
    const int expected[][2] = {
        {100, 435}, {101, 451}, {102, 828}, {103, 845}, {104, 1160}, {105, 1184}, {106, 619}, {107, 658},
        {108, 399}, {109, 417}, {110, 1402}, {111, 1427}, {112, 513}, {113, 566}, {114, 906}, {115, 1033},
        {116, 467}, {117, 490}, {118, 725}, {119, 748}, {120, 862}, {121, 874}, {122, 1208}, {123, 1224},
        {124, 1482}, {125, 1495}, {126, 771}, {127, 1514}, {128, 1452}, {129, 1467}, {130, 1240}, {131, 703},
        {132, 714}, {133, 783}, {134, 799}, {135, 697}, {136, 815}, {137, 886}, {138, 896}, {139, 382},
        {140, 386}, {141, 327}, {143, 1508}, {144, 1521}, {145, 1550}, {146, 1579}, {147, 1629}, {148, 1647},
        {149, 1662}, {150, 1677}, {151, 1690}, {152, 1703}, {153, 1321}, {154, 1713}, {155, 1741}, {156, 1769},
        {157, 1815}, {158, 1965}, {159, 2005}, {160, 1861}, {161, 1878}, {162, 1895}, {163, 1919}, {164, 1943},
        {165, 1954}, {166, 2045}, {167, 2052}, {168, 2059},
    };
    for (const auto& e : expected)
    {
        EXPECT_EQ (preset_run_offset (e[0]), e[1]) << e[0];
        EXPECT_EQ (block_find_by_id (e[0])->params, &preset_words[e[1]]) << e[0];
    }
    EXPECT_EQ (block_find_by_id (142)->params, nullptr);
    int sum = 0;
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        sum += block_table[i]->param_count;
    EXPECT_EQ (sum, 1739);
}

TEST_F (Initialisers, SharedTables)
{
    EXPECT_FLOAT_EQ (volume_taper_table[1][0], 0.0f);
    EXPECT_NEAR (volume_taper_table[1][255], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ (volume_taper_table[0][128], 128.0f / 255.0f);
    EXPECT_NEAR (volume_taper_table[3][255], 1.0f, 1e-6f);
    EXPECT_NEAR (volume_taper_table[3][100], std::pow (volume_taper_table[1][100], 3.0f), 1e-6f);

    const float chord7[4] = { 1.0f, std::pow (2.0f, 3.0f / 12.0f), std::pow (2.0f, 6.0f / 12.0f), std::pow (2.0f, 9.0f / 12.0f) };
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR (resonator_chord_ratios[7][n], chord7[n], 1e-6f);

    EXPECT_EQ (reverb_diffusion_length (48000.0f), 432);
    EXPECT_EQ (reverb_diffusion_length (44100.0f), 384);
    struct { float rate; int length; } chirp[] = { { 48000, 432 }, { 44100, 432 }, { 96000, 864 }, { 88200, 784 }, { 176400, 1088 }, { 192000, 1088 } };
    for (const auto& c : chirp)
    {
        EXPECT_EQ (reverb_chirp_length_for (c.rate), c.length) << c.rate;
        EXPECT_EQ (reverb_resampling_design (c.rate), c.length) << c.rate;
    }
    for (float v : megatap_random_table)
        EXPECT_TRUE (v >= 0.0f && v < 32768.0f / 1073741824.0f);
}

TEST_F (Initialisers, MainOutputSetterAndDefaults)
{
    fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    main_output_state* s = block_state<main_output_state> (out);
    out->set_param (out, 1, MODE_SET, 6.0f);
    out->set_param (out, 5, MODE_SET, 1.0f);
    const float g = (float) std::pow (10.0, s->row_level_db[1] * 0.05);
    EXPECT_FLOAT_EQ (s->left_gain[1], 0.0f);
    EXPECT_FLOAT_EQ (s->right_gain[1], g);
    out->set_param (out, 5, MODE_SET, -1.0f);
    EXPECT_FLOAT_EQ (s->left_gain[1], g);
    EXPECT_FLOAT_EQ (s->right_gain[1], 0.0f);

    out->set_param (out, PARAM_INDEX_BYPASS, MODE_SET, 1.0f);
    EXPECT_EQ (out->bypassed, 1);
    block_load_defaults (out, MODE_SET);
    EXPECT_EQ (out->bypassed, 0);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_FLOAT_EQ (s->row_level_db[r], 0.0f);
        EXPECT_FLOAT_EQ (s->row_pan[r], 0.0f);
    }
    EXPECT_FLOAT_EQ (s->master_gain, 1.0f);
    EXPECT_FLOAT_EQ (s->eq[3].frequency, 500.0f);
    EXPECT_EQ (s->eq[3].type, 6);
}

TEST_F (Initialisers, TypesWithoutTheirFileSaySoPlainly)
{
    // A type whose block file is not linked in has no setter; the checked entry point says so.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (! block_type_available (b->type))
        {
            EXPECT_EQ (b->set_param, nullptr) << b->id;
            EXPECT_EQ (block_set_param_checked (b, 0, MODE_SET, 1.0f), BLOCK_SET_NO_SETTER) << b->id;
        }
    }
    EXPECT_EQ (block_set_param_checked (block_find_by_id (200), 0, MODE_SET, 0), BLOCK_SET_NO_SETTER);
    EXPECT_EQ (block_set_param_checked (getGen1EmptyBlock(), 0, MODE_SET, 0), BLOCK_SET_NO_BLOCK);
    EXPECT_EQ (block_set_param_checked (block_find_by_id (140), 9, MODE_SET, 0), BLOCK_SET_OK);

    // The feedback send loads nothing and keeps its bypass.
    fx_block* send = block_find_by_id (BLOCK_ID_FEEDBACK_SEND);
    send->bypassed = 1;
    block_load_defaults (send, MODE_SET);
    EXPECT_EQ (send->bypassed, 1);
}
