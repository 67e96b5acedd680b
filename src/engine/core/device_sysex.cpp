// The emulated processor's answers to first-generation SysEx messages.

#include "engine/core/device_sysex.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/preset_image.h"

#include <cstring>

namespace
{
    int nibbles (const uint8_t* m, size_t at) { return (m[at] & 0x0F) | ((m[at + 1] & 0x0F) << 4); }

    struct reply
    {
        uint8_t bytes[64];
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
        case DEVICE_FN_PATCH_RCV:
            if (length < 9)
                return 0;
            preset_dump_parse (m[6], nibbles (m, 7), m, length);
            return 1;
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
            if (! checksummed (m, length, 36, 4096))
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
