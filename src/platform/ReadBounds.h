#pragma once

#include <cstdint>

/*  The most bytes the program reads of each kind of file it can be handed or find in a folder,
    through platform::readRegularFile. A file of the kind longer than its bound is no such file:
    it is refused after a look at its length, and never read whole. The SysEx kinds (a preset, a
    bank) have their exact lengths in SysexSize.                                                */
namespace platform::ReadBound
{
    constexpr std::int64_t megabyte = 1024 * 1024;

    // An XML document: a configuration, a profile, a package, a view or favourite, a skin's
    // document. The largest the program writes are well under a megabyte.
    constexpr std::int64_t xmlDocument = 64 * megabyte;

    // The settings file: some hundred values and the recent lists.
    constexpr std::int64_t settingsFile = 16 * megabyte;

    // Any file of a workspace or a library folder that is copied or exported as it is.
    constexpr std::int64_t workspaceFile = 64 * megabyte;

    // A preset's CSV table: a few tens of kilobytes.
    constexpr std::int64_t csvTable = 4 * megabyte;

    // A command of the windowed checks' channel: one line.
    constexpr std::int64_t checkCommand = 64 * 1024;
}
