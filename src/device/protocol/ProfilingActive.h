#pragma once

#include <atomic>

// Set by the second-generation parameter profiler while it runs: the protocol then neither paces
// parameter sets nor re-places the cabinet block, and other listeners leave the protocol alone.
extern std::atomic<bool> profilingActive;
