#include "engine/core/engine.h"
#include "platform/dsp/DspPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST (DspPrimitives, BuffersAreAlignedAndCleared)
{
    float* p = dsp_malloc_float (37);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (p) % 64, 0u);
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ (p[i], 0.0f);
    dsp_set_float (2.5f, p, 37);
    EXPECT_EQ (p[36], 2.5f);
    dsp_ramp_float (p, 4, 1.0f, 0.5f);
    EXPECT_EQ (p[3], 2.5f);
    dsp_free (p);
    EXPECT_EQ (dsp_malloc_float (0), nullptr);
    dsp_free (nullptr);
}

TEST (DspPrimitives, LargeBuffersAreClearedAndAlignedAndTheSparseClearLeavesNothingBehind)
{
    // Sizes either side of where buffers come from the system instead of the heap.
    for (int count : { 1000, 65536, 65537, 3 * 65536 + 5 })
    {
        float* p = dsp_malloc_float (count);
        ASSERT_NE (p, nullptr) << count;
        EXPECT_EQ (reinterpret_cast<uintptr_t> (p) % 64, 0u) << count;
        bool clear = true;
        for (int i = 0; i < count; ++i)
            clear = clear && p[i] == 0.0f;
        EXPECT_TRUE (clear) << count;

        // Values in the first, a middle and the last stretch, and a negative zero.
        for (int i : { 0, count / 2, count - 1 })
            p[i] = 1.5f;
        p[count / 3] = -0.0f;
        dsp_zero_float_sparse (p, count);
        for (int i = 0; i < count; ++i)
            if (p[i] != 0.0f || std::signbit (p[i]))
            {
                ADD_FAILURE() << "word " << i << " of " << count << " is not cleared";
                break;
            }
        dsp_free (p);
    }
    dsp_zero_float_sparse (nullptr, 10);
}

TEST (DspPrimitives, TheSparseClearOfAPieceOfALargeBufferLeavesItsNeighboursAlone)
{
    // A line laid over part of a buffer: its ends fall inside pages that hold other words too.
    const int count = 5 * 65536;
    float* p = dsp_malloc_float (count);
    ASSERT_NE (p, nullptr);
    struct Piece { int from, length; };
    for (const Piece piece : { Piece { 3, count - 7 }, Piece { 1024, 2048 }, Piece { 1000, 1500 }, Piece { 5, 100 }, Piece { 0, count } })
    {
        SCOPED_TRACE (std::to_string (piece.from) + "+" + std::to_string (piece.length));
        for (int i = 0; i < count; ++i)
            p[i] = (float) (i % 7) + 1.0f;
        dsp_zero_float_sparse (p + piece.from, piece.length);
        int wrong = -1;
        for (int i = 0; i < count && wrong < 0; ++i)
        {
            const bool inside = i >= piece.from && i < piece.from + piece.length;
            const float expected = inside ? 0.0f : (float) (i % 7) + 1.0f;
            if (p[i] != expected || std::signbit (p[i]))
                wrong = i;
        }
        EXPECT_EQ (wrong, -1) << "word " << wrong << " is " << (wrong >= 0 ? p[wrong] : 0.0f);
    }
    dsp_free (p);
}

TEST (DspPrimitives, BiquadStateNormalisesByA0AndTakesNewTapsInPlace)
{
    // y = (0.5 x + 0.5 x[-1]) with a0 = 2 given unnormalised: b = (1, 1, 0), a = (2, 0, 0).
    const float raw[6] = { 1, 1, 0, 2, 0, 0 };
    dsp_iir_state* s = dsp_iir_create_biquad (raw);
    ASSERT_NE (s, nullptr);
    const float in[4] = { 1, 0, 0, 0 };
    float out[4];
    dsp_iir_process (s, in, out, 4);
    EXPECT_FLOAT_EQ (out[0], 0.5f);
    EXPECT_FLOAT_EQ (out[1], 0.5f);
    EXPECT_FLOAT_EQ (out[2], 0.0f);

    // One-pole feedback: y = x + 0.5 y[-1] written as a1 = -0.5.
    const float feedback[6] = { 1, 0, 0, 1, -0.5f, 0 };
    dsp_iir_set_taps (s, feedback);
    dsp_iir_reset (s);
    dsp_iir_process (s, in, out, 4);
    EXPECT_FLOAT_EQ (out[3], 0.125f);
    dsp_iir_free (s);

    const float first[4] = { 1, -1, 2, 0 };   // (x - x[-1]) / 2
    dsp_iir_state* f = dsp_iir_create_first_order (first);
    dsp_iir_process (f, in, out, 2);
    EXPECT_FLOAT_EQ (out[0], 0.5f);
    EXPECT_FLOAT_EQ (out[1], -0.5f);
    dsp_iir_free (f);
}

TEST (DspPrimitives, FirStatesSingleAndMultiRate)
{
    const float taps[3] = { 1, 2, 3 };
    dsp_fir_state* s = dsp_fir_create (taps, 3);
    const float in[4] = { 1, 0, 0, 1 };
    float out[4];
    dsp_fir_process (s, in, out, 4);
    EXPECT_EQ (out[0], 1); EXPECT_EQ (out[1], 2); EXPECT_EQ (out[2], 3); EXPECT_EQ (out[3], 1);
    const float other[3] = { 0, 0, 1 };
    EXPECT_TRUE (dsp_fir_set_taps (s, other));
    dsp_fir_free (s);

    // Up by 2 with taps (1, 1): each input sample appears twice.
    const float hold[2] = { 1, 1 };
    dsp_fir_state* up = dsp_fir_create_multirate (hold, 2, 2, 1);
    const float x[3] = { 1, 2, 3 };
    float y[6];
    dsp_fir_process (up, x, y, 3);
    const float expected_up[6] = { 1, 1, 2, 2, 3, 3 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (y[i], expected_up[i]);
    dsp_fir_free (up);

    // Down by 2 with a unit tap keeps samples 0, 2, 4.
    const float unit[1] = { 1 };
    dsp_fir_state* down = dsp_fir_create_multirate (unit, 1, 1, 2);
    const float z[6] = { 1, 2, 3, 4, 5, 6 };
    float w[3];
    dsp_fir_process (down, z, w, 6);
    EXPECT_EQ (w[0], 1); EXPECT_EQ (w[1], 3); EXPECT_EQ (w[2], 5);
    dsp_fir_free (down);
}

TEST (DspPrimitives, FftRoundTripAndKaiserWindow)
{
    for (int order : { 9, 10 })
    {
        dsp_fft_spec* s = dsp_fft_create (order);
        const int n = dsp_fft_size (s);
        std::vector<float> x (n), spectrum (n + 2), back (n);
        for (int i = 0; i < n; ++i)
            x[i] = (float) std::sin (0.1 * i) + (i % 7 == 0 ? 0.5f : 0.0f);
        dsp_fft_forward (s, x.data(), spectrum.data());
        dsp_fft_inverse (s, spectrum.data(), back.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (back[i], x[i], 1e-4f);
        dsp_fft_free (s);
    }
    EXPECT_EQ (dsp_fft_create (0), nullptr);

    float w[9];
    dsp_set_float (1.0f, w, 9);
    dsp_window_kaiser (w, 9, 0.12f);
    const double centre = 4.0;
    EXPECT_FLOAT_EQ (w[4], (float) (dsp_bessel_i0 (0.12 * centre) / dsp_bessel_i0 (0.12 * centre)));
    EXPECT_NEAR (w[0], 1.0 / dsp_bessel_i0 (0.48), 1e-7);
    EXPECT_FLOAT_EQ (w[1], w[7]);
}

TEST (DspPrimitives, FiveByFiveMatrices)
{
    const float a[25] = { 4, 1, 0, 0, 0,  1, 4, 1, 0, 0,  0, 1, 4, 1, 0,  0, 0, 1, 4, 1,  0, 0, 0, 1, 4 };
    float inv[25], product[25];
    ASSERT_TRUE (dsp_mat5_invert (a, inv));
    dsp_mat5_multiply (a, inv, product);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_NEAR (product[r * 5 + c], r == c ? 1.0f : 0.0f, 1e-6f);

    float t[25];
    const float b[25] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };
    dsp_mat5_transpose (b, t);
    EXPECT_EQ (t[1], 5.0f);
    EXPECT_EQ (t[5], 1.0f);

    const float v[5] = { 1, 0, 0, 0, 1 };
    float out[5];
    dsp_mat5_vector (b, v, out);
    EXPECT_EQ (out[0], 4.0f);
    EXPECT_EQ (out[4], 44.0f);

    float singular[25] = {};
    float untouched[25] = { 7 };
    EXPECT_FALSE (dsp_mat5_invert (singular, untouched));
    EXPECT_EQ (untouched[0], 7.0f);
}

TEST (DelayLines, RegisterReadAndWrap)
{
    engine_reset_for_tests();
    std::vector<float> storage (8, 1.0f);
    delay_line line {};
    const int listed = engine_state.delay_line_count;
    delay_line_register (nullptr, &line, storage.data(), 8);
    EXPECT_EQ (engine_state.delay_line_count, listed);   // no owner: not listed
    EXPECT_EQ (storage[7], 0.0f);

    block_length = 4;
    const float in1[4] = { 1, 2, 3, 4 }, in2[4] = { 5, 6, 7, 8 };
    delay_line_write (&line, in1);
    delay_line_write (&line, in2);
    EXPECT_EQ (line.write_pos, line.storage);   // wrapped
    float out[4];
    delay_line_read (&line, out, 0, 4);           // one block behind the write position
    EXPECT_EQ (out[0], 5.0f);
    delay_line_read (&line, out, 2, 4);
    EXPECT_EQ (out[0], 3.0f);
    EXPECT_EQ (out[2], 5.0f);

    fx_block* owner = block_find_by_id (147);
    const int before = engine_state.delay_line_count;
    delay_line_register (owner, &line, storage.data(), 8);
    delay_line_register (owner, &line, storage.data(), 4);
    EXPECT_EQ (engine_state.delay_line_count, before + 1);   // a line laid out again is listed once
    EXPECT_EQ (line.length, 4);
    std::vector<delay_line> many (200);
    for (auto& l : many)
        delay_line_register (owner, &l, storage.data(), 8);
    EXPECT_EQ (engine_state.delay_line_count, DELAY_LINE_LIST_ROOM);   // the list never overflows
    engine_reset_for_tests();
}
