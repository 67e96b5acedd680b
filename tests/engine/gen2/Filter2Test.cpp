#include "Gen2TestProfile.h"

#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    int32_t log_position (double v, double min, double max)
    {
        return (int32_t) (std::log10 (v / min) / std::log10 (max / min) * 65534.0 + 0.5);
    }
    int32_t lin_position (double v, double min, double max) { return (int32_t) ((v - min) / (max - min) * 65534.0 + 0.5); }

    // The slot a direct design of these filter settings gives.
    std::vector<float> direct_slot (int type, float gain, float q, float frequency)
    {
        filter_record f {};
        f.type = type;
        f.gain = gain;
        f.Q = q;
        f.frequency = frequency;
        biquad_coefficients d {};
        biquad_design (&f, &d);
        std::vector<float> slot (6);
        biquad_normalize (&d, slot.data());
        return slot;
    }

    void expect_slot (const float* slot, const std::vector<float>& want)
    {
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ (slot[k], want[(size_t) k]) << "coefficient " << k;
    }

    float point_frequency (int i) { return (float) std::pow (10.0, (double) ((float) i * 3.0f * (1.0f / 63.0f))) * 20.0f; }
    float point_db (const float* slot, int i)
    {
        const float w = 2.0f * point_frequency (i) * (float) (ENGINE_PI / 48000.0);
        return 10.0f * (float) std::log10 ((double) biquad_slot_response (slot, w));
    }

    std::string text_of (int index)
    {
        char out[ENGINE2_PARAM_TEXT_BYTES + 1];
        engine2_param_text (index, out);
        return out;
    }
}

class Filter2Test : public Gen2Test
{
protected:
    static int32_t word (int id, int index) { return engine2_load (block (id)->params[index]); }
};

TEST_F (Filter2Test, DefaultsLoadIntoTheBandsAndTheWords)
{
    for (int id : { 131, 132, 164, 165 })
    {
        engine2_block* b = block (id);
        EXPECT_EQ (b->set_param, &filter2_set_param);
        EXPECT_EQ (b->edit_page (b, 1), 0);
        filter2_load_defaults (b, 23);
        const filter_record* f = filter2_band (id);
        EXPECT_EQ (f->type, 0);
        EXPECT_NEAR (f->frequency, 1000.0f, 0.5f);
        EXPECT_NEAR (f->Q, 0.707f, 0.001f);
        EXPECT_FLOAT_EQ (f->gain, 0.0f);
        EXPECT_FLOAT_EQ (filter2_frequency_multiplier (id), 2.0f);
        EXPECT_EQ (word (id, 1), log_position (1000, 20, 20000));
        EXPECT_EQ (word (id, 9), 0);
        EXPECT_EQ (word (id, 10), 65534);
        EXPECT_FLOAT_EQ (b->output_gain, 1.0f);
        expect_slot (f->section1, { 1, 0, 0, 0, 0, 1 });   // type 0 passes through
        for (int i = 0; i < ENGINE2_FILTER_CURVE_POINTS; ++i)
            EXPECT_NEAR (filter2_curve (id)[i], 0.0f, 1e-4f);
    }

    for (int id : { 104, 105, 162, 163 })
    {
        engine2_block* b = block (id);
        EXPECT_EQ (b->set_param, &paraeq2_set_param);
        EXPECT_FLOAT_EQ (b->cpu_percent, 2.0f);
        paraeq2_load_defaults (b, 23);
        const int types[5] = { 4, 6, 6, 6, 5 };
        const float frequencies[5] = { 200, 400, 800, 1600, 3200 };
        for (int k = 0; k < 5; ++k)
        {
            const filter_record* band = paraeq2_band (id, k);
            EXPECT_EQ (band->type, types[k]);
            EXPECT_NEAR (band->frequency, frequencies[k], frequencies[k] * 1e-3f);
            EXPECT_NEAR (band->Q, 0.707f, 0.001f);
            EXPECT_EQ (word (id, 10 + k), lin_position (0, -12, 12));
        }
        EXPECT_EQ (word (id, 19), lin_position (0, -50, 13.5));
        EXPECT_EQ (text_of (15), "SHELVING");
        for (int i = 0; i < ENGINE2_FILTER_CURVE_POINTS; ++i)
            EXPECT_NEAR (paraeq2_curve()[i], 0.0f, 1e-3f);   // every band at 0 dB
    }
}

TEST_F (Filter2Test, SteppedParametersMoveTheirWordValueAndText)
{
    engine2_block* eq = block (104);
    paraeq2_load_defaults (eq, 23);
    struct step { int index, mode, want_word, want_type; const char* text; };
    const step steps[] = {
        { 16, 7, 1, 6, "PEAKING" }, { 16, 7, 2, 1, "BLOCKING" }, { 16, 7, 2, 1, "BLOCKING" },   // clamps at 2
        { 16, 8, 1, 6, "PEAKING" }, { 15, 7, 1, 6, "PEAKING" },  { 15, 7, 2, 3, "BLOCKING" },
    };
    for (const auto& s : steps)
    {
        paraeq2_set_param (eq, s.index, s.mode, 0.0f);
        EXPECT_EQ (word (104, s.index), s.want_word) << s.index;
        EXPECT_EQ (paraeq2_band (104, s.index == 15 ? 0 : 4)->type, s.want_type) << s.index;
        EXPECT_EQ (text_of (s.index), s.text);
    }

    // Gains step by 2 dB, frequencies by 64 positions, a filter's gain by 0.1 dB.
    paraeq2_set_param (eq, 12, 7, 0.0f);
    EXPECT_EQ (word (104, 12), lin_position (2, -12, 12));
    EXPECT_NEAR (paraeq2_band (104, 2)->gain, 2.0f, 1e-3f);
    const int32_t before = word (104, 1);
    paraeq2_set_param (eq, 1, 8, 0.0f);
    EXPECT_EQ (word (104, 1), before - 64);

    engine2_block* fil = block (131);
    filter2_load_defaults (fil, 23);
    filter2_set_param (fil, 3, 7, 0.0f);
    EXPECT_EQ (word (131, 3), lin_position (0.1, -12, 12));
    filter2_set_param (fil, 4, 23, 6.0f);
    EXPECT_NEAR (fil->output_gain, std::pow (10.0, 0.3), 1e-3);
    filter2_set_param (fil, 4, 27, 0.0f);   // default
    EXPECT_NEAR (fil->output_gain, 1.0f, 1e-4f);
}

TEST_F (Filter2Test, SlotsMatchADirectDesignAndTheRightChannelRunsAtTheMultipliedFrequency)
{
    engine2_block* fil = block (131);
    filter2_load_defaults (fil, 23);
    filter2_set_param (fil, 0, 23, 1.0f);   // low-pass
    const filter_record* f = filter2_band (131);
    const float fc = f->frequency;
    expect_slot (f->section1, direct_slot (1, 0, f->Q, fc));
    expect_slot (f->section2, direct_slot (1, 0, f->Q, fc * 2.0f));
    EXPECT_FLOAT_EQ (f->frequency, fc);   // the stored frequency stays

    filter2_set_param (fil, 7, 23, 1.0f);
    EXPECT_FLOAT_EQ (filter2_frequency_multiplier (131), 4.0f);
    expect_slot (f->section2, direct_slot (1, 0, f->Q, fc * 4.0f));

    // A parameter without a design (balance) leaves the slots as they are.
    std::vector<float> slot2 (f->section2, f->section2 + 6);
    filter2_set_param (fil, 5, 23, 0.5f);
    expect_slot (f->section2, slot2);

    engine2_block* eq = block (105);
    paraeq2_load_defaults (eq, 23);
    paraeq2_set_param (eq, 12, 23, 6.0f);
    const filter_record* band = paraeq2_band (105, 2);
    const auto want = direct_slot (6, band->gain, band->Q, band->frequency);
    expect_slot (band->section1, want);
    expect_slot (band->section2, want);
}

TEST_F (Filter2Test, ResponseCurvesAtKnownPoints)
{
    engine2_block* fil = block (132);
    filter2_load_defaults (fil, 23);
    filter2_set_param (fil, 0, 23, 1.0f);
    const float* slot = filter2_band (132)->section1;
    const float* curve = filter2_curve (132);
    EXPECT_FLOAT_EQ (point_frequency (0), 20.0f);
    EXPECT_NEAR (point_frequency (63), 20000.0f, 0.05f);
    EXPECT_NEAR (curve[0], 0.0f, 0.01f);           // a 1 kHz low-pass passes 20 Hz
    EXPECT_LT (curve[63], -40.0f);                 // and cuts 20 kHz
    for (int i : { 0, 21, 35, 36, 63 })
        EXPECT_NEAR (curve[i], point_db (slot, i), 1e-3f) << i;
    EXPECT_EQ (filter2_curve_changed (132), 0);

    // A notch right on a curve point gives a deep but finite value there.
    filter2_set_param (fil, 0, 23, 7.0f);
    filter2_set_param (fil, 1, 23, 200.0f);       // point 21 is 200 Hz
    for (int i = 0; i < ENGINE2_FILTER_CURVE_POINTS; ++i)
        ASSERT_TRUE (std::isfinite (curve[i])) << i;
    EXPECT_LT (curve[21], -20.0f);

    // PARAEQ: the sum of its five bands, with the marker at the band changed.
    engine2_block* eq = block (104);
    paraeq2_load_defaults (eq, 23);
    paraeq2_set_param (eq, 12, 23, 12.0f);
    paraeq2_set_param (eq, 2, 23, 800.0f);
    EXPECT_EQ (paraeq2_marker(), 98);             // trunc(60 x log10(40)) + 2
    for (int i : { 0, 28, 63 })
    {
        float sum = 0.0f;
        for (int k = 0; k < 5; ++k)
            sum += point_db (paraeq2_band (104, k)->section1, i);
        EXPECT_NEAR (paraeq2_curve()[i], sum, 1e-3f) << i;
    }
    EXPECT_GT (paraeq2_curve()[28], 6.0f);        // 800 Hz, the boosted band
}

TEST_F (Filter2Test, WritePathReappliesThroughTheRawModeAndStoresClampedWords)
{
    // A preset replaces the words; writing index 0 re-applies 16..0 from them.
    int32_t* w = block (163)->params;
    w[11] = lin_position (6, -12, 12);
    w[6] = log_position (2.0, 0.1, 5);
    w[1] = log_position (500, 100, 10000);
    engine2_set_param_by_id (163, 0, (float) log_position (100, 20, 2000));
    const filter_record* band = paraeq2_band (163, 1);
    EXPECT_NEAR (band->gain, 6.0f, 1e-3f);
    EXPECT_NEAR (band->Q, 2.0f, 1e-3f);
    EXPECT_NEAR (band->frequency, 500.0f, 0.5f);
    expect_slot (band->section1, direct_slot (6, band->gain, band->Q, band->frequency));
    EXPECT_NEAR (paraeq2_band (163, 0)->frequency, 100.0f, 0.1f);

    // One raw write: the setter clamps, and the stored word is the clamped one.
    engine2_set_param_by_id (164, 1, 70000.0f);
    EXPECT_EQ (block2_get_param_value (164, 1), 65534.0);
    EXPECT_NEAR (filter2_band (164)->frequency, 20000.0f, 0.5f);
    engine2_set_param_by_id (164, 7, 5.0f);
    EXPECT_EQ (block2_get_param_value (164, 7), 1.0);
    EXPECT_FLOAT_EQ (filter2_frequency_multiplier (164), 4.0f);
    // Even at four times 20 kHz the right channel's section stays stable.
    const float* s2 = filter2_band (164)->section2;
    EXPECT_LT (std::fabs (s2[4]), 1.0f);
    EXPECT_LT (std::fabs (s2[3]), 1.0f - s2[4]);

    engine2_set_param_by_id (164, 1001, 1.0f);
    EXPECT_EQ (block2_get_param_value (164, 8), 1.0);
    EXPECT_EQ (block (164)->bypassed, 1);

    // A reload from the preset words (mode 0) brings the bands along.
    block (131)->params[1] = log_position (5000, 20, 20000);
    engine2_block_load (block (131), 0);
    EXPECT_NEAR (filter2_band (131)->frequency, 5000.0f, 1.0f);
}

TEST_F (Filter2Test, ProfileDefaultsReachTheBandsAfterReinit)
{
    // The test profile's default of parameter i is i: band 2's frequency word 2 is position 2.
    EXPECT_EQ (word (104, 2), 2);
    EXPECT_NEAR (paraeq2_band (104, 2)->frequency, 100.0f * std::pow (100.0, 2.0 / 65534), 1e-3);
    EXPECT_EQ (word (131, 0), 0);
    EXPECT_NEAR (filter2_band (131)->frequency, 20.0f * std::pow (1000.0, 1.0 / 65534), 1e-3);
}

TEST_F (Filter2Test, OutOfRangeIndicesAndForeignBlocksChangeNothing)
{
    std::vector<int32_t> before (engine2_state(), engine2_state() + ENGINE2_STATE_WORDS);
    filter_record band = *filter2_band (131);
    const float gain = block (131)->output_gain;

    for (int index : { -1, 11, 24, 999, 1000, 1002 })
    {
        filter2_set_param (block (131), index, 23, 5.0f);
        paraeq2_set_param (block (104), index == 11 ? 25 : index, 23, 5.0f);
    }
    filter2_set_param (block (104), 1, 23, 500.0f);      // a PARAEQ handed to FILTER's setter
    paraeq2_set_param (block (110), 1, 23, 500.0f);      // a REVERB handed to PARAEQ's setter
    filter2_set_param (nullptr, 1, 23, 500.0f);
    engine2_set_param_by_id (131, 11, 5.0f);
    engine2_set_param_by_id (104, 24, 5.0f);

    EXPECT_EQ (std::vector<int32_t> (engine2_state(), engine2_state() + ENGINE2_STATE_WORDS), before);
    EXPECT_EQ (std::memcmp (&band, filter2_band (131), sizeof band), 0);
    EXPECT_EQ (block (131)->output_gain, gain);
}

TEST_F (Filter2Test, ChangesOnTheAudioThreadLeaveTheCurveForTheMessageThread)
{
    filter2_set_param (block (165), 1, 23, 1000.0f);
    const std::vector<float> old (filter2_curve (165), filter2_curve (165) + ENGINE2_FILTER_CURVE_POINTS);
    ASSERT_TRUE (engine2_audio_begin());
    engine2_set_param_by_id (165, 0, 3.0f);              // high-pass, as a modifier would
    engine2_audio_end();
    EXPECT_EQ (filter2_curve_changed (165), 1);
    EXPECT_EQ (std::vector<float> (filter2_curve (165), filter2_curve (165) + ENGINE2_FILTER_CURVE_POINTS), old);
    EXPECT_EQ (filter2_band (165)->type, 3);             // the design itself is current

    engine2_filter_curves_update();
    EXPECT_EQ (filter2_curve_changed (165), 0);
    EXPECT_LT (filter2_curve (165)[0], -20.0f);          // 20 Hz under a high-pass
}

TEST (Filter2Store, NormalisesIntoTheChosenSlotAndRefusesADesignWithoutA0)
{
    filter_record f {};
    const biquad_coefficients d { 2.0f, 4.0f, 6.0f, 2.0f, -1.0f, 0.5f };
    filter2_store_section (&f, &d, 0);
    expect_slot (f.section1, { 1.0f, 2.0f, 3.0f, 0.5f, -0.25f, 2.0f });   // c5 keeps the raw a0
    expect_slot (f.section2, { 0, 0, 0, 0, 0, 0 });
    filter2_store_section (&f, &d, 5);                                    // any other flag: slot 2
    expect_slot (f.section2, { 1.0f, 2.0f, 3.0f, 0.5f, -0.25f, 2.0f });

    const biquad_coefficients broken { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    filter2_store_both (&f, &broken);
    expect_slot (f.section1, { 1, 0, 0, 0, 0, 1 });
    expect_slot (f.section2, { 1, 0, 0, 0, 0, 1 });
}
