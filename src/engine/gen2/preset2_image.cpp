#include "engine/gen2/preset2_image.h"

#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
    int32_t image_buffer[ENGINE2_IMAGE_WORDS] = {};
    std::atomic<bool> changed_flag { false };

    bool is_modifier_tag (int32_t tag)
    {
        const int32_t row = tag & 0xFFF;
        return row >= 1 && row <= ENGINE2_MODIFIER_COUNT;
    }

    int block_id_of_tag (int32_t tag)
    {
        int id = tag & 0xFFF;
        if (id > 169)
            id = tag & 0xFF;
        return id;
    }

    int32_t* block_words (int32_t* state, const engine2_block* b, int instance)
    {
        return state + b->state_offset + instance * engine2_type_stride (b->type);
    }
}

int preset2_image_version()     { return PRESET2_FORMAT_VERSION; }
int32_t* preset2_image_buffer() { return image_buffer; }
bool engine2_changed()          { return changed_flag.load(); }
void engine2_set_changed (bool c) { changed_flag.store (c); }

int preset2_is_image_empty (const int32_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (values[i] > 0)
            return 0;
    return 1;
}

int preset2_image_encode (int number, int32_t* image, int32_t* state)
{
    const bool own = image == nullptr || state == nullptr;
    if (own)
    {
        image = image_buffer;
        state = engine2_state();
    }

    engine2_store (state[0], PRESET2_FORMAT_VERSION);
    engine2_store (state[1], 0);

    int32_t out[ENGINE2_IMAGE_WORDS] = {};
    out[0] = PRESET2_FORMAT_VERSION;
    out[1] = 0;
    const unsigned char* name = reinterpret_cast<const unsigned char*> (state + PRESET2_NAME_WORD);
    for (int i = 0; i < 32; ++i)
        out[2 + i] = (int32_t) (int8_t) name[i];
    for (int i = 0; i < ENGINE2_CELL_COUNT * 2; ++i)
        out[34 + i] = engine2_load (state[PRESET2_CELLS_WORD + i]);

    int pos = 130;
    int result = PRESET2_ENCODE_OK;
    auto fits = [&pos] (int words) { return pos + words <= ENGINE2_IMAGE_WORDS; };

    for (int row = 0; row < ENGINE2_MODIFIER_COUNT && result == PRESET2_ENCODE_OK; ++row)
    {
        const int32_t* words = state + PRESET2_MODIFIERS_WORD + row * ENGINE2_MODIFIER_ROW_WORDS;
        if (engine2_load (words[0]) == 0)
            continue;
        if (! fits (2 + ENGINE2_MODIFIER_ROW_WORDS))
        {
            result = PRESET2_ENCODE_FULL;
            break;
        }
        out[pos++] = row + 1;
        out[pos++] = ENGINE2_MODIFIER_ROW_WORDS;
        for (int k = 0; k < ENGINE2_MODIFIER_ROW_WORDS; ++k)
            out[pos++] = engine2_load (words[k]);
    }

    engine2_block* const* table = block2_table();
    for (int i = 0; i < ENGINE2_BLOCK_COUNT && result == PRESET2_ENCODE_OK; ++i)
    {
        engine2_block* b = table[i];
        if (b == nullptr || engine2_load (b->in_use) == 0 || b->id < 100 || b->id > 169)
            continue;
        const int sets = b->common_param_index + 1;
        const int count = b->param_count;
        if (count < 0 || count > engine2_type_stride (b->type))
            continue;
        if (! fits (2 + sets * count))
        {
            result = PRESET2_ENCODE_FULL;
            break;
        }
        const int current = b->common_param_index == 1 && engine2_load (b->current_set) == 1 ? 1 : 0;
        out[pos++] = b->id + current * 0x8000;
        out[pos++] = sets * count;
        for (int s = 0; s < sets; ++s)
        {
            const int32_t* w = block_words (state, b, s);
            for (int k = 0; k < count; ++k)
                out[pos++] = engine2_load (w[k]);
        }
    }

    for (int i = 0; i < ENGINE2_IMAGE_WORDS; ++i)
        image[i] = out[i];

    if (number >= 0 && own && result == PRESET2_ENCODE_OK)
        engine2_set_changed (false);
    return result;
}

void preset2_image_to_state (const int32_t* image, size_t count, int32_t* state)
{
    std::memset (state, 0, sizeof (int32_t) * ENGINE2_STATE_WORDS);
    if (image == nullptr || count < 130)
    {
        state[0] = PRESET2_FORMAT_VERSION;
        return;
    }
    if (count > ENGINE2_IMAGE_WORDS)
        count = ENGINE2_IMAGE_WORDS;

    const int32_t version = image[0];
    const bool current_format = version > 255;
    const bool older_format = version >= 1 && version <= 255;
    state[0] = current_format ? version : PRESET2_FORMAT_VERSION;
    state[1] = current_format ? image[1] : 0;

    unsigned char* name = reinterpret_cast<unsigned char*> (state + PRESET2_NAME_WORD);
    for (int i = 0; i < 32; ++i)
        name[i] = (unsigned char) (image[2 + i] & 0xFF);
    for (int i = 0; i < ENGINE2_CELL_COUNT * 2; ++i)
        state[PRESET2_CELLS_WORD + i] = image[34 + i];

    size_t pos = 130;
    while (pos + 2 <= count && is_modifier_tag (image[pos]))
    {
        const int row = (image[pos] & 0xFFF) - 1;
        const int32_t n = image[pos + 1];
        pos += 2;
        if (n < 0 || pos + (size_t) n > count)
            return;
        for (int k = 0; k < n && k < ENGINE2_MODIFIER_ROW_WORDS; ++k)
            state[PRESET2_MODIFIERS_WORD + row * ENGINE2_MODIFIER_ROW_WORDS + k] = image[pos + (size_t) k];
        pos += (size_t) n;
    }

    while (pos + 2 <= count)
    {
        const int32_t tag = image[pos];
        if (tag == 0)
            break;
        engine2_block* b = findEngineBlockById (block_id_of_tag (tag));
        if (b == nullptr || b->id < 100 || b->id > 169)
            break;
        int32_t n = image[pos + 1];
        pos += 2;
        if (n < 0)
            break;

        b->stored_id = tag & 0xFFF;
        const uint32_t flag = (uint32_t) tag >> 15;
        b->stored_flag = (int32_t) flag;
        engine2_store (b->current_set, flag == 1 && b->common_param_index == 1 ? 1 : 0);

        const size_t available = count - pos < (size_t) n ? count - pos : (size_t) n;
        const int32_t* values = image + pos;
        const int instances = b->common_param_index + 1;
        const int P = b->param_count;
        const int expected = instances * P;
        int usable = n > 200 ? 0 : n;
        if ((size_t) usable > available)
            usable = (int) available;

        // The short rule looks at the count as written; a count above 200 copies nothing.
        const bool is_short = n != expected && (n != P || n * 2 != expected) && current_format && n < expected;
        if (! is_short)
        {
            const int copy = usable < expected ? usable : expected;
            for (int j = 0; j < copy && P > 0; ++j)
                block_words (state, b, j / P)[j % P] = values[j];
        }
        else
        {
            const int A = usable / instances;
            for (int inst = 0; inst < instances; ++inst)
            {
                int32_t* w = block_words (state, b, inst);
                for (int k = 0; k < P; ++k)
                    w[k] = k < A ? values[inst * A + k] : (int32_t) engine2_param_default (b->id, k);
            }
        }

        if (older_format)
        {
            for (int inst = 0; inst < instances; ++inst)
            {
                int32_t* w = block_words (state, b, inst);
                for (int k = 0; k < P; ++k)
                {
                    if (k < usable)
                    {
                        Engine2ParamInfo info;
                        if (engine2_profile_param_info (b->type, k, info)
                            && (info.rangeKind == ENGINE2_RANGE_LIN || info.rangeKind == ENGINE2_RANGE_LOG))
                            w[k] = (int32_t) ((double) values[k] / 255.0 * 65535.0);
                    }
                    else
                        w[k] = (int32_t) engine2_param_default (b->id, k);
                }
            }
        }

        if ((size_t) n > count - pos)
            break;
        pos += (size_t) n;
    }
}

void preset2_image_apply (int number)
{
    if (number < -1 || number > 383)
        return;
    Engine2AudioSuspension hold;

    engine2_modifiers_init();
    engine2_block* const* table = block2_table();
    for (int i = 0; i < ENGINE2_BLOCK_COUNT; ++i)
        if (table[i]->id >= 100 && table[i]->id <= 169 && table[i]->id != BLOCK2_ID_CONTROL)
            engine2_block_load (table[i], 23);

    const bool empty = preset2_is_image_empty (image_buffer, ENGINE2_IMAGE_WORDS) != 0;

    std::vector<int32_t> converted (ENGINE2_STATE_WORDS);
    preset2_image_to_state (image_buffer, ENGINE2_IMAGE_WORDS, converted.data());
    int32_t* state = engine2_state();
    for (int i = 0; i < ENGINE2_STATE_WORDS; ++i)
        engine2_store (state[i], converted[(size_t) i]);

    engine2_block** cells = grid2_cell_blocks();
    for (int c = 0; c < ENGINE2_CELL_COUNT; ++c)
        grid2_reset_cell_block (cells[c]);
    for (int c = 0; c < ENGINE2_CELL_COUNT; ++c)
    {
        cells[c] = engine2_empty_block();
        const int32_t id = state[PRESET2_CELLS_WORD + c * 2];
        if (id == 0)
            continue;
        engine2_block* b = findEngineBlockById (id);
        if (b != nullptr)
            cells[c] = grid2_place_cell_block (b, c);
        else
            engine2_store (state[PRESET2_CELLS_WORD + c * 2], 0);
    }
    engine2_rebuild_inputs();

    auto reset_controls = []
    {
        engine2_controllers_init();
        engine2_block_load_defaults (BLOCK2_ID_MAIN_OUTPUT);
        engine2_block_load_defaults (BLOCK2_ID_NOISEGATE);
    };
    if (state[0] < PRESET2_FORMAT_VERSION || empty)
        reset_controls();
    engine2_store (state[0], PRESET2_FORMAT_VERSION);

    for (int i = 0; i < ENGINE2_BLOCK_COUNT; ++i)
        if (table[i]->type != BLOCK2_TYPE_SHUNT && table[i]->in_use != 0)
            engine2_block_load (table[i], 0);
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        modifier2_reset (i, 0);
    for (int i = 0; i < ENGINE2_BLOCK_COUNT; ++i)
        if (table[i]->type != BLOCK2_TYPE_SHUNT && table[i]->in_use == 0)
            engine2_block_load (table[i], 23);
    if (empty)
        reset_controls();
}

bool preset2_parse_image (int kind, int number, const int32_t* words, size_t count)
{
    if (kind < 0 || kind > 6 || number > 384 || words == nullptr || count < ENGINE2_IMAGE_WORDS)
        return false;
    std::memcpy (image_buffer, words, sizeof (int32_t) * ENGINE2_IMAGE_WORDS);
    if (kind == 1)
    {
        engine2_set_changed (true);
        preset2_image_apply (-1);
        engine2_set_changed (true);
    }
    else if (kind == 6)
    {
        preset2_image_apply (number);
        engine2_set_changed (true);
    }
    return true;
}
