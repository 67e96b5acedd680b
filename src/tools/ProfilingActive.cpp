#include "tools/ProfilingActive.h"

std::atomic<bool> profilingActive { false };
