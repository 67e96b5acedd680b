#include "engine/gen2/engine2_tables.h"

const engine2_effect_entry engine2_effect_entries[ENGINE2_EFFECT_COUNT] = {
    { "AMP 1", BLOCK2_AMP, 106, 996 },           { "AMP 2", BLOCK2_AMP, 107, 1130 },
    { "CABINET 1", BLOCK2_CAB, 108, 514 },       { "CABINET 2", BLOCK2_CAB, 109, 556 },
    { "CHORUS 1", BLOCK2_CHO, 116, 632 },        { "CHORUS 2", BLOCK2_CHO, 117, 678 },
    { "COMPRESSOR 1", BLOCK2_CPR, 100, 598 },    { "COMPRESSOR 2", BLOCK2_CPR, 101, 615 },
    { "CROSSOVER 1", BLOCK2_XVR, 148, 2614 },    { "CROSSOVER 2", BLOCK2_XVR, 149, 2629 },
    { "DELAY 1", BLOCK2_DLY, 112, 724 },         { "DELAY 2", BLOCK2_DLY, 113, 860 },
    { "DRIVE 1", BLOCK2_DRV, 133, 1396 },        { "DRIVE 2", BLOCK2_DRV, 134, 1434 },
    { "ENHANCER", BLOCK2_ENH, 135, 1264 },       { "FILTER 1", BLOCK2_FIL, 131, 1270 },
    { "FILTER 2", BLOCK2_FIL, 132, 1281 },       { "FILTER 3", BLOCK2_FIL, 164, 2914 },
    { "FILTER 4", BLOCK2_FIL, 165, 2925 },       { "FLANGER 1", BLOCK2_FLG, 118, 1292 },
    { "FLANGER 2", BLOCK2_FLG, 119, 1338 },      { "FORMANT", BLOCK2_FRM, 126, 1384 },
    { "EFFECTS LOOP", BLOCK2_FXL, 136, 1472 },   { "GATE/EXP 1", BLOCK2_GTE, 150, 2644 },
    { "GATE/EXP 2", BLOCK2_GTE, 151, 2657 },     { "GRAPHIC EQ 1", BLOCK2_GEQ, 102, 1485 },
    { "GRAPHIC EQ 2", BLOCK2_GEQ, 103, 1504 },   { "GRAPHIC EQ 3", BLOCK2_GEQ, 160, 2828 },
    { "GRAPHIC EQ 4", BLOCK2_GEQ, 161, 2847 },   { "MEGATAP DELAY", BLOCK2_MGT, 147, 2597 },
    { "MULTICOMP 1", BLOCK2_MBC, 154, 2680 },    { "MULTICOMP 2", BLOCK2_MBC, 155, 2708 },
    { "MULTIDELAY 1", BLOCK2_MTD, 114, 1569 },   { "MULTIDELAY 2", BLOCK2_MTD, 115, 1686 },
    { "PARAEQ 1", BLOCK2_PEQ, 104, 1803 },       { "PARAEQ 2", BLOCK2_PEQ, 105, 1827 },
    { "PARAEQ 3", BLOCK2_PEQ, 162, 2866 },       { "PARAEQ 4", BLOCK2_PEQ, 163, 2890 },
    { "PHASER 1", BLOCK2_PHR, 122, 1851 },       { "PHASER 2", BLOCK2_PHR, 123, 1889 },
    { "PITCH 1", BLOCK2_PIT, 130, 1927 },        { "PITCH 2", BLOCK2_PIT, 153, 2095 },
    { "QUAD CHORUS 1", BLOCK2_QCH, 156, 2736 },  { "QUAD CHORUS 2", BLOCK2_QCH, 157, 2782 },
    { "RESONATOR 1", BLOCK2_RES, 158, 2936 },    { "RESONATOR 2", BLOCK2_RES, 159, 2976 },
    { "REVERB 1", BLOCK2_REV, 110, 2263 },       { "REVERB 2", BLOCK2_REV, 111, 2327 },
    { "RING MOD", BLOCK2_RNG, 152, 2670 },       { "ROTARY 1", BLOCK2_ROT, 120, 1523 },
    { "ROTARY 2", BLOCK2_ROT, 121, 1536 },       { "SYNTH 1", BLOCK2_SYN, 144, 2489 },
    { "SYNTH 2", BLOCK2_SYN, 145, 2518 },        { "PAN/TREM 1", BLOCK2_PAN, 128, 2391 },
    { "PAN/TREM 2", BLOCK2_PAN, 129, 2406 },     { "VOCODER", BLOCK2_VOC, 146, 2547 },
    { "VOLUME/PAN 1", BLOCK2_VOL, 127, 2481 },   { "VOLUME/PAN 2", BLOCK2_VOL, 166, 3016 },
    { "VOLUME/PAN 3", BLOCK2_VOL, 167, 3024 },   { "VOLUME/PAN 4", BLOCK2_VOL, 168, 3032 },
    { "WAHWAH 1", BLOCK2_WAH, 124, 2421 },       { "WAHWAH 2", BLOCK2_WAH, 125, 2447 },
    { "LOOPER", BLOCK2_LPR, 169, 3040 },         { "NOISEGATE", BLOCK2_NOISEGATE, 139, 496 },
    { "MAIN OUTPUT", BLOCK2_OUT, 140, 501 },     { "MIXER 1", BLOCK2_MIX, 137, 1549 },
    { "MIXER 2", BLOCK2_MIX, 138, 1559 },        { "FEEDBACK SEND", BLOCK2_SND, 142, 2479 },
    { "FEEDBACK RTRN", BLOCK2_RTN, 143, 2473 },  { "CONTROL", BLOCK2_CTL, 141, 418 },
};

const char engine2_tag_texts[ENGINE2_TAG_COUNT][4] = {
    "GTE", "CPR", "GEQ", "PEQ", "FIL", "WAH", "FRM", "ROT", "PIT", "AMP", "DLY", "PHR", "CHO",
    "FLG", "REV", "PAN", "CAB", "MTD", "FXL", "ENH", "DRV", "MIX", "CTL", "SND", "RTN", "OUT",
    "SYN", "VOC", "MGT", "XVR", "GTE", "RNG", "MBC", "QCH", "RES", "VOL", "LPR"
};

namespace
{
    struct type_row { int tag; int stride; bool two_sets; int bypass; };

    // Indexed by type - 2 (types 2..38).
    constexpr type_row type_rows[] = {
        { 1, 17, false, 9 },    // CPR
        { 2, 19, false, 18 },   // GEQ
        { 3, 24, false, 23 },   // PEQ
        { 9, 67, true, 28 },    // AMP
        { 16, 21, true, 13 },   // CAB
        { 14, 32, true, 22 },   // REV
        { 10, 68, true, 22 },   // DLY
        { 17, 117, false, 34 }, // MTD
        { 12, 23, true, 15 },   // CHO
        { 13, 23, true, 16 },   // FLG
        { 7, 13, false, 11 },   // ROT
        { 11, 19, true, 16 },   // PHR
        { 5, 13, true, 12 },    // WAH
        { 6, 12, false, 11 },   // FRM
        { 15, 15, false, 14 },  // PAN
        { 8, 84, true, 29 },    // PIT
        { 4, 11, false, 8 },    // FIL
        { 20, 19, true, 7 },    // DRV
        { 19, 6, false, 5 },    // ENH
        { 18, 13, false, 12 },  // FXL
        { 21, 10, false, -1 },  // MIX
        { 23, 2, false, -1 },   // SND
        { 24, 6, false, 5 },    // RTN
        { 26, 29, false, 28 },  // SYN
        { 27, 50, false, 49 },  // VOC
        { 28, 17, false, 16 },  // MGT
        { 29, 15, false, 14 },  // XVR
        { 30, 13, false, 12 },  // GTE
        { 31, 10, false, 9 },   // RNG
        { 32, 28, false, 27 },  // MBC
        { 33, 46, false, 44 },  // QCH
        { 34, 40, false, 38 },  // RES
        { 35, 8, false, 3 },    // VOL
        { 0, 5, false, -1 },    // NOISEGATE
        { 25, 13, false, 12 },  // MAIN OUTPUT
        { 22, 78, false, -1 },  // CONTROL
        { 36, 5, false, 4 },    // LOOPER
    };
    static_assert (sizeof (type_rows) / sizeof (type_rows[0]) == ENGINE2_TYPE_MAX - ENGINE2_TYPE_MIN + 1);

    const type_row* row_for (int type)
    {
        if (type < ENGINE2_TYPE_MIN || type > ENGINE2_TYPE_MAX)
            return nullptr;
        return &type_rows[type - ENGINE2_TYPE_MIN];
    }
}

int engine2_type_tag_index (int type)       { auto* r = row_for (type); return r ? r->tag : -1; }
int engine2_type_stride (int type)          { auto* r = row_for (type); return r ? r->stride : 0; }
bool engine2_type_keeps_two_sets (int type) { auto* r = row_for (type); return r && r->two_sets; }
int engine2_type_bypass_index (int type)    { auto* r = row_for (type); return r ? r->bypass : -1; }
