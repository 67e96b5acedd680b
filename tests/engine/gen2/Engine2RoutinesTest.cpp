// The second generation's looper controls, grid helpers, block loader, range lookup, pedal
// calibration, LFO renderer and value routines, and its panel pages.
#include "Gen2TestProfile.h"

#include "engine/core/engine_state.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2_routines.h"
#include "engine/panel/engine2_pages.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/PanelPng.h"

namespace
{
// AMP parameter 3's range depends on the amp's variant (parameter 0).
struct VariantRangeProfile : Gen2TestProfile
{
    bool parameterRange (int type, int index, int variant, double& minimum, double& maximum) const override
    {
        if (type == BLOCK2_AMP && index == 3)
        {
            minimum = variant == 1 ? 10.0 : 0.0;
            maximum = variant == 1 ? 90.7 : 50.0;
            return true;
        }
        return Gen2TestProfile::parameterRange (type, index, variant, minimum, maximum);
    }
};

class Routines2Test : public Gen2Test
{
protected:
    void SetUp() override
    {
        engine_reset_for_tests();   // the shared sine table
        lcd_reset();
        Gen2Test::SetUp();
    }

    static int first_of_type (int type)
    {
        for (engine2_block* const* t = block2_table(); t != block2_table() + ENGINE2_EFFECT_COUNT; ++t)
            if ((*t)->type == type)
                return (*t)->id;
        return 0;
    }
    static void place (int id, int cell)
    {
        engine2_block* b = block (id);
        grid2_set_cell_block (cell, grid2_place_cell_block (b, cell));
        engine2_state()[PRESET2_CELLS_WORD + 2 * cell] = id;
    }
    static int32_t mask (int cell) { return engine2_state()[PRESET2_CELLS_WORD + 2 * cell + 1]; }
};
}

TEST_F (Routines2Test, LooperControlsToggleOnlyTheirOwnIndices)
{
    engine2_block* looper = block (BLOCK2_ID_LOOPER);
    looper_state& s = engine2_looper_state();
    const int32_t play = s.play.load();
    looper2_set_param (looper, 7, 23, 5.0f);
    EXPECT_NE (s.play.load(), play);
    looper2_set_param (looper, 7, 0, 0.0f);
    EXPECT_EQ (s.play.load(), play);
    const int32_t before[4] = { s.record.load(), s.play.load(), s.dub.load(), s.reverse.load() };
    looper2_set_param (looper, 11, 23, 1.0f);
    const int32_t after[4] = { s.record.load(), s.play.load(), s.dub.load(), s.reverse.load() };
    EXPECT_TRUE (std::equal (before, before + 4, after));

    // The page: the cursor on ONCE (third switch) and Enter toggles once.
    looper2_edit_page (looper, 4);
    looper2_edit_page (looper, 4);
    const int32_t once = s.once.load();
    looper2_edit_page (looper, 9);
    EXPECT_NE (s.once.load(), once);
    looper2_clear_controls (looper, 23);
    EXPECT_NE (s.once.load(), 0);
    looper2_clear_controls (looper, 0);
    EXPECT_EQ (s.once.load(), 0);
    EXPECT_EQ (lcd_get_pixel (0, 10, 10), 0);   // drawn on the second generation's display only
}

TEST_F (Routines2Test, GridHelpersFindCellsAndConnect)
{
    const int id = first_of_type (BLOCK2_DLY);
    place (id, 5);
    EXPECT_EQ (grid2_cell_of_id (id), 5);
    engine2_state()[PRESET2_CELLS_WORD + 2 * 9] = 170;
    EXPECT_EQ (grid2_cell_of_id (170), -1);
    EXPECT_EQ (grid2_cell_of_id (99), -1);

    EXPECT_EQ (grid2_connect (100, 5, 1), 1);
    EXPECT_EQ (mask (5) & 1, 1);
    EXPECT_EQ (grid2_connect (100, 6, 1), 0);      // an empty cell: nothing
    EXPECT_EQ (mask (6), 0);
    EXPECT_EQ (grid2_connect (5, 300, 1), 0);      // not a cell

    // A block in column 0 with its input takes the noise gate; column 11 feeds the output.
    const int rev = first_of_type (BLOCK2_REV);
    place (rev, 1);
    EXPECT_EQ (grid2_connect (100, 1, 1), 1);
    EXPECT_EQ (block (rev)->inputs[0], block (BLOCK2_ID_NOISEGATE));
    place (first_of_type (BLOCK2_CHO), 46);
    EXPECT_EQ (grid2_connect (46, 101, 1), 1);
    EXPECT_EQ (block (BLOCK2_ID_MAIN_OUTPUT)->inputs[2], grid2_cell_blocks()[46]);
    grid2_clear_cell_inputs (1);
    EXPECT_EQ (mask (1), 0);
}

TEST_F (Routines2Test, PlacingTheSentinelEmptiesTheCellItGoesInto)
{
    const int id = first_of_type (BLOCK2_DLY);
    place (id, 1);
    grid2_set_cell_block (7, grid2_place_cell_block (engine2_empty_block(), 7));
    EXPECT_EQ (engine2_state()[PRESET2_CELLS_WORD + 2 * 1], id);
    EXPECT_EQ (engine2_state()[PRESET2_CELLS_WORD + 2 * 7], 0);
}

TEST_F (Routines2Test, BlockLoaderTakesItsChunkAndModifierRows)
{
    const int id = first_of_type (BLOCK2_DLY), other = first_of_type (BLOCK2_CHO);
    place (id, 4);
    engine2_set_param_by_id (id, 2, 42.0f);
    const int m = modifier2_first_free();
    modifier2_set_param (m, 8, 23, (float) id);
    modifier2_set_param (m, 9, 23, 2.0f);
    modifier2_set_param (m, 0, 23, 1.0f);
    ASSERT_EQ (preset2_image_encode (-1), PRESET2_ENCODE_OK);

    engine2_set_param_by_id (id, 2, 7.0f);
    modifier2_load_default_by_id (m);
    EXPECT_EQ (preset2_load_block (0, other), 0);   // no chunk: nothing changes
    EXPECT_EQ (block2_get_param_value (id, 2), 7.0);
    EXPECT_EQ (preset2_load_block (0, id), 1);
    EXPECT_EQ (block2_get_param_value (id, 2), 42.0);
    EXPECT_EQ (modifier2_find (id, 2), m);
}

TEST_F (Routines2Test, RangesFollowTheTypeValue)
{
    VariantRangeProfile ranged;
    std::string error;
    ASSERT_TRUE (engine2_profile_install (ranged, error)) << error;
    engine2_reinit();
    const int amp = first_of_type (BLOCK2_AMP);
    EXPECT_EQ (engine2_param_maximum (amp, 3), 50.0);
    engine2_set_param_by_id (amp, 0, 1.0f);
    EXPECT_EQ (engine2_param_minimum (amp, 3), 10.0);
    EXPECT_EQ (engine2_param_maximum (amp, 3), 90.0);   // truncated
    EXPECT_EQ (engine2_param_maximum (amp, 0), 100.0);  // the type parameter itself: type value 0
    EXPECT_EQ (engine2_param_maximum (999, 3), 0.0);
}

TEST_F (Routines2Test, PedalCalibrationAndValueRoutines)
{
    int32_t* g = engine2_globals();
    g[349] = 10; g[350] = 245; g[351] = 30; g[352] = 30;
    pedal2_apply_calibration();
    EXPECT_FLOAT_EQ (pedal2_records()[0].minimum, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ (pedal2_records()[0].scale, 255.0f / 235.0f);
    EXPECT_FLOAT_EQ (pedal2_records()[1].scale, 1.0f);   // an uncalibrated pedal: no infinite scale

    int32_t stored = 10;
    float out = 0.0f;
    value_step_clamped (&stored, &out, 7, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ (stored, 10);
    value_step_clamped (&stored, &out, 23, 3.7f, 0.0f, 10.0f);
    EXPECT_EQ (stored, 3);
    EXPECT_FLOAT_EQ (out, 3.7f);

    const float table[3] = { 1.0f, 5.0f, 9.0f };
    EXPECT_EQ (table_interpolate (table, 0.0f, 3), 1.0f);
    EXPECT_EQ (table_interpolate (table, 0.5f, 3), 5.0f);
    EXPECT_EQ (table_interpolate (table, 1.0f, 3), 9.0f);   // the last entry, nothing past it
    EXPECT_EQ (table_interpolate (table, 0.75f, 3), 7.0f);
}

TEST_F (Routines2Test, SineLfoOverAWholeCycleReadsTheTableByItsSize)
{
    control_lfo& lfo = controllers2_sources().lfo[1];
    lfo.waveform = 0;
    lfo.depth = 1.0f;
    lfo.phase = 0.0f;
    lfo.flags = 0;
    lfo.phase_offset = 3.141592653696f;
    lfo.rate = engine2_sample_rate() / 64.0f;   // 64 samples a cycle
    float a[64], b[64];
    lfo2_render (lfo, a, b, 64);
    for (int i = 0; i < 64; ++i)
    {
        const double phase = 6.283185307392 * (i + 1) / 64.0;
        EXPECT_NEAR (a[i], std::sin (phase), 2e-3) << i;
        EXPECT_NEAR (b[i], -std::sin (phase), 2e-3) << i;
    }
    EXPECT_NEAR (lfo.phase, 6.283185f, 1e-3f);   // the phase is stored back after a whole cycle
    lfo.waveform = 9;
    a[0] = 123.0f;
    lfo2_render (lfo, a, b, 1);
    EXPECT_EQ (a[0], 123.0f);        // shapes above 8 write nothing
}

TEST_F (Routines2Test, EnvelopePageDrawsItsGraph)
{
    envelope2_page_1();
    int shown = 0;
    for (int x = 0; x < LCD_WIDTH; ++x)
        for (int y = 0; y < LCD_HEIGHT; ++y)
            shown += (lcd2.frame[0][y >> 3][x] >> (y & 7)) & 1u;
    EXPECT_GT (shown, 100);
    EXPECT_NE (panel_png::write (lcd2, "envelope2"), "");
    lcd_reset();
    meter2_page();   // below the display's rows
    for (int x = 0; x < LCD_WIDTH; ++x)
        EXPECT_EQ (lcd2.frame[0][7][x], 0u) << x;
}
