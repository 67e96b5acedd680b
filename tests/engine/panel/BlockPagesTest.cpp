#include "engine/blocks/BlockFixture.h"
#include "engine/blocks/amp.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/drive.h"
#include "engine/core/controllers_block.h"
#include "engine/core/modifier.h"
#include "engine/panel/control_page.h"
#include "engine/panel/modifier_page.h"
#include "engine/panel/panel_page.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The edit pages of the amp, cabinet, chorus, flanger, compressor, delay, drive and reverb blocks,
// driven by panel events and judged by what they draw and where they hand the panel.
namespace
{
enum { COMPRESSOR = 100, AMP = 106, CABINET = 108, REVERB = 110, DELAY = 112, CHORUS = 116, FLANGER = 118, DRIVE = 133 };

struct BlockPages : BlockTest
{
    void SetUp() override
    {
        BlockTest::SetUp();
        lcd_reset();
        panel_mode = 4;
        for (int r = 0; r < MODIFIER_ROWS; ++r)
            modifier_rows()[r].source = 0;
    }

    static int run (fx_block* b, std::initializer_list<int> events)
    {
        int result = 0;
        for (int e : events)
            result = b->edit_page (b, e);
        return result;
    }

    // A modifier with a source on the block's target, so that its mark is the full one.
    static void attach (int block_id, int target, int row = 0)
    {
        modifier_row& m = modifier_rows()[row];
        m.source = 1;
        m.block_id = block_id;
        m.param_id = target;
    }

    static int shown (int x, int y) { return lcd_shown_pixel (x, y); }

    // Every pixel that `draw` sets on an empty display is set on the display as it is now.
    template <typename Draw>
    static bool contains (Draw draw)
    {
        lcd_display now = lcd;
        std::memset (&lcd, 0, sizeof (lcd));
        draw();
        lcd_display reference = lcd;
        lcd = now;
        for (int y = 0; y < LCD_HEIGHT; ++y)
            for (int x = 0; x < LCD_WIDTH; ++x)
                if (((reference.frame[0][y >> 3][x] | reference.frame[1][y >> 3][x]) >> (y & 7)) & 1u)
                    if (! shown (x, y))
                        return false;
        return true;
    }
};
} // namespace

TEST_F (BlockPages, EnterOnAKnobOrRowWithATargetOpensItsModifierPage)
{
    struct Case { int id; std::vector<int> events; int target; };
    // Tabs move with 6, knobs with 4, list rows with 2; the page is entered with 21 first.
    const Case cases[] = {
        { AMP, { 21, 4, 4 }, 203 },                  // PG1 DRIVE
        { AMP, { 21, 6, 4, 4, 4, 4 }, 207 },         // PG2 MSTR
        { AMP, { 21, 6, 3 }, 201 },                  // PG2 LEVEL (the cursor wraps to it)
        { DELAY, { 21, 4 }, 208 },                   // PG1 INGAIN
        { DELAY, { 21, 6 }, 203 },                   // PG2 first row, TIME
        { DELAY, { 21, 6, 2 }, 209 },                // PG2 (STEREO) RATIO
        { CHORUS, { 21, 4 }, 203 },
        { CHORUS, { 21, 4, 4 }, 204 },
        { CHORUS, { 21, 4, 4, 4 }, 200 },
        { FLANGER, { 21, 4 }, 203 },
        { FLANGER, { 21, 4, 4, 4 }, 205 },
        { FLANGER, { 21, 4, 4, 4, 4 }, 206 },
        { DRIVE, { 21, 4 }, 201 },
        { DRIVE, { 21, 4, 4, 4, 4 }, 200 },
        { DRIVE, { 21, 6, 3 }, 255 },                // PAGE2's bypass-mode knob
        { REVERB, { 21, 4 }, 203 },
        { REVERB, { 21, 4, 4 }, 204 },
        { CHORUS, { 21, 6, 3, 3, 3, 3, 3 }, 200 },   // MIX, the shared page, at its first knob
        { AMP, { 21, 6, 6, 6, 3, 3, 3, 3 }, 201 },   // the amp's MIX starts at LEVEL
    };
    for (const Case& c : cases)
    {
        SetUp();
        fx_block* b = block (c.id);
        for (int e : c.events)
            ASSERT_EQ (b->edit_page (b, e), 0) << c.id << " " << c.target;
        modifier_target = -1;
        EXPECT_EQ (b->edit_page (b, 9), 1) << c.id << " " << c.target;
        EXPECT_EQ (panel_mode, 6) << c.id << " " << c.target;
        EXPECT_EQ (modifier_target, c.target) << c.id;
        EXPECT_EQ (modifier_return_mode, 4) << c.id;
        EXPECT_EQ (modifier_block_id, c.id);
    }
}

TEST_F (BlockPages, ExitHandsThePanelBackWithModeTwo)
{
    for (int id : { COMPRESSOR, AMP, CABINET, REVERB, DELAY, CHORUS, FLANGER, DRIVE })
    {
        fx_block* b = block (id);
        panel_mode = 4;
        EXPECT_EQ (run (b, { 21, 6, 10 }), 1) << id;
        EXPECT_EQ (panel_mode, 2) << id;
    }
}

TEST_F (BlockPages, DriveEqualiserPageStepsItsFourKnobsAndShowsOnlyTheTitle)
{
    // 4/3 move over BASS, MID, MID FREQ, TREB (wrapping both ways); 7/8 step the one under the cursor.
    struct Case { std::vector<int> events; int stepped; int direction; };
    const Case cases[] = {
        { { 7 }, DRIVE_BASS, +1 },
        { { 4, 7 }, DRIVE_MID, +1 },
        { { 4, 4, 8 }, DRIVE_MID_FREQ, -1 },
        { { 3, 7 }, DRIVE_TREB, +1 },                // left from BASS wraps to TREB
        { { 4, 4, 4, 4, 8 }, DRIVE_BASS, -1 },       // right from TREB wraps to BASS
    };
    fx_block* drive = block (DRIVE);
    for (const auto& c : cases)
    {
        block_load_defaults (drive, MODE_SET);
        drive_of (drive)->page.cursor = 0;
        std::vector<int32_t> before (drive->params, drive->params + DRIVE_PARAM_COUNT);
        lcd_reset();
        for (int e : c.events)
            EXPECT_EQ (drive_eq_page (drive, e), 0);

        for (int i = 0; i < DRIVE_PARAM_COUNT; ++i)
            if (i == c.stepped)
                EXPECT_EQ (drive->params[i] - before[(size_t) i], c.direction) << "parameter " << i;
            else
                EXPECT_EQ (drive->params[i], before[(size_t) i]) << "parameter " << i << " was not under the cursor";

        // What it drew is the cleared display with the title, and nothing more.
        const lcd_display drawn = lcd;
        std::memset (&lcd, 0, sizeof (lcd));
        page_begin (drive);
        EXPECT_EQ (std::memcmp (drawn.frame, lcd.frame, sizeof (lcd.frame)), 0) << "a knob or label was drawn";
        EXPECT_TRUE (std::any_of (&lcd.frame[0][0][0], &lcd.frame[0][0][0] + LCD_BANDS * LCD_WIDTH,
                                  [] (uint32_t w) { return w != 0; })) << "the title was drawn";
    }

    // No tab of the edit page leads to it: past PAGE2, a step still moves PAGE2's first knob.
    block_load_defaults (drive, MODE_SET);
    const int32_t bass = drive->params[DRIVE_BASS], lowCut = drive->params[DRIVE_LOW_CUT];
    run (drive, { 21, 6, 6, 6, 7 });
    EXPECT_EQ (drive->params[DRIVE_BASS], bass);
    EXPECT_EQ (drive->params[DRIVE_LOW_CUT], lowCut + 1);
}

TEST_F (BlockPages, KnobsShowTheirModifierMarks)
{
    // Amp PG1: DRIVE (x 53) has target 203; GLOBL (x 11) has none. The mark sits 8 rows under the
    // caption (row 43), its bar on row 53.
    fx_block* amp = block (AMP);
    run (amp, { 21 });
    EXPECT_TRUE (shown (49, 51) && shown (57, 51)) << "open mark's box";
    EXPECT_FALSE (shown (53, 53)) << "no modifier yet: the open mark";
    EXPECT_FALSE (shown (11, 53) || shown (9, 51)) << "no target, no mark";

    attach (AMP, 203);
    run (amp, { 26 });
    for (int x = 47; x <= 59; ++x)
        EXPECT_TRUE (shown (x, 53)) << x;

    // The same on the drive's LEVEL knob (x 87, target 203) and the flanger's MAN (x 95, target 206).
    fx_block* drive = block (DRIVE);
    attach (DRIVE, 203, 1);
    lcd_reset();
    run (drive, { 21 });
    EXPECT_TRUE (shown (87, 53));
    EXPECT_FALSE (shown (63, 53));   // TONE, target 202, no modifier
    EXPECT_TRUE (shown (59, 51));
}

TEST_F (BlockPages, DelayListRowsCarryTheirMarksBesideTheValues)
{
    // STEREO (the default type): rows TIME (203), RATIO (209), SPREAD (207), MASTER FEEDBK (213),
    // FEEDBACK L (none) ... Markers centre on column 114, row r's box from row 14 + 7r.
    fx_block* d = block (DELAY);
    attach (DELAY, 203);
    run (d, { 21, 6 });
    for (int x = 108; x <= 120; ++x)
        EXPECT_EQ (lcd_get_pixel (1, x, 16), 1) << x;   // TIME: the full mark
    EXPECT_EQ (lcd_get_pixel (1, 110, 23), 1);            // RATIO: the open mark's box ...
    EXPECT_EQ (lcd_get_pixel (1, 118, 23), 1);
    EXPECT_EQ (lcd_get_pixel (1, 114, 23), 0);            // ... with its centre column clear
    EXPECT_EQ (lcd_get_pixel (1, 110, 44), 0);            // FEEDBACK L has no target
    EXPECT_EQ (lcd_get_pixel (1, 118, 44), 0);

    // The MOD list has no targets and no marks.
    lcd_reset();
    run (d, { 6 });
    for (int y = 12; y < 62; ++y)
        EXPECT_EQ (lcd_get_pixel (1, 118, y), 0) << y;
}

TEST_F (BlockPages, TypePagesCentreTheTypeNameAtTheFoot)
{
    for (int id : { AMP, DELAY, REVERB })
    {
        SetUp();
        fx_block* b = block (id);
        run (b, { 21 });
        const char* name = page_param_text (0);
        ASSERT_NE (name[0], 0) << id;
        EXPECT_TRUE (contains ([name] { lcd_draw_centred_text (name); })) << id << " " << name;
    }
}

TEST_F (BlockPages, AmpSwitchTextsFollowBoostAndBright)
{
    fx_block* amp = block (AMP);
    run (amp, { 21 });
    EXPECT_TRUE (contains ([] { lcd_draw_text (23, 50, " < >", 0, 1, 0); lcd_draw_text (111, 50, "< >", 0, 1, 0); }));
    run (amp, { 4, 9 });           // TYPE: boost on
    run (amp, { 3, 3, 9 });        // TREB (the cursor wraps): bright flips
    const bool bright = amp_of (amp)->switch_brt != 0;
    ASSERT_NE (amp_of (amp)->switch_boost, 0);
    lcd_reset();
    run (amp, { 26 });
    EXPECT_TRUE (contains ([] { lcd_draw_text (23, 50, "BOOST", 0, 1, 0); }));
    if (bright)
        EXPECT_TRUE (contains ([] { lcd_draw_text (111, 50, "BRT", 0, 1, 0); }));
    else
        EXPECT_TRUE (contains ([] { lcd_draw_text (111, 50, "< >", 0, 1, 0); }));
}

TEST_F (BlockPages, CompressorPagesEndWithTheGainMeter)
{
    fx_block* c = block (COMPRESSOR);
    compressor_state* s = compressor_of (c);
    struct Case { float gain; bool full; };
    for (const Case k : { Case { 1.0f, true }, Case { 0.001f, false }, Case { 0.0f, false } })
    {
        s->current_gain = k.gain;
        lcd_reset();
        panel_redraw = 0;
        EXPECT_EQ (run (c, { 21 }), 0);
        EXPECT_EQ (panel_redraw, 1);
        // The bar's outline (36, 53)-(90, 60); the fill from column 39 to 39 + value x 49.
        EXPECT_TRUE (shown (36, 53) && shown (90, 60) && shown (37, 54)) << k.gain;
        EXPECT_EQ (shown (85, 57) != 0, k.full) << k.gain;
        EXPECT_EQ (shown (45, 57) != 0, k.full) << k.gain;
        EXPECT_TRUE (contains ([] { lcd_draw_text (19, 54, "GAIN", 0, 1, 0); }));
    }
    // Half way: -15 dB fills half of the 49 columns.
    s->current_gain = 0.17782794f;
    lcd_reset();
    run (c, { 26 });
    EXPECT_TRUE (shown (62, 57));
    EXPECT_FALSE (shown (66, 57));
}

TEST_F (BlockPages, ControllersAskForARedrawOnlyWhileAPageIsShown)
{
    fx_block* control = block (BLOCK_ID_CONTROL);
    for (int mode : { 3, 4, 5 })
    {
        panel_mode = mode;
        panel_redraw = 0;
        control_set_param (control, 2, MODE_SET, 0.25f);
        EXPECT_EQ (panel_redraw, mode == 4 ? 1 : 0) << mode;
        panel_redraw = 0;
        control_set_param (control, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
        EXPECT_EQ (panel_redraw, mode == 4 ? 1 : 0) << mode;
    }
}

TEST_F (BlockPages, EnvelopeGraphPointsFollowTheShapeParameters)
{
    fx_block* control = block (BLOCK_ID_CONTROL);
    control1_state* s = control1();
    ASSERT_NE (s, nullptr);
    auto mark_points = [s] { for (auto& env : s->envelope_points) for (float& p : env) p = -1.0f; };
    auto expected = [s] (int k) {
        std::vector<float> points (CONTROL_ENVELOPE_POINTS);
        control_envelope_points (s->sources.adsr[k], points.data(), CONTROL_ENVELOPE_POINTS);
        return points;
    };
    for (int index = 12; index <= 27; ++index)
    {
        mark_points();
        control_set_param (control, index, MODE_SET, index % 8 == 5 ? 0.8f : 0.3f);
        const int k = index < 20 ? 0 : 1;
        const bool shape = index != 19 && index != 27;
        EXPECT_EQ (s->envelope_points[k][0] != -1.0f, shape) << index;
        EXPECT_EQ (s->envelope_points[1 - k][0], -1.0f) << index;
        if (shape)
        {
            const std::vector<float> want = expected (k);
            for (int i = 0; i < CONTROL_ENVELOPE_POINTS; ++i)
                ASSERT_FLOAT_EQ (s->envelope_points[k][i], want[i]) << index << " " << i;
        }
    }
}

TEST_F (BlockPages, AmpPanPairMixesBothInputsIntoEachSide)
{
    block_length = 2;
    float left[2] = { 1.0f, 0.5f }, right[2] = { 0.0f, -1.0f };
    // a = -1 keeps the left input on the left; b = 1 sends the right input to the right.
    stereo_pan_pair (-1.0f, 1.0f, left, right);
    EXPECT_FLOAT_EQ (left[0], 1.0f);
    EXPECT_FLOAT_EQ (right[1], -1.0f);
    // a' = 0.75, b' = 0.25: left = l / 4 + 3r / 4, right = 3l / 4 + r / 4, both from the inputs.
    float l2[2] = { 1.0f, 0.0f }, r2[2] = { 0.0f, 1.0f };
    stereo_pan_pair (0.5f, -0.5f, l2, r2);
    EXPECT_FLOAT_EQ (l2[0], 0.25f);
    EXPECT_FLOAT_EQ (r2[0], 0.75f);
    EXPECT_FLOAT_EQ (l2[1], 0.75f);
    EXPECT_FLOAT_EQ (r2[1], 0.25f);
}

TEST_F (BlockPages, TheModifierPageOpenedFromAKnobEditsThatKnobsTarget)
{
    // Event 9 on the reverb's INLVL hands the panel to the modifier page, which then attaches a
    // row to the reverb's target 204 and draws its own page over the block's.
    modifier_page_reset();
    fx_block* r = block (REVERB);
    ASSERT_EQ (run (r, { 21, 4, 4, 9 }), 1);
    ASSERT_EQ (panel_mode, 6);
    lcd_reset();
    modifier_edit_page (21);
    const int row = modifier_page_row();
    ASSERT_GE (row, 0);
    EXPECT_EQ (modifier_rows()[row].block_id, REVERB);
    EXPECT_EQ (modifier_rows()[row].param_id, 204);
    EXPECT_TRUE (contains ([] { lcd_draw_page_title ("MODIFIER"); }));
    EXPECT_EQ (modifier_edit_page (10), 1);
    EXPECT_EQ (panel_mode, 4);   // back to the reverb's page
}
