#include "support/TimerSpeedup.h"
#include <atomic>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <sys/prctl.h>
#include <time.h>

/*  A run of a test program in which JUCE's timers fire ORVO_TEST_TIMER_SPEEDUP times sooner than
    they should. A test that lets the real clock near a program timer it means to fire by hand, or
    that counts on a timer not having fired yet, passes on an idle machine and fails on a loaded
    one, where a delivery of messages can outlast the timer's interval; sped up, it fails on every
    run. scripts/test.sh runs the plain tree's programs so once.

    Only JUCE's timer thread sees the faster clock, and only through JUCE's own reading of it. The
    sanitizer runtimes intercept the clock themselves: their trees leave this out.               */
namespace
{
    int speedup()
    {
        static const int factor = timerSpeedup();
        return factor;
    }

    // JUCE names its timer thread before the thread reads any clock.
    bool onTimerThread()
    {
        thread_local bool known = false;
        if (known)
            return true;
        char name[17] = {};
        if (prctl (PR_GET_NAME, name, 0, 0, 0) == 0 && std::strcmp (name, "JUCE Timer") == 0)
            known = true;
        return known;
    }

    std::atomic<int64_t> start { -1 };
}

// The test program's own code, from its first byte to the end of its text (the linker defines both).
extern "C" const char __ehdr_start[];
extern "C" const char etext[];

// A program that defines the clock's reader is asked for it by the libraries it loads as well:
// the C++ library's waits must keep the real clock, or a wait of a millisecond would end
// seconds late. Only a call from the program's own code (JUCE's) is answered faster.
__attribute__ ((noinline)) static bool calledFromTheProgram (const void* caller)
{
    const auto* at = static_cast<const char*> (caller);
    return at >= __ehdr_start && at < etext;
}

extern "C" int clock_gettime (clockid_t clock, struct timespec* time) noexcept
{
    using Reader = int (*) (clockid_t, struct timespec*);
    static const auto real = reinterpret_cast<Reader> (dlsym (RTLD_NEXT, "clock_gettime"));
    const int result = real (clock, time);
    if (result != 0 || clock != CLOCK_MONOTONIC || speedup() == 1 || ! onTimerThread()
        || ! calledFromTheProgram (__builtin_return_address (0)))
        return result;

    const int64_t now = (int64_t) time->tv_sec * 1000000000 + time->tv_nsec;
    int64_t first = -1;
    start.compare_exchange_strong (first, now);
    first = start.load();
    const int64_t faster = first + (now - first) * speedup();
    time->tv_sec = (time_t) (faster / 1000000000);
    time->tv_nsec = (long) (faster % 1000000000);
    return result;
}
