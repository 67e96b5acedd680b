#include "engine/blocks/BlockFixture.h"
#include "engine/blocks/megatap.h"
#include "engine/panel/modifier_page.h"
#include "engine/panel/panel_page.h"
#include "engine/core/modifier.h"

namespace
{
struct ModifierPage : BlockTest
{
    void SetUp() override
    {
        BlockTest::SetUp();
        lcd_reset();
        modifier_page_reset();
    }
    // Opens the page as a block page does with event 9, then enters it.
    static int open (fx_block* block, int target, int from_mode)
    {
        panel_mode = from_mode;
        page_open_modifier (block, target);
        EXPECT_EQ (panel_mode, 6);
        modifier_edit_page (21);
        return modifier_page_row();
    }
};
}

TEST_F (ModifierPage, RowsEditTheirParametersInPageOrder)
{
    const int expected[MODIFIER_PAGE_ROWS] = { 0, 1, 2, 3, 4, 8, 9, 5, 10, 12, 11 };
    for (int k = 0; k < MODIFIER_PAGE_ROWS; ++k)
        EXPECT_EQ (modifier_page_param (k), expected[k]) << k;
}

TEST_F (ModifierPage, EnteringAttachesARowAndEnteringAgainFindsIt)
{
    fx_block* out = block (140);
    const int row = open (out, 201, 4);
    ASSERT_GE (row, 0);
    EXPECT_EQ (modifier_rows()[row].block_id, 140);
    EXPECT_EQ (modifier_rows()[row].param_id, 201);
    EXPECT_EQ (modifier_find_row (140, 201), -1);   // attached, but its source is still NONE

    modifier_edit_page (7);                         // SOURCE up
    EXPECT_STREQ (modifier_text (row, 0), "LFO 1A");
    EXPECT_EQ (modifier_find_row (140, 201), row);

    EXPECT_EQ (modifier_edit_page (10), 1);
    EXPECT_EQ (panel_mode, 4);                      // back to the page that opened it

    // Another target takes another row; the first is found again, not attached twice.
    const int other = open (out, 202, 4);
    EXPECT_NE (other, row);
    modifier_edit_page (7);
    EXPECT_EQ (open (out, 201, 4), row);
    EXPECT_EQ (modifier_find_row (140, 202), other);
}

TEST_F (ModifierPage, CursorStepsAreClampedAndStepTheRowUnderIt)
{
    const int row = open (block (140), 201, 2);
    ASSERT_GE (row, 0);
    const struct { int event, cursor; } moves[] = {
        { 1, 0 }, { 2, 1 }, { 4, 5 }, { 4, 9 }, { 4, 10 }, { 2, 10 }, { 3, 6 }, { 1, 5 }, { 3, 1 }, { 3, 0 },
    };
    for (const auto& m : moves)
    {
        modifier_edit_page (m.event);
        EXPECT_EQ (modifier_page_cursor(), m.cursor) << m.event;
    }
    for (int i = 0; i < 8; ++i)
        modifier_edit_page (2);                     // AUTOENG
    modifier_edit_page (7);
    EXPECT_STREQ (modifier_text (row, 10), "SLOW");
    modifier_edit_page (8);
    EXPECT_STREQ (modifier_text (row, 10), "OFF");
}

TEST_F (ModifierPage, NoFreeRowLeavesThePageEmpty)
{
    for (int r = modifier_first_free(); r >= 0; r = modifier_first_free())
        modifier_set_param (modifier_assign (140, 202), 0, MODE_SET, 3.0f);
    EXPECT_EQ (open (block (140), 201, 2), -1);
    modifier_edit_page (7);                         // nothing to step
    EXPECT_EQ (modifier_find_row (140, 201), -1);
    EXPECT_EQ (modifier_edit_page (10), 1);
}

TEST_F (ModifierPage, MegatapTapListOpensTheGainTargets)
{
    fx_block* mt = block (147);
    megatap_load_defaults (mt, MODE_SET);
    panel_mode = 3;
    EXPECT_EQ (megatap_edit_page_taps (mt, 9), 1);  // INPUT GAIN
    EXPECT_EQ (modifier_target, 203);
    EXPECT_EQ (modifier_return_mode, 3);
    EXPECT_EQ (modifier_block_id, 147);

    megatap_edit_page_taps (mt, 2);                 // MASTER LEVEL
    EXPECT_EQ (megatap_edit_page_taps (mt, 9), 1);
    EXPECT_EQ (modifier_target, 204);

    modifier_target = 0;
    megatap_edit_page_taps (mt, 2);                 // TIME: no target
    EXPECT_EQ (megatap_edit_page_taps (mt, 9), 0);
    EXPECT_EQ (modifier_target, 0);

    megatap_edit_page_taps (mt, 2);                 // NUMBER OF TAPS, through the page's first tab
    const int32_t taps = mt->params[4];
    EXPECT_EQ (megatap_edit_page (mt, 7), 0);
    EXPECT_EQ (mt->params[4], taps + 1);
}
