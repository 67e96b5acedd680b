#include "Gen2TestProfile.h"

#include <cstring>
#include <vector>

namespace
{
    std::vector<int32_t> encodeEngine()
    {
        std::vector<int32_t> image (ENGINE2_IMAGE_WORDS, 12345);
        EXPECT_EQ (preset2_image_encode (-1, image.data(), engine2_state()), PRESET2_ENCODE_OK);
        return image;
    }
}

TEST_F (Gen2Test, EncodingTheStartUpPresetWritesOnlyTheAlwaysPresentBlocks)
{
    const auto image = encodeEngine();
    EXPECT_EQ (image[0], 256);
    EXPECT_EQ (image[1], 0);
    int pos = 130;
    const std::pair<int, int> chunks[] = { { 139, 5 }, { 140, 13 }, { 141, 78 } };
    for (auto [id, length] : chunks)
    {
        EXPECT_EQ (image[pos], id);
        EXPECT_EQ (image[pos + 1], length);
        pos += 2 + length;
    }
    for (; pos < ENGINE2_IMAGE_WORDS; ++pos)
        ASSERT_EQ (image[pos], 0) << pos;
    // CONTROL's tempo (parameter 32) travels as its raw value.
    EXPECT_EQ (image[130 + 7 + 15 + 2 + 32], 120);
}

TEST_F (Gen2Test, YSetHeaderNameBytesAndModifierRows)
{
    grid2_place_cell_block (block (108), 0);
    ASSERT_TRUE (engine2_set_current_set (108, 1));
    reinterpret_cast<unsigned char*> (engine2_state() + PRESET2_NAME_WORD)[0] = 0xE9;
    engine2_state()[PRESET2_MODIFIERS_WORD + 23 * 13] = 3;  // the 24th modifier in use

    const auto image = encodeEngine();
    EXPECT_EQ (image[2], -23);
    EXPECT_EQ (image[130], 24);
    EXPECT_EQ (image[131], 13);
    EXPECT_EQ (image[132], 3);
    int pos = 130 + 15;
    bool found = false;
    while (image[pos] != 0)
    {
        if ((image[pos] & 0xFFF) == 108)
        {
            EXPECT_EQ (image[pos], 108 + 32768);
            EXPECT_EQ (image[pos + 1], 42);
            found = true;
        }
        pos += 2 + image[pos + 1];
    }
    EXPECT_TRUE (found);
}

TEST_F (Gen2Test, ImageRoundTripKeepsBlocksSetsAndTheLastModifier)
{
    engine2_state()[PRESET2_CELLS_WORD + 4 * 2] = 108;  // cell 4: column 1, row 0
    engine2_state()[PRESET2_CELLS_WORD + 4 * 2 + 1] = 1;
    grid2_place_cell_block (block (108), 4);
    ASSERT_TRUE (engine2_set_current_set (108, 1));
    engine2_set_param_by_id (108, 7, 4242.0f);
    std::memcpy (engine2_state() + PRESET2_NAME_WORD, "Clean Y", 7);
    int32_t* row = engine2_state() + PRESET2_MODIFIERS_WORD + 23 * 13;
    row[0] = 5;
    row[8] = 108;
    row[9] = 7;

    const auto image = encodeEngine();
    engine2_reset_for_tests();
    engine2_reinit();
    ASSERT_TRUE (preset2_parse_image (1, -1, image.data(), image.size()));

    EXPECT_TRUE (engine2_changed());
    EXPECT_EQ (block (108)->in_use, 1);
    EXPECT_EQ (block (108)->current_set, 1);
    EXPECT_EQ (block2_get_param_value (108, 7), 4242.0);
    EXPECT_EQ (std::memcmp (engine2_state() + PRESET2_NAME_WORD, "Clean Y", 7), 0);
    EXPECT_EQ (grid2_cell_blocks()[4], block (108));
    EXPECT_EQ (modifier2_table()[23].source, 5);
    EXPECT_EQ (modifier2_table()[23].block_id, 108);
    EXPECT_EQ (modifier2_find (108, 7), 123);
}

TEST_F (Gen2Test, ParseRefusesOutOfRangeNumbersKindsAndShortImages)
{
    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS, 0);
    image[0] = 256;
    image[130] = 100;
    image[131] = 17;
    const std::vector<int32_t> before (preset2_image_buffer(), preset2_image_buffer() + ENGINE2_IMAGE_WORDS);
    EXPECT_FALSE (preset2_parse_image (1, 385, image.data(), image.size()));
    EXPECT_FALSE (preset2_parse_image (7, 0, image.data(), image.size()));
    EXPECT_FALSE (preset2_parse_image (1, 0, image.data(), 2047));
    EXPECT_EQ (std::vector<int32_t> (preset2_image_buffer(), preset2_image_buffer() + ENGINE2_IMAGE_WORDS), before);
}

TEST_F (Gen2Test, AllZeroImageGivesDefaultsAndNoEffectChunks)
{
    std::vector<int32_t> zeros (ENGINE2_IMAGE_WORDS, 0);
    engine2_set_param_by_id (141, 32, 90.0f);
    ASSERT_TRUE (preset2_parse_image (1, 0, zeros.data(), zeros.size()));
    EXPECT_EQ (block2_get_param_value (141, 32), 120.0);
    const auto image = encodeEngine();
    EXPECT_EQ (image[0], 256);
    EXPECT_EQ (image[2], 0);
    EXPECT_EQ (image[130], 139);
}

TEST_F (Gen2Test, ReaderBoundsCorruptChunksAndConvertsOlderFormats)
{
    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS, 0);
    std::vector<int32_t> state (ENGINE2_STATE_WORDS, 0);

    // A length that runs past the image end stops the walk without reading past it.
    image[0] = 256;
    image[130] = 100;
    image[131] = 100000;
    preset2_image_to_state (image.data(), image.size(), state.data());
    EXPECT_EQ (state[598], 0);

    // A count of 250 stores nothing and the walk resumes after it; tag 362 addresses 106.
    image[131] = 250;
    image[132 + 250] = 362;
    image[133 + 250] = 134;
    image[134 + 250] = 77;
    preset2_image_to_state (image.data(), image.size(), state.data());
    EXPECT_EQ (state[598], 0);
    EXPECT_EQ (state[996], 77);

    // Version 12: LIN values scale from 0..255 to 0..65535 and missing values take defaults.
    std::fill (image.begin(), image.end(), 0);
    image[0] = 12;
    image[130] = 100;
    image[131] = 2;
    image[132] = 255;
    image[133] = 0;
    preset2_image_to_state (image.data(), image.size(), state.data());
    EXPECT_EQ (state[0], 256);
    EXPECT_EQ (state[598], 65535);
    EXPECT_EQ (state[599], 0);
    EXPECT_EQ (state[600], 2);  // COMPRESSOR parameter 2's default
}

TEST_F (Gen2Test, EncoderStopsBeforeWord2048)
{
    // Every effect in use with long modifier rows cannot fit 2,048 words.
    for (engine2_block* const* t = block2_table(); t != block2_table() + ENGINE2_EFFECT_COUNT; ++t)
        grid2_place_cell_block (*t, -1);
    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS, 0);
    EXPECT_EQ (preset2_image_encode (-1, image.data(), engine2_state()), PRESET2_ENCODE_FULL);
    int pos = 130;
    while (pos + 1 < ENGINE2_IMAGE_WORDS && image[pos] != 0)
        pos += 2 + image[pos + 1];
    EXPECT_LE (pos, ENGINE2_IMAGE_WORDS);
}
