#include "config/XYClipboard.h"

void XYClipboard::reset() noexcept
{
    *this = XYClipboard();
}

XYClipboard& XYClipboard::get() noexcept
{
    static XYClipboard clipboard;
    return clipboard;
}
