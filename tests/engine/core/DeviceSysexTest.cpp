#include "engine/core/engine.h"
#include "engine/core/modifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
    struct DeviceSysex : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }

        static std::vector<uint8_t> message (int function, std::vector<uint8_t> body)
        {
            std::vector<uint8_t> m = { 0xF0, 0x00, 0x2D, 0x49, 0x00, (uint8_t) function };
            m.insert (m.end(), body.begin(), body.end());
            m.push_back (0xF7);
            return m;
        }
        static std::vector<uint8_t> reply() { return { engine_state.device_reply, engine_state.device_reply + engine_state.device_reply_length }; }
    };
}

TEST_F (DeviceSysex, ParameterSetStoresAndReplies)
{
    // MAIN OUTPUT (140 = 0x8C) parameter 11 (bypass mode) := 1, stored.
    auto m = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08, 0x0B, 0x00, 0x01, 0x00, 0x01 });
    EXPECT_EQ (device_sysex_dispatch (m.data(), m.size()), 1);
    fx_block* out = block_find_by_id (140);
    EXPECT_EQ (out->params[11], 1);
    EXPECT_EQ (out->bypass_mode, 1);
    const std::vector<uint8_t> expected = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x02, 0x0C, 0x08, 0x0B, 0x00, 0x01, 0x00, 'M', 'U', 'T', 'E', 0x00, 0xF7 };
    EXPECT_EQ (reply(), expected);

    auto bypass = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08, 0x0F, 0x0F, 0x01, 0x00, 0x00 });
    EXPECT_EQ (device_sysex_dispatch (bypass.data(), bypass.size()), 1);
    EXPECT_EQ (out->bypassed, 1);
}

TEST_F (DeviceSysex, ShortOrForeignMessagesAreIgnored)
{
    auto truncated = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08 });
    EXPECT_EQ (device_sysex_dispatch (truncated.data(), truncated.size()), 0);
    auto foreign = message (DEVICE_FN_QUERY_VERSION, {});
    foreign[2] = 0x2E;
    EXPECT_EQ (device_sysex_dispatch (foreign.data(), foreign.size()), 0);
    EXPECT_EQ (engine_state.device_reply_length, 0);
    auto unterminated = message (DEVICE_FN_QUERY_VERSION, {});
    unterminated.back() = 0x00;
    EXPECT_EQ (device_sysex_dispatch (unterminated.data(), unterminated.size()), 0);
    auto ir = message (DEVICE_FN_CAB_IR, std::vector<uint8_t> (40, 0));   // far shorter than an impulse response
    EXPECT_EQ (device_sysex_dispatch (ir.data(), ir.size()), 1);
    EXPECT_STREQ (engine_state.panel_message, "Bad checksum");
}

TEST_F (DeviceSysex, VersionNameAndPlacement)
{
    auto version = message (DEVICE_FN_QUERY_VERSION, {});
    device_sysex_dispatch (version.data(), version.size());
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x08, 10, 0, 0xF7 }));

    auto name = message (DEVICE_FN_SET_NAME, { 'B', 'l', 'u', 'e', 's', 0 });
    device_sysex_dispatch (name.data(), name.size());
    auto query = message (DEVICE_FN_QUERY_NAME, {});
    device_sysex_dispatch (query.data(), query.size());
    const auto r = reply();
    ASSERT_EQ (r.size(), 6u + 32u + 1u);
    EXPECT_EQ (std::string (r.begin() + 6, r.begin() + 11), "Blues");
    EXPECT_EQ (r[11], 0);

    auto place = message (DEVICE_FN_PLACE_EFFECT, { 0x04, 0x06, 12 });   // 100 into cell 12
    device_sysex_dispatch (place.data(), place.size());
    EXPECT_EQ (grid_cells[12], block_find_by_id (100));
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x05, 0x01, 0xF7 }));
}

namespace
{
    // The editor's SET_GRID message: cells as (id, mask) nibble pairs from byte 9, XOR, F7.
    std::vector<uint8_t> set_grid_message (const std::vector<std::pair<int, int>>& cells, int checksum_offset = 0)
    {
        std::vector<uint8_t> m = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0C, 0x00, 0x00, 0x00 };
        int sum = 0;
        for (int k = 0; k < ENGINE_GRID_CELLS; ++k)
        {
            const auto [id, mask] = k < (int) cells.size() ? cells[(size_t) k] : std::pair<int, int> { 0, 0 };
            for (int v : { id, mask })
            {
                m.push_back ((uint8_t) (v & 0x0F));
                m.push_back ((uint8_t) ((v >> 4) & 0x0F));
                sum ^= v & 0xFF;
            }
        }
        sum = (sum + checksum_offset) & 0xFF;
        m.push_back ((uint8_t) (sum & 0x0F));
        m.push_back ((uint8_t) (sum >> 4));
        m.push_back (0xF7);
        return m;
    }
}

TEST_F (DeviceSysex, SetGridLoadsTheCellsAndRefusesABadChecksum)
{
    auto empty = set_grid_message ({});
    ASSERT_EQ (empty.size(), 204u);
    EXPECT_EQ (empty[201], 0);
    EXPECT_EQ (empty[202], 0);

    std::vector<std::pair<int, int>> cells (8, { 0, 0 });
    cells[0] = { 100, 1 };      // COMPRESSOR 1 in column 0, row 0
    cells[4] = { 200, 1 };      // a shunt in column 1 fed from row 0
    auto bad = set_grid_message (cells, 1);
    const auto words = std::vector<int32_t> (preset_words, preset_words + PRESET_WORD_COUNT);
    EXPECT_EQ (device_sysex_dispatch (bad.data(), bad.size()), 1);
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x0C, 0x00, 0xF7 }));
    EXPECT_STREQ (engine_state.panel_message, "Bad checksum");
    EXPECT_EQ (std::vector<int32_t> (preset_words, preset_words + PRESET_WORD_COUNT), words);

    auto good = set_grid_message (cells);
    EXPECT_EQ (device_sysex_dispatch (good.data(), good.size()), 1);
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x0C, 0x01, 0xF7 }));
    fx_block* compressor = block_find_by_id (100);
    fx_block* shunt = block_find_by_id (200);
    EXPECT_EQ (grid_cells[0], compressor);
    EXPECT_EQ (grid_cells[4], shunt);
    EXPECT_EQ (shunt->inputs[0], compressor);
    EXPECT_EQ (compressor->inputs[0], block_find_by_id (BLOCK_ID_NOISEGATE));
    // Only the grid changed: the block records after it are what they were.
    EXPECT_EQ (block_find_by_id (BLOCK_ID_MAIN_OUTPUT)->params[0], words[block_find_by_id (BLOCK_ID_MAIN_OUTPUT)->params - preset_words]);
}

TEST_F (DeviceSysex, PatchDumpSendsTheCurrentPresetBack)
{
    std::strcpy (reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]), "Lead");
    ASSERT_EQ (grid_place_block (100, 0), 1);

    // Preset 300: low nibble 0C, then 300 >> 4 = 0x12.
    auto request = message (DEVICE_FN_PATCH_DUMP, { 0x01, 0x0C, 0x12 });
    EXPECT_EQ (device_sysex_dispatch (request.data(), request.size()), 1);
    const auto dump = reply();
    ASSERT_EQ (dump.size(), (size_t) PRESET_DUMP_BYTES);
    EXPECT_EQ (std::vector<uint8_t> (dump.begin(), dump.begin() + 9),
               (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x04, 0x01, 0x0C, 0x12 }));
    EXPECT_EQ (dump.back(), 0xF7);
    // What a dump carries: the header, name, grid and modifier words, and the runs of the blocks in use.
    auto carried = [] {
        std::vector<int32_t> w (preset_words, preset_words + PRESET_WORD_BLOCKS);
        for (int id : { 100, (int) BLOCK_ID_NOISEGATE, (int) BLOCK_ID_MAIN_OUTPUT, (int) BLOCK_ID_CONTROL })
        {
            const fx_block* b = block_find_by_id (id);
            w.insert (w.end(), b->params, b->params + b->param_count);
        }
        return w;
    };
    const auto words = carried();   // with its version word

    engine_reset_for_tests();
    ASSERT_NE (carried(), words);
    EXPECT_EQ (device_sysex_dispatch (dump.data(), dump.size()), 1);
    EXPECT_EQ (carried(), words);

    engine_state.device_reply_length = 0;
    for (const auto& body : { std::vector<uint8_t> { 0x02, 0x00, 0x00 },      // a bank: not here
                              std::vector<uint8_t> { 0x01, 0x00, 0x18 } })    // preset 384
    {
        auto m = message (DEVICE_FN_PATCH_DUMP, body);
        EXPECT_EQ (device_sysex_dispatch (m.data(), m.size()), 1);
        EXPECT_EQ (engine_state.device_reply_length, 0);
    }
}

TEST_F (DeviceSysex, QueryStatesListsPlacedEffectsWithTheirBypass)
{
    ASSERT_EQ (grid_place_block (100, 0), 1);
    ASSERT_EQ (grid_place_block (110, 4), 1);
    ASSERT_EQ (grid_place_block (200, 8), 1);     // shunts are not listed
    block_find_by_id (110)->bypassed = 1;
    auto query = message (DEVICE_FN_QUERY_STATES, {});
    EXPECT_EQ (device_sysex_dispatch (query.data(), query.size()), 1);

    auto index_of = [] (int id) { int i = 0; while (block_table[i]->id != id) ++i; return i; };
    const int c100 = 37 + index_of (100), c110 = 37 + index_of (110);   // the start-up assignments
    const std::vector<uint8_t> expected = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0E,
                                            0x04, 0x06, (uint8_t) (c100 & 15), (uint8_t) (c100 >> 4), 1,
                                            0x0E, 0x06, (uint8_t) (c110 & 15), (uint8_t) (c110 >> 4), 0,
                                            0xF7 };
    EXPECT_EQ (reply(), expected);
}

TEST_F (DeviceSysex, ConnectOpensThePanelPageOnlyForTheNextColumn)
{
    panel_mode = 2;
    auto across = message (DEVICE_FN_CONNECT_EFFECT, { 1, 6 });     // column 0 -> column 1
    EXPECT_EQ (device_sysex_dispatch (across.data(), across.size()), 1);
    EXPECT_EQ (engine_state.grid_cursor_cell, 1);
    EXPECT_EQ (engine_state.panel_previous_mode, 2);
    EXPECT_NE (panel_mode, 2);
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x06, 0x01, 0xF7 }));

    panel_mode = 2;
    auto skip = message (DEVICE_FN_CONNECT_EFFECT, { 1, 10 });      // two columns on
    EXPECT_EQ (device_sysex_dispatch (skip.data(), skip.size()), 1);
    EXPECT_EQ (panel_mode, 2);
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x06, 0x00, 0xF7 }));

    // A modifier request for a block out of the grid is not answered.
    engine_state.device_reply_length = 0;
    auto modifier = message (DEVICE_FN_MODIFIER_SET, { 0x04, 0x06, 0x08, 0x0C, 0, 0, 1, 0, 1 });
    EXPECT_EQ (device_sysex_dispatch (modifier.data(), modifier.size()), 1);
    EXPECT_EQ (engine_state.device_reply_length, 0);
}

TEST_F (DeviceSysex, ModifierSetAssignsARowStoresTheValueAndAnswersWithItsText)
{
    fx_block* amp = block_find_by_id (106);
    ASSERT_NE (amp, nullptr);
    amp->in_use = 1;
    ASSERT_LT (modifier_find_row (106, 200), 0);

    // Block 106, parameter 200, modifier index 0 (source) := 3, with the set flag.
    auto m = message (DEVICE_FN_MODIFIER_SET, { 0x0A, 0x06, 0x08, 0x0C, 0x00, 0x00, 0x03, 0x00, 0x01 });
    EXPECT_EQ (device_sysex_dispatch (m.data(), m.size()), 1);
    const int row = modifier_find_row (106, 200);
    ASSERT_GE (row, 0);
    EXPECT_EQ (modifier_rows()[row].raw[0], 3);

    std::vector<uint8_t> expected = { 0xF0, 0x00, 0x2D, 0x49, 0x00, DEVICE_FN_MODIFIER_SET,
                                      0x0A, 0x06, 0x08, 0x0C, 0x00, 0x00, 0x03, 0x00 };
    const std::string text = modifier_text (row, 0);
    EXPECT_FALSE (text.empty());
    for (char c : text)
        expected.push_back ((uint8_t) (c & 0x7F));
    expected.push_back (0);
    expected.push_back (0xF7);
    EXPECT_EQ (reply(), expected);

    // Without the set flag the same row answers and keeps its value.
    auto ask = message (DEVICE_FN_MODIFIER_SET, { 0x0A, 0x06, 0x08, 0x0C, 0x00, 0x00, 0x07, 0x00, 0x00 });
    EXPECT_EQ (device_sysex_dispatch (ask.data(), ask.size()), 1);
    EXPECT_EQ (modifier_find_row (106, 200), row);
    EXPECT_EQ (modifier_rows()[row].raw[0], 3);
    ASSERT_GE (engine_state.device_reply_length, 14);
    EXPECT_EQ (engine_state.device_reply[12], 0x03);

    // A modifier index past 12 is not answered.
    engine_state.device_reply_length = 0;
    auto bad = message (DEVICE_FN_MODIFIER_SET, { 0x0A, 0x06, 0x08, 0x0C, 0x0D, 0x00, 0x03, 0x00, 0x01 });
    EXPECT_EQ (device_sysex_dispatch (bad.data(), bad.size()), 1);
    EXPECT_EQ (engine_state.device_reply_length, 0);
}
