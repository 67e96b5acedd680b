#include "engine/core/engine.h"
#include "engine/blocks/reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct ReverbBlock : ::testing::Test
{
    fx_block* reverb = nullptr;
    reverb_state* s = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        reverb = block_find_by_id (110);
        ASSERT_NE (reverb, nullptr);
        s = reverb_of (reverb);
    }
    void set (int index, float value, int mode = MODE_SET) { reverb->set_param (reverb, index, mode, value); }
    std::string text (int index) const { return param_text_at (index); }
};

float lin (float min, float max) { return (max - min) / 254.0f; }
float logr (float min, float max) { return std::pow (max / min, 1.0f / 254.0f) - 1.0f; }
} // namespace

TEST_F (ReverbBlock, DefaultsAreTheMediumRoomPreset)
{
    block_load_defaults (reverb, MODE_SET);
    EXPECT_EQ (s->type, 1);
    EXPECT_EQ (text (REVERB_TYPE), "MD ROOM");
    EXPECT_NEAR (s->time, 2.2f, lin (0.1f, 20.0f));
    EXPECT_NEAR (s->size, 0.35f, lin (0.01f, 1.0f));
    EXPECT_NEAR (s->hicut / 9000.0f, 1.0f, logr (200, 20000));
    EXPECT_FLOAT_EQ (s->lowcut, 20.0f);
    EXPECT_NEAR (s->hfratio / 0.2f, 1.0f, logr (0.05f, 0.5f));
    EXPECT_NEAR (s->early_level, -14.0f, lin (-40, 10));
    EXPECT_NEAR (s->reverb_level, -3.0f, lin (-40, 10));
    EXPECT_NEAR (s->pre_delay, 0.03f, lin (0, 0.25f));
    EXPECT_NEAR (s->tail_delay, 0.03f, lin (0, 0.25f));
    EXPECT_EQ (s->density, 6);
    EXPECT_EQ (s->num_springs, 3);
    EXPECT_EQ (s->reverb_class, 1);
    EXPECT_FLOAT_EQ (reverb->cpu_percent, 10.0f);
    EXPECT_NEAR (reverb->mix, 0.2f, 1.0f / 254.0f);
    EXPECT_EQ (reverb->param_count, 25);
    EXPECT_EQ (reverb->common_param_index, 13);
}

TEST_F (ReverbBlock, TypeWithModeZeroChangesOnlyTheClass)
{
    const float time = s->time, size = s->size;
    reverb->params[REVERB_TYPE] = 16;
    set (REVERB_TYPE, 0.0f, MODE_REFRESH);
    EXPECT_EQ (s->reverb_class, 5);
    EXPECT_FLOAT_EQ (reverb->cpu_percent, 5.0f);
    EXPECT_EQ (text (REVERB_TYPE), "MD SPRING");
    EXPECT_FLOAT_EQ (s->time, time);
    EXPECT_FLOAT_EQ (s->size, size);
}

TEST_F (ReverbBlock, SwitchingToOrFromASpringClearsTheBlocksLines)
{
    std::vector<float> storage (64, 1.0f);
    delay_line line {};
    delay_line_register (reverb, &line, storage.data(), 64);
    reverb->in_use = 1;

    set (REVERB_TYPE, 0.0f);  // SM ROOM
    std::fill (storage.begin(), storage.end(), 1.0f);
    set (REVERB_TYPE, 5.0f);  // LG HALL: room to hall keeps the lines
    EXPECT_FLOAT_EQ (storage[10], 1.0f);
    set (REVERB_TYPE, 15.0f); // SM SPRING
    EXPECT_FLOAT_EQ (storage[10], 0.0f);
    engine_state.delay_line_count = 0;
}

TEST_F (ReverbBlock, LowCutStaysUnderTheHighCut)
{
    set (REVERB_HICUT, 1500.0f);
    set (REVERB_LOWCUT, 2000.0f);
    EXPECT_NEAR (s->band_high, s->hicut, 1e-3f);
    EXPECT_NEAR (s->band_low, s->hicut - 100.0f, 1e-3f);
    EXPECT_NEAR (s->band_filter.frequency, std::sqrt (s->band_low * s->band_high), 0.05f);
    EXPECT_TRUE (std::isfinite (s->band_filter.section1[0]));
}

TEST_F (ReverbBlock, DecayGainsPerLine)
{
    set (REVERB_TIME, 2.0f);
    set (REVERB_HFRATIO, 0.5f);
    s->time = 2.0f;
    s->hfratio = 0.5f;
    s->line_lengths[0] = 4800;
    s->line_lengths[1] = 0;
    reverb_update_delays (reverb);
    const float g0 = std::pow (10.0f, -0.15f), gN = std::pow (10.0f, -0.3f);
    const float l = (g0 - gN) / (g0 + gN);
    EXPECT_NEAR (s->damping[0][0], l, 1e-6f);
    EXPECT_NEAR (s->damping[0][1], (1.0f - l) * g0, 1e-6f);
    // The one-pole loop filter has gain g0 at 0 Hz and gN at half the rate.
    EXPECT_NEAR (s->damping[0][1] / (1.0f - l), g0, 1e-6f);
    EXPECT_NEAR (s->damping[0][1] / (1.0f + l), gN, 1e-6f);
    // A line of zero length never decays.
    EXPECT_NEAR (s->damping[0][3], 1.0f, 1e-6f);
    // Tone correction: gain 1 at DC.
    const float* t = s->tone_correction.section1;
    EXPECT_NEAR ((t[0] + t[1]) / (1.0f - t[2]), 1.0f, 1e-5f);
}

TEST_F (ReverbBlock, RoomModelLineLengths)
{
    s->size = 1.0f;
    s->reverb_class = 0;
    reverb_set_room_dimensions (reverb);
    EXPECT_EQ (s->line_lengths[15], 5000);
    EXPECT_EQ (s->line_lengths[14], 5100);
    EXPECT_EQ (s->line_lengths[11], 6494);
    for (int k = 0; k < REVERB_REFLECTIONS; ++k)
    {
        EXPECT_EQ (s->reflections_left[k].delay, s->reflections_right[k].delay);
        EXPECT_FLOAT_EQ (s->reflections_left[k].gain, s->reflections_right[k].gain);
        EXPECT_GT (s->reflections_left[k].gain, 0.0f);
    }

    s->size = 0.5f;
    s->reverb_class = 5;
    reverb_set_room_dimensions (reverb);
    float v = 0.5f * 6500.0f;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (s->line_lengths[i], (int) v) << i;
        v *= 1.206f;
    }
    for (int k = 0; k < REVERB_REFLECTIONS; ++k)
    {
        EXPECT_EQ (s->reflections_left[k].delay, 32);
        EXPECT_FLOAT_EQ (s->reflections_left[k].gain, 0.0f);
    }

    // Rooms of the other shapes take their lengths from the room's modes: sample_rate / f.
    s->reverb_class = 1;
    s->size = 1.0f;
    reverb_set_room_dimensions (reverb);
    EXPECT_EQ (s->line_lengths[0], (int) (sample_rate / 175.0f * 50.0f));
}

TEST_F (ReverbBlock, ChirpLengthAndScalePerRate)
{
    struct Case { float rate; int length; float scale; };
    const Case cases[] = {
        { 48000, 432, 0.066f }, { 96000, 864, 0.022f }, { 88200, 784, 0.025f }, { 44100, 432, 0.066f },
        { 176400, 1088, 0.066f }, { 192000, 1088, 0.066f },
    };
    for (const Case& c : cases)
    {
        engine_set_rate_and_block (c.rate, 256);
        EXPECT_EQ (engine_state.reverb_chirp_length, c.length) << c.rate;
        EXPECT_EQ (s->diffusion_length[0], c.length) << c.rate;
        EXPECT_EQ (s->diffusers[5].tap_count, c.length) << c.rate;
        const double cc = std::max (1.0, c.rate / 48000.0), d = std::min (c.rate / 12.0, 4000.0);
        const double e = std::min (1.0 / c.rate, 1.0 / 48000.0);
        const double t = 4.0 * e * 100;
        EXPECT_NEAR (reverb_chirp[100], std::sin (3.141592653696 * (d / (0.024 * cc)) * t * t) * c.scale, 1e-5) << c.rate;
    }
}

TEST_F (ReverbBlock, ModulationTargetsAndSpringTone)
{
    set (203, 0.5f, MODE_TAPERED_SET);
    EXPECT_NEAR (s->time, 0.1f + 19.9f * 0.5f, 1e-4f);
    set (204, 0.25f, MODE_TAPERED_SET);
    EXPECT_NEAR (s->input_gain, 0.25f, 1e-6f);
    set (REVERB_TONE, 6.0f);
    EXPECT_NEAR (s->spring_tone_filter.gain, 6.0f, 12.0f / 254.0f);
    EXPECT_EQ (s->spring_tone_filter.type, 6);
    set (PARAM_INDEX_BYPASS, 1.0f);
    EXPECT_EQ (reverb->params[REVERB_BYPASS], 1);
    EXPECT_EQ (reverb->bypassed, 1);
}

TEST_F (ReverbBlock, OlderPresetFormatsScaleThePreDelayAndRetakeTheTypeRow)
{
    set (REVERB_TYPE, 4.0f);  // MD HALL
    set (REVERB_PREDELAY, 0.25f);
    set (REVERB_EARLYLEVEL, 5.0f);
    set (REVERB_TIME, 7.0f);
    engine_state.device_firmware_version = 8;
    reverb_ops.upgrade_format (reverb, 52);
    EXPECT_NEAR (s->early_level, 5.0f, 0.2f) << "firmware 8 does not take the row again";
    reverb_ops.upgrade_format (reverb, 51);
    EXPECT_NEAR (s->pre_delay, 0.05f, 0.25f / 254.0f);
    engine_state.device_firmware_version = 9;
    reverb_ops.upgrade_format (reverb, 52);
    EXPECT_NEAR (s->early_level, -14.0f, 0.2f);
    EXPECT_NEAR (s->pre_delay, 0.03f, 0.25f / 254.0f);
    EXPECT_NEAR (s->time, 7.0f, 0.1f) << "TIME is not part of the upgrade";
}
