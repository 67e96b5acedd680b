#include "engine/core/looper.h"

namespace
{
    // Writes back a control the block changed, unless someone pressed it during the block.
    void write_back (std::atomic<int32_t>& control, int32_t seen, int32_t value) noexcept
    {
        if (value != seen)
            control.compare_exchange_strong (seen, value, std::memory_order_acq_rel);
    }
}

std::atomic<int32_t>* looper_control (looper_state& s, int control) noexcept
{
    switch (control)
    {
        case LOOPER_RECORD:  return &s.record;
        case LOOPER_PLAY:    return &s.play;
        case LOOPER_ONCE:    return &s.once;
        case LOOPER_DUB:     return &s.dub;
        case LOOPER_REVERSE: return &s.reverse;
        default:             return nullptr;
    }
}

void looper_toggle_control (looper_state& s, int control) noexcept
{
    if (auto* c = looper_control (s, control))
        c->fetch_xor (1, std::memory_order_acq_rel);
}

void looper_set_control (looper_state& s, int control, int32_t value) noexcept
{
    if (auto* c = looper_control (s, control))
        c->store (value, std::memory_order_release);
}

int32_t looper_get_control (const looper_state& s, int control) noexcept
{
    return looper_control (const_cast<looper_state&> (s), control) != nullptr
               ? looper_control (const_cast<looper_state&> (s), control)->load (std::memory_order_acquire)
               : 0;
}

void looper_clear_controls (looper_state& s) noexcept
{
    s.play.store (0);
    s.once.store (0);
    s.once_running.store (0);
    s.dub.store (0);
    s.previous_record.store (0);
    s.record.store (0);
    s.reverse.store (0);
}

void looper_run (looper_state& s, float* buffer, int capacity, int max_length,
                 const float* in_left, const float* in_right, float* out, int n) noexcept
{
    if (out == nullptr || n <= 0)
        return;
    for (int j = 0; j < n; ++j)
        out[j] = 0.0f;
    if (buffer == nullptr || capacity <= 0)
        return;
    if (max_length > capacity - 1)
        max_length = capacity - 1;
    if (max_length < 0)
        max_length = 0;

    const int32_t seen_record = s.record.load (std::memory_order_acquire);
    const int32_t seen_play = s.play.load (std::memory_order_acquire);
    const int32_t seen_dub = s.dub.load (std::memory_order_acquire);
    const int32_t seen_reverse = s.reverse.load (std::memory_order_acquire);
    const int32_t once = s.once.exchange (0, std::memory_order_acq_rel);

    int32_t recording = seen_record;
    int32_t playing = seen_play;
    int32_t dub = seen_dub;
    int32_t reverse = seen_reverse;
    int32_t once_running = s.once_running.load();
    int32_t length = s.length.load();
    int32_t position = s.position.load();
    int32_t fade = s.fade.load();
    int32_t stopping = s.stopping.load();

    // A loop shrunk by a new buffer size never reads past it.
    if (length > max_length) length = max_length;
    if (length < 0) length = 0;

    const int32_t previous = s.previous_record.load();
    const bool rising = previous == 0 && recording == 1;
    const bool falling = previous == 1 && recording == 0;
    if (falling) playing = 1;
    else if (rising) playing = 0;
    s.previous_record.store (recording);

    if (playing != 0)
    {
        recording = 0;
        if (fade == 0)
            stopping = 0;
    }
    else
        stopping = 1;

    if (once != 0)
    {
        playing = 1;
        dub = 0;
        recording = 0;
        if (once_running == 1)
            stopping = 1;
        once_running = 1;
    }
    else if (rising)
        dub = 0;

    if (rising || recording != 0)
        reverse = 0;
    if (rising)
        length = 0;

    for (int j = 0; j < n; ++j)
    {
        const float in = (in_left != nullptr ? in_left[j] : 0.0f) + (in_right != nullptr ? in_right[j] : 0.0f);
        if (position < 0) position = 0;
        if (position > length) position = length;

        int32_t read_index = reverse != 0 ? length - position : position;
        if (read_index < 0) read_index = 0;
        if (read_index >= capacity) read_index = capacity - 1;

        float u = position >= LOOPER_FADE_LENGTH ? 1.0f : (float) position / LOOPER_FADE_LENGTH;
        if (recording == 0 && length - position < LOOPER_FADE_LENGTH)
            u = (float) (length - position) / LOOPER_FADE_LENGTH;

        fade = stopping != 0 ? (fade - 1 > 0 ? fade - 1 : 0) : LOOPER_FADE_LENGTH;
        out[j] = buffer[read_index] * ((float) fade / LOOPER_FADE_LENGTH) * u;

        if (recording != 0)
        {
            buffer[length] = in;
            read_index = length;
            ++length;
            if (length > max_length)
            {
                length = max_length;
                recording = 0;
            }
        }
        if (dub != 0)
            buffer[read_index] = buffer[read_index] * 0.9f + in;

        ++position;
        if (once_running != 0 && position >= length - LOOPER_FADE_LENGTH)
        {
            playing = 0;
            once_running = 0;
        }
        if (fade == 0)
            position = 0;
        if (playing != 0 && length > 0)
            position %= length;
    }

    write_back (s.play, seen_play, playing);
    write_back (s.dub, seen_dub, dub);
    write_back (s.record, seen_record, recording);
    write_back (s.reverse, seen_reverse, reverse);
    s.length.store (length);
    s.position.store (position);
    s.once_running.store (once_running);
    s.fade.store (fade);
    s.stopping.store (stopping);
}
