#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    struct PresetImage : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }

        static std::vector<int32_t> snapshot() { return std::vector<int32_t> (preset_words, preset_words + PRESET_WORD_COUNT); }

        // The words a preset carries: header, name, grid, modifiers and the runs of the blocks in
        // use (blocks out of the grid return to their type's defaults on a load).
        static std::vector<int32_t> carried()
        {
            std::vector<int32_t> w (preset_words, preset_words + PRESET_WORD_BLOCKS);
            for (int i = 0; i < ENGINE_BLOCK_TABLE_COUNT; ++i)
                if (const fx_block* b = block_table[i]; b->in_use && b->params != nullptr)
                    w.insert (w.end(), b->params, b->params + b->param_count);
            return w;
        }

        static std::vector<int32_t> built()
        {
            std::vector<int32_t> image (PRESET_IMAGE_WORDS);
            EXPECT_EQ (preset_image_build_into (image.data(), -1), PRESET_OK);
            return image;
        }

        // A preset dump around an image, as the processor sends it.
        static std::vector<uint8_t> dump_of (const std::vector<int32_t>& image, int checksum_offset = 0)
        {
            std::vector<uint8_t> d = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x04, 0x01, 0x00, 0x00 };
            int sum = 0;
            for (int v : image)
            {
                d.push_back ((uint8_t) (v & 0x0F));
                d.push_back ((uint8_t) ((v >> 4) & 0x0F));
                sum ^= (v & 0xFF);
            }
            sum = (sum + checksum_offset) & 0xFF;
            d.push_back ((uint8_t) (sum & 0x0F));
            d.push_back ((uint8_t) (sum >> 4));
            d.push_back (0xF7);
            return d;
        }

        static void set_up_a_preset()
        {
            std::strcpy (reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]), "Crunch Lead");
            ASSERT_EQ (grid_place_block (106, 0), 1);       // AMP 1
            ASSERT_EQ (grid_place_block (200, 4), 1);       // a shunt
            ASSERT_EQ (grid_place_block (110, 8), 1);       // REVERB 1
            ASSERT_EQ (grid_place_block (201, 44), 1);      // column 11
            grid_cell_mask (4) = 1;
            grid_cell_mask (8) = 1;
            grid_rebuild_routing();
            // Raw words away from the defaults while the amp type is not linked in; the real amp
            // re-derives words that depend on each other, so with it the record carries its defaults.
            fx_block* amp = block_find_by_id (106);
            if (! block_type_available (BLOCK_TYPE_AMP))
                for (int k = 0; k < amp->param_count; ++k)
                    amp->params[k] = (k * 7) % 255;
            fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
            out->set_param (out, 2, MODE_SET, -6.0f);
            // Modifier rows 0 and 16 (the seventeenth) in use.
            for (int row : { 0, 16 })
                for (int k = 0; k < PRESET_MODIFIER_ROW_WORDS; ++k)
                    preset_words[PRESET_WORD_MODIFIERS + row * PRESET_MODIFIER_ROW_WORDS + k] = row + k + 1;
        }
    };
}

TEST_F (PresetImage, AnEmptyGridHoldsTheAlwaysPresentBlocks)
{
    const auto image = built();
    EXPECT_EQ (image[0], 52);
    int pos = 130;
    for (int id : { 139, 140, 141 })
    {
        EXPECT_EQ (image[pos], id);
        EXPECT_EQ (image[pos + 1], block_find_by_id (id)->param_count);
        pos += 2 + image[pos + 1];
    }
    EXPECT_EQ (pos, 130 + 6 + 4 + 13 + 55);
    for (int k = pos; k < PRESET_IMAGE_WORDS; ++k)
        ASSERT_EQ (image[k], 0) << k;
    engine_state.device_firmware_version = 10;
    EXPECT_EQ (built()[0], 53);
}

TEST_F (PresetImage, BuildThenDecodeGivesTheSameState)
{
    set_up_a_preset();
    const auto image = built();
    const auto words = carried();

    engine_reset_for_tests();
    ASSERT_EQ (preset_image_decode_from (image.data(), 5), PRESET_OK);
    EXPECT_EQ (carried(), words);
    EXPECT_EQ (engine_state.current_program, 5);
    EXPECT_EQ (grid_cells[8], block_find_by_id (110));
    EXPECT_EQ (block_find_by_id (110)->inputs[0], block_find_by_id (200));
    EXPECT_EQ (block_find_by_id (BLOCK_ID_MAIN_OUTPUT)->inputs[0], block_find_by_id (201));
    EXPECT_EQ (block_find_by_id (BLOCK_ID_MAIN_OUTPUT)->inputs[1], nullptr);
    EXPECT_TRUE (block_find_by_id (106)->in_use);
    EXPECT_FALSE (block_find_by_id (107)->in_use);
    EXPECT_EQ (built(), image);
}

TEST_F (PresetImage, ADumpRoundTripsAndABadChecksumChangesNothing)
{
    set_up_a_preset();
    const auto image = built();
    engine_reset_for_tests();
    const auto before = snapshot();

    auto bad = dump_of (image, 1);
    ASSERT_EQ (bad.size(), 2060u);
    EXPECT_EQ (preset_dump_parse (1, 0, bad.data(), bad.size()), PRESET_BAD_CHECKSUM);
    EXPECT_STREQ (engine_state.panel_message, "Bad checksum");
    EXPECT_EQ (engine_state.last_status_reply[7], 0);
    EXPECT_EQ (snapshot(), before);

    auto good = dump_of (image);
    EXPECT_EQ (preset_dump_parse (1, 0, good.data(), good.size()), PRESET_OK);
    EXPECT_EQ (engine_state.last_status_reply[7], 1);
    EXPECT_EQ (built(), image);
}

TEST_F (PresetImage, DumpsOfOtherKindsOrLengthsAreRefused)
{
    const auto image = built();
    auto good = dump_of (image);
    const auto before = snapshot();
    EXPECT_EQ (preset_dump_parse (2, 0, good.data(), good.size()), PRESET_BAD_KIND);
    EXPECT_EQ (preset_dump_parse (1, 0, good.data(), good.size() - 1), PRESET_BAD_LENGTH);
    EXPECT_EQ (preset_dump_parse (1, 0, nullptr, 2060), PRESET_BAD_LENGTH);
    std::vector<uint8_t> bank (262156, 0);
    EXPECT_EQ (preset_dump_parse (1, 0, bank.data(), bank.size()), PRESET_BAD_LENGTH);
    good.back() = 0x00;
    EXPECT_EQ (preset_dump_parse (1, 0, good.data(), good.size()), PRESET_NOT_A_DUMP);
    EXPECT_EQ (snapshot(), before);
}

TEST_F (PresetImage, VersionsAndTheCabinetConversion)
{
    auto image = built();
    const auto before = snapshot();
    image[0] = 47;
    EXPECT_EQ (preset_image_decode_from (image.data(), -1), PRESET_BAD_VERSION);
    EXPECT_EQ (snapshot(), before);
    image[0] = 54;
    EXPECT_EQ (preset_image_decode_from (image.data(), -1), PRESET_BAD_VERSION);

    // Version 48: both cabinets' types 0 and 2 are renumbered (old 7 becomes 12).
    ASSERT_EQ (grid_place_block (108, 0), 1);
    block_find_by_id (108)->params[0] = 7;
    block_find_by_id (108)->params[2] = 22;
    image = built();
    image[0] = 48;
    ASSERT_EQ (preset_image_decode_from (image.data(), -1), PRESET_OK);
    EXPECT_EQ (block_find_by_id (108)->params[0], 12);
    EXPECT_EQ (block_find_by_id (108)->params[2], 7);
    EXPECT_EQ (preset_words[0], 52);

    image[0] = 49;   // from 49 on the numbers stand
    ASSERT_EQ (preset_image_decode_from (image.data(), -1), PRESET_OK);
    EXPECT_EQ (block_find_by_id (108)->params[0], 7);
}

TEST_F (PresetImage, CorruptImagesAreRejectedWhole)
{
    ASSERT_EQ (grid_place_block (108, 0), 1);
    const auto good = built();
    const auto before = snapshot();
    int cab = 130;
    while (good[cab] != 108)
        cab += 2 + good[cab + 1];

    struct { const char* what; int pos; int32_t value; int32_t version; } cases[] = {
        { "modifier count above a row", 131, 14, 52 },
        { "negative modifier count", 131, -1, 52 },
        { "block count past the image end", cab + 1, 1000, 52 },
        { "negative block count", cab + 1, -3, 52 },
        { "cabinet number outside the conversion table", cab + 2, 49, 48 },
    };
    for (const auto& c : cases)
    {
        auto image = good;
        image[0] = c.version;
        if (c.pos == 131)
        {
            image[130] = 3;   // a modifier record in front of the blocks
            std::memmove (&image[132], &good[130], (PRESET_IMAGE_WORDS - 132) * sizeof (int32_t));
        }
        image[c.pos] = c.value;
        EXPECT_EQ (preset_image_decode_from (image.data(), -1), PRESET_CORRUPT) << c.what;
        EXPECT_EQ (snapshot(), before) << c.what;
    }
    EXPECT_EQ (preset_image_decode_from (good.data(), 384), PRESET_BAD_NUMBER);
}

TEST_F (PresetImage, APresetTooLargeForTheImageIsReportedNotOverrun)
{
    // A legal grid of big blocks needs more than 1,024 words.
    const int ids[] = { 114, 115, 130, 153, 112, 113, 156, 157, 146, 158, 159, 106, 107, 144, 145, 154, 155 };
    int cell = 0;
    for (int id : ids)
        ASSERT_EQ (grid_place_block (id, cell++), 1) << id;
    std::vector<int32_t> image (PRESET_IMAGE_WORDS + 16, 0x5A5A5A5A);
    EXPECT_EQ (preset_image_build_into (image.data(), -1), PRESET_DOES_NOT_FIT);
    for (int k = PRESET_IMAGE_WORDS; k < PRESET_IMAGE_WORDS + 16; ++k)
        EXPECT_EQ (image[k], 0x5A5A5A5A);
    EXPECT_EQ (image[PRESET_IMAGE_WORDS - 1], 0);
    // What was written is a well-formed image on its own.
    EXPECT_EQ (preset_image_check (image.data()), PRESET_OK);
}

TEST_F (PresetImage, AReverbRecordsTheTypeItIsRunning)
{
    set_up_a_preset();
    fx_block* reverb = block_find_by_id (110);
    const auto image = built();
    int pos = 130 + 2 * (2 + PRESET_MODIFIER_ROW_WORDS);
    while (image[pos] != 0 && image[pos] != 110)
        pos += 2 + image[pos + 1];
    ASSERT_EQ (image[pos], 110);
    EXPECT_EQ (image[pos + 1], reverb->param_count);
    EXPECT_EQ (image[pos + 2], reverb_current_type (reverb));
    for (int k = 1; k < reverb->param_count; ++k)
        ASSERT_EQ (image[pos + 2 + k], reverb->params[k]) << k;
}

// Word 0 at 0 is an empty slot (the editor's blank preset carries it too): it loads as the empty
// preset, whatever else its words hold, and brings CONTROL and MAIN OUTPUT back to their
// defaults rather than keeping the previous preset's.
TEST_F (PresetImage, AnEmptySlotLoadsAsTheEmptyPreset)
{
    const auto defaults = built();
    set_up_a_preset();
    fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    ASSERT_GT (control->param_count, 0);
    control->params[0] += 1;
    ASSERT_NE (built(), defaults);

    std::vector<int32_t> image (PRESET_IMAGE_WORDS, 0);
    image[2] = 'e';                 // a name, a grid entry and a record, all to be ignored
    image[PRESET_IMAGE_GRID_WORD] = 106;
    image[130] = 106;
    image[131] = 3;
    const auto dump = dump_of (image);
    ASSERT_EQ (preset_dump_parse (1, 0, dump.data(), dump.size()), PRESET_OK);
    EXPECT_EQ (built(), defaults);
    EXPECT_EQ (preset_words[0], preset_format_version());

    // Whole zeros as well, straight into the decoder.
    set_up_a_preset();
    const std::vector<int32_t> zeros (PRESET_IMAGE_WORDS, 0);
    ASSERT_EQ (preset_image_decode_from (zeros.data(), 3), PRESET_OK);
    EXPECT_EQ (built(), defaults);
    EXPECT_EQ (engine_state.current_program, 3);
}

// A load replaces every word the editor held, whatever the preset shown before held: a word the
// image gives as 0 is 0, and a block the image places without a record (or CONTROL and MAIN
// OUTPUT without theirs) stands as it does after the same load into an engine that held nothing,
// not at the words of the preset shown before.
TEST_F (PresetImage, ALoadReplacesEveryWordTheEditorHeld)
{
    ASSERT_EQ (grid_place_block (106, 0), 1);
    std::strcpy (reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]), "Stored");
    const auto stored = built();
    ASSERT_EQ (stored[130], 106);               // the amp's record comes first
    ASSERT_GT (stored[131], 2);

    auto zeroed = stored;                       // the amp's second word given as 0
    zeroed[133] = 0;
    auto recordless = stored;                   // the name and the grid only, as a bare slot
    std::fill (recordless.begin() + 130, recordless.end(), 0);

    const std::pair<const char*, const std::vector<int32_t>*> cases[] = {
        { "the whole preset", &stored }, { "a word given as 0", &zeroed }, { "a placed block without a record", &recordless },
    };
    for (auto [what, image] : cases)
    {
        engine_reset_for_tests();
        ASSERT_EQ (preset_image_decode_from (image->data(), -1), PRESET_OK) << what;
        const auto expected = built();

        // The editor holds an edit of every block the preset has, away from what it stores.
        ASSERT_EQ (preset_image_decode_from (stored.data(), -1), PRESET_OK) << what;
        block_find_by_id (106)->params[1] = stored[133] == 7 ? 9 : 7;
        block_find_by_id (BLOCK_ID_CONTROL)->params[0] += 1;
        fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
        out->set_param (out, 2, MODE_SET, -6.0f);
        ASSERT_NE (built(), stored) << what;

        ASSERT_EQ (preset_image_decode_from (image->data(), -1), PRESET_OK) << what;
        EXPECT_EQ (built(), expected) << what;
    }
    // What the editor then stores of the two that record the amp is the image itself.
    engine_reset_for_tests();
    ASSERT_EQ (preset_image_decode_from (zeroed.data(), -1), PRESET_OK);
    EXPECT_EQ (built(), zeroed);
}
