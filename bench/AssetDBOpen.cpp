// Opening a folder of 10,000 and of 100,000 preset files and listing them: the time from opening
// the database to its complete record list, and the process's peak resident memory. The aim is
// 100,000 files opened and listed in under one second and 150 MB. listing_ms is the part spent on
// the scan thread, which reads and decodes the files as it lists them; the rest is the build on
// the message thread. The records keep what the list shows, not the images (read from their
// files when used), so peak_MB is the list's. Each run times itself (min_ms, median_ms); beside
// each run the same files' bytes are read in this process, one file after another as a plain
// program would (readdir, open, fstat, read, close), and ratio is the median of the open's time
// over that reading's, which a busy machine stretches alike. load1 is the 1-minute load average
// the runs ended at. Figures: docs/DEVELOPING.md, "The library's folders".

#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "JuceBenchMain.h"
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    juce::int64 statusValueKb (const char* key)
    {
        for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
            if (line.startsWith (key))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return 0;
    }

    struct PresetFolder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("orvo-bench-presets-", {}, false);

        const int numPresets;

        explicit PresetFolder (int count) : numPresets (count)
        {
            folder.createDirectory();
            auto* utilities = AssetUtilities::getInstance();

            for (int i = 0; i < numPresets; ++i)
            {
                const auto image = utilities->createSysexImage (SYX_PRESET_GEN2, i % 384, "Preset " + juce::String (i));
                folder.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 5) + ".syx")
                      .replaceWithData (image.data(), image.size());
            }

            // The files reach the disk before the timing starts: an open measured while the
            // system still writes them back would time the writing too.
            ::sync();
        }

        ~PresetFolder()   { folder.deleteRecursively(); }
    };

    // The baseline: every file's bytes read once, in the order the folder gives them. Returns the
    // number of bytes read.
    std::int64_t readEveryFile (const juce::File& folder)
    {
        std::int64_t total = 0;
        const int dirFd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
            return 0;
        auto* dir = fdopendir (dirFd);
        std::vector<unsigned char> buffer (1 << 16);

        while (auto* e = readdir (dir))
        {
            if (e->d_name[0] == '.')
                continue;
            const int fd = openat (dirFd, e->d_name, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat info {};
            if (fstat (fd, &info) == 0 && (std::size_t) info.st_size <= buffer.size())
                total += read (fd, buffer.data(), (std::size_t) info.st_size);
            close (fd);
        }

        closedir (dir);
        return total;
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
}

// The second argument is the number of threads that read the files (0: the listing's own choice).
static void BM_OpenPresetFolder (benchmark::State& state)
{
    const PresetFolder presets ((int) state.range (0));
    AssetFolderListing::setReadingThreads ((int) state.range (1));
    const int numPresets = presets.numPresets;

    std::vector<double> openMs, listingMs, readMs, ratios;

    for (auto _ : state)
    {
        const auto readStart = juce::Time::getMillisecondCounterHiRes();
        benchmark::DoNotOptimize (readEveryFile (presets.folder));
        readMs.push_back (juce::Time::getMillisecondCounterHiRes() - readStart);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        AssetDB::Ptr db (new AssetDB (presets.folder.getFullPathName() + "/"));
        double listed = 0;

        while (! db->isListingComplete())
        {
            if (listed == 0 && db->getListing() != nullptr && ! db->getListing()->isStillLoading())
                listed = juce::Time::getMillisecondCounterHiRes();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        const auto end = juce::Time::getMillisecondCounterHiRes();
        openMs.push_back (end - start);
        if (listed > 0)
            listingMs.push_back (listed - start);
        ratios.push_back (openMs.back() / juce::jmax (0.001, readMs.back()));

        if (db->getNumAssets() != numPresets || db->getAsset (numPresets - 1, ASSET_PRESET) == nullptr)
            state.SkipWithError ("the folder did not list completely");

        benchmark::DoNotOptimize (db->getAsset (0)->name);
    }

    state.counters["min_ms"] = *std::min_element (openMs.begin(), openMs.end());
    state.counters["median_ms"] = median (openMs);
    state.counters["listing_ms"] = median (listingMs);
    state.counters["read_min_ms"] = *std::min_element (readMs.begin(), readMs.end());
    state.counters["read_median_ms"] = median (readMs);
    state.counters["ratio"] = median (ratios);
    state.counters["load1"] = juce::File ("/proc/loadavg").loadFileAsString().getDoubleValue();
    state.counters["threads"] = AssetFolderListing::getReadingThreads();
    AssetFolderListing::setReadingThreads (0);
    state.counters["peak_MB"] = (double) statusValueKb ("VmHWM") / 1024.0;
}

BENCHMARK (BM_OpenPresetFolder)->Args ({ 10000, 0 })->Args ({ 100000, 0 })->Args ({ 100000, 1 })
    ->Unit (benchmark::kMillisecond)->Iterations (5);

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
