// The asset list over a location of 10,000 and of 100,000 presets: filling the table's rows and
// sorting them by a text and by a numeric column, one sort by a column, and one search keystroke
// over all rows ("ALL": fresh, narrowing the last result, and a wildcard). The aims: a keystroke
// within one 60 Hz frame (16 ms) at 100,000 assets, a sort under 200 ms and the table filled
// well under a second. The records are made in memory with the names, files and
// effect lists a folder of presets gives, so that the figures are the list's own.

#include "library/AssetDB.h"
#include "manager/Wyn_ListViewComponent.h"
#include "JuceBenchMain.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

namespace
{
    const char* const benchSettings = R"(<OMSKIN><VIEWPORTS cellHeight="18" fontSize="13">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="160"/><COLUMN id="DB_FILE_NAME" text="File" defaultWidth="160"/>
          <COLUMN id="ASSET_EFFECTS_USED" text="Effects" defaultWidth="200"/><COLUMN id="DB_FILE_SIZE" text="Size" defaultWidth="60"/>
          <COLUMN id="DB_DATE_MODIFIED" text="Modified" defaultWidth="120"/>
        </VIEWPORT></VIEWPORTS></OMSKIN>)";

    struct ListRig
    {
        explicit ListRig (int count)
        {
            const char* words[] = { "Clean", "Crunch", "Lead", "Ambient", "Rhythm", "Solo", "Bass", "Pad" };
            for (int i = 0; i < count; ++i)
            {
                auto* r = new AssetRecord();
                r->type = ASSET_PRESET;
                r->model = 3;
                r->uid = i;
                r->name = juce::String (words[i % 8]) + " " + juce::String ((i * 7919) % count);
                r->fileName = r->name + ".syx";
                r->fileSize = 6487 + (i % 13);
                r->modifiedTime = juce::Time (1300000000000 + (juce::int64) ((i * 104729) % count) * 1000);
                r->effectsUsed = { 106, 108, 110 + (i % 2), 112 };
                db->insertAsset (r, -1);
            }
            list.setSettingsDocument (document.get());
            list.setSize (1000, 600);
        }

        std::unique_ptr<juce::XmlElement> document { juce::parseXML (benchSettings) };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
    };
}

namespace
{
    // Each iteration times itself: the figures are the fastest and the median run in ms, and
    // the load average (1 minute) the machine had when the runs ended.
    struct Timings
    {
        std::vector<double> ms;
        void add (juce::int64 startTicks)
        {
            ms.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks) * 1000.0);
        }
        void report (benchmark::State& state)
        {
            if (ms.empty())
                return;
            std::sort (ms.begin(), ms.end());
            state.counters["min_ms"] = ms.front();
            state.counters["median_ms"] = ms[ms.size() / 2];
            state.counters["load1"] = juce::File ("/proc/loadavg").loadFileAsString().getDoubleValue();
        }
    };
}

// Filling the rows and sorting them by a text column, then by a numeric one (descending).
static void BM_FillAndSortRows (benchmark::State& state)
{
    ListRig rig ((int) state.range (0));
    Timings t;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        rig.list.loadRows (rig.db, nullptr, true);
        rig.list.sortOrderChanged (ASSET_NAME, true);
        rig.list.sortOrderChanged (DB_FILE_SIZE, false);
        benchmark::DoNotOptimize (rig.list.getNumAssetRows());
        t.add (start);
    }
    t.report (state);
}

// One sort of the filled rows by a column: the name (text), the size (number, many equal values)
// and the modified time (date), alternating the direction so that each run sorts again.
static void BM_SortRows (benchmark::State& state)
{
    ListRig rig ((int) state.range (0));
    rig.list.loadRows (rig.db, nullptr, true);
    const int columns[] = { ASSET_NAME, DB_FILE_SIZE, DB_DATE_MODIFIED, ASSET_EFFECTS_USED };
    const int column = columns[state.range (1)];
    bool forward = false;
    Timings t;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        rig.list.sortOrderChanged (column, forward);
        benchmark::DoNotOptimize (rig.list.getNumAssetRows());
        t.add (start);
        forward = ! forward;
    }
    t.report (state);
}

// One search keystroke over all rows: range(1) 0 for "lead 12" typed after another text (a fresh
// search), 1 for the wildcard "?lean 1*", 2 for "lead 12" typed after "lead 1" (the keystroke
// narrows the last result), 3 for the first keystroke "l" after an empty field.
static void BM_SearchKeystroke (benchmark::State& state)
{
    ListRig rig ((int) state.range (0));
    rig.list.loadRows (rig.db, nullptr, true);
    const auto kind = state.range (1);
    rig.list.setUseWildcards (kind == 1);
    const juce::String before = kind == 2 ? "lead 1" : kind == 3 ? "" : "zq";
    const juce::String text = kind == 1 ? "?lean 1*" : kind == 3 ? "l" : "lead 12";
    Timings t;
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.list.setSearchText (before);
        state.ResumeTiming();
        const auto start = juce::Time::getHighResolutionTicks();
        rig.list.setSearchText (text);
        benchmark::DoNotOptimize (rig.list.getNumAssetRows());
        t.add (start);
    }
    t.report (state);
}

BENCHMARK (BM_FillAndSortRows)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_SortRows)->ArgsProduct ({ { 100000 }, { 0, 1, 2, 3 } })->Unit (benchmark::kMillisecond)->Iterations (7);
BENCHMARK (BM_SearchKeystroke)->ArgsProduct ({ { 10000, 100000 }, { 0, 1, 2, 3 } })
    ->Unit (benchmark::kMillisecond)->Iterations (7);

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
