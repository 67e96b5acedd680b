#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    struct Lfo : ::testing::Test
    {
        void SetUp() override
        {
            engine_reset_for_tests();
            ASSERT_TRUE (engine_set_rate_and_block (48000.0f, 8));
        }
        static std::vector<float> render (lfo_oscillator& o, int factor = 1)
        {
            std::vector<float> out ((size_t) (block_length * factor), 99.0f);
            lfo_render (&o, out.data(), factor);
            return out;
        }
    };
    constexpr float two_pi = 6.283185307392f;
}

TEST_F (Lfo, PeriodicWaveformsFollowThePhase)
{
    // 12 kHz at 48 kHz: a quarter turn per sample.
    struct Case { int type; float duty; std::vector<float> expected; };
    const Case cases[] = {
        { LFO_SINE, 0.5f, { 0.0f, 2.0f, 0.0f, -2.0f } },
        { LFO_SQUARE, 0.5f, { -2.0f, -2.0f, -2.0f, 2.0f } },
        { LFO_SQUARE, 0.25f, { -2.0f, -2.0f, 2.0f, 2.0f } },
        { LFO_TRIANGLE, 0.5f, { -2.0f, 0.0f, 2.0f, 0.0f } },
        { LFO_SAWTOOTH, 0.5f, { -2.0f, -1.0f, 0.0f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        lfo_oscillator o {};
        o.type = c.type;
        o.rate = 12000.0f;
        o.amplitude = 2.0f;
        o.duty = c.duty;
        const auto out = render (o);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR (out[i], c.expected[i], 1.0e-4f) << "type " << c.type << " duty " << c.duty << " sample " << i;
        EXPECT_GE (o.phase, 0.0f);                    // two turns: stored back, wrapped
        EXPECT_LE (o.phase, two_pi);
        EXPECT_NEAR (std::sin (o.phase), 0.0f, 1.0e-4f);
    }

    // With factor 2 the block is twice as long and the phase step half as large.
    lfo_oscillator o {};
    o.rate = 12000.0f;
    o.amplitude = 1.0f;
    const auto twice = render (o, 2);
    EXPECT_EQ (twice.size(), 16u);
    EXPECT_NEAR (twice[2], 1.0f, 1.0e-5f);
    std::vector<float> untouched (8, 99.0f);
    lfo_render (&o, untouched.data(), 0);
    EXPECT_EQ (untouched[0], 99.0f);
}

TEST_F (Lfo, RandomAndNoiseStayInRangeAndHoldTheirState)
{
    lfo_oscillator random {};
    random.type = LFO_RANDOM;
    random.rate = 10000.0f;                   // wraps at samples 4 and 9
    random.amplitude = 0.5f;
    random.held = 0.25f;
    const auto out = render (random);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (out[(size_t) i], 0.25f) << i;          // held until the phase wraps
    EXPECT_EQ (out[4], out[7]);
    EXPECT_NE (out[4], 0.25f);
    EXPECT_LE (std::fabs (out[4]), 0.5f);

    for (int type : { LFO_WHITE_NOISE, LFO_PINK_NOISE })
    {
        lfo_oscillator o {};
        o.type = type;
        o.amplitude = 1.0f;
        for (int block = 0; block < 50; ++block)
            for (float v : render (o))
            {
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::fabs (v), 1.0f);
            }
        if (type == LFO_PINK_NOISE)
            EXPECT_NE (o.pink[0], 0.0f);   // the filter states persist between blocks
    }

    lfo_oscillator broken {};
    broken.rate = NAN;
    broken.duty = NAN;
    broken.type = LFO_TRIANGLE;
    broken.amplitude = 1.0f;
    for (float v : render (broken))
        EXPECT_TRUE (std::isfinite (v));
}

TEST (CodecPort, WordsGoOutInOrderAsThePortTakesThem)
{
    engine_reset_for_tests();
    codec_control_preset();
    EXPECT_EQ (engine_state.codec_port_data, 0x205);
    EXPECT_EQ (engine_state.codec_port_control & 0x10, 0x10);
    EXPECT_EQ (codec_try_write (0x999), 0);          // busy until the port takes its word
    EXPECT_EQ (engine_state.codec_pending_count, 5);
    for (int i = 0; i < 5; ++i)
        codec_port_acknowledge();
    const std::vector<int> expected = { 0x205, 0x305, 0x206, 0x385, 0x204, 0x340 };
    EXPECT_EQ (std::vector<int> (engine_state.codec_written, engine_state.codec_written + 6), expected);
    EXPECT_EQ (engine_state.codec_pending_count, 0);

    // A full queue refuses a whole pair rather than half of one.
    int accepted = 0;
    for (int i = 0; i < 6; ++i)
        accepted += codec_write_pair (1, i);
    EXPECT_EQ (accepted, 4);                          // the port is busy with its last word: 8 wait
    EXPECT_EQ (engine_state.codec_pending_count, 8);
}

TEST (TempoPage, CursorStepsAndExit)
{
    engine_reset_for_tests();
    panel_mode = 6;
    engine_state.panel_previous_mode = 2;
    EXPECT_EQ (control_page_tempo (3), 0);
    EXPECT_EQ (engine_state.tempo_page_cursor, 2);    // wraps to the last item
    EXPECT_EQ (control_page_tempo (4), 0);
    EXPECT_EQ (engine_state.tempo_page_cursor, 0);

    fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    const int before = control->params[30];
    EXPECT_EQ (control_page_tempo (MODE_STEP_UP), 0);
    if (block_type_available (BLOCK_TYPE_CONTROL))
        EXPECT_NE (control->params[30], before);
    else
        EXPECT_EQ (control->params[30], before);      // no setter yet: nothing is faked

    EXPECT_EQ (control_page_tempo (10), 1);
    EXPECT_EQ (panel_mode, 2);
    EXPECT_EQ (control_page_tempo (99), 0);
}
