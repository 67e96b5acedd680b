// Opening a folder of 10,000 and of 100,000 preset files and listing them: the time from opening
// the database to its complete record list, and the process's peak resident memory. The aim is
// 100,000 files opened and listed in under 2 seconds and 400 MB. listing_ms is the part spent on
// the scan thread, which reads and decodes the files as it lists them; the rest is the build on
// the message thread. The records keep what the list shows, not the images (read from their
// files when used), so peak_MB is the list's. Figures: docs/DEVELOPING.md, "The library's
// folders".

#include "AssetManager/AssetDB.h"
#include "AssetManager/AssetUtilities.h"
#include "JuceBenchMain.h"
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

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
}

static void BM_OpenPresetFolder (benchmark::State& state)
{
    const PresetFolder presets ((int) state.range (0));
    const int numPresets = presets.numPresets;

    double listingMs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        AssetDB::Ptr db (new AssetDB (presets.folder.getFullPathName() + "/"));
        double listed = 0;

        while (! db->isListingComplete())
        {
            if (listed == 0 && db->getListing() != nullptr && ! db->getListing()->isStillLoading())
                listed = juce::Time::getMillisecondCounterHiRes();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        if (listed > 0)
            listingMs += listed - start;

        if (db->getNumAssets() != numPresets || db->getAsset (numPresets - 1, ASSET_PRESET) == nullptr)
            state.SkipWithError ("the folder did not list completely");

        benchmark::DoNotOptimize (db->getAsset (0)->name);
    }

    state.counters["listing_ms"] = listingMs / (double) state.iterations();
    state.counters["peak_MB"] = (double) statusValueKb ("VmHWM") / 1024.0;
}

BENCHMARK (BM_OpenPresetFolder)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (3);

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
