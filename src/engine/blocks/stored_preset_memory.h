#pragma once

/*  The processor's non-volatile memory as the first-generation engine models it: stored presets
    of 1024 bytes (preset n at byte n x 1024) and the global settings at address 0. Reads outside
    the memory give zeros and writes outside it are dropped. */

#include "engine/core/engine.h"

enum
{
    STORED_PRESET_BYTES = 1024,
    STORED_PRESET_COUNT = 384,                       // three banks of 128
    STORED_MEMORY_BYTES = STORED_PRESET_BYTES * STORED_PRESET_COUNT,
    STORED_NAME_OFFSET = 8,
    STORED_NAME_LENGTH = 20,
    STORED_BLOCKS_FIRST = 424,                       // first entry of the block records
    STORED_MODIFIERS_FIRST = 200,                    // the modifier records' own region, up to 424
};

extern uint8_t stored_memory[STORED_MEMORY_BYTES];

void copy_bytes_to_words (int address, int32_t* words, int count);
void stored_words_write (int address, const int32_t* words, int count);
const int32_t* stored_preset_name (int preset);    // 20 words, valid until the next call
int  stored_block_recall (int preset, int block_id);
