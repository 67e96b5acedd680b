#include "Gen2TestProfile.h"

#include "engine/gen2/controllers_gen2.h"

#include <cmath>

namespace
{
    float lfoRate (int k)  { return controllers2_sources().lfo[k].rate; }
    float seqRate()        { return controllers2_sources().sequencer.rate; }
    void set (int index, float value) { engine2_set_param_by_id (141, index, value); }
}

TEST_F (Gen2Test, TempoDivisionsDriveTheRates)
{
    struct Case { int tempo; int division; int param; float expected; };
    const Case cases[] = {
        { 120, 6, 5, 2.0f },     // one beat
        { 120, 14, 5, 0.25f },   // eight beats
        { 120, 12, 35, 8.0f },   // a quarter beat on the sequencer
        { 250, 12, 35, 16.6667f },
        { 250, 29, 35, 25.0f },  // would be 100 Hz
    };
    for (const auto& c : cases)
    {
        controllers2_set_param (nullptr, CONTROL2_TEMPO, 23, (float) c.tempo);
        controllers2_set_param (nullptr, c.param, 23, (float) c.division);
        const float rate = c.param == 35 ? seqRate() : lfoRate (0);
        EXPECT_NEAR (rate, c.expected, 0.01f) << c.tempo << " " << c.division;
    }
}

TEST_F (Gen2Test, UnsyncedLfoKeepsItsManualRateWhenTheTempoChanges)
{
    controllers2_set_param (nullptr, 7, 23, 3.0f);
    const float manual = lfoRate (1);
    controllers2_set_param (nullptr, CONTROL2_TEMPO, 23, 200.0f);
    EXPECT_EQ (lfoRate (1), manual);
    EXPECT_NEAR (manual, 3.0f, 0.01f);
}

TEST_F (Gen2Test, TempoSteppingAndGlobalTempo)
{
    controllers2_set_param (nullptr, CONTROL2_TEMPO, 23, 250.0f);
    controllers2_set_param (nullptr, CONTROL2_TEMPO, 7, 0.0f);
    EXPECT_EQ (block2_get_param_value (141, CONTROL2_TEMPO), 250.0);
    EXPECT_EQ (engine2_globals()[ENGINE2_GLOBAL_TEMPO], 250);

    engine2_globals()[ENGINE2_GLOBAL_TEMPO] = 90;
    controllers2_set_param (nullptr, CONTROL2_TEMPO_SOURCE, 23, 1.0f);
    EXPECT_EQ (controllers2_tempo(), 90.0f);

    set (CONTROL2_TEMPO, 300.0f);  // through the write path the stored word stays in range
    EXPECT_EQ (block2_get_param_value (141, CONTROL2_TEMPO), 250.0);
}

TEST_F (Gen2Test, DescriptorSteppersStoreSixteenBitPositions)
{
    controllers2_set_param (nullptr, 2, 23, 1.0f);
    EXPECT_EQ (block2_get_param_value (141, 2), 65534.0);
    EXPECT_FLOAT_EQ (controllers2_values()[2], 0.5f);
    EXPECT_FLOAT_EQ (controllers2_sources().lfo[0].depth, 0.5f);

    // Raw writes from the editor land on the same grid.
    set (3, 32767.0f);
    EXPECT_NEAR (controllers2_values()[3], 0.5f, 0.0001f);
    set (36, 40.0f);
    EXPECT_EQ (controllers2_sources().sequencer.stages, 16);

    // The run targets: above 0.55 runs, below 0.45 holds, between keeps.
    set (CONTROL2_LFO1_RUN, 0.3f);
    EXPECT_NE (controllers2_sources().lfo[0].flags & CONTROL_LFO_HOLD, 0);
    set (CONTROL2_LFO1_RUN, 0.5f);
    EXPECT_NE (controllers2_sources().lfo[0].flags & CONTROL_LFO_HOLD, 0);
    set (CONTROL2_LFO1_RUN, 0.9f);
    EXPECT_EQ (controllers2_sources().lfo[0].flags & CONTROL_LFO_HOLD, 0);
}

TEST_F (Gen2Test, PrepareRefreshesControlsWithoutReloadingDefaults)
{
    controllers2_set_param (nullptr, CONTROL2_TEMPO, 23, 140.0f);
    controllers2_set_param (nullptr, 14, 23, 1.0f);
    engine2_prepare_for (96000.0f, 512);
    EXPECT_EQ (controllers2_tempo(), 140.0f);
    const float expected = std::exp (-1.0f / ((96000.0f / 512.0f) * 0.3f * controllers2_values()[14]));
    EXPECT_NEAR (controllers2_sources().adsr[0].attack_pair[0], expected, 1e-5f);
    engine2_prepare_for (48000.0f, 256);
}
