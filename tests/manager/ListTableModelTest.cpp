// The list's table model: the order of rows, the texts formatted from values, the cells'
// backgrounds by the asset's state and the grid preview picture.
#include "library/AssetTestSupport.h"
#include "library/AssetDB.h"
#include "manager/AssetManagerComponent.h"
#include "library/AssetUtilities.h"
#include "manager/GridPreviewComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "manager/XMLFunctionMapper.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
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
      <VIEWPORTS cellHeight="18" cellColor="FF203040" cellColorSelected="FF0000FF" cellColorLoaded="FF00FF00"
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
    const juce::uint32 expected[] = { 0xFF203040, 0xFF0000FF, 0xFF00FF00, 0xFFFF8000, 0xFFFFFF00 };
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ (image.getPixelAt (90, row * 18 + 9).getARGB(), expected[row]) << row;

    // Beside the last column and below the last row the list shows its plain cell colour, not
    // the look-and-feel's list colour.
    EXPECT_EQ (image.getPixelAt (150, 9).getARGB(), 0xFF203040u);
    EXPECT_EQ (image.getPixelAt (150, 5 * 18 + 40).getARGB(), 0xFF203040u);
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

namespace
{
    /*  A preset of either generation with an amp in column 0 and a cabinet fed by it in column
        1 (both in row 0); the words of each block follow the grid as the image keeps them.
        Values are (parameter index, value) of the block's words, past its first set for the
        second generation's second set.                                                         */
    assettest::Bytes previewPresetImage (bool secondGeneration, std::map<int, int> ampValues, std::map<int, int> cabValues)
    {
        std::vector<int32_t> words = secondGeneration ? assettest::presetWords ("Preview") : std::vector<int32_t> (1024, 0);
        if (! secondGeneration)
            words[0] = 52;
        words[34 + 0 * 2] = 106;
        words[34 + 4 * 2] = 108;
        words[34 + 4 * 2 + 1] = 1;
        int pos = 130;
        auto block = [&] (int id, int count, const std::map<int, int>& values)
        {
            words[(size_t) pos] = id;
            words[(size_t) pos + 1] = count;
            for (auto [k, v] : values)
                words[(size_t) (pos + 2 + k)] = v;
            pos += 2 + count;
        };
        block (106, secondGeneration ? 134 : 40, ampValues);
        block (108, secondGeneration ? 42 : 21, cabValues);

        return secondGeneration ? SysexCodec::buildPresetSysex (words.data(), 0, false) : assettest::gen1PresetImage (words);
    }
}

TEST (ListTableModel, GridPreviewShowsTheBypassThePresetHolds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    assettest::AmpCabBlockTables tables;

    // The bypass words: an amp's at 28, a cabinet's at 13 in both generations. The second
    // generation's second set of values does not bypass the block.
    struct Case { bool second; std::map<int, int> amp, cab; bool ampBypassed, cabBypassed; };
    const Case cases[] =
    {
        { true,  { { 28, 0 }, { 67 + 28, 1 } }, { { 13, 1 } }, false, true },
        { true,  { { 28, 1 } },                 { { 13, 0 } }, true,  false },
        { false, { { 28, 1 } },                 { { 13, 0 } }, true,  false },
        { false, { { 28, 0 } },                 { { 13, 5 } }, false, true },
    };
    for (const auto& c : cases)
    {
        const auto image = previewPresetImage (c.second, c.amp, c.cab);
        AssetRecord record;
        record.setData (image.data(), (int) image.size(), true, false);
        ASSERT_EQ (record.type, ASSET_PRESET);
        ASSERT_EQ (record.model == 3, c.second);

        const auto cells = Wyn_ListViewComponent::readGridCells (record);
        EXPECT_EQ (cells[0].blockId, 106);
        EXPECT_EQ (cells[4].blockId, 108);
        EXPECT_EQ (cells[4].inputs, 1);
        EXPECT_EQ (cells[0].bypassed, c.ampBypassed) << c.second;
        EXPECT_EQ (cells[4].bypassed, c.cabBypassed) << c.second;

        // The bubble draws the picture at 90 %: a bypassed cell is darkened, an engaged one is
        // left as its icon leaves it (no skin here: clear).
        GridPreviewComponent preview;
        preview.setImage (Wyn_ListViewComponent::buildGridSnapshot (cells));
        juce::Image shown (juce::Image::ARGB, 240, 64, true);
        {
            juce::Graphics g (shown);
            preview.paintContent (g, 240, 64);
        }
        const auto amp = shown.getPixelAt (3, 3), cab = shown.getPixelAt (20 + 3, 3);
        const auto& bypassed = c.ampBypassed ? amp : cab;
        const auto& engaged = c.ampBypassed ? cab : amp;
        EXPECT_NEAR (bypassed.getFloatAlpha(), 0.36f, 0.03f) << c.second;
        EXPECT_EQ (engaged.getAlpha(), 0) << c.second;
    }
}

TEST (ListTableModel, EffectsColumnShowsIconsWhileTheOptionIsOn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    assettest::Workspace ws;
    const auto savedSetting = ShowEffectIconsInOM.load();
    ShowEffectIconsInOM = 0;

    auto document = juce::parseXML (R"(<OMSKIN>
      <VIEWPORTS cellHeight="18" cellColor="FF203040" fontColor="FFFFFFFF" fontSize="12" cellAlign="33" cellPaddingX="2">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="ASSET_EFFECTS_USED" text="Effects" defaultWidth="120"/>
        </VIEWPORT>
      </VIEWPORTS>
      <FILETYPES><TYPE name="EFFECT" icon="t-effect.png">
        <TYPE id="106" icon="list-icon-amp.png"/><TYPE id="108" icon="list-icon-cab.png"/>
      </TYPE></FILETYPES>
    </OMSKIN>)");
    auto solid = [] (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        image.clear (image.getBounds(), colour);
        return image;
    };
    // Held here as well, so the cache keeps them while the test runs.
    const auto ampIcon = solid (juce::Colours::red), cabIcon = solid (juce::Colours::lime);
    juce::ImageCache::addImageToCache (ampIcon, juce::String ("list-icon-amp.png").hashCode64());
    juce::ImageCache::addImageToCache (cabIcon, juce::String ("list-icon-cab.png").hashCode64());
    OMXMLParserHelper::getInstance()->setSkinRoot (document.get());

    AssetDB::Ptr db { new AssetDB() };
    auto* record = new AssetRecord();
    record->type = ASSET_PRESET;
    record->effectsUsed = { 106, 108 };
    db->insertAsset (record, -1);

    // A view without settings of its own: its list reads the test's document.
    AssetManagerComponent view ("View : 0");
    auto& list = *view.getViewport()->getListView();
    list.setSettingsDocument (document.get());
    list.setBounds (0, 0, 200, 60);
    list.loadRows (db, nullptr, true);
    ASSERT_EQ (list.getNumAssetRows(), 1);
    ASSERT_FALSE (list.getEffectIconsShown());

    // Icons left-aligned and centred in the 18-pixel row: at x = 2 and 18, y = 1.
    const auto asText = list.createComponentSnapshot (list.getLocalBounds());
    EXPECT_NE (asText.getPixelAt (2 + 8, 9), juce::Colours::red);
    EXPECT_NE (asText.getPixelAt (18 + 8, 9), juce::Colours::lime);

    XMLFunctionMapper::executeFunction (90, "", &list, &view);
    EXPECT_TRUE (list.getEffectIconsShown());
    EXPECT_EQ (ShowEffectIconsInOM.load(), 1);
    const auto asIcons = list.createComponentSnapshot (list.getLocalBounds());
    EXPECT_EQ (asIcons.getPixelAt (2 + 8, 9), juce::Colours::red);
    EXPECT_EQ (asIcons.getPixelAt (18 + 8, 9), juce::Colours::lime);
    EXPECT_EQ (asIcons.getPixelAt (34 + 8, 9).getARGB(), 0xFF203040u);   // two effects, two icons

    // Off again: the tags come back where the icons were.
    XMLFunctionMapper::executeFunction (90, "", &list, &view);
    EXPECT_FALSE (list.getEffectIconsShown());
    EXPECT_EQ (ShowEffectIconsInOM.load(), 0);
    const auto again = list.createComponentSnapshot (list.getLocalBounds());
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ (again.getPixelAt (x, 9), asText.getPixelAt (x, 9)) << x;

    OMXMLParserHelper::getInstance()->setSkinRoot (nullptr);
    ShowEffectIconsInOM = savedSetting;
}
