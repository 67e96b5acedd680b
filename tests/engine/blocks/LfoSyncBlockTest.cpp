#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/blocks/pan_trem.h"
#include "engine/blocks/phaser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Blocks whose RATE on its lowest step follows the controllers' LFO 1 must take the rate the
// controllers block actually holds, not a fixed one.
TEST (LfoSyncBlocks, LowestRateStepTakesTheControllersLfo1Rate)
{
    struct Case { int id; int rateIndex; int tempoIndex; float (*rate) (fx_block*); };
    const Case cases[] = {
        { 122, 1, 3, [] (fx_block* b) { return block_state<phaser_block_state> (b)->rate; } },
        { 128, 2, 5, [] (fx_block* b) { return block_state<pan_trem_block_state> (b)->rate; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        engine_reset_for_tests();
        fx_block* control = block_find_by_id (141);
        fx_block* block = block_find_by_id (c.id);
        ASSERT_NE (control, nullptr);
        ASSERT_NE (block, nullptr);

        control->set_param (control, 1, MODE_RAW, 200.0f);   // LFO 1 rate, well away from 1 Hz
        const float lfo1 = fxi::controllers_lfo1_rate();
        ASSERT_GT (std::abs (lfo1 - 1.0f), 0.5f);

        block->set_param (block, c.tempoIndex, MODE_SET, 0.0f);
        block->set_param (block, c.rateIndex, MODE_RAW, 0.0f);
        EXPECT_EQ (std::string (param_text_at (c.rateIndex)), "LFO1 SYNC");
        EXPECT_NEAR (c.rate (block), lfo1, 1e-5f);
    }
}
