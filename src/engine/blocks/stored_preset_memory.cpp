#include "engine/blocks/stored_preset_memory.h"

#include "engine/core/engine_hooks.h"

#include <cstring>

uint8_t stored_memory[STORED_MEMORY_BYTES];

namespace
{
int32_t name_buffer[STORED_NAME_LENGTH];
int32_t preset_buffer[STORED_PRESET_BYTES];

// The memory's open and close brackets: they do nothing in this model.
void memory_open() { offset_by_2048 (1); }
void memory_close() { offset_by_2048 (0); }

int32_t* modifier_row (int row)
{
    return &preset_words[PRESET_WORD_MODIFIERS + row * PRESET_MODIFIER_ROW_WORDS];
}

int first_free_modifier_row()
{
    for (int r = 0; r < ENGINE_MODIFIER_ROWS; ++r)
        if (modifier_row (r)[0] <= 0)
            return r;
    return -1;
}
} // namespace

void copy_bytes_to_words (int address, int32_t* words, int count)
{
    memory_open();
    for (int i = 0; i < count; ++i)
    {
        const long a = (long) address + i;
        words[i] = (a >= 0 && a < STORED_MEMORY_BYTES) ? stored_memory[a] : 0;
    }
    memory_close();
}

void stored_words_write (int address, const int32_t* words, int count)
{
    memory_open();
    for (int i = 0; i < count; ++i)
    {
        const long a = (long) address + i;
        if (a >= 0 && a < STORED_MEMORY_BYTES)
            stored_memory[a] = (uint8_t) words[i];
    }
    memory_close();
}

const int32_t* stored_preset_name (int preset)
{
    int32_t status = 0;
    copy_bytes_to_words (preset * STORED_PRESET_BYTES, &status, 1);
    std::memset (name_buffer, 0, sizeof name_buffer);
    if (status < '0' || status > '5')
    {
        const char empty[] = "<EMPTY>";
        for (int i = 0; i < 8; ++i)
            name_buffer[i] = (unsigned char) empty[i];
        return name_buffer;
    }
    copy_bytes_to_words (preset * STORED_PRESET_BYTES + STORED_NAME_OFFSET, name_buffer, STORED_NAME_LENGTH);
    return name_buffer;
}

int stored_block_recall (int preset, int block_id)
{
    copy_bytes_to_words (preset * STORED_PRESET_BYTES, preset_buffer, STORED_PRESET_BYTES);

    bool found = false;
    for (int i = STORED_BLOCKS_FIRST; i + 1 < STORED_PRESET_BYTES;)
    {
        const int id = preset_buffer[i];
        const int count = preset_buffer[i + 1];
        if (id == 0 || i + 2 + count > STORED_PRESET_BYTES)
            break;
        if (id == block_id)
        {
            if (fx_block* block = block_find_by_id (block_id); block != nullptr && block->params != nullptr)
            {
                const int n = count < block->param_count ? count : block->param_count;
                for (int k = 0; k < n; ++k)
                    block->params[k] = preset_buffer[i + 2 + k];
                block_load_defaults (block, MODE_REFRESH);
            }
            found = true;
            break;
        }
        i += 2 + count;
    }
    if (! found)
        return 0;

    for (int r = 0; r < ENGINE_MODIFIER_ROWS; ++r)
        if (modifier_row (r)[6] == block_id)
            if (! hook_modifier_reset_source (r))
                modifier_row (r)[0] = 0;

    for (int i = STORED_MODIFIERS_FIRST; i + 1 < STORED_BLOCKS_FIRST && preset_buffer[i] <= 16;)
    {
        const int length = preset_buffer[i + 1];
        if (length < 0 || i + 2 + length > STORED_BLOCKS_FIRST)
            break;
        const int32_t* record = &preset_buffer[i + 2];
        if (length > 6 && record[6] == block_id)
        {
            const int row = first_free_modifier_row();
            if (row >= 0)
            {
                // Never more than the row holds, whatever the record's length says.
                const int n = length < PRESET_MODIFIER_ROW_WORDS ? length : PRESET_MODIFIER_ROW_WORDS;
                for (int k = 0; k < n; ++k)
                    modifier_row (row)[k] = record[k];
                if (modifier_row (row)[0] > 0)
                    hook_modifier_load_defaults (row, MODE_REFRESH);
            }
        }
        i += 2 + length;
    }
    return 1;
}
