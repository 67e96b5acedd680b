#pragma once

/*  The processor's own side of the first-generation SysEx protocol: what the emulated device
    answers when the editor talks to it. Nothing in the program routes messages here yet; every
    message is checked against its real length before a byte of it is read. */

#include <cstddef>
#include <cstdint>

enum
{
    DEVICE_FN_PARAM_SET = 2, DEVICE_FN_PATCH_DUMP = 3, DEVICE_FN_PATCH_RCV = 4, DEVICE_FN_PLACE_EFFECT = 5,
    DEVICE_FN_CONNECT_EFFECT = 6, DEVICE_FN_MODIFIER_SET = 7, DEVICE_FN_QUERY_VERSION = 8,
    DEVICE_FN_SET_NAME = 9, DEVICE_FN_CAB_IR = 10, DEVICE_FN_CHECKSUM = 11, DEVICE_FN_SET_GRID = 12,
    DEVICE_FN_QUERY_STATES = 14, DEVICE_FN_QUERY_NAME = 15,
};

// Handles one complete message (F0 .. F7). Returns 1 when it was handled, 0 when ignored.
int device_sysex_dispatch (const uint8_t* message, size_t length);

// Replies: the last one built is kept in engine_state.device_reply.
void device_send_bytes (const uint8_t* message, int count);
void device_send_status (int function, int ok);
void device_send_param_reply (int block_id, int index);
