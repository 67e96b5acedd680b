#include "BlockFixture.h"
#include "engine/blocks/formant.h"

namespace { struct FormantBlock : BlockTest {}; }

TEST_F (FormantBlock, ControlMovesThroughTheThreeVowels)
{
    fx_block* f = block (126);
    set (f, 0, MODE_SET, 0);   // AAA
    set (f, 1, MODE_SET, 1);   // EEE
    set (f, 2, MODE_SET, 2);   // III
    struct Case { float ctrl; float f1, f2, f3; } cases[] = {
        { 0.25f, 500, 1675, 2625 }, { 0.5f, 300, 1950, 2750 }, { 1.0f, 300, 2500, 3100 }, { 0.0f, 700, 1400, 2500 } };
    auto* st = state<formant_block_state> (f);
    for (const auto& c : cases)
    {
        // CTRL steps on a 254-step grid, so the quarter lands within a step of 0.25.
        st->control = c.ctrl;
        formant_update (f);
        EXPECT_NEAR (st->sections[0].frequency, c.f1, 0.5f) << c.ctrl;
        EXPECT_NEAR (st->sections[1].frequency, c.f2, 0.5f) << c.ctrl;
        EXPECT_NEAR (st->sections[2].frequency, c.f3, 0.5f) << c.ctrl;
    }
    EXPECT_EQ (text (1), "EEE");
}

TEST_F (FormantBlock, ResonanceSetsEveryQ)
{
    fx_block* f = block (126);
    set (f, 3, MODE_SET, 20);
    for (const auto& s : state<formant_block_state> (f)->sections)
        EXPECT_NEAR (s.Q, 20.0f, 0.3f);
}
