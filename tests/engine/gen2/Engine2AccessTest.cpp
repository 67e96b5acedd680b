#include "Gen2TestProfile.h"

#include "engine/gen2/engine2_tables.h"

#include <algorithm>
#include <vector>

TEST_F (Gen2Test, BlockTableHoldsSeventyEffectsThenThirtySixShunts)
{
    engine2_block* const* table = block2_table();
    EXPECT_STREQ (table[0]->name, "AMP 1");
    EXPECT_STREQ (table[69]->name, "CONTROL");
    EXPECT_EQ (table[62]->id, 169);
    EXPECT_STREQ (table[62]->short_tag, "LPR");
    EXPECT_STREQ (block (139)->short_tag, "GTE");
    EXPECT_STREQ (block (150)->short_tag, "GTE");

    const std::pair<int, int> lookups[] = { { 200, 70 }, { 235, 105 }, { 236, -1 }, { 99, -1 }, { 0, -1 }, { 141, 69 } };
    for (auto [id, entry] : lookups)
        EXPECT_EQ (findEngineBlockById (id), entry < 0 ? nullptr : table[entry]) << id;
    EXPECT_STREQ (block (200)->name, "SHUNT");
}

TEST_F (Gen2Test, StateLayoutStridesMatchTheParameterCountsAndTileTheState)
{
    const std::pair<int, int> counts[] = {
        { BLOCK2_CPR, 17 }, { BLOCK2_GEQ, 19 }, { BLOCK2_PEQ, 24 }, { BLOCK2_AMP, 67 }, { BLOCK2_CAB, 21 },
        { BLOCK2_REV, 32 }, { BLOCK2_DLY, 68 }, { BLOCK2_MTD, 117 }, { BLOCK2_CHO, 23 }, { BLOCK2_FLG, 23 },
        { BLOCK2_ROT, 13 }, { BLOCK2_PHR, 19 }, { BLOCK2_WAH, 13 }, { BLOCK2_FRM, 12 }, { BLOCK2_PAN, 15 },
        { BLOCK2_PIT, 84 }, { BLOCK2_FIL, 11 }, { BLOCK2_DRV, 19 }, { BLOCK2_ENH, 6 }, { BLOCK2_FXL, 13 },
        { BLOCK2_MIX, 10 }, { BLOCK2_SND, 2 }, { BLOCK2_RTN, 6 }, { BLOCK2_SYN, 29 }, { BLOCK2_VOC, 50 },
        { BLOCK2_MGT, 17 }, { BLOCK2_XVR, 15 }, { BLOCK2_GTE, 13 }, { BLOCK2_RNG, 10 }, { BLOCK2_MBC, 28 },
        { BLOCK2_QCH, 46 }, { BLOCK2_RES, 40 }, { BLOCK2_VOL, 8 }, { BLOCK2_NOISEGATE, 5 }, { BLOCK2_OUT, 13 },
        { BLOCK2_CTL, 78 }, { BLOCK2_LPR, 5 } };
    for (auto [type, count] : counts)
        EXPECT_EQ (engine2_type_stride (type), count) << type;

    // Sorted by offset, each block's words end where the next begins, from 418 to 3045.
    std::vector<std::pair<int, int>> spans;
    for (const auto& e : engine2_effect_entries)
        spans.push_back ({ e.state_offset, engine2_type_stride (e.type) * (engine2_type_keeps_two_sets (e.type) ? 2 : 1) });
    std::sort (spans.begin(), spans.end());
    int expected = PRESET2_CONTROL_WORD;
    for (auto [offset, length] : spans)
    {
        EXPECT_EQ (offset, expected);
        expected = offset + length;
    }
    EXPECT_EQ (expected, ENGINE2_STATE_WORDS);
}

TEST_F (Gen2Test, ProfileThatDoesNotFitThePresetIsRefused)
{
    Gen2TestProfile tooBig;
    tooBig.countOverride[BLOCK2_CPR] = 18;
    std::string error;
    EXPECT_FALSE (engine2_profile_install (tooBig, error));
    EXPECT_NE (error.find ("18"), std::string::npos) << error;
    EXPECT_EQ (engine2_profile_param_count (BLOCK2_CPR), 17);  // the old profile stays
}

TEST_F (Gen2Test, BypassThroughIndex1001)
{
    engine2_set_param_by_id (100, 1001, 1.0f);
    EXPECT_EQ (block2_get_param_value (100, 9), 1.0);
    EXPECT_EQ (block (100)->bypassed, 1);
    engine2_set_param_by_id (100, 1001, 0.0f);
    EXPECT_EQ (block2_get_param_value (100, 9), 0.0);
    EXPECT_EQ (block (100)->bypassed, 0);

    // An unrelated parameter at twice the bypass index leaves the bypass alone in set Y.
    ASSERT_TRUE (engine2_set_current_set (106, 1));
    engine2_set_param_by_id (106, 56, 1.0f);  // 2 x 28
    EXPECT_EQ (block (106)->bypassed, 0);
    engine2_set_param_by_id (106, 1001, 1.0f);
    EXPECT_EQ (block (106)->bypassed, 1);
    EXPECT_EQ (engine2_state()[996 + 67 + 28], 1);
    EXPECT_EQ (engine2_state()[996 + 28], 0);
}

TEST_F (Gen2Test, CurrentSetYWritesTheSecondSetAndIsRefusedForSingleSetTypes)
{
    EXPECT_FALSE (engine2_set_current_set (100, 1));
    EXPECT_FALSE (engine2_set_current_set (108, 2));
    ASSERT_TRUE (engine2_set_current_set (108, 1));
    engine2_set_param_by_id (108, 5, 777.0f);
    EXPECT_EQ (engine2_state()[514 + 21 + 5], 777);
    EXPECT_EQ (engine2_state()[514 + 5], 5);
    EXPECT_EQ (block2_get_param_value (108, 5), 777.0);
}

TEST_F (Gen2Test, VariantChangeResetsUnkeptParametersOfTheCurrentSetOnly)
{
    engine2_set_param_by_id (106, 3, 999.0f);
    engine2_set_param_by_id (106, 5, 555.0f);
    engine2_set_param_by_id (106, 0, 1.0f);
    EXPECT_EQ (block2_get_param_value (106, 3), 31.0);   // variant 1's default
    EXPECT_EQ (block2_get_param_value (106, 5), 555.0);  // kept
    EXPECT_EQ (engine2_state()[996 + 67 + 3], 30);       // set Y untouched
    EXPECT_EQ (engine2_param_default (106, 3), 31.0);
}

TEST_F (Gen2Test, LooperControlsAndPitchScale)
{
    engine2_set_param_by_id (169, 7, 0.3f);
    EXPECT_EQ (block2_get_param_value (169, 7), 1.0);
    engine2_set_param_by_id (169, 7, -2.0f);
    EXPECT_EQ (block2_get_param_value (169, 7), -2.0);
    // Through LOOPER's own setter each press toggles.
    block (169)->set_param (block (169), 6, 23, 0.0f);
    EXPECT_EQ (block2_get_param_value (169, 6), 1.0);
    block (169)->set_param (block (169), 6, 23, 0.0f);
    EXPECT_EQ (block2_get_param_value (169, 6), 0.0);

    engine2_set_param_by_id (130, 45, 4.0f);
    engine2_set_param_by_id (130, 49, 12.0f);  // step 4 is beyond the 4 notes
    engine2_set_param_by_id (130, 48, 12.0f);  // step 3 may reach 11 at most
    EXPECT_EQ (engine2_pitch_scale_step (130, 3), 11);
    engine2_set_param_by_id (130, 46, 5.0f);
    engine2_set_param_by_id (130, 47, 3.0f);   // step 2 below step 1 is pushed up
    EXPECT_EQ (engine2_pitch_scale_step (130, 2), 6);
    engine2_set_param_by_id (130, 84, 7.0f);
    EXPECT_EQ (block2_get_param_value (130, 84), 7.0);
}

TEST_F (Gen2Test, EqDisplayMarkersAndCurve)
{
    EXPECT_EQ (engine2_eq_marker_for_frequency (20.0), 2);
    EXPECT_EQ (engine2_eq_marker_for_frequency (20000.0), 182);

    // REVERB's two sections at their gain maximum show a boost; the curve stays finite.
    engine2_set_param_by_id (110, 30, 65534.0f);
    engine2_set_param_by_id (110, 31, 65534.0f);
    const auto& graph = engine2_eq_graph_for (0);
    float peak = -1000.0f;
    for (int j = 0; j < ENGINE2_EQ_POINTS; ++j)
    {
        ASSERT_TRUE (std::isfinite (graph.curve[j]));
        peak = std::max (peak, graph.curve[j]);
    }
    EXPECT_GT (peak, 6.0f);
    EXPECT_GE (graph.marker, 2);
    EXPECT_LE (graph.marker, 182);
}

TEST_F (Gen2Test, UnknownIdsAndIndicesDoNothing)
{
    EXPECT_EQ (block2_get_param_value (99, 0), 0.0);
    EXPECT_EQ (block2_get_param_value (100, -1), 0.0);
    EXPECT_EQ (block2_get_param_value (100, 17), 0.0);
    engine2_set_param_by_id (200, 0, 5.0f);
    engine2_set_param_by_id (100, 17, 5.0f);  // one past the count: not stored into COMPRESSOR 2
    EXPECT_EQ (engine2_state()[615], 0);
    EXPECT_EQ (engine2_reset_param (99, 0, 0), 0);
}
