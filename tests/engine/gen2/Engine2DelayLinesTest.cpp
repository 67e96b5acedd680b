#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_state.h"
#include "engine/core/engine_prepare.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class Engine2DelayLines : public ::testing::Test
    {
    protected:
        void SetUp() override { engine2_reset_for_tests(); }
        void TearDown() override { engine2_reset_for_tests(); }

        static bool all_zero (const delay_line* line)
        {
            for (int i = 0; i < line->length; ++i)
                if (line->storage[i] != 0.0f)
                    return false;
            return true;
        }
    };
}

TEST_F (Engine2DelayLines, PreparationListsTheFourBuffersAndTheLoopOnce)
{
    struct { float rate; int block; } cases[] = { { 48000.0f, 256 }, { 96000.0f, 512 }, { 44100.0f, 100 }, { 48000.0f, 256 } };
    for (const auto& c : cases)
    {
        engine2_prepare_for (c.rate, c.block);
        const int D = engine_delay_buffer_length (c.rate, c.block);
        EXPECT_EQ (engine2_delay_buffer_length(), D) << c.rate;
        ASSERT_EQ (engine2_delay_line_count(), 5) << c.rate;
        const int owners[5] = { 112, 112, 113, 113, BLOCK2_ID_LOOPER };
        for (int i = 0; i < 5; ++i)
        {
            ASSERT_NE (engine2_delay_line_owner (i), nullptr);
            EXPECT_EQ (engine2_delay_line_owner (i)->id, owners[i]) << i;
            ASSERT_NE (engine2_delay_line_at (i)->storage, nullptr);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (engine2_delay_line_at (i)->length, D);
        // The loop is the LOOPER's own buffer (twice the looper length), not the first delay buffer.
        EXPECT_NE (engine2_delay_line_at (4)->storage, engine2_delay_line_at (0)->storage);
        EXPECT_GE (engine2_delay_line_at (4)->length, 2 * 16 * (int) c.rate);
    }
    EXPECT_EQ (engine2_delay_line_at (5), nullptr);
    EXPECT_EQ (engine2_delay_line_at (-1), nullptr);
}

TEST_F (Engine2DelayLines, ClearingEveryLineClearsARecordedLoop)
{
    looper_state& s = engine2_looper_state();
    std::vector<float> in (256, 0.25f), out (256, 0.0f);
    looper_set_control (s, LOOPER_RECORD, 1);
    engine2_block* looper = findEngineBlockById (BLOCK2_ID_LOOPER);
    for (int b = 0; b < 4; ++b)
        looper2_process (looper, in.data(), in.data(), out.data(), 256);
    const delay_line* loop = engine2_delay_line_at (4);
    ASSERT_FALSE (all_zero (loop));
    engine2_delay_line_at (1)->storage[17] = 1.0f;

    engine2_delay_lines_clear();
    for (int i = 0; i < engine2_delay_line_count(); ++i)
        EXPECT_TRUE (all_zero (engine2_delay_line_at (i))) << i;
}

TEST_F (Engine2DelayLines, ReleaseLeavesNoLineOverFreedStorage)
{
    engine2_release();
    EXPECT_EQ (engine2_delay_buffer_length(), 0);
    for (int i = 0; i < engine2_delay_line_count(); ++i)
        EXPECT_EQ (engine2_delay_line_at (i)->storage, nullptr) << i;
    engine2_delay_lines_clear();   // touches nothing released (the sanitizer build checks)
}
