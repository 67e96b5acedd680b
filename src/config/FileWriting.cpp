#include "config/FileWriting.h"
#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace FileWriting
{

namespace
{
    // ".<target name>.partial-<process id>-<random hex>"
    const juce::String marker (".partial-");

    // The process id in a temporary's name; 0 when the name is no temporary's.
    int writerOf (const juce::String& fileName)
    {
        if (! fileName.startsWithChar ('.'))
            return 0;
        const int at = fileName.lastIndexOf (marker);
        if (at < 1)
            return 0;
        const auto tail = fileName.substring (at + marker.length());
        const auto pid = tail.upToFirstOccurrenceOf ("-", false, false);
        const auto random = tail.fromFirstOccurrenceOf ("-", false, false);
        if (pid.isEmpty() || pid.length() > 10 || ! pid.containsOnly ("0123456789")
            || random.isEmpty() || random.length() > 8 || ! random.containsOnly ("0123456789abcdef"))
            return 0;
        const auto value = pid.getLargeIntValue();
        return value > 0 && value <= std::numeric_limits<int>::max() ? (int) value : 0;
    }

    bool isRunning (int pid)
    {
        return pid == (int) getpid() || kill ((pid_t) pid, 0) == 0 || errno == EPERM;
    }

    int removeUnder (const juce::File& folder, int depth)
    {
        // Deep enough for any library; a loop of folders cannot hold the start up.
        if (depth > 16)
            return 0;
        int removed = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            if (file.isSymbolicLink())
                continue;
            if (entry.isDirectory())
                removed += removeUnder (file, depth + 1);
            else if (removeIfStale (file))
                ++removed;
        }
        return removed;
    }

    // Removes the temporaries in target's folder (not its subfolders) whose writing program is no
    // longer running; how many.
    int removeStaleBeside (const juce::File& target)
    {
        const auto folder = target.getParentDirectory();
        if (! folder.isDirectory())
            return 0;
        int removed = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*" + marker + "*", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            if (! file.isSymbolicLink() && removeIfStale (file))
                ++removed;
        }
        return removed;
    }
}

juce::File temporaryFileFor (const juce::File& target)
{
    // The target's name is kept short enough that the whole name stays within the system's limit.
    const auto stem = target.getFileName().substring (0, 40);
    const auto folder = target.getParentDirectory();
    juce::File temp;
    do
    {
        temp = folder.getChildFile ("." + stem + marker + juce::String ((int) getpid()) + "-"
                                    + juce::String::toHexString ((juce::uint32) juce::Random::getSystemRandom().nextInt()));
    }
    while (temp.exists());
    return temp;
}

bool isTemporaryName (const juce::String& fileName)
{
    return writerOf (fileName) != 0;
}

bool removeIfStale (const juce::File& file)
{
    const int pid = writerOf (file.getFileName());
    return pid != 0 && ! isRunning (pid) && file.deleteFile();
}

int removeStaleTemporaries (const juce::File& folder)
{
    return folder.isDirectory() ? removeUnder (folder, 0) : 0;
}

bool replaceWithBytes (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || (data == nullptr && size > 0))
        return false;

    // A write killed before it could clean up (of this file or a neighbour) left its temporary
    // here; outside the library, whose folder listings sweep it, nothing else ever would.
    removeStaleBeside (target);

    const auto temp = temporaryFileFor (target);
    auto written = [&]
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk() || ! out.write (data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
        return true;
    };

    // A short write of what the stream held back can pass without an error: the size tells.
    if (! written() || temp.getSize() != (juce::int64) size || ! temp.replaceFileIn (target))
    {
        temp.deleteFile();
        return false;
    }
    return true;
}

} // namespace FileWriting
