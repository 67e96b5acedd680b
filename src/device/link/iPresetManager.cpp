#include "device/link/iPresetManager.h"
#include <atomic>

namespace
{
    // Set by the preset manager's constructor; read wherever its callers run (the document's
    // parameter writes among them).
    std::atomic<iPresetManager* (*)() noexcept>& programInstanceAccessor()
    {
        static std::atomic<iPresetManager* (*)() noexcept> accessor { nullptr };
        return accessor;
    }
}

iPresetManager* iPresetManager::getProgramInstance() noexcept
{
    auto* accessor = programInstanceAccessor().load (std::memory_order_acquire);
    return accessor != nullptr ? accessor() : nullptr;
}

void iPresetManager::setProgramInstanceAccessor (iPresetManager* (*accessor)() noexcept) noexcept
{
    programInstanceAccessor().store (accessor, std::memory_order_release);
}
