#include "engine/blocks/amp_tone_stack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
amp_tone_stack_output design (int record, float freq, float bass, float mid, float treble, float rate = 48000.0f, int factor = 6)
{
    amp_tone_stack_input in;
    in.record = record;
    in.model_freq = 550.0f;
    in.model_divisor = 1.0f;
    in.tonestack_freq = freq;
    in.bass = bass;
    in.mid = mid;
    in.treble = treble;
    in.sample_rate = rate;
    in.oversampling_factor = factor;
    amp_tone_stack_output out {};
    amp_tone_stack_design (in, out);
    return out;
}
} // namespace

TEST (AmpToneStack, PotTapers)
{
    // A knob at 0 still gives the taper's floor; the tapers reach about 1 at full travel.
    for (int code : { 0, 1, 2, 3, 0x11 })
        EXPECT_FLOAT_EQ (pot_taper (0.0f, code), 0.01f) << code;
    EXPECT_NEAR (pot_taper (1.0f, 1), 1.0f, 1e-3f);
    EXPECT_NEAR (pot_taper (1.0f, 2), 1.0f, 5e-3f);
    EXPECT_NEAR (pot_taper (1.0f, 3), 1.0f, 5e-3f);
    EXPECT_FLOAT_EQ (pot_taper (0.3f, 0), 0.3f);
    EXPECT_NEAR (pot_taper (0.5f, 1), 0.2163f * (std::pow (10.0f, 0.375f) - 1.0f), 1e-5f);
    EXPECT_NEAR (pot_taper (0.5f, 0x11), 1.0f - 0.2163f * (std::pow (10.0f, 0.375f) - 1.0f), 1e-5f);
    EXPECT_FLOAT_EQ (pot_taper (1.0f, 0x11), 1.0f);
}

TEST (AmpToneStack, EveryRecordGivesAFiniteDesignAtEveryKnobCorner)
{
    for (int record = 0; record < AMP_TONE_STACK_COUNT; ++record)
        for (float freq : { 200.0f, 550.0f, 2000.0f })
            for (float b : { 0.0f, 0.5f, 1.0f })
                for (float m : { 0.0f, 1.0f })
                    for (float t : { 0.0f, 1.0f })
                        for (float rate : { 44100.0f, 96000.0f })
                        {
                            const amp_tone_stack_output o = design (record, freq, b, m, t, rate, rate > 48000.0f ? 3 : 6);
                            ASSERT_EQ (o.valid, 1) << record;
                            for (float c : o.biquad6)
                                ASSERT_TRUE (std::isfinite (c)) << record;
                            ASSERT_TRUE (std::isfinite (o.highpass_hz)) << record;
                            ASSERT_GT (o.highpass_hz, 0.0f) << record;
                            ASSERT_FLOAT_EQ (o.biquad6[3], 1.0f);
                            ASSERT_FLOAT_EQ (o.biquad5[3], -o.biquad6[4]);
                        }
}

TEST (AmpToneStack, VintageIgnoresMidAndFrequencyScalesTheCapacitors)
{
    const amp_tone_stack_output a = design (AMP_TONE_STACK_VINTAGE, 550.0f, 0.5f, 0.0f, 0.5f);
    const amp_tone_stack_output b = design (AMP_TONE_STACK_VINTAGE, 550.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_EQ (a.vintage, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (a.biquad6[i], b.biquad6[i]);
    const amp_tone_stack_output c = design (0, 550.0f, 0.5f, 0.0f, 0.5f);
    const amp_tone_stack_output d = design (0, 550.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_NE (c.biquad6[0], d.biquad6[0]);

    // Doubling TONESTACK FREQ halves every capacitor: the network's corners move up an octave.
    const amp_tone_stack_output f1 = design (9, 550.0f, 0.5f, 0.5f, 0.5f);
    const amp_tone_stack_output f2 = design (9, 1100.0f, 0.5f, 0.5f, 0.5f);
    EXPECT_NEAR (f2.highpass_hz / f1.highpass_hz, 2.0f, 1e-3f);
}

TEST (AmpToneStack, ARecordOutsideTheTableIsClampedAndABrokenInputKeepsNothing)
{
    const amp_tone_stack_output last = design (26, 550.0f, 0.5f, 0.5f, 0.5f);
    const amp_tone_stack_output past = design (400, 550.0f, 0.5f, 0.5f, 0.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (last.biquad6[i], past.biquad6[i]);
    EXPECT_EQ (design (3, 0.0f, 0.5f, 0.5f, 0.5f).valid, 0);
}
