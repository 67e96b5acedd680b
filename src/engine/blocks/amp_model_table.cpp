#include "engine/blocks/amp_model_table.h"

#include <cstddef>

/* Two models are the processor's own records, kept exactly: BROWNFACE (2) and RECTO ORANGE (21).
   Every other model is authored here: it starts from whichever of the two is nearer its character
   (clean and vintage voicings from BROWNFACE, high-gain ones from RECTO ORANGE) and takes its own
   tone stack, tone location, curves and voicing defaults from one row of the table below. Every
   voicing value lies inside the range of the parameter it seeds. */

namespace
{
#define AMP_OFFSET_CHECK(field, offset) static_assert (offsetof (amp_model_record, field) == offset, #field)
AMP_OFFSET_CHECK (stage, 16);
AMP_OFFSET_CHECK (drive_h, 32);
AMP_OFFSET_CHECK (filters, 56);
AMP_OFFSET_CHECK (low_cut, 156);
AMP_OFFSET_CHECK (input_band_low, 180);
AMP_OFFSET_CHECK (mid_offset, 200);
AMP_OFFSET_CHECK (tone_location, 220);
AMP_OFFSET_CHECK (damp, 240);
AMP_OFFSET_CHECK (drive_lp_min, 264);
AMP_OFFSET_CHECK (bright_switch, 272);
AMP_OFFSET_CHECK (bplus_capacitance, 288);
AMP_OFFSET_CHECK (tonestack_record, 296);
AMP_OFFSET_CHECK (power_tube_bias, 312);
AMP_OFFSET_CHECK (depth_corner, 320);
AMP_OFFSET_CHECK (power_amp_constant, 332);
AMP_OFFSET_CHECK (damp_corner_a, 340);
AMP_OFFSET_CHECK (half_bright_cap, 348);
#undef AMP_OFFSET_CHECK

constexpr amp_model_record brownface = {
    "BROWNFACE",
    { 0.1f, 0.5f, 0.5f, 1.0f },
    0.001f, 0.001f, 0.00012f, 0.00015f, 0.001f, 1e-9f,
    { { 0, 1.0f, 1.0f, 0.0f, 0 }, { 2, 219.0f, 0.0183f, 0.0f, 0 }, { 6, 75.0f, 2.4f, 2.0f, 1 },
      { 6, 400.0f, 0.45f, 7.0f, 1 }, { 6, 1200.0f, 0.4f, -1.0f, 1 } },
    10.0f, 15000.0f,       // 156 low cut, 160 high cut
    10.0f, 10.0f,          // section A
    10.0f, 10.0f,          // section B
    2.0f, 15000.0f,        // 180, 184 input band edges
    60.0f,                 // 188
    40.0f, 15000.0f,       // 192, 196 transformer
    -12.0f,                // 200 mid offset
    550.0f, 2.6f,          // 204, 208
    0.0f, 0.0f,            // 212, 216
    0, 5, 5,               // 220, 224, 228
    0.1f, 0.1f,            // 232, 236
    0.05f, 0.1f,           // 240 damp, 244 sag
    1000.0f, 75.0f,        // 248, 252
    2.4f, 0.5f,            // 256, 260
    20000.0f, 15000.0f,    // 264, 268
    1,                     // 272
    5.0f, 50000.0f, 10.0f, // 276, 280, 284
    0.03f, 0.0f,           // 288, 292
    0, 1.0f,               // 296, 300
    0.3f, 0,               // 304, 308
    0.35f, 0,              // 312, 316
    250.0f,                // 320
    10.0f, 10.0f,          // section C
    0.0f, 0,               // 332, 336
    2000.0f, 12000.0f,     // 340, 344
    0                      // 348
};

constexpr amp_model_record recto_orange = {
    "RECTO ORANGE",
    { 0.75f, 14.2f, 0.1f, 0.5f },
    0.5f, 0.002f, 0.001f, 2e-5f, 0.002f, 1e-9f,
    { { 2, 400.0f, 0.02f, 0.0f, 0 }, { 5, 130.0f, 0.5f, 6.2f, 0 }, { 6, 130.0f, 0.4f, 1.5f, 1 },
      { 6, 700.0f, 0.8f, -1.5f, 1 }, { 6, 4000.0f, 0.7f, -1.0f, 1 } },
    10.0f, 7000.0f,
    87.0f, 144.0f,
    87.0f, 144.0f,
    20.0f, 1500.0f,
    8.0f,
    20.0f, 15000.0f,
    -6.0f,
    600.0f, 2.3f,
    0.0f, 0.0f,
    1, 6, 5,
    0.15f, 0.1f,
    0.09f, 0.1f,
    1000.0f, 100.0f,
    1.5f, 0.5f,
    1500.0f, 1500.0f,
    1,
    40.0f, 20000.0f, 15.0f,
    0.05f, 0.0f,
    9, 1.0f,
    0.3f, 0,
    0.3f, 3,
    250.0f,
    10.0f, 10.0f,
    0.0f, 0,
    2000.0f, 8000.0f,
    0
};

struct amp_voicing
{
    int32_t tonestack_record;
    int32_t tone_location;
    int32_t preamp_curve;
    int32_t power_curve;
    float preamp_bias;
    float tonestack_freq;
    float tone_spread;
    float low_cut;
    float high_cut;
    float input_band_high;
    float sag;
    float damp;
    float presence_freq;
    float speaker_res_freq;
    float bplus_capacitance;
    float depth;
    int32_t bright_switch;
    float mid_offset;
};

constexpr amp_model_record voiced (const amp_model_record& base, const char* name, const amp_voicing& v)
{
    amp_model_record r = base;
    for (int i = 0; i < 16; ++i)
        r.name[i] = 0;
    for (int i = 0; i < 15 && name[i] != 0; ++i)
        r.name[i] = name[i];
    r.tonestack_record = v.tonestack_record;
    r.tone_location = v.tone_location;
    r.preamp_curve = v.preamp_curve;
    r.power_curve = v.power_curve;
    r.preamp_bias = v.preamp_bias;
    r.tonestack_freq = v.tonestack_freq;
    r.tone_spread = v.tone_spread;
    r.low_cut = v.low_cut;
    r.high_cut = v.high_cut;
    r.input_band_high = v.input_band_high;
    r.sag = v.sag;
    r.damp = v.damp;
    r.presence_freq = v.presence_freq;
    r.speaker_res_freq = v.speaker_res_freq;
    r.bplus_capacitance = v.bplus_capacitance;
    r.depth = v.depth;
    r.bright_switch = v.bright_switch;
    r.mid_offset = v.mid_offset;
    return r;
}

constexpr amp_model_record with_unused_212 (amp_model_record r, float value)
{
    r.unused_212 = value;
    return r;
}
} // namespace

const amp_model_record amp_model_table[AMP_MODEL_COUNT] = {
    /*  0 */ voiced (brownface, "TUBE PRE", { 15, 0, 0, 0, 0.05f, 500.0f, 3.0f, 10.0f, 18000.0f, 20000.0f, 0.05f, 0.03f, 1500.0f, 80.0f, 0.1f, 0.0f, 0, -6.0f }),
    /*  1 */ voiced (brownface, "JAZZ", { 15, 0, 5, 5, 0.05f, 400.0f, 3.2f, 20.0f, 12000.0f, 12000.0f, 0.08f, 0.04f, 800.0f, 70.0f, 0.05f, 0.2f, 0, -10.0f }),
    /*  2 */ brownface,
    /*  3 */ voiced (brownface, "59 BASSGUY", { 4, 0, 5, 5, 0.12f, 650.0f, 2.4f, 15.0f, 12000.0f, 12000.0f, 0.15f, 0.06f, 1200.0f, 90.0f, 0.02f, 0.1f, 1, -8.0f }),
    /*  4 */ voiced (brownface, "DELUXE VERB", { 1, 0, 5, 5, 0.1f, 500.0f, 2.8f, 10.0f, 16000.0f, 15000.0f, 0.12f, 0.05f, 1000.0f, 80.0f, 0.03f, 0.0f, 1, -12.0f }),
    /*  5 */ voiced (brownface, "DOUBLE VERB", { 1, 0, 5, 5, 0.08f, 480.0f, 2.9f, 10.0f, 18000.0f, 18000.0f, 0.05f, 0.04f, 1000.0f, 70.0f, 0.08f, 0.0f, 1, -12.0f }),
    /*  6 */ voiced (brownface, "CLASS A   ", { 3, 1, 5, 8, 0.15f, 700.0f, 2.2f, 30.0f, 12000.0f, 10000.0f, 0.18f, 0.07f, 2000.0f, 100.0f, 0.02f, 0.0f, 1, -4.0f }),
    /*  7 */ voiced (brownface, "TOP BOOST ", { 3, 1, 5, 8, 0.15f, 750.0f, 2.2f, 30.0f, 13000.0f, 10000.0f, 0.15f, 0.07f, 2200.0f, 110.0f, 0.025f, 0.0f, 1, -3.0f }),
    /*  8 */ voiced (brownface, "PLEXI 1", { 4, 0, 5, 5, 0.12f, 650.0f, 2.4f, 20.0f, 10000.0f, 8000.0f, 0.12f, 0.06f, 1500.0f, 100.0f, 0.03f, 0.2f, 1, -6.0f }),
    /*  9 */ voiced (recto_orange, "BRIT 800", { 4, 1, 6, 5, 0.15f, 650.0f, 2.3f, 15.0f, 8000.0f, 3000.0f, 0.1f, 0.08f, 1200.0f, 100.0f, 0.04f, 0.2f, 1, -4.0f }),
    /* 10 */ voiced (recto_orange, "BRIT 900", { 4, 1, 6, 5, 0.15f, 650.0f, 2.4f, 15.0f, 8000.0f, 2500.0f, 0.08f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 11 */ voiced (recto_orange, "BROWN", { 4, 1, 6, 9, 0.2f, 700.0f, 2.3f, 20.0f, 7500.0f, 3000.0f, 0.12f, 0.08f, 1500.0f, 110.0f, 0.04f, 0.3f, 1, -3.0f }),
    /* 12 */ voiced (brownface, "BOUTIQUE 1", { 5, 0, 5, 5, 0.1f, 600.0f, 2.6f, 15.0f, 14000.0f, 12000.0f, 0.1f, 0.05f, 1200.0f, 90.0f, 0.03f, 0.1f, 1, -8.0f }),
    /* 13 */ voiced (recto_orange, "BOUTIQUE 2", { 5, 1, 6, 5, 0.12f, 620.0f, 2.5f, 15.0f, 9000.0f, 4000.0f, 0.1f, 0.07f, 1200.0f, 95.0f, 0.04f, 0.2f, 1, -6.0f }),
    /* 14 */ voiced (brownface, "HIPOWER 1", { 6, 0, 5, 5, 0.1f, 600.0f, 2.7f, 20.0f, 15000.0f, 15000.0f, 0.04f, 0.04f, 1500.0f, 90.0f, 0.1f, 0.1f, 1, -9.0f }),
    /* 15 */ voiced (recto_orange, "HIPOWER 2", { 6, 1, 6, 5, 0.12f, 620.0f, 2.6f, 20.0f, 10000.0f, 5000.0f, 0.05f, 0.06f, 1500.0f, 95.0f, 0.1f, 0.2f, 1, -7.0f }),
    /* 16 */ voiced (brownface, "USA CLEAN", { 7, 0, 5, 5, 0.1f, 550.0f, 2.6f, 10.0f, 16000.0f, 15000.0f, 0.06f, 0.04f, 1000.0f, 80.0f, 0.05f, 0.1f, 1, -10.0f }),
    /* 17 */ voiced (recto_orange, "USA RHY 1", { 7, 1, 6, 5, 0.13f, 600.0f, 2.4f, 15.0f, 9000.0f, 4000.0f, 0.08f, 0.07f, 1000.0f, 95.0f, 0.05f, 0.2f, 1, -6.0f }),
    /* 18 */ voiced (recto_orange, "USA RHY 2", { 8, 1, 6, 5, 0.14f, 620.0f, 2.4f, 15.0f, 8500.0f, 3000.0f, 0.08f, 0.08f, 1100.0f, 100.0f, 0.05f, 0.25f, 1, -5.0f }),
    /* 19 */ voiced (recto_orange, "USA LEAD 1", { 8, 1, 6, 5, 0.15f, 650.0f, 2.3f, 20.0f, 8000.0f, 2500.0f, 0.08f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -4.0f }),
    /* 20 */ voiced (recto_orange, "USA LEAD 2", { 8, 2, 6, 9, 0.16f, 680.0f, 2.3f, 20.0f, 7500.0f, 2000.0f, 0.07f, 0.09f, 1300.0f, 105.0f, 0.06f, 0.3f, 1, -3.0f }),
    /* 21 */ recto_orange,
    /* 22 */ voiced (recto_orange, "RECTO RED", { 10, 1, 6, 5, 0.16f, 620.0f, 2.2f, 10.0f, 6500.0f, 1400.0f, 0.12f, 0.09f, 1000.0f, 100.0f, 0.05f, 0.2f, 1, -7.0f }),
    /* 23 */ voiced (recto_orange, "SOLO 100", { 21, 1, 6, 5, 0.15f, 640.0f, 2.3f, 15.0f, 7000.0f, 1800.0f, 0.08f, 0.08f, 1400.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 24 */ voiced (brownface, "SPEC. OD 1", { 11, 0, 5, 5, 0.12f, 580.0f, 2.6f, 15.0f, 12000.0f, 8000.0f, 0.1f, 0.05f, 1000.0f, 90.0f, 0.04f, 0.1f, 1, -6.0f }),
    /* 25 */ voiced (recto_orange, "SPEC. OD 2", { 11, 1, 6, 5, 0.14f, 600.0f, 2.5f, 15.0f, 9000.0f, 3500.0f, 0.1f, 0.07f, 1000.0f, 95.0f, 0.04f, 0.2f, 1, -5.0f }),
    /* 26 */ voiced (recto_orange, "EURO BLUE", { 23, 1, 6, 5, 0.14f, 600.0f, 2.4f, 15.0f, 9000.0f, 3000.0f, 0.08f, 0.07f, 1200.0f, 100.0f, 0.05f, 0.2f, 1, -6.0f }),
    /* 27 */ voiced (recto_orange, "EURO RED", { 23, 1, 6, 9, 0.16f, 620.0f, 2.3f, 15.0f, 8000.0f, 2000.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 28 */ voiced (brownface, "UK GC30", { 3, 1, 5, 8, 0.14f, 720.0f, 2.3f, 25.0f, 12000.0f, 10000.0f, 0.16f, 0.06f, 2000.0f, 105.0f, 0.02f, 0.0f, 1, -4.0f }),
    /* 29 */ voiced (recto_orange, "BUTTERY", { 14, 1, 6, 5, 0.12f, 580.0f, 2.5f, 20.0f, 9500.0f, 5000.0f, 0.12f, 0.06f, 1100.0f, 90.0f, 0.03f, 0.1f, 1, -6.0f }),
    /* 30 */ voiced (recto_orange, "METAL", { 12, 1, 6, 9, 0.18f, 650.0f, 2.2f, 30.0f, 7000.0f, 1500.0f, 0.06f, 0.09f, 1500.0f, 110.0f, 0.08f, 0.4f, 1, -8.0f }),
    /* 31 */ voiced (recto_orange, "BIG HAIR", { 4, 1, 6, 5, 0.15f, 680.0f, 2.3f, 20.0f, 8000.0f, 2500.0f, 0.1f, 0.08f, 1400.0f, 100.0f, 0.05f, 0.3f, 1, -4.0f }),
    /* 32 */ voiced (recto_orange, "HELLBEAST", { 12, 1, 6, 9, 0.18f, 640.0f, 2.2f, 25.0f, 6500.0f, 1500.0f, 0.07f, 0.09f, 1500.0f, 105.0f, 0.07f, 0.4f, 1, -7.0f }),
    /* 33 */ voiced (brownface, "SUPERTWEED", { 0, 0, 5, 8, 0.14f, 600.0f, 2.5f, 15.0f, 11000.0f, 9000.0f, 0.2f, 0.06f, 1300.0f, 90.0f, 0.02f, 0.1f, 1, -6.0f }),
    /* 34 */ voiced (recto_orange, "FUSION", { 8, 1, 6, 5, 0.12f, 600.0f, 2.5f, 20.0f, 9000.0f, 4000.0f, 0.06f, 0.06f, 1000.0f, 90.0f, 0.06f, 0.2f, 1, -5.0f }),
    /* 35 */ voiced (brownface, "QOR CLEAN", { 12, 0, 5, 5, 0.1f, 550.0f, 2.7f, 15.0f, 15000.0f, 14000.0f, 0.08f, 0.04f, 1000.0f, 85.0f, 0.05f, 0.1f, 1, -9.0f }),
    /* 36 */ voiced (recto_orange, "QOR CRUNCH", { 12, 1, 6, 5, 0.13f, 600.0f, 2.5f, 15.0f, 9500.0f, 4500.0f, 0.1f, 0.07f, 1100.0f, 95.0f, 0.04f, 0.2f, 1, -6.0f }),
    /* 37 */ voiced (recto_orange, "QOR LEAD 1", { 12, 1, 6, 5, 0.15f, 620.0f, 2.4f, 20.0f, 8500.0f, 2500.0f, 0.08f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 38 */ voiced (recto_orange, "QOR LEAD 2", { 12, 1, 6, 9, 0.16f, 650.0f, 2.3f, 20.0f, 8000.0f, 2000.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -4.0f }),
    /* 39 */ voiced (recto_orange, "QOR MODERN", { 12, 2, 6, 9, 0.17f, 600.0f, 2.2f, 25.0f, 7000.0f, 1600.0f, 0.07f, 0.09f, 1400.0f, 105.0f, 0.06f, 0.4f, 1, -7.0f }),
    /* 40 */ voiced (brownface, "JR BLUES", { 13, 0, 5, 8, 0.12f, 600.0f, 2.5f, 20.0f, 12000.0f, 10000.0f, 0.15f, 0.06f, 1200.0f, 95.0f, 0.02f, 0.1f, 1, -8.0f }),
    /* 41 */ voiced (recto_orange, "BRIT PRE", { 4, 0, 6, 5, 0.14f, 660.0f, 2.4f, 20.0f, 9000.0f, 3500.0f, 0.05f, 0.06f, 1200.0f, 95.0f, 0.1f, 0.2f, 1, -4.0f }),
    /* 42 */ voiced (recto_orange, "RECTO NEW", { 10, 1, 6, 9, 0.16f, 610.0f, 2.2f, 10.0f, 6800.0f, 1400.0f, 0.1f, 0.09f, 1000.0f, 100.0f, 0.05f, 0.3f, 1, -6.0f }),
    /* 43 */ voiced (recto_orange, "ENERGYBALL", { 19, 1, 6, 9, 0.17f, 630.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.06f, 0.3f, 1, -6.0f }),
    /* 44 */ voiced (brownface, "HAD ODS 1", { 11, 0, 5, 5, 0.12f, 600.0f, 2.6f, 15.0f, 12000.0f, 7000.0f, 0.08f, 0.05f, 1100.0f, 90.0f, 0.05f, 0.1f, 1, -7.0f }),
    /* 45 */ voiced (brownface, "WRECKER 1", { 14, 0, 5, 8, 0.13f, 620.0f, 2.5f, 20.0f, 11000.0f, 8000.0f, 0.12f, 0.06f, 1300.0f, 95.0f, 0.03f, 0.1f, 1, -6.0f }),
    /* 46 */ voiced (brownface, "BRIT JM45", { 26, 0, 5, 5, 0.12f, 640.0f, 2.4f, 20.0f, 11000.0f, 9000.0f, 0.14f, 0.06f, 1500.0f, 100.0f, 0.03f, 0.1f, 1, -6.0f }),
    /* 47 */ voiced (recto_orange, "DAS METALL", { 12, 1, 6, 9, 0.18f, 640.0f, 2.2f, 30.0f, 6500.0f, 1400.0f, 0.06f, 0.1f, 1500.0f, 110.0f, 0.08f, 0.4f, 1, -8.0f }),
    /* 48 */ voiced (recto_orange, "PLEXI 2", { 4, 0, 6, 5, 0.13f, 660.0f, 2.4f, 20.0f, 9000.0f, 4000.0f, 0.12f, 0.07f, 1500.0f, 100.0f, 0.03f, 0.2f, 1, -5.0f }),
    /* 49 */ with_unused_212 (voiced (brownface, "SV BASS", { 6, 0, 5, 5, 0.08f, 400.0f, 3.0f, 10.0f, 8000.0f, 10000.0f, 0.06f, 0.04f, 800.0f, 60.0f, 0.1f, 0.3f, 0, -6.0f }), 2.0f),
    /* 50 */ voiced (recto_orange, "CA3+ RHY", { 16, 1, 6, 5, 0.14f, 620.0f, 2.4f, 15.0f, 9000.0f, 3500.0f, 0.08f, 0.07f, 1200.0f, 100.0f, 0.05f, 0.2f, 1, -5.0f }),
    /* 51 */ voiced (recto_orange, "CA3+ LD", { 16, 1, 6, 9, 0.16f, 650.0f, 2.3f, 20.0f, 8000.0f, 2000.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -4.0f }),
    /* 52 */ voiced (recto_orange, "EGGIE R20", { 23, 1, 6, 5, 0.15f, 630.0f, 2.3f, 20.0f, 8000.0f, 2200.0f, 0.09f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 53 */ voiced (recto_orange, "USA IIC+ 1", { 8, 1, 6, 5, 0.14f, 620.0f, 2.4f, 20.0f, 9000.0f, 3000.0f, 0.06f, 0.07f, 1100.0f, 95.0f, 0.06f, 0.2f, 1, -4.0f }),
    /* 54 */ voiced (recto_orange, "USA IIC+ 2", { 8, 2, 6, 9, 0.16f, 650.0f, 2.3f, 20.0f, 8000.0f, 2000.0f, 0.06f, 0.08f, 1200.0f, 100.0f, 0.06f, 0.3f, 1, -3.0f }),
    /* 55 */ voiced (recto_orange, "FRYETTE D60L", { 17, 1, 6, 5, 0.15f, 620.0f, 2.4f, 15.0f, 8500.0f, 2500.0f, 0.08f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 56 */ voiced (recto_orange, "FRYETTE D60M", { 17, 1, 6, 9, 0.17f, 640.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.07f, 0.09f, 1300.0f, 105.0f, 0.06f, 0.4f, 1, -6.0f }),
    /* 57 */ voiced (brownface, "MR Z 38 SR", { 18, 0, 5, 8, 0.12f, 600.0f, 2.6f, 20.0f, 12000.0f, 10000.0f, 0.14f, 0.05f, 1400.0f, 95.0f, 0.03f, 0.1f, 1, -6.0f }),
    /* 58 */ voiced (recto_orange, "EURO UBER", { 19, 1, 6, 9, 0.17f, 640.0f, 2.2f, 25.0f, 7000.0f, 1600.0f, 0.07f, 0.09f, 1400.0f, 105.0f, 0.07f, 0.4f, 1, -7.0f }),
    /* 59 */ voiced (recto_orange, "PVH 5105", { 20, 1, 6, 5, 0.16f, 620.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.08f, 0.08f, 1200.0f, 100.0f, 0.05f, 0.3f, 1, -6.0f }),
    /* 60 */ voiced (brownface, "SOLO 99 CLN", { 21, 0, 5, 5, 0.1f, 580.0f, 2.6f, 15.0f, 14000.0f, 12000.0f, 0.08f, 0.05f, 1100.0f, 85.0f, 0.05f, 0.1f, 1, -9.0f }),
    /* 61 */ voiced (recto_orange, "SOLO 99 RHY", { 21, 1, 6, 5, 0.14f, 620.0f, 2.4f, 15.0f, 8500.0f, 3000.0f, 0.08f, 0.07f, 1200.0f, 100.0f, 0.05f, 0.2f, 1, -5.0f }),
    /* 62 */ voiced (recto_orange, "SOLO 99 LD", { 21, 1, 6, 9, 0.16f, 650.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -4.0f }),
    /* 63 */ voiced (recto_orange, "CORNCOB R100", { 22, 1, 6, 5, 0.15f, 630.0f, 2.4f, 20.0f, 8000.0f, 2200.0f, 0.09f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 64 */ voiced (recto_orange, "CAROLANN OD2", { 24, 1, 6, 5, 0.14f, 640.0f, 2.4f, 20.0f, 8500.0f, 2800.0f, 0.1f, 0.07f, 1400.0f, 100.0f, 0.04f, 0.2f, 1, -4.0f }),
    /* 65 */ voiced (brownface, "CITRUS RV50", { 25, 0, 5, 8, 0.13f, 620.0f, 2.5f, 20.0f, 11000.0f, 7000.0f, 0.15f, 0.06f, 1500.0f, 100.0f, 0.03f, 0.1f, 1, -5.0f }),
    /* 66 */ voiced (brownface, "SHIVER CLN", { 12, 0, 5, 5, 0.1f, 560.0f, 2.7f, 15.0f, 15000.0f, 13000.0f, 0.07f, 0.04f, 1000.0f, 85.0f, 0.05f, 0.1f, 1, -9.0f }),
    /* 67 */ voiced (recto_orange, "SHIVER LD", { 12, 1, 6, 9, 0.16f, 640.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.08f, 0.08f, 1300.0f, 100.0f, 0.05f, 0.3f, 1, -5.0f }),
    /* 68 */ voiced (recto_orange, "1987X MOD", { 4, 1, 6, 5, 0.15f, 660.0f, 2.4f, 20.0f, 8500.0f, 2500.0f, 0.1f, 0.08f, 1500.0f, 100.0f, 0.04f, 0.2f, 1, -4.0f }),
    /* 69 */ voiced (recto_orange, "MARSHA BE", { 4, 1, 6, 5, 0.15f, 660.0f, 2.4f, 20.0f, 8000.0f, 2200.0f, 0.1f, 0.08f, 1500.0f, 100.0f, 0.04f, 0.3f, 1, -4.0f }),
    /* 70 */ voiced (recto_orange, "MARSHA HBE", { 4, 1, 6, 9, 0.17f, 680.0f, 2.3f, 20.0f, 7500.0f, 1800.0f, 0.09f, 0.09f, 1500.0f, 105.0f, 0.05f, 0.3f, 1, -3.0f }),
};

const amp_model_record& amp_model_at (int index)
{
    if (index < 0)
        index = 0;
    if (index >= AMP_MODEL_COUNT)
        index = AMP_MODEL_COUNT - 1;
    return amp_model_table[index];
}

void amp_model_name_text (int index, char* out13)
{
    const amp_model_record& r = amp_model_at (index);
    int i = 0;
    for (; i < 12 && r.name[i] != 0; ++i)
        out13[i] = r.name[i];
    out13[i] = 0;
}
