#pragma once

/*  The first-generation preset image (1,024 words) and the preset dump (2,060 bytes). Every count
    and index read from an image is checked before use; a corrupt image is rejected whole and the
    engine's state is left as it was. */

#include "engine/core/engine_types.h"

#include <cstddef>
#include <cstdint>

enum
{
    PRESET_IMAGE_WORDS   = 1024,
    PRESET_DUMP_BYTES    = 2060,
    PRESET_VERSION_FIRST = 48,
    PRESET_VERSION_LAST  = 53,
    PRESET_IMAGE_GRID_WORD = 34,   // the 48 cell entries (id, mask) of an image
};

enum preset_result
{
    PRESET_OK = 0,
    PRESET_DOES_NOT_FIT,     // the preset needs more than the image holds; nothing past it written
    PRESET_BAD_LENGTH,       // the dump is not the length its kind has
    PRESET_BAD_KIND,         // only kind 1 (one preset) is loadable here
    PRESET_BAD_CHECKSUM,
    PRESET_BAD_VERSION,      // version outside 48-53 and not 0 (an empty slot, loaded as the empty preset)
    PRESET_CORRUPT,          // a count, index or record runs outside the image
    PRESET_BAD_NUMBER,       // a preset number outside -1..383 (or above 384 in a dump)
    PRESET_NOT_A_DUMP,       // not a preset-receive message (F0 ... function 4 ... F7)
};

const char* preset_result_text (preset_result r);

// The current format version: 53 when the connected processor's firmware is above 8, else 52.
int preset_format_version();

/*  Builds the image from the engine state into `image` (1,024 words). Records that do not fit
    are not written: the image then holds every record before them, zeros after, and the result
    is PRESET_DOES_NOT_FIT. A number >= 0 clears the changed flag. */
preset_result preset_image_build_into (int32_t* image, int number);
preset_result preset_image_build (int number);          // into the shared preset image

/*  Checks an image before anything is applied: version, modifier records, block records and the
    cabinet conversion must all lie inside the image and inside their tables. */
preset_result preset_image_check (const int32_t* image);
// Loads an image into the engine; a rejected image leaves the engine as it was.
preset_result preset_image_decode_from (const int32_t* image, int number);
preset_result preset_image_decode (int number);         // from the shared preset image

/*  Checks and unpacks a received preset dump (kind 1, 2,060 bytes: F0, id, model, function 4,
    kind, number, 1,024 values as nibble pairs, checksum pair, F7) and loads it. */
preset_result preset_dump_parse (int kind, int number, const uint8_t* data, size_t length);
/*  Builds the preset dump of the engine's current state (kind 0 or 1, 2,060 bytes) into `out`.
    Returns the message length, or 0 when the kind is not a single preset, the number is outside
    0..383 or the room is short. Each image word travels as its low 8 bits. */
int preset_dump_build (int kind, int number, uint8_t* out, size_t room);
// Stores a received message one byte per word (at most the dump buffer's length).
int32_t* dump_buffer_load (const uint8_t* data, size_t length);

/*  The type a REVERB block is running, as its state keeps it: the image records this in place of
    the block's first word. The reverb type's file defines it (a strong definition replaces the
    engine's stand-in, which answers the stored word). */
int reverb_current_type (const fx_block* block);

// Entry i is the new cabinet number of old number i (format 48 images).
extern const int32_t cabinet_conversion_table[49];
