/*  The firmware model's second generation: a preset image of any length (little-endian words
    after two bytes of kind and number) read into a structured state and handed to the image
    parser; the engine's state is then encoded again, and one block is loaded back from the same
    words as the engine's image.                                                                 */
#include "FuzzSupport.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/preset2_image.h"
#include "engine/gen2/engine2_routines.h"
#include "engine/gen2/Gen2TestProfileSource.h"
#include <cstring>
#include <string>

namespace
{
using FuzzSupport::Bytes;

Gen2TestProfile profile;

void freshEngine()
{
    engine2_reset_for_tests();
    engine2_reinit();
}

Bytes seedOf (int kind, int number, const std::vector<int32_t>& image)
{
    Bytes seed { (uint8_t) kind, (uint8_t) number };
    seed.insert (seed.end(), (const uint8_t*) image.data(), (const uint8_t*) (image.data() + image.size()));
    return seed;
}

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS);

    freshEngine();
    preset2_image_encode (-1, image.data(), engine2_state());
    out.push_back (seedOf (1, 0, image));

    const int ids[] = { 106, 108, 110, 112, 118 };
    for (int i = 0; i < 5; ++i)
        if (auto* block = findEngineBlockById (ids[i]))
            grid2_place_cell_block (block, -1);
    engine2_state()[PRESET2_MODIFIERS_WORD] = 3;
    preset2_image_encode (-1, image.data(), engine2_state());
    out.push_back (seedOf (6, 12, image));
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Filter designs read the shared timing, which the first generation sets up.
    sample_rate = 48000.0f;
    sample_period = 1.0f / 48000.0f;
    std::string error;
    if (! engine2_profile_install (profile, error))
        return 1;
    FuzzSupport::writeSeedsIfAsked (seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    freshEngine();
    const int kind = data[0] % 8;
    const int number = data[1] * 2 - 1;
    std::vector<int32_t> words ((size - 2) / sizeof (int32_t));
    if (! words.empty())
        std::memcpy (words.data(), data + 2, words.size() * sizeof (int32_t));

    std::vector<int32_t> state (ENGINE2_STATE_WORDS, 0);
    preset2_image_to_state (words.data(), words.size(), state.data());
    preset2_is_image_empty (words.data(), words.size());
    preset2_parse_image (kind, number, words.data(), words.size());

    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS);
    preset2_image_encode (-1, image.data(), engine2_state());
    preset2_image_encode (-1, image.data(), state.data());

    int32_t* engine_image = preset2_image_buffer();
    for (size_t i = 0; i < ENGINE2_IMAGE_WORDS; ++i)
        engine_image[i] = i < words.size() ? words[i] : 0;
    preset2_load_block (number, 100 + data[1] % 70);
    return 0;
}
