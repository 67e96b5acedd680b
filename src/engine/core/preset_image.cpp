// The first-generation preset image: build from the engine, check, decode into the engine, and
// the preset dump that carries it.

#include "engine/core/preset_image.h"
#include "engine/core/block_params.h"
#include "engine/core/device_sysex.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"

#include <cstring>
#include <initializer_list>

const int32_t cabinet_conversion_table[49] = {
    0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 20, 21, 23, 24, 25, 26, 27, 15, 28, 19, 36, 35, 7, 8, 9,
    10, 11, 16, 17, 18, 22, 29, 30, 31, 32, 33, 34, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
};

namespace
{
    enum
    {
        IMAGE_NAME = 2, IMAGE_GRID = 34, IMAGE_RECORDS = 130,
        CABINET_TYPES = 49,
    };

    int32_t* modifier_row (int row) { return &preset_words[PRESET_WORD_MODIFIERS + row * PRESET_MODIFIER_ROW_WORDS]; }

    // Block records name effect instances only; any other id ends the record list.
    fx_block* record_block (int32_t id)
    {
        if (id < BLOCK_ID_FIRST_EFFECT || id > BLOCK_ID_LAST_EFFECT)
            return nullptr;
        return block_find_by_id (id);
    }

    bool placeable_id (int32_t id)
    {
        return (id >= 100 && id <= 138) || (id >= 142 && id <= 168) || (id >= BLOCK_ID_FIRST_SHUNT && id <= BLOCK_ID_LAST_SHUNT);
    }

    struct image_layout
    {
        int blocks_start = IMAGE_RECORDS;   // first block record
        int cabinet_words[2][3] = { { -1, -1, -1 }, { -1, -1, -1 } }; // image positions of cab words 0 and 2
    };

    preset_result walk_image (const int32_t* image, image_layout& layout)
    {
        const int version = image[0];
        // Version 0 is an empty slot (the blank preset carries it too): the decoder clears it and
        // it loads as the empty preset. Any other unknown version is refused, so that a preset
        // this editor cannot read is never shown, nor saved over, as an empty one.
        if (version != 0 && (version < PRESET_VERSION_FIRST || version > PRESET_VERSION_LAST))
            return PRESET_BAD_VERSION;
        int pos = IMAGE_RECORDS;
        while (pos < PRESET_IMAGE_WORDS && image[pos] >= 1 && image[pos] <= ENGINE_MODIFIER_ROWS)
        {
            if (pos + 1 >= PRESET_IMAGE_WORDS)
                return PRESET_CORRUPT;
            const int32_t count = image[pos + 1];
            if (count < 0 || count > PRESET_MODIFIER_ROW_WORDS || pos + 2 + count > PRESET_IMAGE_WORDS)
                return PRESET_CORRUPT;
            pos += 2 + count;
        }
        layout.blocks_start = pos;
        while (pos < PRESET_IMAGE_WORDS)
        {
            fx_block* b = record_block (image[pos]);
            if (b == nullptr)
                break;
            if (pos + 1 >= PRESET_IMAGE_WORDS)
                return PRESET_CORRUPT;
            const int32_t count = image[pos + 1];
            if (count < 0 || pos + 2 + count > PRESET_IMAGE_WORDS)
                return PRESET_CORRUPT;
            if (b->id == 108 || b->id == 109)
            {
                const int k = b->id - 108;
                if (count > 0) layout.cabinet_words[k][0] = pos + 2;
                if (count > 2) layout.cabinet_words[k][2] = pos + 4;
            }
            pos += 2 + count;
        }
        if (version != 0 && version < 49)
        {
            // The old cabinet numbers must name an entry of the conversion table.
            for (int k = 0; k < 2; ++k)
            {
                fx_block* cab = block_find_by_id (108 + k);
                for (int w : { 0, 2 })
                {
                    int32_t old = 0;
                    if (layout.cabinet_words[k][w] >= 0)
                        old = image[layout.cabinet_words[k][w]];
                    else if (cab != nullptr && cab->params != nullptr && cab->param_count > w)
                        old = cab->params[w];
                    if (old < 0 || old >= CABINET_TYPES)
                        return PRESET_CORRUPT;
                }
            }
        }
        return PRESET_OK;
    }

    void set_if (fx_block* b, int index, float value)
    {
        if (b != nullptr && b->set_param != nullptr)
            b->set_param (b, index, MODE_SET, value);
    }

    void apply_upgrades (int version)
    {
        if (version >= PRESET_VERSION_LAST)
            return;
        if (version < 50)
        {
            set_if (block_find_by_id (135), 4, -1.0f);
            set_if (block_find_by_id (135), 5, 1.0f);
            for (int id : { 112, 113 })
            {
                fx_block* d = block_find_by_id (id);
                if (d == nullptr || d->params == nullptr || d->param_count <= 42)
                    continue;
                if (d->params[41] == 0)
                    set_if (d, 42, 0.0f);
                set_if (d, 41, 0.0f);
            }
        }
        // The types whose upgrades read their own state do them themselves.
        for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        {
            fx_block* b = block_table[i];
            const block_type_ops* ops = block_type_ops_for (b->type);
            if (ops != nullptr && ops->upgrade_format != nullptr)
                ops->upgrade_format (b, version);
        }
    }

    void build_status_reply (int function, int ok)
    {
        uint8_t* r = engine_state.last_status_reply;
        r[0] = 0xF0;
        r[1] = engine_state.sysex_id[0];
        r[2] = engine_state.sysex_id[1];
        r[3] = engine_state.sysex_id[2];
        r[4] = engine_state.device_model;
        r[5] = 0x0B;
        r[6] = (uint8_t) function;
        r[7] = (uint8_t) ok;
        r[8] = 0xF7;
        engine_state.last_status_reply_length = 9;
        device_send_bytes (r, 9);
    }
}

const char* preset_result_text (preset_result r)
{
    switch (r)
    {
        case PRESET_OK:           return "OK";
        case PRESET_DOES_NOT_FIT: return "The preset does not fit in a preset image.";
        case PRESET_BAD_LENGTH:   return "The preset dump has the wrong length.";
        case PRESET_BAD_KIND:     return "Only single-preset dumps can be loaded here.";
        case PRESET_BAD_CHECKSUM: return "Bad checksum";
        case PRESET_BAD_VERSION:  return "The preset's format version cannot be loaded.";
        case PRESET_CORRUPT:      return "The preset image is corrupt.";
        case PRESET_BAD_NUMBER:   return "The preset number is out of range.";
        case PRESET_NOT_A_DUMP:   return "The message is not a preset dump.";
    }
    return "";
}

int preset_format_version() { return engine_state.device_firmware_version > 8 ? 53 : 52; }

preset_result preset_image_build_into (int32_t* image, int number)
{
    std::memset (image, 0, PRESET_IMAGE_WORDS * sizeof (int32_t));
    const int version = preset_format_version();
    image[0] = preset_words[0] = version;
    image[1] = preset_words[1] = 0;
    const char* name = reinterpret_cast<const char*> (&preset_words[PRESET_WORD_NAME]);
    for (int k = 0; k < PRESET_NAME_BYTES; ++k)
        image[IMAGE_NAME + k] = (int32_t) (signed char) name[k];
    for (int k = 0; k < 2 * ENGINE_GRID_CELLS; ++k)
        image[IMAGE_GRID + k] = preset_words[PRESET_WORD_GRID + k];

    preset_result result = PRESET_OK;
    int pos = IMAGE_RECORDS;
    for (int row = 0; row < ENGINE_MODIFIER_ROWS && result == PRESET_OK; ++row)
    {
        const int32_t* words = modifier_row (row);
        if (words[0] == 0)
            continue;
        if (pos + 2 + PRESET_MODIFIER_ROW_WORDS > PRESET_IMAGE_WORDS)
        {
            result = PRESET_DOES_NOT_FIT;
            break;
        }
        image[pos++] = row + 1;
        image[pos++] = PRESET_MODIFIER_ROW_WORDS;
        for (int k = 0; k < PRESET_MODIFIER_ROW_WORDS; ++k)
            image[pos++] = words[k];
    }
    for (int i = 0; i < ENGINE_BLOCK_TABLE_COUNT && result == PRESET_OK; ++i)
    {
        fx_block* b = block_table[i];
        if (b == nullptr || ! b->in_use || b->id < BLOCK_ID_FIRST_EFFECT || b->id > BLOCK_ID_LAST_EFFECT)
            continue;
        const int count = b->params != nullptr ? b->param_count : 0;
        // A record that does not fit is not started; the zero fill after the last one ends the list.
        if (pos + 2 + count > PRESET_IMAGE_WORDS - 1)
        {
            result = PRESET_DOES_NOT_FIT;
            break;
        }
        image[pos++] = b->id;
        image[pos++] = count;
        // A reverb records the type it is running, which its state keeps apart from the word.
        const int first = pos;
        for (int k = 0; k < count; ++k)
            image[pos++] = b->params[k];
        if (b->type == BLOCK_TYPE_REVERB && count > 0)
            image[first] = reverb_current_type (b);
    }
    if (number >= 0)
        engine_state.preset_changed = 0;
    return result;
}

// The reverb type's own file gives the type its state holds; until it is linked in, the stored
// word is the type.
__attribute__ ((weak)) int reverb_current_type (const fx_block* block)
{
    return block != nullptr && block->params != nullptr && block->param_count > 0 ? block->params[0] : 0;
}

preset_result preset_image_build (int number) { return preset_image_build_into (engine_state.preset_image, number); }

preset_result preset_image_check (const int32_t* image)
{
    image_layout layout;
    return walk_image (image, layout);
}

preset_result preset_image_decode_from (const int32_t* source, int number)
{
    if (number < -1 || number >= 384)
        return PRESET_BAD_NUMBER;
    // Work on a copy: the source may be the shared image that the build below rewrites.
    static int32_t image[PRESET_IMAGE_WORDS];
    std::memmove (image, source, sizeof image);
    // An empty slot loads as the empty preset, whatever else its words hold.
    const bool empty = image[0] == 0;
    if (empty)
        std::memset (image, 0, sizeof image);
    image_layout layout;
    const preset_result checked = walk_image (image, layout);
    if (checked != PRESET_OK)
        return checked;   // nothing applied

    hook_modifiers_init();
    engine_state.preset_loading = 1;
    const int version = image[0];

    preset_words[0] = image[0];
    preset_words[1] = image[1];
    char* name = reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]);
    for (int k = 0; k < PRESET_NAME_BYTES; ++k)
        name[k] = (char) image[IMAGE_NAME + k];
    for (int k = 0; k < 2 * ENGINE_GRID_CELLS; ++k)
        preset_words[PRESET_WORD_GRID + k] = image[IMAGE_GRID + k];

    std::memset (&preset_words[PRESET_WORD_MODIFIERS], 0, ENGINE_MODIFIER_ROWS * PRESET_MODIFIER_ROW_WORDS * sizeof (int32_t));
    int pos = IMAGE_RECORDS;
    while (pos < layout.blocks_start)
    {
        const int row = image[pos] - 1, count = image[pos + 1];
        for (int k = 0; k < count; ++k)
            modifier_row (row)[k] = image[pos + 2 + k];
        pos += 2 + count;
    }
    // A loaded preset replaces every word the editor held: a block the image places but gives no
    // record of (or a record shorter than its parameters) takes its type's defaults, never the
    // words of the preset shown before.
    bool recorded[ENGINE_EFFECT_COUNT] = {};
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        if (fx_block* b = block_table[i]; b->id != BLOCK_ID_CONTROL && b->id >= BLOCK_ID_FIRST_EFFECT && b->id <= BLOCK_ID_LAST_EFFECT)
            block_load_defaults (b, MODE_SET);
    while (pos < PRESET_IMAGE_WORDS)
    {
        fx_block* b = record_block (image[pos]);
        if (b == nullptr)
            break;
        const int count = image[pos + 1];
        for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
            if (block_table[i] == b)
                recorded[i] = true;
        if (b->id != BLOCK_ID_CONTROL)
            block_load_defaults (b, MODE_SET);
        const int n = b->params != nullptr ? (count < b->param_count ? count : b->param_count) : 0;
        for (int k = 0; k < n; ++k)
            b->params[k] = image[pos + 2 + k];
        pos += 2 + count;
    }

    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
        grid_reset_cell_block (grid_cells[cell]);

    if (! empty && version < 49)
        for (int id : { 108, 109 })
            if (fx_block* cab = block_find_by_id (id))
                for (int w : { 0, 2 })
                    if (cab->params != nullptr && cab->param_count > w)
                        cab->params[w] = cabinet_conversion_table[cab->params[w]];

    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
    {
        const int32_t id = grid_cell_id (cell);
        fx_block* b = placeable_id (id) ? block_find_by_id (id) : nullptr;
        if (b != nullptr && b->in_use)
            b = nullptr;   // one block stands in one cell only
        if (b != nullptr)
            grid_cells[cell] = grid_place_cell_block (b, cell);
        else
        {
            grid_cells[cell] = getGen1EmptyBlock();
            grid_cell_id (cell) = 0;
        }
        engine_state.grid_panel_cells[cell] = grid_cells[cell];
    }
    grid_rebuild_routing();

    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (b->in_use && b->id != BLOCK_ID_CONTROL)
            block_load_defaults (b, MODE_REFRESH);
    }
    auto was_recorded = [&recorded] (int id)
    {
        for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
            if (block_table[i]->id == id)
                return recorded[i];
        return false;
    };
    if (empty || ! was_recorded (BLOCK_ID_CONTROL))
    {
        // No record brought CONTROL's words: its set-up restores the defaults (and MAIN
        // OUTPUT's), rather than leaving the previous preset's tempo and levels in place.
        engine_block_setup (BLOCK_ID_CONTROL);
        if (empty || ! was_recorded (BLOCK_ID_MAIN_OUTPUT))
            engine_block_setup (BLOCK_ID_MAIN_OUTPUT);
    }
    else if (fx_block* control = block_find_by_id (BLOCK_ID_CONTROL))
    {
        block_load_defaults (control, MODE_REFRESH);
    }

    preset_words[0] = preset_format_version();
    if (! empty)
        apply_upgrades (version);   // an empty preset holds nothing to bring up to date

    for (int row = 0; row < ENGINE_MODIFIER_ROWS; ++row)
        hook_modifier_load_defaults (row, MODE_REFRESH);
    engine_state.preset_loading = 0;
    engine_state.panel_mode = 2;

    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_table[i];
        if (! b->in_use)
            block_load_defaults (b, MODE_SET);
    }
    if (number >= 0)
    {
        engine_state.current_program = number;
        engine_state.preset_changed = 0;
    }
    return PRESET_OK;
}

preset_result preset_image_decode (int number) { return preset_image_decode_from (engine_state.preset_image, number); }

int32_t* dump_buffer_load (const uint8_t* data, size_t length)
{
    std::memset (engine_state.dump_buffer, 0, sizeof engine_state.dump_buffer);
    if (data != nullptr)
        for (size_t i = 0; i < length && i < PRESET_DUMP_BYTES; ++i)
            engine_state.dump_buffer[i] = data[i];
    return engine_state.dump_buffer;
}

preset_result preset_dump_parse (int kind, int number, const uint8_t* data, size_t length)
{
    // Only a single preset has a place in the engine; bank dumps belong to the library.
    if (kind != 1)
        return PRESET_BAD_KIND;
    if (data == nullptr || length != PRESET_DUMP_BYTES)
        return PRESET_BAD_LENGTH;
    const int32_t* m = dump_buffer_load (data, length);
    if (m[0] != 0xF0 || m[5] != 4)
        return PRESET_NOT_A_DUMP;
    if (number > 384)
        return PRESET_BAD_NUMBER;

    int32_t values[PRESET_IMAGE_WORDS];
    int32_t sum = 0;
    int pos = 9;
    for (int i = 0; i < PRESET_IMAGE_WORDS; ++i, pos += 2)
    {
        values[i] = m[pos] | (m[pos + 1] << 4);
        sum ^= values[i];
    }
    const int32_t checksum = m[pos] | (m[pos + 1] << 4);
    pos += 2;
    if (checksum != sum)
    {
        build_status_reply (4, 0);
        std::strcpy (engine_state.panel_message, "Bad checksum");
        return PRESET_BAD_CHECKSUM;
    }
    build_status_reply (4, 1);
    if (m[pos] != 0xF7)
        return PRESET_NOT_A_DUMP;

    engine_state.preset_changed = 1;
    const preset_result r = preset_image_decode_from (values, -1);
    if (r != PRESET_OK)
        return r;
    std::memcpy (engine_state.preset_image, values, sizeof values);
    engine_state.preset_changed = 1;
    engine_state.panel_mode = 2;
    return PRESET_OK;
}

int preset_dump_build (int kind, int number, uint8_t* out, size_t room)
{
    if ((kind != 0 && kind != 1) || number < 0 || number >= 384 || out == nullptr || room < PRESET_DUMP_BYTES)
        return 0;
    static int32_t image[PRESET_IMAGE_WORDS];
    preset_image_build_into (image, -1);   // a preset too large still goes out as far as it fits
    size_t n = 0;
    out[n++] = 0xF0;
    out[n++] = engine_state.sysex_id[0];
    out[n++] = engine_state.sysex_id[1];
    out[n++] = engine_state.sysex_id[2];
    out[n++] = engine_state.device_model;
    out[n++] = 4;
    out[n++] = (uint8_t) kind;
    out[n++] = (uint8_t) (number & 0x0F);
    out[n++] = (uint8_t) (number >> 4);    // up to 23: the high part is not cut to a nibble
    int sum = 0;
    for (int32_t word : image)
    {
        const int v = word & 0xFF;
        out[n++] = (uint8_t) (v & 0x0F);
        out[n++] = (uint8_t) (v >> 4);
        sum ^= v;
    }
    out[n++] = (uint8_t) (sum & 0x0F);
    out[n++] = (uint8_t) (sum >> 4);
    out[n++] = 0xF7;
    return (int) n;
}
