#include "BlockFixture.h"
#include "engine/blocks/pitch.h"
#include "engine/blocks/pitch_tracker.h"

#include <cmath>

namespace
{
struct PitchBlock : BlockTest
{
    fx_block* p = nullptr;
    pitch_block_state* st = nullptr;
    void SetUp() override
    {
        BlockTest::SetUp();
        p = block (130);
        st = state<pitch_block_state> (p);
    }
    float ratio (int voice) const { return st->ratio_minus_1[voice] + 1.0f; }
};
}

TEST_F (PitchBlock, DefaultsRepeatsTempoDirectionAndCustomScale)
{
    pitch_load_defaults (p, MODE_SET);
    EXPECT_EQ (st->repeats, 31);
    EXPECT_EQ (text (55), "INFINITE");
    EXPECT_EQ (st->tempo, 6);
    EXPECT_EQ (text (57), "1/4");
    EXPECT_EQ (st->direction, 1);
    EXPECT_EQ (text (37), "REVERSE");
    EXPECT_EQ (st->custom_count, 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (st->notes[k], k) << k;
    EXPECT_EQ (text (51), "");
    EXPECT_EQ (p->params[28] & 1, p->bypassed);
}

TEST_F (PitchBlock, CrystalsMovesTheTypeBandPass)
{
    const struct { int type; float f, q; } cases[] = { { PITCH_CRYSTALS, 750, 0.05f }, { PITCH_DETUNE, 550, 0.035f },
                                                       { PITCH_ARPEGGIATOR, 550, 0.035f } };
    for (const auto& c : cases)
    {
        set (p, 0, MODE_SET, (float) c.type);
        EXPECT_FLOAT_EQ (st->type_bandpass.frequency, c.f) << c.type;
        EXPECT_FLOAT_EQ (st->type_bandpass.Q, c.q) << c.type;
    }
    EXPECT_EQ (text (0), "ARPEGGIATOR");
}

TEST_F (PitchBlock, UnnamedTypesGetATextInsteadOfAReadPastTheTable)
{
    for (int type : { 10, 25, 39 })
    {
        set (p, 0, MODE_SET, (float) type);
        EXPECT_EQ (text (0), "TYPE " + std::to_string (type));
    }
    set (p, 0, MODE_SET, 60);
    EXPECT_EQ (st->type, 39);
}

TEST_F (PitchBlock, DelayTempoFollowsTheTempoAndSnapsToTheGrid)
{
    engine_tempo_bpm = 120;
    set (p, 32, MODE_SET, 6);             // VOICE1 DLYTEMPO "1/4"
    EXPECT_EQ (text (32), "1/4");
    EXPECT_NEAR (st->delay[0], 0.5f, 0.004f);
    set (p, 16, MODE_SET, 1.7f);          // a set of the delay keeps the tempo-made time
    EXPECT_EQ (p->params[16], 64);
    EXPECT_NEAR (st->delay[0], 0.50394f, 1e-4f);
    engine_tempo_bpm = 20;
    set (p, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0);
    EXPECT_FLOAT_EQ (st->delay[0], 2.0f);
}

TEST_F (PitchBlock, WhammyRatios)
{
    set (p, 0, MODE_SET, PITCH_CL_WHAMMY);
    set (p, 1, MODE_SET, 5);              // "UP|DN 2 OCT"
    EXPECT_EQ (text (1), "UP|DN 2 OCT");
    set (p, 2, MODE_SET, -1);
    EXPECT_NEAR (ratio (0), 0.25f, 1e-5f);
    set (p, 2, MODE_SET, 1);
    EXPECT_NEAR (ratio (0), 4.0f, 1e-4f);
    set (p, 1, MODE_SET, 0);              // "UP 1 OCT" at the top of the sweep
    EXPECT_NEAR (ratio (0), 2.0f, 1e-4f);

    set (p, 0, MODE_SET, PITCH_AD_WHAMMY);
    set (p, 10, MODE_SET, 127);           // START
    set (p, 11, MODE_SET, 139);           // STOP: an octave up
    set (p, 2, MODE_SET, 1);
    EXPECT_NEAR (ratio (0), 2.0f, 1e-4f);
    set (p, 2, MODE_SET, -1);
    EXPECT_NEAR (ratio (0), 1.0f, 1e-5f);
}

TEST_F (PitchBlock, RunTargetSwitchesAboveHalf)
{
    set (p, 211, MODE_TAPERED_SET, 0.5f);
    EXPECT_EQ (st->run, 0);
    EXPECT_EQ (text (56), "OFF");
    set (p, 211, MODE_TAPERED_SET, 0.51f);
    EXPECT_EQ (st->run, 1);
    EXPECT_EQ (text (56), "ON");
}

TEST_F (PitchBlock, CustomNotesStayRisingAndLeaveRoom)
{
    pitch_load_defaults (p, MODE_SET);
    set (p, 45, MODE_SET, 11);            // NOTE 2 with 7 notes: at most 12 - 6 = 6
    EXPECT_EQ (st->notes[1], 6);
    for (int k = 2; k < 7; ++k)
        EXPECT_GT (st->notes[k], st->notes[k - 1]) << k;
    set (p, 45, MODE_SET, 2);
    set (p, 46, MODE_SET, 3);
    const int type = st->type;
    set (p, 46, MODE_STEP_UP, 0);
    EXPECT_EQ (st->notes[2], 4);
    EXPECT_EQ (st->type, type);
    set (p, 81, MODE_SET, 2);             // TONIC D: note texts move with it
    EXPECT_EQ (text (81), "D");
    EXPECT_EQ (text (45), "E");
}

TEST_F (PitchBlock, TrackerNoteTableAndSilence)
{
    pitch_build_note_table (440.0f);
    EXPECT_FLOAT_EQ (pitch_note_frequencies[60], 440.0f);
    EXPECT_EQ (pitch_nearest_note (440.0f), 60);

    pitch_tracker t;
    pitch_tracker_reset (&t, 512);
    t.note = 17;
    t.current_frequency = 123.0f;
    pitch_detect (&t);                    // an all-zero frame is silence
    EXPECT_EQ (t.note, 17);
    EXPECT_EQ (t.current_frequency, 123.0f);
}

TEST_F (PitchBlock, TrackerFindsATone)
{
    pitch_build_note_table (440.0f);
    pitch_tracker t;
    pitch_tracker_reset (&t, 512);
    // The tracker's frame runs at an eighth of the sample rate.
    const double frame_rate = sample_rate / 8.0;
    float samples[576];
    for (int i = 0; i < 576; ++i)
        samples[i] = (float) std::sin (2.0 * M_PI * 220.0 * i / frame_rate);
    pitch_tracker_write (&t, samples, 576);
    pitch_detect (&t);
    EXPECT_NEAR (t.current_frequency, 220.0f, 2.0f);
    EXPECT_EQ (t.note, pitch_nearest_note (t.smoothed_frequency));
}
