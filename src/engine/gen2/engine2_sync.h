#pragma once

#include <atomic>
#include <cstdint>

/*  How the audio thread and the message thread share the second-generation engine.

    Every shared value is one 32-bit word, read and written whole (relaxed atomic access on plain
    words, so that the preset state keeps its fixed layout). Work that rebinds modifier rows or
    replaces the profile suspends the audio-thread evaluation first: the audio thread skips a
    block while a suspension is held, and a suspension waits for a block already running. */

inline int32_t engine2_load (const int32_t& word) noexcept          { return __atomic_load_n (&word, __ATOMIC_RELAXED); }
inline void engine2_store (int32_t& word, int32_t value) noexcept   { __atomic_store_n (&word, value, __ATOMIC_RELAXED); }
inline float engine2_loadf (const float& word) noexcept
{
    float v;
    __atomic_load (&word, &v, __ATOMIC_RELAXED);
    return v;
}
inline void engine2_storef (float& word, float value) noexcept      { __atomic_store (&word, &value, __ATOMIC_RELAXED); }

// Audio side: returns false (skip this block) while suspended; pair a true result with
// engine2_audio_end().
bool engine2_audio_begin() noexcept;
void engine2_audio_end() noexcept;

// Message side: holds evaluation off until the matching resume. Nests.
void engine2_suspend_audio() noexcept;
void engine2_resume_audio() noexcept;

// True while the calling thread runs the audio-thread evaluation.
bool engine2_on_audio_thread() noexcept;

struct Engine2AudioSuspension
{
    Engine2AudioSuspension() noexcept { engine2_suspend_audio(); }
    ~Engine2AudioSuspension() { engine2_resume_audio(); }
    Engine2AudioSuspension (const Engine2AudioSuspension&) = delete;
    Engine2AudioSuspension& operator= (const Engine2AudioSuspension&) = delete;
};
