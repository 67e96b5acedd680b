/*  The firmware model's first generation: a received preset dump (first byte 0) or a preset
    image of 1,024 words (first byte 1), checked and loaded; a loaded image is built again and
    must load again.                                                                           */
#include "FuzzSupport.h"
#include "engine/core/engine.h"
#include <cstring>

namespace
{
using FuzzSupport::Bytes;

std::vector<Bytes> seeds()
{
    engine_reset_for_tests();
    std::vector<Bytes> out;

    Bytes dump (PRESET_DUMP_BYTES + 16);
    const int length = preset_dump_build (1, 5, dump.data(), dump.size());
    dump.resize ((size_t) length);
    dump.insert (dump.begin(), 0);
    out.push_back (dump);

    std::vector<int32_t> image (PRESET_IMAGE_WORDS);
    preset_image_build_into (image.data(), -1);
    Bytes words { 1 };
    words.insert (words.end(), (const uint8_t*) image.data(), (const uint8_t*) (image.data() + image.size()));
    out.push_back (words);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    engine_reset_for_tests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    // The engine is reset once only, at start: a reset costs seconds under the sanitizers. A
    // rejected preset leaves the state as it was, an accepted one replaces it.
    if (data[0] == 0)
    {
        if (preset_dump_parse (1, 5, data + 1, size - 1) != PRESET_OK)
            return 0;
    }
    else
    {
        std::vector<int32_t> image (PRESET_IMAGE_WORDS, 0);
        std::memcpy (image.data(), data + 1, std::min (size - 1, image.size() * sizeof (int32_t)));
        preset_image_check (image.data());
        if (preset_image_decode_from (image.data(), -1) != PRESET_OK)
            return 0;
    }

    // What loaded builds into an image that loads again.
    std::vector<int32_t> rebuilt (PRESET_IMAGE_WORDS);
    if (preset_image_build_into (rebuilt.data(), -1) == PRESET_OK
        && preset_image_decode_from (rebuilt.data(), -1) != PRESET_OK)
        __builtin_trap();
    return 0;
}
