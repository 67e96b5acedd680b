#include "engine/panel/panel_page.h"
#include "engine/panel/control_page.h"
#include "engine/core/controllers_block.h"
#include "engine/core/engine.h"
#include "engine/core/modifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct set_call
{
    int index, mode;
    float value;
};
std::vector<set_call> calls;
void recording_setter (fx_block*, int index, int mode, float value) { calls.push_back ({ index, mode, value }); }

struct ControlPageTest : ::testing::Test
{
    fx_block* control = nullptr;
    block_set_param_fn real_setter = nullptr;

    void SetUp() override
    {
        engine_reset_for_tests();
        lcd_reset();
        control_page_reset (1234u);
        panel_mode = 4;
        control = block_find_by_id (BLOCK_ID_CONTROL);
        ASSERT_NE (control, nullptr);
        real_setter = control->set_param;
    }
    void TearDown() override { control->set_param = real_setter; }

    void record_sets()
    {
        calls.clear();
        control->set_param = recording_setter;
    }
};
}

TEST_F (ControlPageTest, TabsClampLeaveAndTheStripLeavesRoomForTheTitle)
{
    EXPECT_EQ (control_edit_page (control, PANEL_TAB_PREVIOUS), 0);
    EXPECT_EQ (control_page().tab, 0);
    // The 70-pixel strip starts at column 47; "CONTROL" in the fixed font ends before it.
    EXPECT_EQ (lcd_get_pixel (0, 47, 4), 1);
    for (int x = 42; x < 47; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ (lcd_get_pixel (0, x, y), 0) << x << "," << y;

    for (int i = 0; i < 10; ++i)
        control_edit_page (control, PANEL_TAB_NEXT);
    EXPECT_EQ (control_page().tab, CONTROL_TAB_MODS);

    // Event 22 reruns the initialiser: every parameter back to its default.
    control_set_param (control, 0, MODE_SET, 3);
    control_edit_page (control, PANEL_LOAD_DEFAULTS);
    EXPECT_EQ (control1()->choice[0], 0);

    EXPECT_EQ (control_edit_page (control, PANEL_LEAVE), 1);
    EXPECT_EQ (panel_mode, 2);
}

TEST_F (ControlPageTest, EachKnobAndRowStepsItsParameterAndOpensItsModifier)
{
    enum { KNOB, LIST };
    struct
    {
        int tab, kind, position, index, target;   // target -1: event 9 opens nothing
    } const cases[] = {
        { CONTROL_TAB_LFO1, KNOB, 0, 0, 206 }, { CONTROL_TAB_LFO1, KNOB, 1, 1, 200 },
        { CONTROL_TAB_LFO1, KNOB, 2, 2, 202 }, { CONTROL_TAB_LFO1, KNOB, 3, 3, 204 },
        { CONTROL_TAB_LFO1, KNOB, 4, 4, -1 },  { CONTROL_TAB_LFO1, KNOB, 5, 5, -1 },
        { CONTROL_TAB_LFO2, KNOB, 0, 6, 207 }, { CONTROL_TAB_LFO2, KNOB, 1, 7, 201 },
        { CONTROL_TAB_LFO2, KNOB, 3, 9, 205 }, { CONTROL_TAB_LFO2, KNOB, 5, 11, -1 },
        { CONTROL_TAB_ADSR1, LIST, 0, 12, -1 }, { CONTROL_TAB_ADSR1, LIST, 7, 19, -1 },
        { CONTROL_TAB_ADSR2, LIST, 2, 22, -1 }, { CONTROL_TAB_ADSR2, LIST, 7, 27, -1 },
        { CONTROL_TAB_SEQ, LIST, 0, 32, -1 },  { CONTROL_TAB_SEQ, LIST, 1, 33, -1 },
        { CONTROL_TAB_SEQ, LIST, 2, 54, 208 }, { CONTROL_TAB_SEQ, LIST, 3, 34, -1 },
        { CONTROL_TAB_SEQ, LIST, 4, 35, -1 },  { CONTROL_TAB_SEQ, LIST, 19, 50, -1 },
        { CONTROL_TAB_ENV, KNOB, 0, 52, -1 },  { CONTROL_TAB_ENV, KNOB, 1, 28, -1 },
        { CONTROL_TAB_ENV, KNOB, 2, 29, -1 },  { CONTROL_TAB_ENV, KNOB, 3, 53, -1 },
    };
    for (const auto& c : cases)
    {
        const std::string where = "tab " + std::to_string (c.tab) + " position " + std::to_string (c.position);
        control_page_state& p = control_page();
        p.tab = c.tab;
        p.lfo_cursor = p.env_cursor = c.position;
        p.adsr_list[0].selected = p.adsr_list[1].selected = p.seq_list.selected = c.position;

        record_sets();
        EXPECT_EQ (control_edit_page (control, PANEL_INCREMENT), 0) << where;
        ASSERT_EQ (calls.size(), 1u) << where;
        EXPECT_EQ (calls[0].index, c.index) << where;
        EXPECT_EQ (calls[0].mode, (int) PANEL_INCREMENT) << where;
        control->set_param = real_setter;

        if (c.tab == CONTROL_TAB_SEQ && c.target < 0)
            continue;   // event 9 on a stage row draws new stages (below)
        panel_mode = 4;
        modifier_target = -1;
        EXPECT_EQ (control_edit_page (control, PANEL_MODIFIER), c.target >= 0 ? 1 : 0) << where;
        EXPECT_EQ (modifier_target, c.target) << where;
        EXPECT_EQ (panel_mode, c.target >= 0 ? 6 : 4) << where;
    }
}

TEST_F (ControlPageTest, StageRowsDrawRepeatableRandomStages)
{
    auto draw = [this] {
        control_page_reset (99u);
        control_page().tab = CONTROL_TAB_SEQ;
        control_page().seq_list.selected = 6;
        record_sets();
        EXPECT_EQ (control_edit_page (control, PANEL_MODIFIER), 0);
        return calls;
    };
    const std::vector<set_call> first = draw();
    ASSERT_EQ (first.size(), 16u);
    bool varied = false;
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (first[k].index, CONTROL1_STAGE_FIRST + k);
        EXPECT_EQ (first[k].mode, (int) MODE_SET);
        EXPECT_GE (first[k].value, 0.0f);
        EXPECT_LE (first[k].value, 1.0f);
        varied = varied || first[k].value != first[0].value;
    }
    EXPECT_TRUE (varied);
    const std::vector<set_call> again = draw();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (again[k].value, first[k].value) << k;
}

TEST_F (ControlPageTest, ModsListNamesDrivenBlocksAndOpensOnlyThoseOnTheGrid)
{
    const int row = modifier_assign (100, 200);
    ASSERT_GE (row, 0);
    modifier_set_param (row, 0, MODE_SET, 1.0f);
    control_page().tab = CONTROL_TAB_ENV;
    control_edit_page (control, PANEL_TAB_NEXT);   // onto MODS: the names are refreshed
    EXPECT_STREQ (control_page().mods_names[row], "COMPRESSOR 1");
    EXPECT_STREQ (control_page().mods_names[row == 0 ? 1 : 0], "NOT USED");

    control_page().mods_list.selected = row;
    EXPECT_EQ (control_edit_page (control, PANEL_MODIFIER), 0);   // not on the grid
    EXPECT_EQ (panel_mode, 4);

    ASSERT_EQ (grid_place_block (100, 5), 1);
    EXPECT_EQ (control_edit_page (control, PANEL_MODIFIER), 1);
    EXPECT_EQ (panel_mode, 6);
    EXPECT_EQ (modifier_target, 200);
    EXPECT_EQ (modifier_block_id, 100);
    EXPECT_EQ (engine_state.grid_cursor_cell, 5);

    // Only effect ids are looked for, and only over the 48 cells.
    ASSERT_EQ (grid_place_block (200, 8), 1);
    for (int id : { 99, 141, 169, 200, 0, -1 })
        EXPECT_EQ (block_find_grid_cell (id), -1) << id;
    EXPECT_EQ (block_find_grid_cell (100), 5);
}

TEST_F (ControlPageTest, EnvelopeGraphFollowsTheFourStages)
{
    control_adsr env;
    env.attack = env.decay = env.sustain_time = env.release = 1.0f;
    env.sustain_level = 0.5f;
    float points[CONTROL_ENVELOPE_POINTS];
    ASSERT_EQ (control_envelope_points (env, points, CONTROL_ENVELOPE_POINTS), CONTROL_ENVELOPE_POINTS);
    // Point i sits at t = 0.02 + 0.04 i seconds.
    const struct { int point; float value; } cases[] = { { 12, 0.5f }, { 37, 0.75f }, { 62, 0.5f }, { 87, 0.25f } };
    for (const auto& c : cases)
        EXPECT_NEAR (points[c.point], c.value, 1e-4f) << c.point;
}

TEST_F (ControlPageTest, EveryTabTakesEveryEditingEventAndStaysOpen)
{
    for (int tab = 0; tab < CONTROL_PAGE_TABS; ++tab)
        for (int event : { 1, 2, 3, 4, 7, 8, 21, 22, 26 })
        {
            control_page().tab = tab;
            EXPECT_EQ (control_edit_page (control, event), 0) << tab << " " << event;
            EXPECT_EQ (control_page().tab, tab);
            EXPECT_EQ (panel_mode, 4);
        }
}
