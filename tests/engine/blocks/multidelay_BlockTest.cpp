#include "BlockFixture.h"
#include "engine/blocks/multidelay.h"
#include "engine/core/engine_prepare.h"

#include <vector>

namespace
{
struct MultidelayBlock : BlockTest
{
    fx_block* md = nullptr;
    multidelay_block_state* st = nullptr;
    void SetUp() override
    {
        BlockTest::SetUp();
        md = block (114);
        st = state<multidelay_block_state> (md);
    }
};
}

TEST_F (MultidelayBlock, DefaultsLeaveQuadTapAtFivePercentAndTapTempo120)
{
    multidelay_load_defaults (md, MODE_SET);
    EXPECT_EQ (st->type, MULTIDELAY_QUAD_TAP);
    EXPECT_EQ (text (35), "QUAD-TAP");
    EXPECT_EQ (md->cpu_percent, 5.0f);
    EXPECT_EQ (st->tap_tempo, 120);
}

TEST_F (MultidelayBlock, TempoDivisionDrivesVoiceTimeAndClamps)
{
    engine_tempo_bpm = 120;
    set (md, 4, MODE_SET, 6);            // TEMPO 1 = "1/4"
    EXPECT_EQ (text (4), "1/4");
    EXPECT_NEAR (st->time[0], 0.5f, 0.004f);

    engine_tempo_bpm = 20;               // the division now lasts 3 s
    set (md, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0);
    EXPECT_FLOAT_EQ (st->time[0], 2.4f);
    set (md, 0, MODE_REFRESH, 0);
    EXPECT_LE (st->time[0], 2.0f);
    EXPECT_EQ (md->params[0], 254);
}

TEST_F (MultidelayBlock, QuadTapHoldsTheFeedbackSumAtOne)
{
    set (md, 35, MODE_SET, MULTIDELAY_QUAD_TAP);
    set (md, 15, MODE_SET, 0.0f);
    for (int i = 0; i < 3; ++i)
        set (md, 12 + i, MODE_SET, 0.4f);
    set (md, 15, MODE_SET, 0.5f);
    EXPECT_EQ (st->feedback[3], 0.0f);
    EXPECT_LE (st->feedback[0] + st->feedback[1] + st->feedback[2] + st->feedback[3], 1.0f + 1e-5f);

    // Other modes leave the feedbacks alone.
    set (md, 35, MODE_SET, MULTIDELAY_PLEX_DELAY);
    set (md, 15, MODE_SET, 0.5f);
    EXPECT_NEAR (st->feedback[3], 0.5f, 0.003f);
}

TEST_F (MultidelayBlock, DelayTimeIsLimitedByTapsAndLayout)
{
    multidelay_load_defaults (md, MODE_SET);
    struct Case { int stereo; int taps; float request; float limit; } cases[] = {
        { 1, 10, 2.0f, 0.5f }, { 0, 1, 9.5f, 9.5f }, { 0, 1, 10.0f, 10.0f }, { 0, 4, 5.0f, 2.5f } };
    for (const auto& c : cases)
    {
        set (md, 76, MODE_SET, (float) c.stereo);
        set (md, 83, MODE_SET, (float) c.taps);
        set (md, 77, MODE_SET, c.request);
        EXPECT_NEAR (st->delay_time, c.limit, 0.002f) << c.stereo << " " << c.taps;
    }
    EXPECT_EQ (text (76), "MONO");
}

TEST_F (MultidelayBlock, TapRunSkipsZeroTimesAndSaturatesAtTenSeconds)
{
    multidelay_load_defaults (md, MODE_SET);
    set (md, 35, MODE_SET, MULTIDELAY_RHYTHM_TAP);
    const float times[10] = { 2, 0, 3, 4, 2, 0, 0, 0, 0, 0 };
    for (int k = 0; k < 10; ++k)
        set (md, 93 + 2 * k, MODE_SET, times[k]);
    EXPECT_TRUE (st->taps[0].active);
    EXPECT_FALSE (st->taps[1].active);
    EXPECT_NEAR (st->taps[2].cumulative, 5.0f, 0.01f);
    EXPECT_TRUE (st->taps[2].active);
    EXPECT_NEAR (st->taps[3].cumulative, 9.0f, 0.01f);
    EXPECT_FLOAT_EQ (st->taps[4].cumulative, 10.0f);
    EXPECT_FALSE (st->taps[4].active);
    EXPECT_EQ (text (93), "2000 ms");
    EXPECT_EQ (text (95), "OFF");
}

TEST_F (MultidelayBlock, LowCutStaysBelowHighCut)
{
    set (md, 90, MODE_SET, 1000);
    set (md, 89, MODE_SET, 2000);
    EXPECT_NEAR (st->low_cut, st->high_cut - 100.0f, 0.01f);
}

TEST_F (MultidelayBlock, LfoRateLowestStepFollowsLfoOne)
{
    set (md, 24, MODE_SET, 0);
    set (md, 20, 28, 0);
    EXPECT_EQ (text (20), "LFO1 SYNC");
    EXPECT_EQ (st->lfos[0].synced, 1);
    set (md, 20, 28, 100);
    EXPECT_EQ (st->lfos[0].synced, 0);
}

TEST_F (MultidelayBlock, TenTapStereoSpreadsTapsAndTexts)
{
    multidelay_load_defaults (md, MODE_SET);
    set (md, 76, MODE_SET, 1);
    set (md, 83, MODE_SET, 10);
    set (md, 35, MODE_SET, MULTIDELAY_TEN_TAP);
    set (md, 77, MODE_SET, 0.4f);
    EXPECT_NEAR (st->taps[9].cumulative, 4.0f, 0.02f);
    EXPECT_TRUE (st->taps[9].active);
    // SPREAD shape "CONSTANT" with alpha 0 puts every tap at -1 (hard left).
    set (md, 87, MODE_SET, 0);
    set (md, 88, MODE_SET, 0);
    EXPECT_FLOAT_EQ (st->taps[0].pan, -1.0f);
}

TEST_F (MultidelayBlock, FineTimesSurviveARawStepRoundTrip)
{
    // The document reads every stored word and writes it back as a raw step, word by word.
    multidelay_load_defaults (md, MODE_SET);
    set (md, 83, MODE_SET, 1);
    set (md, 77, MODE_SET, 1.234f);
    set (md, 97, MODE_SET, 3.21f);
    const int32_t words[4] = { md->params[77], md->params[78], md->params[97], md->params[98] };
    const float delay = st->delay_time, tap = st->taps[2].time;
    set (md, 77, MODE_SET, 5.0f);
    set (md, 97, MODE_SET, 0.1f);
    const int indices[4] = { 77, 78, 97, 98 };
    for (int i = 0; i < 4; ++i)
        set (md, indices[i], 28, (float) words[i]);
    EXPECT_FLOAT_EQ (st->delay_time, delay);
    EXPECT_FLOAT_EQ (st->taps[2].time, tap);
    EXPECT_EQ (md->params[78], words[1]);
}

TEST_F (MultidelayBlock, DelayMemoryHoldsEitherLayoutAndFollowsTheRate)
{
    auto listed = [] (const delay_line* l) {
        int n = 0;
        for (int i = 0; i < engine_state.delay_line_count; ++i)
            n += engine_state.delay_line_list[i] == l ? 1 : 0;
        return n;
    };
    std::vector<float> block_in ((size_t) block_length, 0.5f);
    for (float rate : { 48000.0f, 96000.0f })
    {
        ASSERT_TRUE (engine_set_rate_and_block (rate, 256) || sample_rate == rate);
        ASSERT_NE (st->memory, nullptr);
        EXPECT_EQ (st->memory_capacity, 2 * (int) (rate * 5.01f));
        set (md, 76, MODE_SET, 0);
        EXPECT_EQ (st->line_count, 1);
        EXPECT_EQ (st->lines[0].length, (int) (rate * 10.01f));
        EXPECT_EQ (st->lines[0].storage, st->memory);
        EXPECT_EQ (st->lines[1].storage, nullptr);
        set (md, 76, MODE_SET, 1);
        set (md, 76, MODE_SET, 1);
        EXPECT_EQ (st->line_count, 2);
        for (const delay_line& l : st->lines)
        {
            EXPECT_EQ (l.length, (int) (rate * 5.01f));
            EXPECT_EQ (l.owner, md);
            EXPECT_LE (l.storage + l.length, st->memory + st->memory_capacity);
            EXPECT_EQ (listed (&l), 1);
        }
        EXPECT_EQ (st->lines[1].storage, st->lines[0].storage + st->lines[0].length);
        // A whole pass of writes wraps inside each line (the sanitiser build catches a stray one).
        for (int pass = 0; pass <= st->lines[0].length / block_length; ++pass)
            for (delay_line& l : st->lines)
                delay_line_write (&l, block_in.data());
    }
    // A rate changed behind the preparation's back shortens the lines rather than overrun.
    const float prepared = sample_rate;
    sample_rate = prepared * 2.0f;
    set (md, 76, MODE_SET, 1);
    EXPECT_LE (st->line_count * st->line_length, st->memory_capacity);
    sample_rate = prepared;
    engine_teardown();
    EXPECT_EQ (st->memory, nullptr);
    EXPECT_EQ (st->lines[0].storage, nullptr);
}
