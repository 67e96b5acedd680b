#include "engine/blocks/drive_model_table.h"

#include <cstddef>

/* RAT DIST (0) and T808 OD (6) are the processor's own records, kept exactly. The other twenty are
   authored: distortions and fuzzes start from RAT DIST (tone network 0), overdrives and boosts from
   T808 OD (tone network 1; a few boosts use the tilt network 2). Each takes its own recommended
   slew limit, cuts, clip type and bias (the values the block's model list shows), its own gain-stage
   corner and ceiling, pre-filter and tone constants. */

namespace
{
static_assert (offsetof (drive_model_record, filters) == 20, "filters");
static_assert (offsetof (drive_model_record, low_cut) == 80, "low_cut");
static_assert (offsetof (drive_model_record, model_flag) == 96, "model_flag");
static_assert (offsetof (drive_model_record, gain_ceiling) == 108, "gain_ceiling");
static_assert (offsetof (drive_model_record, tone_type) == 116, "tone_type");
static_assert (offsetof (drive_model_record, tone_k) == 120, "tone_k");
static_assert (offsetof (drive_model_record, slew_limit) == 140, "slew_limit");

constexpr drive_model_filter pass = { 0, 1.0f, 1.0f, 0.0f, 0 };

constexpr drive_model_record rat_dist = {
    "RAT DIST", 500.0f, 0.5f,
    { pass, pass, pass },
    60.0f, 15000.0f, 145.0f, 1540.0f, 0, 6, 0.05f, 20000.0f, 400.0f, 0,
    { 100000.0f, 2500.0f, 1.0f, 1.0f, 3.3e-9f },
    0.3f, 2, 0
};

constexpr drive_model_record t808_od = {
    "T808 OD", 30.0f, 0.35f,
    { { 6, 800.0f, 0.636f, 0.0f, 1 }, pass, pass },
    700.0f, 800.0f, 10.0f, 10.0f, 0, 6, 0.01f, 16000.0f, 5500.0f, 1,
    { 20000.0f, 1000.0f, 220.0f, 1000.0f, 2.2e-7f },
    0.3f, 0, 1
};

struct drive_voicing
{
    float model_constant;
    drive_model_filter filter1;
    float section_zero, section_pole;
    float gain_ceiling, gain_corner;
    int32_t tone_type;
    float tone_k[DRIVE_TONE_CONSTANT_COUNT];
    // recommended settings
    float slew_limit, low_cut, high_cut;
    int32_t clip_type;
    float bias;
};

constexpr drive_model_record voiced (const drive_model_record& base, const char* name, const drive_voicing& v)
{
    drive_model_record r = base;
    for (int i = 0; i < 12; ++i)
        r.name[i] = 0;
    for (int i = 0; i < 11 && name[i] != 0; ++i)
        r.name[i] = name[i];
    r.model_constant = v.model_constant;
    r.filters[0] = v.filter1;
    r.section_zero = v.section_zero;
    r.section_pole = v.section_pole;
    r.gain_ceiling = v.gain_ceiling;
    r.gain_corner = v.gain_corner;
    r.tone_type = v.tone_type;
    for (int i = 0; i < DRIVE_TONE_CONSTANT_COUNT; ++i)
        r.tone_k[i] = v.tone_k[i];
    r.slew_limit = v.slew_limit;
    r.low_cut = v.low_cut;
    r.high_cut = v.high_cut;
    r.clip_type = v.clip_type;
    r.bias = v.bias;
    return r;
}

enum { LV_TUBE = 0, HARD = 1, SOFT = 2, GE_DIODE = 3, FW_RECT = 4, SI_DIODE = 6, OPAMP_DIODE = 7 };
} // namespace

const drive_model_record drive_model_table[DRIVE_MODEL_COUNT] = {
    /*  0 */ rat_dist,
    /*  1 */ voiced (rat_dist, "PI FUZZ", { 800.0f, { 6, 500.0f, 0.7f, -4.0f, 1 }, 100.0f, 1200.0f, 12000.0f, 300.0f, 0,
                                           { 100000.0f, 1000.0f, 1.0f, 1.0f, 1e-8f }, 0.0f, 100.0f, 2000.0f, HARD, 0.05f }),
    /*  2 */ voiced (t808_od, "TUBE DRIVE", { 20.0f, { 6, 700.0f, 0.7f, 2.0f, 1 }, 10.0f, 10.0f, 16000.0f, 3000.0f, 1,
                                             { 20000.0f, 1000.0f, 220.0f, 1000.0f, 1.5e-7f }, 0.0f, 800.0f, 20000.0f, LV_TUBE, 0.025f }),
    /*  3 */ voiced (t808_od, "SUPER OD", { 25.0f, { 6, 720.0f, 0.6f, 1.0f, 1 }, 10.0f, 10.0f, 15000.0f, 5000.0f, 1,
                                           { 10000.0f, 1000.0f, 220.0f, 1000.0f, 1.8e-7f }, 0.3f, 80.0f, 1000.0f, OPAMP_DIODE, 0.1f }),
    /*  4 */ voiced (t808_od, "TREB BOOST", { 10.0f, { 5, 3000.0f, 0.7f, 6.0f, 1 }, 10.0f, 10.0f, 20000.0f, 8000.0f, 2,
                                             { 2000.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 0.0f, 2000.0f, 5000.0f, SI_DIODE, 0.02f }),
    /*  5 */ voiced (t808_od, "MID BOOST", { 10.0f, { 6, 900.0f, 0.8f, 6.0f, 1 }, 10.0f, 10.0f, 20000.0f, 8000.0f, 2,
                                            { 1000.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 0.0f, 20.0f, 15000.0f, SI_DIODE, 0.01f }),
    /*  6 */ t808_od,
    /*  7 */ voiced (rat_dist, "FAT RAT", { 400.0f, { 4, 150.0f, 0.7f, 4.0f, 1 }, 145.0f, 1540.0f, 18000.0f, 350.0f, 0,
                                           { 100000.0f, 1500.0f, 1.0f, 1.0f, 3.3e-9f }, 0.2f, 60.0f, 1500.0f, GE_DIODE, 0.05f }),
    /*  8 */ voiced (t808_od, "T808 MOD", { 40.0f, { 6, 720.0f, 0.636f, 0.0f, 1 }, 10.0f, 10.0f, 18000.0f, 6000.0f, 1,
                                           { 20000.0f, 1000.0f, 220.0f, 1000.0f, 1.5e-7f }, 0.3f, 400.0f, 1500.0f, SI_DIODE, 0.01f }),
    /*  9 */ voiced (rat_dist, "OCTV DIST", { 300.0f, { 3, 120.0f, 0.707f, 0.0f, 1 }, 100.0f, 1000.0f, 15000.0f, 500.0f, 0,
                                             { 100000.0f, 2000.0f, 1.0f, 1.0f, 4.7e-9f }, 0.0f, 100.0f, 4000.0f, FW_RECT, 0.0f }),
    /* 10 */ voiced (t808_od, "PLUS DIST", { 60.0f, { 6, 1000.0f, 0.7f, 3.0f, 1 }, 10.0f, 10.0f, 15000.0f, 3500.0f, 1,
                                            { 10000.0f, 1000.0f, 220.0f, 1000.0f, 1e-7f }, 0.3f, 700.0f, 15000.0f, GE_DIODE, 0.01f }),
    /* 11 */ voiced (rat_dist, "HARD FUZZ", { 1000.0f, pass, 145.0f, 1540.0f, 10000.0f, 250.0f, 0,
                                             { 100000.0f, 1000.0f, 1.0f, 1.0f, 1e-8f }, 0.0f, 20.0f, 15000.0f, HARD, 0.05f }),
    /* 12 */ voiced (t808_od, "FET BOOST", { 8.0f, pass, 10.0f, 10.0f, 20000.0f, 10000.0f, 2,
                                            { 1500.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 0.0f, 20.0f, 20000.0f, SI_DIODE, 0.0f }),
    /* 13 */ voiced (t808_od, "TAPE DIST", { 15.0f, { 4, 100.0f, 0.7f, 3.0f, 1 }, 10.0f, 10.0f, 12000.0f, 2500.0f, 2,
                                            { 1200.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 0.0f, 20.0f, 2000.0f, SI_DIODE, 0.0f }),
    /* 14 */ voiced (t808_od, "FULL OD", { 35.0f, { 6, 800.0f, 0.636f, 2.0f, 1 }, 10.0f, 10.0f, 16000.0f, 5000.0f, 1,
                                          { 20000.0f, 1000.0f, 220.0f, 1000.0f, 2e-7f }, 0.3f, 700.0f, 800.0f, SI_DIODE, 0.1f }),
    /* 15 */ voiced (t808_od, "BLUES OD", { 20.0f, { 6, 700.0f, 0.5f, 1.0f, 1 }, 10.0f, 10.0f, 17000.0f, 4500.0f, 1,
                                           { 20000.0f, 1000.0f, 220.0f, 1000.0f, 1.2e-7f }, 0.3f, 20.0f, 2200.0f, SOFT, 0.01f }),
    /* 16 */ voiced (rat_dist, "SHRED DIST", { 700.0f, { 6, 700.0f, 0.8f, -3.0f, 1 }, 145.0f, 1540.0f, 16000.0f, 400.0f, 0,
                                              { 100000.0f, 2000.0f, 1.0f, 1.0f, 2.2e-9f }, 0.0f, 1000.0f, 5000.0f, SI_DIODE, 0.01f }),
    /* 17 */ voiced (rat_dist, "M-ZONE DIST", { 900.0f, { 6, 600.0f, 0.5f, -6.0f, 1 }, 120.0f, 1500.0f, 15000.0f, 350.0f, 0,
                                               { 100000.0f, 1800.0f, 1.0f, 1.0f, 3.3e-9f }, 0.0f, 800.0f, 15000.0f, SI_DIODE, 0.01f }),
    /* 18 */ voiced (rat_dist, "BENDER FUZZ", { 1200.0f, pass, 80.0f, 1000.0f, 8000.0f, 200.0f, 0,
                                               { 100000.0f, 1000.0f, 1.0f, 1.0f, 1.5e-8f }, 0.0f, 20.0f, 20000.0f, SI_DIODE, 0.2f }),
    /* 19 */ voiced (t808_od, "BB PRE", { 30.0f, { 6, 900.0f, 0.7f, 3.0f, 1 }, 10.0f, 10.0f, 18000.0f, 5000.0f, 1,
                                         { 20000.0f, 1000.0f, 220.0f, 1000.0f, 1.8e-7f }, 0.5f, 700.0f, 800.0f, SI_DIODE, 0.01f }),
    /* 20 */ voiced (rat_dist, "MASTER FUZZ", { 1100.0f, { 3, 150.0f, 0.7f, 0.0f, 1 }, 80.0f, 1000.0f, 9000.0f, 220.0f, 0,
                                               { 100000.0f, 1200.0f, 1.0f, 1.0f, 1.2e-8f }, 0.1f, 20.0f, 5000.0f, GE_DIODE, -1.0f }),
    /* 21 */ voiced (rat_dist, "FACE FUZZ", { 1000.0f, pass, 80.0f, 1000.0f, 9000.0f, 230.0f, 0,
                                             { 100000.0f, 1200.0f, 1.0f, 1.0f, 1e-8f }, 0.1f, 20.0f, 5000.0f, GE_DIODE, 0.503937f }),
};

const drive_model_record& drive_model_at (int index)
{
    if (index < 0)
        index = 0;
    if (index >= DRIVE_MODEL_COUNT)
        index = DRIVE_MODEL_COUNT - 1;
    return drive_model_table[index];
}
