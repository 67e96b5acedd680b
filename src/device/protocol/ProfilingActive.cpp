#include "device/protocol/ProfilingActive.h"

std::atomic<bool> profilingActive { false };
