#include "platform/FolderScan.h"
#include <cerrno>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform
{
namespace
{
    constexpr juce::int64 nanosPerSecond = 1000000000;

    // Two seconds cover the coarsest file times in use (two-second FAT times) and any clock tick.
    constexpr juce::int64 settledNanos = 2 * nanosPerSecond;

    FolderEntryFacts factsOf (const struct stat& info)
    {
        FolderEntryFacts facts;
        facts.exists = true;
        facts.size = (juce::int64) info.st_size;
        facts.modifiedSeconds = (juce::int64) info.st_mtime;
        facts.changedSeconds = (juce::int64) info.st_ctime;
        facts.device = (std::uint64_t) info.st_dev;
        facts.inode = (std::uint64_t) info.st_ino;
        facts.isDirectory = S_ISDIR (info.st_mode);
        facts.isRegularFile = S_ISREG (info.st_mode);
        return facts;
    }

    bool isDotOrDotDot (const char* name) noexcept
    {
        return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
    }
}

FolderStamp FolderStamp::take (const juce::File& folder)
{
    FolderStamp stamp;
    struct timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    stamp.takenAtNanos = (juce::int64) now.tv_sec * nanosPerSecond + now.tv_nsec;

    struct stat info {};
    if (stat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode))
    {
        stamp.modifiedNanos = (juce::int64) info.st_mtim.tv_sec * nanosPerSecond + info.st_mtim.tv_nsec;
        stamp.valid = true;
    }

    return stamp;
}

bool FolderStamp::showsUnchanged (const FolderStamp& later) const noexcept
{
    return valid && later.valid && later.modifiedNanos == modifiedNanos
            && takenAtNanos - modifiedNanos >= settledNanos;
}

//==============================================================================
FolderReader::FolderReader (const juce::File& folder)
{
    const int fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;

    if (auto* d = fdopendir (fd))
    {
        dir = d;
        dirFd = fd;
    }
    else
    {
        close (fd);
    }
}

FolderReader::~FolderReader()
{
    if (dir != nullptr)
        closedir (static_cast<DIR*> (dir));   // closes dirFd with it
}

bool FolderReader::next (juce::String& name)
{
    if (dir == nullptr)
        return false;

    for (;;)
    {
        errno = 0;
        const auto* e = readdir (static_cast<DIR*> (dir));
        if (e == nullptr)
            return false;

        if (isDotOrDotDot (e->d_name))
            continue;

        lastNameReadable = juce::CharPointer_UTF8::isValidString (e->d_name, std::numeric_limits<int>::max());
        if (lastNameReadable)
        {
            name = juce::String::fromUTF8 (e->d_name);
            return true;
        }
        name = readableName (e->d_name);
        strayNames[name] = e->d_name;
        return true;
    }
}

juce::String FolderReader::readableName (const char* bytes)
{
    if (juce::CharPointer_UTF8::isValidString (bytes, std::numeric_limits<int>::max()))
        return juce::String::fromUTF8 (bytes);

    // Runs of valid UTF-8 are kept; every byte that starts no valid sequence stands as U+FFFD.
    juce::String readable;
    const auto* p = reinterpret_cast<const juce::uint8*> (bytes);
    while (*p != 0)
    {
        int length = 1;
        if (*p >= 0xc2 && *p <= 0xdf)       length = 2;
        else if (*p >= 0xe0 && *p <= 0xef)  length = 3;
        else if (*p >= 0xf0 && *p <= 0xf4)  length = 4;
        else if (*p >= 0x80)                length = 0;

        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k)
            valid = (p[k] & 0xc0) == 0x80;
        if (valid && length > 1)
            valid = juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (p), length);

        if (! valid)
        {
            readable += juce::String::charToString ((juce::juce_wchar) 0xfffd);
            ++p;
            continue;
        }
        readable += juce::String::fromUTF8 (reinterpret_cast<const char*> (p), length);
        p += length;
    }
    return readable;
}

std::string FolderReader::entryBytes (const juce::String& name) const
{
    const auto stray = strayNames.find (name);
    return stray != strayNames.end() ? stray->second : std::string (name.toRawUTF8());
}

FolderEntryFacts FolderReader::statEntry (const juce::String& name) const
{
    struct stat info {};
    if (dirFd < 0 || fstatat (dirFd, entryBytes (name).c_str(), &info, 0) != 0)
        return {};
    return factsOf (info);
}

std::int64_t FolderReader::readEntry (const juce::String& name, std::int64_t maxBytes, FolderEntryFacts& facts,
                                     const std::function<std::uint8_t* (std::size_t)>& bufferFor, bool& known) const
{
    // The kind is looked at before any open, and only a file that may be read is opened: even an
    // open that does not block lets a writer waiting on a pipe go on (to meet a reader that leaves
    // at once), and opening a device can act on it.
    facts = statEntry (name);
    known = facts.exists;
    if (! facts.isRegularFile || facts.size > maxBytes)
        return -1;

    // Not blocking, and looked at again once open: the name may have been given to a pipe or a
    // device between the look and the open.
    const int fd = openat (dirFd, entryBytes (name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;

    std::int64_t result = -1;
    struct stat info {};

    if (fstat (fd, &info) == 0)
    {
        facts = factsOf (info);

        auto* buffer = facts.isRegularFile && facts.size <= maxBytes ? bufferFor ((std::size_t) facts.size) : nullptr;

        if (buffer != nullptr)
        {
            // The file as long as it was when opened: one that shrank meanwhile is not read whole.
            const auto wanted = (std::size_t) facts.size;
            std::size_t got = 0;
            bool failed = false;

            while (got < wanted)
            {
                const auto n = read (fd, buffer + got, wanted - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                {
                    failed = true;
                    break;
                }
                got += (std::size_t) n;
            }

            if (! failed)
                result = (std::int64_t) got;
        }
    }

    close (fd);
    return result;
}

//==============================================================================
FolderEntryFacts statFile (const juce::File& file)
{
    struct stat info {};
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return factsOf (info);
}

BoundedRead readRegularFile (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    BoundedRead result;
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return result;

    // The kind is looked at before any open: opening a pipe for reading waits for a writer.
    struct stat info {};
    if (stat (path.toRawUTF8(), &info) != 0)
    {
        result.outcome = errno == ENOENT || errno == ENOTDIR ? BoundedRead::missing : BoundedRead::unreadable;
        return result;
    }
    result.size = (juce::int64) info.st_size;
    if (! S_ISREG (info.st_mode))
    {
        result.outcome = BoundedRead::notRegular;
        return result;
    }
    if (result.size > maxBytes)
    {
        result.outcome = BoundedRead::tooLarge;
        return result;
    }

    // Not blocking, and looked at again once open: the name may have been given to a pipe or a
    // device between the look and the open.
    const int fd = open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        result.outcome = errno == ENOENT ? BoundedRead::missing : BoundedRead::unreadable;
        return result;
    }

    result.outcome = BoundedRead::unreadable;
    if (fstat (fd, &info) == 0)
    {
        result.size = (juce::int64) info.st_size;
        if (! S_ISREG (info.st_mode))
            result.outcome = BoundedRead::notRegular;
        else if (result.size > maxBytes)
            result.outcome = BoundedRead::tooLarge;
        else
        {
            // Up to one byte past the bound, which is enough to tell a file that grew beyond it.
            const auto limit = (std::size_t) maxBytes + 1;
            data.setSize ((std::size_t) juce::jmin ((juce::int64) limit, juce::jmax ((juce::int64) 4096, result.size + 1)), false);
            std::size_t got = 0;
            bool failed = false;

            for (;;)
            {
                if (got == data.getSize())
                {
                    if (got >= limit)
                        break;
                    data.setSize (juce::jmin (limit, got * 2), false);
                }
                const auto n = ::read (fd, static_cast<char*> (data.getData()) + got, data.getSize() - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    failed = true;
                if (n <= 0)
                    break;
                got += (std::size_t) n;
            }

            if (failed)
                result.outcome = BoundedRead::unreadable;
            else if (got > (std::size_t) maxBytes)
                result.outcome = BoundedRead::tooLarge;
            else
            {
                data.setSize (got, false);
                result.size = (juce::int64) got;
                result.outcome = BoundedRead::read;
            }
        }
    }

    close (fd);
    if (! result.wasRead())
        data.reset();
    return result;
}

int countFolderEntries (const juce::File& folder, bool ignoreHidden)
{
    FolderReader reader (folder);
    juce::String name;
    int count = 0;

    while (reader.next (name))
        if (! (ignoreHidden && name.startsWithChar ('.')))
            ++count;

    return count;
}
}
