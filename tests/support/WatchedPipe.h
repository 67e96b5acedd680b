#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

/*  A named pipe that counts the times it was opened. The system tells every open of it, at the
    moment of the open, through a watch on the pipe: a reader that held it open for a
    microsecond is counted as surely as one that waited in open, so a test of code that must
    never open it sees the open every time. A helper thread keeps trying to open its write end
    without blocking; that succeeds only while a reader holds it open (or waits in open), and the
    helper closes it at once, so such a reader sees an empty file instead of waiting for ever.
    The helper's own opens are not counted. A program that never opens the pipe leaves
    timesOpened at 0, and a test of it never hangs, even against code that does open it.       */
struct WatchedPipe
{
    explicit WatchedPipe (const juce::File& where) : file (where)
    {
        made = mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
        watch = made ? inotify_init1 (IN_NONBLOCK | IN_CLOEXEC) : -1;
        made = watch >= 0 && inotify_add_watch (watch, file.getFullPathName().toRawUTF8(), IN_OPEN) >= 0;
        if (made)
            helper = std::thread ([this]
            {
                while (! stop.load())
                {
                    {
                        // Held while the open's notice is made, so a count never sees it unsubtracted.
                        const std::lock_guard<std::mutex> g (counting);
                        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                        if (fd >= 0)
                        {
                            ++helperOpens;
                            ::close (fd);
                        }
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
        if (watch >= 0)
            ::close (watch);
        ::unlink (file.getFullPathName().toRawUTF8());
    }

    int timesOpened() const
    {
        const std::lock_guard<std::mutex> g (counting);
        alignas (inotify_event) char events[4096];
        for (;;)
        {
            const auto n = ::read (watch, events, sizeof (events));
            if (n <= 0)
                break;
            for (const char* p = events; p < events + n;)
            {
                const auto* e = reinterpret_cast<const inotify_event*> (p);
                if ((e->mask & IN_OPEN) != 0)
                    ++allOpens;
                p += sizeof (inotify_event) + e->len;
            }
        }
        return allOpens - helperOpens;
    }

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
    mutable std::mutex counting;
    mutable int allOpens = 0;
    int helperOpens = 0;
    int watch = -1;
    std::thread helper;

    JUCE_DECLARE_NON_COPYABLE (WatchedPipe)
};
