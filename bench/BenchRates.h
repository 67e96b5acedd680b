#pragma once

#include <benchmark/benchmark.h>

// The links a SysEx message travels over, in bytes per second.
constexpr double usbMidiBytesPerSecond = 1.0e6;
constexpr double dinMidiBytesPerSecond = 3125.0;

// Bytes handled per second, and how many times faster that is than each link carries them.
inline void setLinkRates (benchmark::State& state, double bytesPerIteration)
{
    state.SetBytesProcessed ((int64_t) (bytesPerIteration * (double) state.iterations()));
    state.counters["xUSB"] = benchmark::Counter (bytesPerIteration / usbMidiBytesPerSecond,
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["xDIN"] = benchmark::Counter (bytesPerIteration / dinMidiBytesPerSecond,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
