#pragma once

#include <cstddef>
#include <cstdint>

/*  The second-generation preset image: 2,048 signed words that travel in the 6,487-byte preset
    dump and in .syx files. Header, name, grid, then modifier chunks [row 1-24, 13, 13 words] and
    block chunks [id + set x 0x8000, length, values], then zeros. */

int preset2_image_version();
int32_t* preset2_image_buffer();

enum { PRESET2_ENCODE_OK = 0, PRESET2_ENCODE_FULL = 1 };

// Encodes `state` into `image` when both are given, else the engine's state into the engine's
// image. The chunks are written while they fit; when a chunk would pass word 2,047 the encoder
// stops before it and returns PRESET2_ENCODE_FULL (the image then ends after the last whole
// chunk). Clears the changed flag when the engine's own image is written for a preset number.
int preset2_image_encode (int number, int32_t* image = nullptr, int32_t* state = nullptr);

// Fills a 3,045-word structured state from an image of `count` words (bounded reads; the walk
// stops at a zero tag, an unknown id or the end of the image). Writes the stored id and the
// current set of the blocks it meets; a Y set is kept only for blocks that have two sets.
void preset2_image_to_state (const int32_t* image, size_t count, int32_t* state);

// A received image (already unpacked from its dump). Kind above 6, a number above 384 or fewer
// than 2,048 words: nothing happens and false is returned. Kind 1 applies the image to the
// engine; kind 6 applies it for the preset number; kinds 0 and 2-5 only store it.
bool preset2_parse_image (int kind, int number, const int32_t* words, size_t count);

// Applies the engine's image to the engine (number -1..383; anything else does nothing).
void preset2_image_apply (int number);

int preset2_is_image_empty (const int32_t* values, size_t count);

// The engine's changed flag: set when an image was applied, cleared when stored for a number.
bool engine2_changed();
void engine2_set_changed (bool changed);
