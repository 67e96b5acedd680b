#pragma once

#include "support/WatchedPipe.h"
#include <juce_core/juce_core.h>
#include <string>
#include <vector>
#include <unistd.h>

/*  What a user can put where the program expects a file it reads whole, in one folder under one
    name each: a pipe (which the program must never open: the open waits for a writer), a device
    itself and a link to one (an endless file of zeros), a sparse file longer than the reader's
    bound (as long as it says, with no disk behind it) and a folder. untouched() says each is
    still what it was, so a test sees that nothing was replaced or removed.                     */
struct UnreadableFiles
{
    UnreadableFiles (const juce::File& folder, const juce::String& extension, juce::int64 oversize)
        : UnreadableFiles ([&] (const char* kind) { return folder.getChildFile (kind + extension); }, oversize)
    {
    }

    // Each under a path of its own: where ("Pipe"), where ("Device"), where ("Huge"), where ("Folder").
    template <typename Where>
    UnreadableFiles (Where&& where, juce::int64 oversize)
        : pipe (madeParent (where ("Pipe"))),
          deviceLink (madeParent (where ("Device"))),
          huge (madeParent (where ("Huge"))),
          subfolder (madeParent (where ("Folder"))),
          hugeSize (oversize)
    {
        made = pipe.made
               && ::symlink ("/dev/zero", deviceLink.getFullPathName().toRawUTF8()) == 0
               && huge.create().wasOk() && ::truncate (huge.getFullPathName().toRawUTF8(), (off_t) oversize) == 0
               && subfolder.createDirectory().wasOk();
    }

    struct Case { const char* what; juce::File file; };

    // The cases a path can name; with device, /dev/zero itself too.
    std::vector<Case> cases (bool withDevice) const
    {
        std::vector<Case> all { { "a pipe", pipe.file }, { "a link to a device", deviceLink },
                                { "an oversize sparse file", huge }, { "a folder", subfolder } };
        if (withDevice)
            all.insert (all.begin() + 1, Case { "a device", juce::File ("/dev/zero") });
        return all;
    }

    bool untouched() const
    {
        char target[64] {};
        const auto n = ::readlink (deviceLink.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
        return pipe.isStillAPipe() && pipe.timesOpened() == 0
               && n > 0 && std::string (target, (size_t) n) == "/dev/zero"
               && huge.getSize() == hugeSize && subfolder.isDirectory();
    }

    static juce::File madeParent (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        return file;
    }

    WatchedPipe pipe;
    const juce::File deviceLink, huge, subfolder;
    const juce::int64 hugeSize;
    bool made = false;
};

// The bytes this process has read through the system so far (its "rchar" in /proc/self/io): a
// reader that refuses a huge file after a look at its length reads almost none of it.
inline juce::int64 bytesReadSoFar()
{
    const auto io = juce::File ("/proc/self/io").loadFileAsString();
    return io.fromFirstOccurrenceOf ("rchar:", false, false).trim().getLargeIntValue();
}
