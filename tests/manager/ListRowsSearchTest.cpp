// The list's row texts (effects, amps and cabinets a preset uses) and its search over them, with
// the toolbar's search field and its delay.
#include "library/AssetDB.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_SearchWidgetComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace
{
    struct NamesFixture
    {
        NamesFixture()
        {
            Wyn_ListViewComponent::setNameSources ({
                [] (int id) { return id == 106 ? juce::String ("Amp 1") : id == 110 ? juce::String ("Reverb 2")
                                   : id == 111 ? juce::String ("Reverb") : juce::String(); },
                [] (int amp) { return "amp" + juce::String (amp); },
                [] (int cab) { return "name" + juce::String (cab); } });
        }
        ~NamesFixture()   { Wyn_ListViewComponent::setNameSources ({}); }
    };

    AssetRecord presetRecord (int model, std::vector<int> effects, std::vector<int> amps, std::vector<int> cabs,
                              std::vector<bool> ampsInUse = {})
    {
        AssetRecord r;
        r.type = ASSET_PRESET;
        r.model = model;
        r.effectsUsed = std::move (effects);
        r.ampsUsed = std::move (amps);
        r.ampsInUse = std::move (ampsInUse);
        r.cabsUsed = std::move (cabs);
        return r;
    }

    const char* const searchFixture = R"(<OMSKIN><VIEWPORTS>
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="DB_ID" text="#" defaultWidth="30"/>
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/>
          <COLUMN id="USER_ARTIST" text="Artist" defaultWidth="100"/>
          <COLUMN id="ASSET_AMPS_USED" text="Amps" defaultWidth="100"/>
        </VIEWPORT></VIEWPORTS></OMSKIN>)";

    struct SearchRig
    {
        SearchRig()
        {
            const char* names[] = { "Clean", "Cleaner", "Lead", "Crunch" };
            const char* artists[] = { "", "Clean Band", "", "" };
            for (int i = 0; i < 4; ++i)
            {
                auto* r = new AssetRecord (presetRecord (3, {}, { i == 2 ? 1 : 0 }, {}));
                r->name = names[i];
                r->artist = artists[i];
                db->insertAsset (r, -1);
            }
            list.setSettingsDocument (document.get());
            list.setSize (500, 200);
            list.loadRows (db, nullptr, true);
        }
        juce::StringArray shownNames (const juce::String& search)
        {
            list.setSearchText (search);
            juce::StringArray names;
            for (int i = 0; i < list.getNumAssetRows(); ++i)
                names.add (list.getRow (i)[ASSET_NAME]);
            return names;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        NamesFixture names;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (searchFixture) };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
    };
}

TEST (ListRows, ComposedTextsOfEffectsAmpsAndCabinets)
{
    NamesFixture names;
    struct Case { AssetRecord record; int field; const char* text; };
    const Case cases[] =
    {
        { presetRecord (3, { 106, 110 }, {}, {}), ASSET_EFFECTS_USED, "AMP1, REV2" },
        { presetRecord (3, { 111, 999, 0 }, {}, {}), ASSET_EFFECTS_USED, "REV0, 0, 0" },
        { presetRecord (3, {}, { 4 }, {}), ASSET_AMPS_USED, "amp4" },
        { presetRecord (3, {}, { 4, 5 }, {}), ASSET_AMPS_USED, "amp4 (amp5) " },
        { presetRecord (3, {}, { 4, 5, 6 }, {}), ASSET_AMPS_USED, "" },
        { presetRecord (3, {}, { 4, 5, 6, 7 }, {}), ASSET_AMPS_USED, "amp4 / amp6 (amp5 / amp7)" },
        { presetRecord (1, {}, { 4, 5, 6 }, {}), ASSET_AMPS_USED, "amp4 / amp5 / amp6" },
        { presetRecord (3, {}, { 4, 5 }, {}, { true, false }), ASSET_AMPS_USED, "amp4" },
        { presetRecord (3, {}, { 4, 5, 6, 7 }, {}, { true, false, true, false }), ASSET_AMPS_USED, "amp4 / amp6" },
        { presetRecord (3, {}, { 4, 5, 6, 7 }, {}, { true, true, true, false }), ASSET_AMPS_USED, "amp4 / amp6 (amp5 / )" },
        { presetRecord (1, {}, { 4, 5 }, {}, { false, true }), ASSET_AMPS_USED, "amp5" },
        { presetRecord (3, {}, {}, { 5, 1, 7, 1 }), ASSET_CABS_USED, "name5 ( name7 ) " },
        { presetRecord (3, {}, {}, { 5, 6, 1, 8 }), ASSET_CABS_USED, "name5 | name6 (  | name8 ) " },
        { presetRecord (3, {}, {}, { 5, 1, 7, 1, 2, 1, 1, 3 }), ASSET_CABS_USED, "name5 ( name7 )  / name2 (  | name3 ) " },
        { presetRecord (3, {}, {}, { 5, 1, 7 }), ASSET_CABS_USED, "" },
        { presetRecord (1, {}, {}, { 5, 1 }), ASSET_CABS_USED, "name5 / name1" },
    };
    for (auto& c : cases)
        EXPECT_EQ (Wyn_ListViewComponent::buildRowTexts (c.record, 0, false)[(size_t) c.field], c.text) << c.text;

    EXPECT_EQ (Wyn_ListViewComponent::buildRowTexts (presetRecord (3, { 106, 110 }, {}, {}), 0, true)[ASSET_EFFECTS_USED],
               "Amp 1, Reverb 2");

    // A folder lists no usage and falls back to its file name.
    auto folder = presetRecord (3, { 106 }, { 4 }, { 5, 1, 7, 1 });
    folder.type = ASSET_FOLDER;
    folder.fileName = "Live";
    const auto row = Wyn_ListViewComponent::buildRowTexts (folder, 12, false);
    EXPECT_EQ (row[ASSET_NAME], "Live");
    EXPECT_EQ (row[DB_ID], "12");
    EXPECT_EQ (row[ASSET_EFFECTS_USED] + row[ASSET_AMPS_USED] + row[ASSET_CABS_USED], "");
}

TEST (ListRows, SearchOverTheChosenFields)
{
    SearchRig rig;
    EXPECT_EQ (rig.shownNames ("").size(), 4);
    EXPECT_EQ (rig.shownNames ("clean"), juce::StringArray ({ "Clean", "Cleaner" }));

    // "1" is in DB_ID of the second row and in the amp name of the third.
    rig.list.setSearchFields ("ALL");
    EXPECT_EQ (rig.shownNames ("1"), juce::StringArray ({ "Cleaner", "Lead" }));
    rig.list.setSearchFields ("ALL,TEXT_ONLY");
    EXPECT_EQ (rig.shownNames ("1"), juce::StringArray ({ "Lead" }));

    // Wildcards cover the whole text.
    rig.list.setSearchFields ("ALL");
    rig.list.setUseWildcards (true);
    EXPECT_EQ (rig.shownNames ("?lean"), juce::StringArray ({ "Clean" }));
    EXPECT_EQ (rig.shownNames ("Clean*"), juce::StringArray ({ "Clean", "Cleaner" }));
    rig.list.setUseWildcards (false);

    // Field lists are not trimmed: a blank before a name leaves that name out.
    rig.list.setSearchFields ("ASSET_NAME,USER_ARTIST");
    EXPECT_EQ (rig.shownNames ("band"), juce::StringArray ({ "Cleaner" }));
    rig.list.setSearchFields ("ASSET_NAME, USER_ARTIST");
    EXPECT_EQ (rig.shownNames ("band").size(), 0);

    // Hidden columns are not searched, unless asked.
    rig.list.setSearchFields ("ALL");
    rig.list.getHeader().setColumnVisible (ASSET_NAME, false);
    EXPECT_EQ (rig.shownNames ("lead").size(), 0);
    rig.list.setVisibleFieldsOnly (false);
    EXPECT_EQ (rig.shownNames ("lead"), juce::StringArray ({ "Lead" }));

    rig.list.setCaseSensitive (true);
    EXPECT_EQ (rig.shownNames ("lead").size(), 0);
}

TEST (ListRows, SearchFieldAppliesAfterItsDelay)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Wyn_ViewportComponent viewport;
    Wyn_SearchWidgetComponent widget (1, "SEARCH_FIELD_WIDGET", 0, 200 * 65536 + 90);
    viewport.addAndMakeVisible (widget);

    int preferred = 0, least = 0, most = 0;
    ASSERT_TRUE (widget.getToolbarItemSizes (30, false, preferred, least, most));
    EXPECT_EQ (preferred, 333);
    EXPECT_EQ (least, 90);
    EXPECT_EQ (most, 200);
    EXPECT_FALSE (widget.getToolbarItemSizes (30, true, preferred, least, most));

    widget.setText ("lead");
    EXPECT_TRUE (widget.isTimerRunning());
    EXPECT_EQ (widget.getTimerInterval(), 500);
    EXPECT_EQ (viewport.getListView()->getSearchText(), "");
    widget.textEditorReturnKeyPressed (widget.getEditor());
    EXPECT_EQ (widget.getTimerInterval(), 1);
    widget.timerCallback();
    EXPECT_FALSE (widget.isTimerRunning());
    EXPECT_EQ (viewport.getListView()->getSearchText(), "lead");

    // Escape drops what was typed since.
    widget.setText ("crunch");
    widget.textEditorEscapeKeyPressed (widget.getEditor());
    EXPECT_FALSE (widget.isTimerRunning());
    EXPECT_EQ (viewport.getListView()->getSearchText(), "lead");

    Wyn_SearchWidgetComponent::clearSearch (&viewport, "SEARCH_FIELD_WIDGET");
    EXPECT_EQ (widget.getEditor().getText(), "");
    EXPECT_TRUE (widget.isTimerRunning());
}

namespace
{
    const char* const mixedFixture = R"(<OMSKIN><VIEWPORTS>
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="DB_ID" text="#" defaultWidth="30"/>
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/>
          <COLUMN id="USER_ARTIST" text="Artist" defaultWidth="100"/>
          <COLUMN id="DB_FILE_SIZE" text="Size" defaultWidth="60"/>
          <COLUMN id="DB_DATE_MODIFIED" text="Modified" defaultWidth="100"/>
        </VIEWPORT></VIEWPORTS></OMSKIN>)";

    // Names in several cases and scripts, with leading marks, equal names (ties go by the
    // index as text: "10" before "2"), literal wildcard characters and a mark ('_') that sorts
    // between the upper- and the lower-case letters.
    struct MixedRig
    {
        MixedRig()
        {
            struct Item { const char* name; const char* artist; juce::int64 size; juce::int64 modified; };
            const Item items[] =
            {
                { "Clean", "", 6487, 1300000000000 },           { "CLEAN tone", "Band", 6490, 1300000000000 },
                { "Cleaner", "Clean Band", 6487, 1200000000000 }, { "Lead 12", "", 10, 5000000000000 },
                { "lead 123", "lead", 6487, 1300000000000 },    { u8"L\u00ebad", "", 7, -5 },
                { u8"\u00c9cho", "", 4294967296, 1 },           { u8"\u00e9cho 1", "", 6487, 2 },
                { "Star*Lead", "", 1, 3 },                      { "a?b", "12", 2, 3 },
                { u8"Kelvin \u212a", "", 3, 3 },                { "Lead 12", "", 10, 5000000000000 },
                { "-Lead", "", 0, 0 },                          { "  lead", "", 0, 0 },
                { "a_b", "", 5, 5 },                            { "aZb", "", 5, 5 },
                { "", "12.5", 9, 9 },                           { "12", "", 12, 12 },
                { "Blead 9", "", 4, 4 },
            };
            for (auto& item : items)
            {
                auto* r = new AssetRecord (presetRecord (3, {}, {}, {}));
                r->name = juce::CharPointer_UTF8 (item.name);
                r->artist = item.artist;
                r->fileSize = item.size;
                r->modifiedTime = juce::Time (item.modified);
                db->insertAsset (r, -1);
            }
            list.setSettingsDocument (document.get());
            list.setSize (800, 300);
            list.loadRows (db, nullptr, true);
        }

        juce::String shownIds() const
        {
            juce::StringArray ids;
            for (int i = 0; i < list.getNumAssetRows(); ++i)
                ids.add (list.getRow (i)[DB_ID]);
            return ids.joinIntoString (",");
        }

        // What the list should show, worked out the plain way: every record's texts matched field
        // by field and sorted whole by the comparator.
        juce::String expectedIds() const
        {
            std::vector<AssetRowTexts> texts;
            for (int i = 0; i < db->getNumAssets(); ++i)
                if (auto row = Wyn_ListViewComponent::buildRowTexts (*db->getAsset (i, ASSET_ANY), i, false); list.matchesSearch (row))
                    texts.push_back (row);
            const RowTextComparator comparator { list.getSortColumnId(), list.isSortForward() ? 1 : -1 };
            std::sort (texts.begin(), texts.end(), [&comparator] (auto& a, auto& b) { return comparator (&a, &b); });
            juce::StringArray ids;
            for (auto& row : texts)
                ids.add (row[DB_ID]);
            return ids.joinIntoString (",");
        }

        juce::ScopedJuceInitialiser_GUI gui;
        NamesFixture names;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (mixedFixture) };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
    };
}

// Each keystroke is searched from the last result where the text extends the last one; the rows
// must be those a search over every row finds, in the sorted order, whatever came before.
TEST (ListRows, NarrowedSearchEqualsFreshSearch)
{
    MixedRig rig;
    struct Step { const char* text; bool wildcards, caseSensitive; const char* fields; int sortColumn; bool forward; };
    const Step steps[] =
    {
        { "l", false, false, "ALL", DB_ID, true },            { "le", false, false, "ALL", DB_ID, true },
        { "lea", false, false, "ALL", ASSET_NAME, true },     { "lead", false, false, "ALL", ASSET_NAME, true },
        { "lead 1", false, false, "ALL", ASSET_NAME, false }, { "lead 12", false, false, "ALL", ASSET_NAME, false },
        { "lead 1", false, false, "ALL", DB_FILE_SIZE, true }, { "Lead 1", false, false, "ALL", DB_FILE_SIZE, true },
        { "Lead 1", false, true, "ALL", DB_FILE_SIZE, true },  { "Lead 12", false, true, "ALL", DB_FILE_SIZE, true },
        { "Lead 12", false, false, "ALL", DB_FILE_SIZE, true }, { "lead 12", false, true, "ALL", DB_ID, true },
        { "1", false, false, "ALL,TEXT_ONLY", DB_ID, true },  { "12", false, false, "ALL,TEXT_ONLY", DB_ID, true },
        { "12", false, false, "ALL,NUMBERS_ONLY", DB_ID, true }, { "12.", false, false, "ALL,NUMBERS_ONLY", DB_ID, true },
        { "12.", false, false, "ALL", DB_ID, true },
        { "band", false, false, "ASSET_NAME", DB_ID, true },  { "band", false, false, "ASSET_NAME,USER_ARTIST", DB_ID, true },
        { "?lead", true, false, "ALL", DB_ID, true },         { "?lead*", true, false, "ALL", DB_ID, true },
        { "*lead", true, false, "ALL", DB_ID, true },         { "*lead", false, false, "ALL", DB_ID, true },
        { "star*", false, false, "ALL", DB_ID, true },        { "star*", true, false, "ALL", DB_ID, true },
        { "a?b", false, false, "ALL", ASSET_NAME, true },     { "a?b", true, true, "ALL", ASSET_NAME, true },
        { u8"\u00e9cho", false, false, "ALL", ASSET_NAME, true }, { u8"\u00c9CHO", false, false, "ALL", ASSET_NAME, true },
        { u8"?cho*", true, false, "ALL", ASSET_NAME, true },  { u8"\u00c9cho", true, true, "ALL", ASSET_NAME, true },
        { "k", false, false, "ALL", DB_ID, true },            { "kelvin k", true, false, "ALL", DB_ID, true },
        { "l", false, false, "ALL", DB_ID, true },            { "", false, false, "ALL", ASSET_NAME, false },
    };
    for (auto& step : steps)
    {
        const juce::String text = juce::CharPointer_UTF8 (step.text);
        if (rig.list.getUseWildcards() != step.wildcards)
            rig.list.setUseWildcards (step.wildcards);
        if (rig.list.getCaseSensitive() != step.caseSensitive)
            rig.list.setCaseSensitive (step.caseSensitive);
        if (rig.list.getSearchFields() != step.fields)
            rig.list.setSearchFields (step.fields);
        if (rig.list.getSortColumnId() != step.sortColumn || rig.list.isSortForward() != step.forward)
            rig.list.sortOrderChanged (step.sortColumn, step.forward);
        rig.list.setSearchText (text);
        const auto expected = rig.expectedIds();
        EXPECT_EQ (rig.shownIds(), expected) << text << (step.wildcards ? " wildcards" : "") << (step.caseSensitive ? " case" : "")
                                              << " " << step.fields;
    }
}

// A sort by any column, either way, gives the comparator's order, with a search or without.
TEST (ListRows, SortOrderFollowsTheComparator)
{
    MixedRig rig;
    for (auto* search : { "", "e" })
    {
        rig.list.setSearchText (search);
        for (int column : std::initializer_list<int> { DB_ID, ASSET_NAME, USER_ARTIST, DB_FILE_SIZE, DB_DATE_MODIFIED, ASSET_EFFECTS_USED, 999 })
            for (auto forward : { true, false })
            {
                rig.list.sortOrderChanged (column, forward);
                EXPECT_EQ (rig.shownIds(), rig.expectedIds()) << search << " " << column << (forward ? " forward" : " back");
            }
    }
}
