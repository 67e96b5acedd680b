// The asset list over a location of 10,000 and of 100,000 presets: filling the table's rows and
// sorting them by a text and by a numeric column, and one search keystroke over all rows ("ALL"
// and a wildcard). The aims: a keystroke within one 60 Hz frame (16 ms) at 10,000 assets and the
// table filled well under a second. The records are made in memory with the names, files and
// effect lists a folder of presets gives, so that the figures are the list's own.

#include "AssetManager/AssetDB.h"
#include "AssetManager/Wyn_ListViewComponent.h"
#include "JuceBenchMain.h"
#include <benchmark/benchmark.h>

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

static void BM_FillAndSortRows (benchmark::State& state)
{
    ListRig rig ((int) state.range (0));
    for (auto _ : state)
    {
        rig.list.loadRows (rig.db, nullptr, true);
        rig.list.sortOrderChanged (ASSET_NAME, true);
        rig.list.sortOrderChanged (DB_FILE_SIZE, false);
        benchmark::DoNotOptimize (rig.list.getNumAssetRows());
    }
}

static void BM_SearchKeystroke (benchmark::State& state)
{
    ListRig rig ((int) state.range (0));
    rig.list.loadRows (rig.db, nullptr, true);
    rig.list.setUseWildcards (state.range (1) != 0);
    const juce::String text = state.range (1) != 0 ? "?lean 1*" : "lead 12";
    for (auto _ : state)
    {
        rig.list.setSearchText (text);
        benchmark::DoNotOptimize (rig.list.getNumAssetRows());
    }
}

BENCHMARK (BM_FillAndSortRows)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_SearchKeystroke)->Args ({ 10000, 0 })->Args ({ 10000, 1 })->Args ({ 100000, 0 })->Args ({ 100000, 1 })
    ->Unit (benchmark::kMillisecond)->Iterations (3);

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
