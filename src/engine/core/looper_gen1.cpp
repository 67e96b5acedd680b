#include "engine/core/looper_gen1.h"

#include "engine/core/engine_state.h"

namespace
{
    looper_state states[2];

    int which_of (const fx_block* delay)
    {
        if (delay == nullptr || delay->type != BLOCK_TYPE_DELAY)
            return -1;
        return delay->id == 112 ? 0 : (delay->id == 113 ? 1 : -1);
    }
}

looper_state& looper_gen1_state (int which) { return states[which == 1 ? 1 : 0]; }

void delay_looper_toggle (fx_block* delay, int index)
{
    const int which = which_of (delay);
    if (which >= 0 && index >= 54 && index <= 58)
        looper_toggle_control (states[which], index - 54);
}

void looper_gen1_controller (int which, int control, int s)
{
    if (which < 0 || which > 1)
        return;
    fx_block* delay = block_find_by_id (which == 0 ? 112 : 113);
    if (delay == nullptr || delay->in_use == 0)
        return;
    looper_set_control (states[which], control, s != 0 ? 1 : 0);
}

void looper_process (fx_block* delay, float* out)
{
    const int which = which_of (delay);
    if (which < 0 || out == nullptr)
        return;
    float* storage = engine_state.delay_buffers[which * 2];
    const int capacity = engine_state.delay_buffer_length;
    // Sixteen seconds at the engine rate, never past the storage a rate change left.
    const int max_length = (int) sample_rate * 16;
    looper_run (states[which], storage, capacity, max_length, delay->buffer_left, delay->buffer_right, out, block_length);
}
