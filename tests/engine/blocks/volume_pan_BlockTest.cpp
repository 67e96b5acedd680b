#include "BlockFixture.h"
#include "engine/blocks/volume_pan.h"
#include "engine/blocks/pan_trem.h"
#include "engine/blocks/noisegate.h"

#include <cmath>
#include <cstring>

namespace { struct LevelBlocks : BlockTest {}; }

TEST_F (LevelBlocks, VolumeTapers)
{
    fx_block* v = block (127);
    auto* st = state<volume_pan_block_state> (v);
    volume_pan_load_defaults (v, MODE_SET);
    EXPECT_EQ (text (6), "THRU");
    const struct { int taper; float volume; float gain; } cases[] = {
        { 0, 0.5f, 127.0f / 255.0f },
        { 1, 0.5f, (float) (1.0 - std::cos (M_PI / 2 * 127.0 / 255.0)) },
        { 0, 1.0f, 1.0f },
        { 1, 1.0f, 1.0f },
        // The steepest taper has a curve of its own, steeper than the one before it.
        { 3, 0.5f, (float) std::pow (1.0 - std::cos (M_PI / 2 * 127.0 / 255.0), 3.0) },
    };
    for (const auto& c : cases)
    {
        set (v, 2, MODE_SET, (float) c.taper);
        set (v, 0, MODE_SET, c.volume);
        EXPECT_NEAR (st->gain, c.gain, 1e-4f) << c.taper << " " << c.volume;
    }
    EXPECT_EQ (text (2), "LOG 10A");
    EXPECT_LT (volume_taper_table[3][128], volume_taper_table[2][128]);
}

TEST_F (LevelBlocks, PanTremRatesAndTexts)
{
    fx_block* p = block (128);
    auto* st = state<pan_trem_block_state> (p);
    pan_trem_load_defaults (p, MODE_SET);
    EXPECT_EQ (text (1), "TRIANGLE");
    EXPECT_NEAR (st->rate, 5.0f, 0.1f);
    set (p, 0, MODE_SET, 1);
    EXPECT_EQ (text (1), "SINE");
    // Re-deriving or quietly setting the type leaves an LFO TYPE chosen since alone.
    set (p, 1, MODE_SET, 4);
    for (int mode : { MODE_REFRESH, MODE_QUIET_SET })
    {
        set (p, 0, mode, 1);
        EXPECT_EQ (st->lfo_type, 4) << mode;
    }

    engine_tempo_bpm = 120;
    set (p, 5, MODE_SET, 12);               // "1/16"
    EXPECT_NEAR (st->rate, 8.0f, 0.05f);
    EXPECT_EQ (text (2).front(), '(');
    EXPECT_EQ (text (2).back(), ')');
    engine_tempo_bpm = 30;
    set (p, 5, MODE_SET, 14);               // "2": 0.0625 Hz, held at the lowest rate
    EXPECT_NEAR (st->rate, 0.196f, 0.001f);
    set (p, 5, MODE_SET, 0);
    set (p, 2, 28, 0);
    EXPECT_EQ (text (2), "LFO1 SYNC");
}

TEST_F (LevelBlocks, ParenthesisedTextNeverOverflows)
{
    char out[PARAM_TEXT_BYTES];
    text_wrap_parens (out, "A TEXT FAR TOO LONG FOR THE ENTRY");
    EXPECT_LT (std::strlen (out), (size_t) PARAM_TEXT_BYTES);
    EXPECT_EQ (out[0], '(');
    EXPECT_EQ (out[std::strlen (out) - 1], ')');
}

TEST_F (LevelBlocks, NoiseGateThresholdText)
{
    fx_block* g = block (139);
    auto* st = state<noisegate_block_state> (g);
    noisegate_texts[0][0] = 0;
    set (g, 0, MODE_SET, -99);
    EXPECT_STREQ (noisegate_texts[0], "");
    set (g, 0, MODE_SET, -100);
    EXPECT_STREQ (noisegate_texts[0], "OFF");
    noisegate_load_defaults (g, MODE_SET);
    EXPECT_NEAR (st->threshold_db, -80.0f, 0.3f);
    EXPECT_NEAR (st->ratio, 2.5f, 0.05f);
    EXPECT_NEAR (st->release, 0.1f, 0.002f);
    EXPECT_NEAR (st->attack, 0.01f, 0.0002f);
    const noisegate_block_state before = *st;
    set (g, PARAM_INDEX_BYPASS, MODE_SET, 1);
    EXPECT_EQ (st->threshold_db, before.threshold_db);
    EXPECT_EQ (g->bypassed, 0);
}
