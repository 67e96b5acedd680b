#include "config/FileWriting.h"
#include <cerrno>
#include <fstream>
#include <sstream>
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

    // When this program started, by the wall clock that stamps files.
    const juce::Time thisProgramStarted = juce::Time::getCurrentTime();

    // A file of the system's process table; these say their size is 0, so they are read to
    // their end rather than for a size.
    juce::String readSystemFile (const std::string& path)
    {
        std::ifstream in (path);
        std::stringstream text;
        text << in.rdbuf();
        return juce::String (text.str());
    }

    // When the process pid started; false when the system does not say (another user's, or no
    // process table to read).
    bool startOf (int pid, juce::Time& started)
    {
        if (pid == (int) getpid())
        {
            started = thisProgramStarted;
            return true;
        }

        // The start, in clock ticks after the boot, is the 22nd field of the process's stat line;
        // the name before it stands in brackets and may hold spaces or brackets itself.
        const auto stat = readSystemFile ("/proc/" + std::to_string (pid) + "/stat");
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        const auto ticks = fields.size() > 19 ? fields[19].getLargeIntValue() : 0;
        const long ticksPerSecond = sysconf (_SC_CLK_TCK);

        juce::int64 bootSeconds = 0;
        for (const auto& line : juce::StringArray::fromLines (readSystemFile ("/proc/stat")))
            if (line.startsWith ("btime "))
                bootSeconds = line.substring (6).trim().getLargeIntValue();

        if (ticks <= 0 || ticksPerSecond <= 0 || bootSeconds <= 0)
            return false;
        started = juce::Time (bootSeconds * 1000 + ticks * 1000 / ticksPerSecond);
        return true;
    }

    /*  Whether the program that wrote a temporary may still be writing it. A process id is used
        again once its process ended: where programs start in a fresh process table (a container
        per start) the next start may even carry the killed writer's own id. So a process of that
        id that started after the temporary was last written cannot be its writer, this program
        included. The margin covers file systems that keep times in whole seconds (or two), and
        leaves any doubt to the running writer.                                                 */
    bool isRunning (int pid, const juce::File& file)
    {
        if (pid != (int) getpid() && kill ((pid_t) pid, 0) != 0 && errno != EPERM)
            return false;

        juce::Time started;
        if (! startOf (pid, started))
            return true;
        const auto written = file.getLastModificationTime();
        return written == juce::Time() || written >= started - juce::RelativeTime::seconds (3);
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
    return pid != 0 && ! isRunning (pid, file) && file.deleteFile();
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
