// The emulated processor's answers to first-generation SysEx messages.

#include "engine/core/device_sysex.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/preset_image.h"

#if __has_include("engine/core/modifier.h")
#include "engine/core/modifier.h"
#define ORVO_SYSEX_HAS_MODIFIERS 1
#endif
#if __has_include("engine/core/device_settings.h")
#include "engine/core/device_settings.h"
#define ORVO_SYSEX_HAS_SETTINGS 1
#endif

#include <cstring>

namespace
{
    int nibbles (const uint8_t* m, size_t at) { return (m[at] & 0x0F) | ((m[at + 1] & 0x0F) << 4); }
    // A preset number: the low nibble, then the rest shifted (0..383 needs more than a nibble).
    int preset_number (const uint8_t* m, size_t at) { return (m[at] & 0x0F) | ((m[at + 1] & 0x7F) << 4); }

    struct reply
    {
        uint8_t bytes[sizeof engine_state.device_reply];
        int n = 0;
        void put (int b) { if (n < (int) sizeof bytes) bytes[n++] = (uint8_t) b; }
        void header (int function)
        {
            put (0xF0);
            put (engine_state.sysex_id[0]); put (engine_state.sysex_id[1]); put (engine_state.sysex_id[2]);
            put (engine_state.device_model);
            put (function);
        }
        void nibble_pair (int v) { put (v & 0x0F); put ((v >> 4) & 0x0F); }
        void send() { device_send_bytes (bytes, n); }
    };

    // Sum of `count` nibble-pair values from `at`, and whether the checksum pair and F7 follow.
    bool checksummed (const uint8_t* m, size_t length, size_t at, int count)
    {
        const size_t end = at + 2 * (size_t) count;
        if (end + 3 > length)
            return false;
        int sum = 0;
        for (size_t i = at; i < end; i += 2)
            sum ^= nibbles (m, i);
        return nibbles (m, end) == sum && m[end + 2] == 0xF7;
    }
}

/*  The panel's connect page and the modifier page, as the device-side handlers open them. */
enum { PANEL_MODE_MODIFIER = 6, PANEL_MODE_CONNECT = 9 };

namespace
{
    // The controller that bypasses entry `index` of block_table (128 = none).
    int bypass_controller_of (int index)
    {
        if (index < 0 || index >= 62)
            return 128;
#ifdef ORVO_SYSEX_HAS_SETTINGS
        return device_controller_value (ASSIGN_BLOCK_BYPASS_FIRST + index);
#else
        return 27 + index + 10;   // the start-up assignment of the settings
#endif
    }

    int patch_dump (const uint8_t* m, size_t length)
    {
        if (length < 10)
            return 0;
        static uint8_t dump[PRESET_DUMP_BYTES];
        const int n = preset_dump_build (m[6], preset_number (m, 7), dump, sizeof dump);
        if (n > 0)
            device_send_bytes (dump, n);
        return 1;
    }

    // Bytes 6 and 7: source and destination cell. Nothing is connected here: the panel's connect
    // page opens on the source cell when the destination is in the next column.
    int connect_effect (const uint8_t* m, size_t length)
    {
        if (length < 9)
            return 0;
        const int source = m[6], destination = m[7];
        int ok = 0;
        if (source < ENGINE_GRID_CELLS && destination < ENGINE_GRID_CELLS && destination / 4 == source / 4 + 1)
        {
            engine_state.panel_previous_mode = panel_mode;
            panel_mode = PANEL_MODE_CONNECT;
            engine_state.grid_cursor_cell = source;
            ok = 1;
        }
        device_send_status (DEVICE_FN_CONNECT_EFFECT, ok);
        return 1;
    }

    // Block id, parameter id, modifier index and value as nibble pairs, then the set flag.
    int modifier_set (const uint8_t* m, size_t length)
    {
        if (length < 16)
            return 0;
        const int id = nibbles (m, 6), param = nibbles (m, 8), index = nibbles (m, 10), value = nibbles (m, 12);
        const bool store = m[14] != 0;
        fx_block* b = block_find_by_id (id);
        if (id < BLOCK_ID_FIRST_EFFECT || id > BLOCK_ID_LAST_EFFECT || b == nullptr || ! b->in_use
            || param < PARAM_INDEX_MODULATION_FIRST || index > 12)
            return 1;
#ifdef ORVO_SYSEX_HAS_MODIFIERS
        int row = modifier_find_row (id, param);
        if (row < 0)
            row = modifier_assign (id, param);
        if (row < 0 || row >= MODIFIER_ROWS || modifier_rows()[row].raw == nullptr)
            return 1;
        int32_t* raw = modifier_rows()[row].raw;
        if (store)
        {
            raw[index] = value;
            modifier_set_param (row, index, MODE_REFRESH, 0.0f);
        }
        engine_state.panel_previous_mode = panel_mode;
        panel_mode = PANEL_MODE_MODIFIER;
        modifier_target = param;
        reply r;
        r.header (DEVICE_FN_MODIFIER_SET);
        r.nibble_pair (id);
        r.nibble_pair (param);
        r.nibble_pair (index);
        r.nibble_pair (raw[index]);
        for (const char* t = modifier_text (row, index); t != nullptr && *t != 0; ++t)
            r.put (*t & 0x7F);
        r.put (0);
        r.put (0xF7);
        r.send();
#else
        (void) store;
        (void) value;
#endif
        return 1;
    }

    /*  The editor's grid message: 48 cells of (id, mask) as nibble pairs from byte 9, their XOR as
        a nibble pair, F7. The cells replace the image's grid words (34-129) and the image is loaded. */
    int set_grid (const uint8_t* m, size_t length)
    {
        constexpr size_t first = 9;
        constexpr int values = 2 * ENGINE_GRID_CELLS;
        if (! checksummed (m, length, first, values))
        {
            device_send_status (DEVICE_FN_SET_GRID, 0);
            panel_show_message ("Bad checksum");
            return 1;
        }
        device_send_status (DEVICE_FN_SET_GRID, 1);
        static int32_t image[PRESET_IMAGE_WORDS];
        preset_image_build_into (image, -1);
        for (int k = 0; k < values; ++k)
            image[PRESET_IMAGE_GRID_WORD + k] = nibbles (m, first + 2 * (size_t) k);
        preset_image_decode_from (image, -1);
        return 1;
    }

    int query_states()
    {
        reply r;
        r.header (DEVICE_FN_QUERY_STATES);
        for (int i = 0; i < ENGINE_BLOCK_TABLE_COUNT; ++i)
        {
            const fx_block* b = block_table[i];
            if (b == nullptr || ! b->in_use || b->type < BLOCK_TYPE_COMPRESSOR || b->type > BLOCK_TYPE_VOLUME_PAN)
                continue;
            r.nibble_pair (b->id);
            r.nibble_pair (bypass_controller_of (i));
            r.put (b->bypassed ? 0 : 1);
        }
        r.put (0xF7);
        r.send();
        return 1;
    }
}

void device_send_bytes (const uint8_t* message, int count)
{
    if (message == nullptr || count < 0)
        return;
    if (count > (int) sizeof engine_state.device_reply)
        count = (int) sizeof engine_state.device_reply;
    std::memcpy (engine_state.device_reply, message, (size_t) count);
    engine_state.device_reply_length = count;
}

void device_send_status (int function, int ok)
{
    reply r;
    r.header (DEVICE_FN_CHECKSUM);
    r.put (function);
    r.put (ok ? 1 : 0);
    r.put (0xF7);
    r.send();
}

void device_send_param_reply (int block_id, int index)
{
    fx_block* b = block_find_by_id (block_id);
    if (b == nullptr || b->params == nullptr || index < 0 || index >= b->param_count)
        return;
    if (b->set_param != nullptr)
        b->set_param (b, index, MODE_READ_BACK, 0.0f);
    reply r;
    r.header (DEVICE_FN_PARAM_SET);
    r.nibble_pair (block_id);
    r.nibble_pair (index);
    r.nibble_pair (b->params[index]);
    for (const char* t = param_text_at (index); *t != 0; ++t)
        r.put (*t & 0x7F);
    r.put (0);
    r.put (0xF7);
    r.send();
}

int device_sysex_dispatch (const uint8_t* m, size_t length)
{
    if (m == nullptr || length < 7 || m[0] != 0xF0 || m[length - 1] != 0xF7)
        return 0;
    if (m[1] != engine_state.sysex_id[0] || m[2] != engine_state.sysex_id[1] || m[3] != engine_state.sysex_id[2])
        return 0;
    if (m[4] > 1)
        return 0;

    switch (m[5])
    {
        case DEVICE_FN_PARAM_SET:
        {
            if (length < 14)
                return 0;
            const int id = nibbles (m, 6), index = nibbles (m, 8), value = nibbles (m, 10);
            fx_block* b = block_find_by_id (id);
            if (b == nullptr || b->type < 2)
                return 1;
            if (index == 255)
            {
                block_set_param_checked (b, PARAM_INDEX_BYPASS, MODE_SET, (float) value);
                return 1;
            }
            if (index < b->param_count && m[12] != 0 && b->params != nullptr)
                b->params[index] = value;
            for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
                if (grid_cell_id (cell) == id)
                    engine_state.grid_cursor_cell = cell;
            if (index < PARAM_INDEX_MODULATION_FIRST)
                device_send_param_reply (id, index);
            else
                block_set_param_checked (b, index, MODE_SET, (float) value);
            return 1;
        }
        case DEVICE_FN_PATCH_DUMP:
            return patch_dump (m, length);
        case DEVICE_FN_PATCH_RCV:
            if (length < 9)
                return 0;
            preset_dump_parse (m[6], preset_number (m, 7), m, length);
            return 1;
        case DEVICE_FN_CONNECT_EFFECT:
            return connect_effect (m, length);
        case DEVICE_FN_MODIFIER_SET:
            return modifier_set (m, length);
        case DEVICE_FN_SET_GRID:
            return set_grid (m, length);
        case DEVICE_FN_QUERY_STATES:
            return query_states();
        case DEVICE_FN_PLACE_EFFECT:
        {
            if (length < 10)
                return 0;
            const int ok = grid_place_block (nibbles (m, 6), m[8]);
            device_send_status (DEVICE_FN_PLACE_EFFECT, ok);
            return 1;
        }
        case DEVICE_FN_QUERY_VERSION:
        {
            reply r;
            r.header (DEVICE_FN_QUERY_VERSION);
            r.put (10);
            r.put (0);
            r.put (0xF7);
            r.send();
            return 1;
        }
        case DEVICE_FN_SET_NAME:
        {
            char* name = reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]);
            std::memset (name, 0, PRESET_NAME_BYTES);
            for (size_t i = 6, k = 0; i + 1 < length && k < 20 && m[i] != 0; ++i, ++k)
                name[k] = (char) m[i];
            return 1;
        }
        case DEVICE_FN_CAB_IR:
            // The user impulse responses have no storage here: the message is checked, not kept.
            // As the editor sends it: 4,096 values as nibble pairs from byte 9.
            if (! checksummed (m, length, 9, 4096))
            {
                std::strcpy (engine_state.panel_message, "Bad checksum");
                return 1;
            }
            return 1;
        case DEVICE_FN_QUERY_NAME:
        {
            reply r;
            r.header (DEVICE_FN_QUERY_NAME);
            const char* name = reinterpret_cast<const char*> (&preset_words[PRESET_WORD_NAME]);
            for (int k = 0; k < PRESET_NAME_BYTES; ++k)
                r.put (name[k] & 0x7F);
            r.put (0xF7);
            r.send();
            return 1;
        }
        default:
            return 0;
    }
}
