// The list's table model: the order of rows, the texts formatted from values, the cells'
// backgrounds by the asset's state and the grid preview picture.
#include "AssetManager/AssetDB.h"
#include "AssetManager/Wyn_ListViewComponent.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
    AssetRowTexts rowOf (int dbId, int field, const juce::String& text)
    {
        AssetRowTexts row ((size_t) AssetColumns::numFields);
        row[(size_t) DB_ID] = juce::String (dbId);
        row[(size_t) field] = text;
        return row;
    }

    const char* const tableModelFixture = R"(<OMSKIN>
      <VIEWPORTS cellHeight="18" cellColor="FFFFFFFF" cellColorSelected="FF0000FF" cellColorLoaded="FF00FF00"
                 cellColorEdited="FFFF8000" cellColorUnsaved="FFFFFF00" cellColorUnknown="FF808080">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="DB_FILE_TYPE" text="Type" defaultWidth="100"/>
        </VIEWPORT>
      </VIEWPORTS>
    </OMSKIN>)";
}

TEST (ListTableModel, ComparatorIsAStrictOrderWithTiesByTheIndexText)
{
    struct Case { int field; const char* a; const char* b; int idA; int idB; int expected; };
    const Case cases[] =
    {
        { DB_FILE_SIZE, "5", "5", 10, 9, -1 },          // equal numbers: "10" before "9"
        { DB_FILE_SIZE, "5", "5", 9, 10, 1 },
        { DB_FILE_SIZE, "10", "9", 1, 2, 1 },           // numbers as numbers
        { DB_RATING, "-1", "2", 1, 2, -1 },
        { DB_DATE_MODIFIED, "1299247500000", "99", 1, 2, 1 },   // 64-bit times
        { ASSET_NAME, "_clean", "Clean", 4, 3, 1 },     // leading marks and case ignored, then "4" after "3"
        { ASSET_NAME, "Clean", "clean", 3, 3, 0 },      // only the same index is equal
        { ASSET_NAME, "Amp", "Bass", 9, 1, -1 },
    };
    for (auto& c : cases)
    {
        const RowTextComparator forwards { c.field, 1 }, backwards { c.field, -1 };
        const auto a = rowOf (c.idA, c.field, c.a), b = rowOf (c.idB, c.field, c.b);
        const auto expected = c.expected;
        EXPECT_EQ (forwards.compareElements (a, b), expected) << c.a << " " << c.b;
        EXPECT_EQ (forwards.compareElements (b, a), -expected) << c.a << " " << c.b;
        EXPECT_EQ (backwards.compareElements (a, b), -expected) << c.a << " " << c.b;
    }
}

TEST (ListTableModel, SortingManyEqualValuesStaysInsideTheRows)
{
    // Every row has the same size: a comparator that calls equal rows "less" both ways lets the
    // sort run past the array (the sanitizer build sees it); here the order is the index text's.
    std::vector<std::unique_ptr<AssetRowTexts>> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back (std::make_unique<AssetRowTexts> (rowOf ((i * 7919) % 2000, DB_FILE_SIZE, "512")));
    const RowTextComparator comparator { DB_FILE_SIZE, 1 };
    std::sort (rows.begin(), rows.end(), [&comparator] (const auto& a, const auto& b) { return comparator (a.get(), b.get()); });

    ASSERT_EQ (rows.size(), 2000u);
    for (size_t i = 1; i < rows.size(); ++i)
        ASSERT_LT ((*rows[i - 1])[DB_ID].compare ((*rows[i])[DB_ID]), 0) << i;
    EXPECT_EQ ((*rows.front())[DB_ID], "0");
    EXPECT_EQ ((*rows[2])[DB_ID], "10");
}

TEST (ListTableModel, DateTextInTwelveHourForm)
{
    const auto* old = std::getenv ("TZ");
    const juce::String previous (old != nullptr ? old : "");
    setenv ("TZ", "UTC", 1);
    tzset();
    // 2011-03-04 14:05 and 2011-03-04 09:30 UTC.
    EXPECT_EQ (Wyn_ListViewComponent::formatDate (1299247500000), "03/04/11 02:05 PM");
    EXPECT_EQ (Wyn_ListViewComponent::formatDate (1299231000000), "03/04/11 09:30 AM");
    if (old != nullptr) setenv ("TZ", previous.toRawUTF8(), 1); else unsetenv ("TZ");
    tzset();
}

TEST (ListTableModel, CellBackgroundFollowsTheAssetsState)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto document = juce::parseXML (tableModelFixture);
    AssetDB::Ptr db { new AssetDB() };
    // plain, selected, loaded and selected, loaded with edits, unsaved
    for (int i = 0; i < 5; ++i)
    {
        auto* r = new AssetRecord();
        r->type = ASSET_PRESET;
        r->isSelected = (i == 1 || i == 2);
        r->highlight[0] = (i == 2 || i == 3);
        r->highlight[1] = (i == 3);
        r->modified = (i == 4);
        db->insertAsset (r, -1);
    }

    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setSize (200, 200);
    list.loadRows (db, nullptr, true);
    ASSERT_EQ (list.getNumAssetRows(), 5);

    const auto image = list.createComponentSnapshot (list.getLocalBounds());
    const juce::uint32 expected[] = { 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00, 0xFFFF8000, 0xFFFFFF00 };
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ (image.getPixelAt (90, row * 18 + 9).getARGB(), expected[row]) << row;
}

TEST (ListTableModel, GridPreviewDarkensAndStrikesABypassedCell)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Wyn_ListViewComponent::GridCells cells {};
    cells[1 * 4 + 2].bypassed = true;          // column 1, row 2
    cells[3 * 4 + 0].inputs = 8;               // column 3, row 0, fed by row 3 of column 2
    const auto image = Wyn_ListViewComponent::buildGridSnapshot (cells);

    EXPECT_EQ (image.getWidth(), 240);
    EXPECT_EQ (image.getHeight(), 64);
    const auto shade = image.getPixelAt (20 + 3, 32 + 3);
    EXPECT_NEAR (shade.getFloatAlpha(), 0.4f, 0.02f);
    EXPECT_EQ (shade.getBrightness(), 0.0f);
    EXPECT_GT (image.getPixelAt (20 + 8, 32 + 8).getBrightness(), 0.5f);     // the line across
    EXPECT_EQ (image.getPixelAt (20 + 18, 32 + 3).getAlpha(), 0);            // the gap stays clear
    EXPECT_EQ (image.getPixelAt (40 + 3, 32 + 3).getAlpha(), 0);             // the next cell too
    EXPECT_GT (image.getPixelAt (58, 30).getAlpha(), 0);                     // the input line in the gap
}
