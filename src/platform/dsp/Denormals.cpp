#include "platform/dsp/Denormals.h"

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
 #include <xmmintrin.h>
 #define ORVO_HAS_SSE 1
#else
 #define ORVO_HAS_SSE 0
#endif

namespace platform
{

namespace
{
    constexpr unsigned int flushToZeroBit = 0x8000;
    constexpr unsigned int denormalsAreZeroBit = 0x0040;

   #if ! ORVO_HAS_SSE && defined(__aarch64__)
    unsigned long long readFpcr() noexcept        { unsigned long long v; asm volatile ("mrs %0, fpcr" : "=r"(v)); return v; }
    void writeFpcr (unsigned long long v) noexcept { asm volatile ("msr fpcr, %0" :: "r"(v)); }
    constexpr unsigned long long fpcrFlushToZero = 1ull << 24;
   #endif
}

void enableFlushToZero() noexcept
{
   #if ORVO_HAS_SSE
    _mm_setcsr (_mm_getcsr() | flushToZeroBit);
   #elif defined(__aarch64__)
    writeFpcr (readFpcr() | fpcrFlushToZero);
   #endif
}

void enableFlushToZeroAndDenormalsAreZero() noexcept
{
   #if ORVO_HAS_SSE
    _mm_setcsr (_mm_getcsr() | flushToZeroBit | denormalsAreZeroBit);
   #else
    enableFlushToZero();
   #endif
}

bool isFlushToZeroEnabled() noexcept
{
   #if ORVO_HAS_SSE
    return (_mm_getcsr() & flushToZeroBit) != 0;
   #elif defined(__aarch64__)
    return (readFpcr() & fpcrFlushToZero) != 0;
   #else
    return false;
   #endif
}

} // namespace platform
