#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/*  A named pipe that counts the times a reader opened it. A helper thread keeps trying to open
    its write end without blocking; that succeeds only while a reader holds it open (or waits in
    open), and the helper closes it at once, so such a reader sees an empty file instead of
    waiting for ever. A program that never opens the pipe leaves timesOpened at 0, and a test of
    it never hangs, even against code that does open it.                                       */
struct WatchedPipe
{
    explicit WatchedPipe (const juce::File& where) : file (where)
    {
        made = mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
        if (made)
            helper = std::thread ([this]
            {
                while (! stop.load())
                {
                    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                    {
                        ++opened;
                        ::close (fd);
                    }
                    // A poll, not a wait for an outcome: a reader blocked in open is let go here.
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            });
    }

    ~WatchedPipe()
    {
        stop = true;
        if (helper.joinable())
            helper.join();
        ::unlink (file.getFullPathName().toRawUTF8());
    }

    int timesOpened() const noexcept   { return opened.load(); }

    // Whether the path is still this pipe (not replaced by a file written over it).
    bool isStillAPipe() const
    {
        struct stat info {};
        return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

    const juce::File file;
    bool made = false;

private:
    std::atomic<bool> stop { false };
    std::atomic<int> opened { 0 };
    std::thread helper;

    JUCE_DECLARE_NON_COPYABLE (WatchedPipe)
};
