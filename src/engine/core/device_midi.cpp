// The device's MIDI intake: one byte at a time from the runner's input queue.

#include "engine/core/device_sysex.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid_runner.h"

#if __has_include("engine/core/device_settings.h")
#include "engine/core/device_settings.h"
#define ORVO_MIDI_HAS_SETTINGS 1
#endif

namespace
{
    grid_runner_state& R() { return engine_state.runner; }

    bool channel_matches (int channel)
    {
#ifdef ORVO_MIDI_HAS_SETTINGS
        const int setting = device_midi_value (0);
#else
        const int setting = R().fallback_channel;
#endif
        return setting == 16 || setting == channel;
    }

    void controller (int number, int value)
    {
        R().controller_number = number;
        R().controller_value = value;
#ifdef ORVO_MIDI_HAS_SETTINGS
        device_controller_message (number, value);
#else
        if (number == 0)
            R().fallback_bank = value < 2 ? value : 2;
#endif
    }

    void program (int channel, int number)
    {
#ifdef ORVO_MIDI_HAS_SETTINGS
        const int preset = device_program_change (channel, number);
#else
        // Start-up settings: reception on, no map.
        const int preset = channel_matches (channel) ? R().fallback_bank * 128 + number : -1;
#endif
        if (preset < 0)
            return;
        R().requested_preset = preset;
        R().load_pending = 1;
    }
}

void device_midi_byte (int byte)
{
    auto& r = R();
    byte &= 0xFF;
    if (byte == 0xFE)
        return;
    if (byte & 0x80)
    {
        if (byte == 0xF0)
        {
            r.receive_pos = 0;
            r.header_seen = 0;
            r.message_complete = 0;
            r.sysex_receiving = 1;
            r.receive[r.receive_pos++] = 0xF0;
        }
        else if (byte == 0xF7)
        {
            if (r.sysex_receiving && r.receive_pos < DEVICE_RECEIVE_BYTES)
                r.receive[r.receive_pos] = 0xF7;
            if (r.sysex_receiving && r.receive_pos < DEVICE_RECEIVE_CAP)
                ++r.receive_pos;
            r.message_complete = r.sysex_receiving;
            r.sysex_receiving = 0;
        }
        else if (byte < 0xF0)
        {
            r.running_status = byte & 0xF0;
            r.running_channel = byte & 0x0F;
            r.data_count = 0;
            r.sysex_receiving = 0;
        }
        return;   // real-time and system common bytes leave the running status alone
    }

    if (r.sysex_receiving)
    {
        // Bytes past the buffer are counted, not stored: the message is then too long to use.
        if (r.receive_pos < DEVICE_RECEIVE_BYTES)
            r.receive[r.receive_pos] = (uint8_t) byte;
        if (r.receive_pos < DEVICE_RECEIVE_CAP)
            ++r.receive_pos;
        if (r.receive_pos == 8)
            r.header_seen = 1;
        return;
    }

    if (r.running_status == 0xB0)
    {
        if (r.data_count == 0)
        {
            r.first_data = byte;
            r.data_count = 1;
        }
        else
        {
            r.data_count = 0;
            if (channel_matches (r.running_channel))
                controller (r.first_data, byte);
        }
    }
    else if (r.running_status == 0xC0)
        program (r.running_channel, byte);
}

int device_midi_take_message()
{
    auto& r = R();
    if (! r.message_complete)
        return 0;
    r.message_complete = 0;
    // A message longer than the receive buffer was not kept whole: it is dropped.
    if (r.receive_pos > DEVICE_RECEIVE_BYTES)
        return 0;
    return device_sysex_dispatch (r.receive, (size_t) r.receive_pos);
}
