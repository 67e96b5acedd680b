#pragma once

#include <atomic>
#include <cstdint>

/*  The phrase looper that both generations run once per audio block after the modifiers: inside
    the two first-generation DELAY blocks and as the second generation's LOOPER block.

    The five controls (record, play, once, dub, reverse) are pressed on the message thread (or by
    a modifier) while the audio thread runs a block. A press is an atomic write; the audio thread
    consumes a once trigger by exchanging it with 0 and writes back the controls it changed only
    when nobody pressed them meanwhile, so a press made mid-block is kept for the next block. */

enum { LOOPER_RECORD = 0, LOOPER_PLAY = 1, LOOPER_ONCE = 2, LOOPER_DUB = 3, LOOPER_REVERSE = 4 };
enum { LOOPER_FADE_LENGTH = 128 };

struct looper_state
{
    std::atomic<int32_t> previous_record { 0 };
    std::atomic<int32_t> record { 0 };
    std::atomic<int32_t> play { 0 };
    std::atomic<int32_t> once { 0 };
    std::atomic<int32_t> once_running { 0 };
    std::atomic<int32_t> dub { 0 };
    std::atomic<int32_t> length { 0 };
    std::atomic<int32_t> position { 0 };
    std::atomic<int32_t> reverse { 0 };
    std::atomic<int32_t> fade { 0 };
    std::atomic<int32_t> stopping { 0 };
};

// The control word for LOOPER_RECORD .. LOOPER_REVERSE; null for any other number.
std::atomic<int32_t>* looper_control (looper_state& s, int control) noexcept;

// Toggles a control (a front-panel or parameter press) / sets it to a value.
void looper_toggle_control (looper_state& s, int control) noexcept;
void looper_set_control (looper_state& s, int control, int32_t value) noexcept;
int32_t looper_get_control (const looper_state& s, int control) noexcept;

// Clears play, once, once running, dub, previous record, record and reverse.
void looper_clear_controls (looper_state& s) noexcept;

// One audio block of n samples. `buffer` holds `capacity` floats; recording stops when the loop
// would pass `max_length` samples (also kept below the capacity). `out` receives n samples.
void looper_run (looper_state& s, float* buffer, int capacity, int max_length,
                 const float* in_left, const float* in_right, float* out, int n) noexcept;
