#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    struct FilterDesign : ::testing::Test
    {
        void SetUp() override
        {
            engine_reset_for_tests();
            sample_rate = 48000.0f;
            sample_period = 1.0f / 48000.0f;
        }
    };

    bool all_finite (const filter_record& f)
    {
        for (int i = 0; i < 6; ++i)
            if (! std::isfinite (f.section1[i]) || ! std::isfinite (f.section2[i]) || ! std::isfinite (f.raw1[i]) || ! std::isfinite (f.raw2[i]))
                return false;
        return true;
    }
}

TEST_F (FilterDesign, CookbookVectors)
{
    biquad_coefficients d {};
    biquad_bandpass (&d, 1.0f, 12000.0f);
    EXPECT_NEAR (d.b0, 0.5f, 1e-6f);
    EXPECT_NEAR (d.b1, 0.0f, 1e-6f);
    EXPECT_NEAR (d.b2, -0.5f, 1e-6f);
    EXPECT_NEAR (d.a0, 1.5f, 1e-6f);
    EXPECT_NEAR (d.a1, 0.0f, 1e-6f);
    EXPECT_NEAR (d.a2, 0.5f, 1e-6f);

    biquad_lowpass (&d, 0.707f, 12000.0f);
    EXPECT_NEAR (d.b0, 0.5f, 1e-6f);
    EXPECT_NEAR (d.b1, 1.0f, 1e-6f);
    EXPECT_NEAR (d.a1, 0.0f, 1e-6f);

    biquad_peaking (&d, 0.0f, 2.0f, 1000.0f);
    EXPECT_EQ (d.b0, d.a0);
    EXPECT_EQ (d.b1, d.a1);
    EXPECT_EQ (d.b2, d.a2);

    // A low-pass at 100 Hz: the cookbook values at w0 = 2 pi 100 / 48000.
    biquad_lowpass (&d, 0.707f, 100.0f);
    const double w0 = 6.283185307392 * 100.0 / 48000.0;
    const double alpha = std::sin (w0) / (2.0 * 0.707);
    EXPECT_NEAR (d.b0, (1.0 - std::cos (w0)) / 2.0, 1e-7);
    EXPECT_NEAR (d.a0, 1.0 + alpha, 1e-6);
    EXPECT_NEAR (d.a1, -2.0 * std::cos (w0), 1e-6);
}

TEST_F (FilterDesign, RecordsStoreRawAndNormalisedSlots)
{
    filter_record f {};
    f.type = 0;
    filter_update (&f);
    const float unity_raw[6] = { 1, 0, 0, 1, 0, 0 }, unity_slot[6] = { 1, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (f.raw1[i], unity_raw[i]);
        EXPECT_EQ (f.raw2[i], unity_raw[i]);
        EXPECT_EQ (f.section1[i], unity_slot[i]);
        EXPECT_EQ (f.section2[i], unity_slot[i]);
    }

    f.type = 1; f.Q = 0.707f; f.frequency = 1000.0f;
    filter_update_section (&f, 1);
    EXPECT_EQ (f.raw1[0], 1.0f);           // slot 1 untouched
    EXPECT_NE (f.raw2[0], 1.0f);
    EXPECT_EQ (f.section2[5], f.raw2[3]);  // the slot keeps the raw a0

    filter_set_bandpass_edges (&f, 200.0f, 800.0f);
    EXPECT_EQ (f.type, 2);
    EXPECT_NEAR (f.frequency, 400.0f, 1e-3f);
    EXPECT_NEAR (f.Q, 400.0f / 600.0f, 1e-5f);

    biquad_coefficients a {}, b {};
    biquad_lowpass (&a, 0.7f, 500.0f);
    biquad_highpass (&b, 0.7f, 500.0f);
    biquad_store_pair (&f, &a, &b);
    EXPECT_NE (f.section1[0], f.section2[0]);
    EXPECT_EQ (f.raw1[0], a.b0);
    EXPECT_EQ (f.raw2[0], b.b0);
}

TEST_F (FilterDesign, DegenerateInputsNeverReachAFilterAsNaN)
{
    filter_record f {};
    f.type = 2; f.Q = 1.0f; f.frequency = 1000.0f;
    filter_update (&f);
    const filter_record before = f;
    filter_set_bandpass_edges (&f, 500.0f, 500.0f);     // equal edges: previous design kept
    filter_set_bandpass_edges (&f, 800.0f, 200.0f);     // crossed edges likewise
    EXPECT_EQ (0, std::memcmp (&f, &before, sizeof f));

    for (float q : { 0.0f, -1.0f, std::nanf ("") })
    {
        f.type = 1; f.Q = q; f.frequency = 1000.0f;
        filter_update (&f);
        EXPECT_TRUE (all_finite (f)) << q;
    }
    f.type = 99;
    filter_update (&f);
    EXPECT_EQ (f.raw1[0], 1.0f);    // no such type: a pass-through
}

TEST_F (FilterDesign, FirstOrderSections)
{
    first_order_record r {};
    r.kind = 0;
    r.frequency = 100.0f;
    filter_design (&r);
    const float K = (float) std::tan (3.141592653696 * 100.0 / 48000.0);
    EXPECT_NEAR (K, 0.006545f, 1e-6f);
    EXPECT_FLOAT_EQ (r.raw1[0], K);
    EXPECT_FLOAT_EQ (r.raw1[2], K + 1.0f);
    EXPECT_FLOAT_EQ (r.raw1[3], K - 1.0f);
    EXPECT_NEAR (r.section1[0], K / (K + 1), 1e-7f);
    EXPECT_NEAR (r.section1[2], (1 - K) / (K + 1), 1e-6f);

    first_order_record untouched {};
    untouched.kind = 2;
    untouched.raw1[0] = 7.0f;
    filter_design (&untouched);
    EXPECT_EQ (untouched.raw1[0], 7.0f);
}

TEST_F (FilterDesign, WindowedSincTablesSumAsDesigned)
{
    float taps[144];
    for (int window : { 0, 1, 2, 3 })
    {
        fir_design_windowed_sinc (0.1f, 32, window, 1, taps);
        float s = 0;
        for (int i = 0; i < 32; ++i)
            s += taps[i];
        EXPECT_NEAR (s, 1.0f, 1e-5f) << window;
        EXPECT_NEAR (taps[3], taps[28], 1e-6f);   // symmetric
    }
    float interp = 0;
    for (int i = 0; i < oversampled_tap_count; ++i)
        interp += interp_fir_taps[i];
    EXPECT_NEAR (interp, (float) oversampling_factor, 1e-4f);
    for (int p : { 0, 100, 511 })
    {
        float row = 0;
        for (int j = 0; j < 16; ++j)
            row += fractional_delay_table[p][j];
        EXPECT_NEAR (row, 1.0f, 1e-5f);
    }
}
