#pragma once

#include <cstdlib>

// How many times sooner than the clock JUCE's timers fire in this run (support/FastTimers.cpp,
// set by ORVO_TEST_TIMER_SPEEDUP); 1 in an ordinary run.
inline int timerSpeedup()
{
    const char* text = std::getenv ("ORVO_TEST_TIMER_SPEEDUP");
    const int value = text != nullptr ? std::atoi (text) : 0;
    return value > 1 ? value : 1;
}
