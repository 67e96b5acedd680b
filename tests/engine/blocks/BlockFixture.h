#pragma once

#include "engine/core/engine.h"

#include <gtest/gtest.h>
#include <string>

// A freshly set-up engine, and small helpers to reach a block and its texts.
struct BlockTest : ::testing::Test
{
    void SetUp() override { engine_reset_for_tests(); }

    static fx_block* block (int id)
    {
        fx_block* b = block_find_by_id (id);
        EXPECT_NE (b, nullptr) << id;
        return b;
    }
    static void set (fx_block* b, int index, int mode, float value) { b->set_param (b, index, mode, value); }
    static std::string text (int index) { return std::string (param_text_table[index]); }
    static void clear_text (int index) { param_text_table[index][0] = 0; }
    template <typename T> static T* state (fx_block* b) { return block_state<T> (b); }
};
