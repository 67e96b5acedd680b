#pragma once

#include <csignal>
#include <sys/resource.h>

/*  While it lives, no file of this process can grow past the given size: writes beyond it fail
    as on a full disk, for root as for anyone (a read-only folder stops no root). The signal the
    system would send for it is ignored meanwhile, so the write just comes back short.          */
struct FileSizeLimit
{
    rlimit saved {};
    void (*savedHandler) (int) = nullptr;

    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        savedHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = saved;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, savedHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;
};
