#pragma once

/*  Flush-to-zero for the calling thread: tiny (denormal) floats become zero instead of taking
    the slow path through the processor. Plain C++, shared by the program and the firmware model. */
namespace platform
{
    // Sets flush-to-zero (bit 15 of the SSE control register) and leaves every other bit alone.
    void enableFlushToZero() noexcept;

    // Flush-to-zero and denormals-are-zero together, as the signal routines expect.
    void enableFlushToZeroAndDenormalsAreZero() noexcept;

    bool isFlushToZeroEnabled() noexcept;
}
