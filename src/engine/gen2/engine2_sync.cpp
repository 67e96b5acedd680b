#include "engine/gen2/engine2_sync.h"

#include <thread>

namespace
{
    std::atomic<int> suspensions { 0 };
    std::atomic<int> running { 0 };
    thread_local int audio_depth = 0;
}

bool engine2_audio_begin() noexcept
{
    if (audio_depth > 0)  // the evaluation calling into itself
    {
        ++audio_depth;
        return true;
    }
    running.store (1, std::memory_order_seq_cst);
    if (suspensions.load (std::memory_order_seq_cst) != 0)
    {
        running.store (0, std::memory_order_seq_cst);
        return false;
    }
    audio_depth = 1;
    return true;
}

void engine2_audio_end() noexcept
{
    if (audio_depth > 0 && --audio_depth == 0)
        running.store (0, std::memory_order_seq_cst);
}

void engine2_suspend_audio() noexcept
{
    suspensions.fetch_add (1, std::memory_order_seq_cst);
    if (audio_depth > 0)
        return;
    while (running.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

void engine2_resume_audio() noexcept
{
    suspensions.fetch_sub (1, std::memory_order_seq_cst);
}

bool engine2_on_audio_thread() noexcept { return audio_depth > 0; }
