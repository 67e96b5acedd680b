#include "engine/blocks/BlockFixture.h"
#include "engine/panel/output_page.h"
#include "engine/panel/panel_page.h"
#include "engine/blocks/seven_param_block.h"
#include "engine/blocks/stored_preset_memory.h"

#include <cstring>

namespace { struct OutputAndMemory : BlockTest {}; }

TEST_F (OutputAndMemory, RowBalanceMinusOneIsFullOnTheLeft)
{
    fx_block* out = block (BLOCK_ID_MAIN_OUTPUT);
    main_output_set_param (out, 0, MODE_SET, 0);
    main_output_set_param (out, 4, MODE_SET, -1);
    auto* s = state<main_output_state> (out);
    EXPECT_FLOAT_EQ (s->left_gain[0], 1.0f);
    EXPECT_FLOAT_EQ (s->right_gain[0], 0.0f);
}

TEST_F (OutputAndMemory, MainLevelSliderSpansItsTrack)
{
    fx_block* out = block (BLOCK_ID_MAIN_OUTPUT);
    const struct { float db; int row; } cases[] = { { 20.0f, 19 }, { -20.0f, 49 } };
    for (const auto& c : cases)
    {
        lcd_reset();
        main_output_set_param (out, 8, MODE_SET, c.db);
        main_output_edit_page (out, PANEL_REDRAW);
        EXPECT_EQ (lcd_get_pixel (0, 108, c.row), 1) << c.db;     // the handle's left edge
        EXPECT_EQ (lcd_get_pixel (0, 108, c.row + 4), 1) << c.db;
    }
    fx_block* loop = block (136);
    EXPECT_EQ (effects_loop_edit_page (loop, PANEL_LOAD_DEFAULTS), 0);
    EXPECT_FLOAT_EQ (state<main_output_state> (loop)->master_gain, 1.0f);
    EXPECT_EQ (effects_loop_edit_page (loop, PANEL_LEAVE), 1);
}

TEST_F (OutputAndMemory, SevenParameterBlockStepsItsChoicesOnly)
{
    static fx_block record;   // no instance of this type exists in the engine
    int32_t words[SEVEN_PARAM_COUNT] = {};
    std::memset (&record, 0, sizeof record);
    record.params = words;
    seven_param_block_init (&record);
    EXPECT_EQ (record.common_param_index, 2);
    EXPECT_EQ (record.param_count, SEVEN_PARAM_COUNT);
    seven_param_block_set_param (&record, 0, MODE_STEP_DOWN, 0);
    EXPECT_EQ (words[0], 0);
    seven_param_block_set_param (&record, 1, MODE_SET, 5);
    seven_param_block_set_param (&record, 1, MODE_STEP_UP, 0);
    EXPECT_EQ (words[1], 5);
    const fx_block before = record;
    seven_param_block_set_param (&record, 7, MODE_SET, 3);
    seven_param_block_set_param (&record, PARAM_INDEX_BYPASS, MODE_SET, 1);
    EXPECT_EQ (record.bypassed, before.bypassed);
    seven_param_block_free_buffers (&record);
    EXPECT_EQ (record.buffer_left, nullptr);
}

TEST_F (OutputAndMemory, StoredPresetNamesAndRecall)
{
    std::memset (stored_memory, 0, sizeof stored_memory);
    const int preset = 3;
    uint8_t* p = stored_memory + preset * STORED_PRESET_BYTES;
    p[0] = ' ';
    const int32_t* name = stored_preset_name (preset);
    char name_text[9] = {};
    for (int i = 0; i < 8; ++i)
        name_text[i] = (char) name[i];
    EXPECT_STREQ (name_text, "<EMPTY>");

    p[0] = '2';
    std::memcpy (p + STORED_NAME_OFFSET, "CRUNCH LEAD", 11);
    name = stored_preset_name (preset);
    EXPECT_EQ (name[0], 'C');
    EXPECT_EQ (name[10], 'D');

    // A filter record with more values than the block has parameters: only 11 are taken.
    fx_block* f = block (131);
    const int32_t next_run_word = f->params[11];
    p[STORED_BLOCKS_FIRST] = 131;
    p[STORED_BLOCKS_FIRST + 1] = 14;
    for (int k = 0; k < 14; ++k)
        p[STORED_BLOCKS_FIRST + 2 + k] = (uint8_t) (k == 0 ? 3 : 100);
    EXPECT_EQ (stored_block_recall (preset, 131), 1);
    EXPECT_EQ (f->params[0], 3);
    EXPECT_EQ (text (0), std::string ("HIGHPASS"));
    EXPECT_EQ (f->params[11], next_run_word);
    EXPECT_EQ (stored_block_recall (preset, 132), 0);
}
