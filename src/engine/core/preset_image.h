#pragma once

/*  The first-generation preset image (1,024 words) and the preset dump (2,060 bytes). Every count
    and index read from an image is checked before use; a corrupt image is rejected whole and the
    engine's state is left as it was. */

#include "engine/core/engine_types.h"

#include <cstddef>

enum
{
    PRESET_IMAGE_WORDS   = 1024,
    PRESET_DUMP_BYTES    = 2060,
    PRESET_VERSION_FIRST = 48,
    PRESET_VERSION_LAST  = 53,
};

enum preset_result
{
    PRESET_OK = 0,
    PRESET_DOES_NOT_FIT,     // the preset needs more than the image holds; nothing past it written
    PRESET_BAD_LENGTH,       // the dump is not the length its kind has
    PRESET_BAD_KIND,         // only kind 1 (one preset) is loadable here
    PRESET_BAD_CHECKSUM,
    PRESET_BAD_VERSION,      // version outside 48-53: not loadable
    PRESET_CORRUPT,          // a count, index or record runs outside the image
};

const char* preset_result_text (preset_result r);
