#pragma once

#include <functional>

/*  The keyboard as it is at start-up (the settings reset is offered while Shift is held).
    Tests replace the probe; the program asks the windowing system.                        */
namespace platform
{
    bool isShiftKeyDownNow();

    // Replaces the probe; pass an empty function to restore the real one.
    void setShiftKeyProbe (std::function<bool()> probe);
}
