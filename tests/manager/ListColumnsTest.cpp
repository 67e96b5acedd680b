// The list's columns from the viewport settings: field names, the file-type filter, the table
// and list headers, and the layout written back into the settings document.
#include "library/AssetDB.h"
#include "library/OMXMLParserHelper.h"
#include "manager/ViewportSettings.h"
#include "manager/Wyn_ListViewComponent.h"
#include <gtest/gtest.h>

namespace
{
    const char* const columnsFixture = R"(<OMSKIN>
      <VIEWPORTS headerHeight="22" cellHeight="10" fontSize="13">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="DB_ID" text="#" defaultWidth="40"/>
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
          <COLUMN id="DB_FILE_NAME" text="File" defaultWidth="AUTO"/>
          <COLUMN id="DB_FILE_SIZE" text="Size" defaultWidth="60"/>
          <COLUMN id="USER_ARTIST" text="Artist" defaultWidth="60"/>
        </VIEWPORT>
        <VIEWPORT name="NAMES" fileFilter="PRESET, BANK" defaultSort="ASSET_NAME" sortForward="false">
          <COLUMN id="ASSET_NAME" text="Preset" defaultWidth="100"/>
          <COLUMN id="DB_FILE_NAME" text="File" defaultWidth="AUTO"/>
        </VIEWPORT>
        <VIEWPORT name="DETAIL" fileFilter="PRESET,ANY" defaultSort="DB_FILE_SIZE">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="100" visible="true"/>
          <COLUMN id="DB_FILE_NAME" text="File" defaultWidth="AUTO" visible="false" visibleCondition=""/>
          <COLUMN id="DB_FILE_SIZE" text="Size" defaultWidth="50" visible="CONDITION" visibleCondition="DETAILVIEW"/>
          <COLUMN id="USER_ARTIST" text="Artist" defaultWidth="50"/>
        </VIEWPORT>
      </VIEWPORTS>
      <CONDITIONS><CONDITION name="DETAILVIEW"><TERM operation="VIEW_MODE_FILTER" operand="TABLEVIEW"/></CONDITION></CONDITIONS>
    </OMSKIN>)";

    AssetRecord* addRecord (AssetDB& db, const juce::String& name, int type)
    {
        auto* r = new AssetRecord();
        r->name = name;
        r->fileName = name + ".syx";
        r->type = type;
        db.insertAsset (r, -1);
        return r;
    }

    struct ColumnsRig
    {
        ColumnsRig()
        {
            list.setSettingsDocument (document.get());
            list.setCurrentNode (node.get());
            list.setSize (400, 300);
        }
        void show (const juce::String& viewport)
        {
            node->setAttribute ("viewport", viewport);
            list.loadRows (db, node.get(), true);
        }
        juce::StringArray headerNames()
        {
            juce::StringArray names;
            auto& header = list.getHeader();
            for (int i = 0; i < header.getNumColumns (true); ++i)
                names.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));
            return names;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (columnsFixture) };
        std::unique_ptr<juce::XmlElement> node { juce::parseXML ("<NODE name=\"n\" type=\"xmlNode\"/>") };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
    };
}

TEST (ListColumns, FieldNamesMapBothWays)
{
    for (int id = 1; id < AssetColumns::numFields; ++id)
    {
        const auto name = OMXMLParserHelper::getColumnIdName (id);
        EXPECT_EQ (OMXMLParserHelper::getColumnIdForName (name), name.isEmpty() ? -1 : id) << id;
    }
    EXPECT_EQ (OMXMLParserHelper::getColumnIdName (9), "");
    EXPECT_EQ (OMXMLParserHelper::getColumnIdName (45), "");
    EXPECT_EQ (OMXMLParserHelper::getColumnIdForName ("DB_VOLUME_SIZE"), 52);
    EXPECT_EQ (OMXMLParserHelper::getColumnIdForName ("USER_URL"), 39);
    EXPECT_EQ (OMXMLParserHelper::getColumnIdForName ("asset_name"), -1);
    EXPECT_EQ (OMXMLParserHelper::getColumnIdForName (""), -1);
}

TEST (ListColumns, FileFilterWords)
{
    struct Case { const char* filter; int mask; int type; bool passes; };
    const Case cases[] =
    {
        { "PRESET, BANK", 3, ASSET_BANK, true },
        { "PRESET, BANK", 3, ASSET_CAB, false },
        { "PRESET,ANY", 1026, ASSET_PRESET, true },
        { "PRESET,ANY", 1026, ASSET_FOLDER, false },
        { "*.*", 1024, ASSET_FOLDER, true },
        { "ANY", 1024, ASSET_CAB, true },
        { "", 0, ASSET_PRESET, false },        // an empty filter lists nothing
        { "NOPE", 0, ASSET_PRESET, false },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (ViewportSettings::getFilterMask (c.filter), c.mask) << c.filter;
        EXPECT_EQ (ViewportSettings::filterPasses (c.filter, c.type), c.passes) << c.filter << " " << c.type;
    }
}

TEST (ListColumns, FilterListsTheViewportsTypesAndNodesAlways)
{
    ColumnsRig rig;
    addRecord (*rig.db, "Preset", ASSET_PRESET);
    addRecord (*rig.db, "Cab", ASSET_CAB);
    addRecord (*rig.db, "Bank", ASSET_BANK);
    rig.show ("NAMES");
    EXPECT_EQ (rig.list.getNumAssetRows(), 2);

    // A viewport without a filter hides everything but tree nodes, until hidden files are shown.
    rig.document->getChildByName ("VIEWPORTS")->getChildElement (1)->removeAttribute ("fileFilter");
    auto nodeElement = juce::parseXML ("<NODE function=\"X\"/>");
    rig.db->getAsset (1)->nodeXml = nodeElement.get();
    rig.show ("NAMES");
    ASSERT_EQ (rig.list.getNumAssetRows(), 1);
    EXPECT_EQ (rig.list.getRow (0)[ASSET_NAME], "Cab");
    rig.list.setShowHiddenFiles (true);
    rig.list.refreshRows (true);
    EXPECT_EQ (rig.list.getNumAssetRows(), 3);
    rig.db->getAsset (1)->nodeXml = nullptr;
}

TEST (ListColumns, TableShowsTheViewportsColumnsInItsOrderAfterTheHiddenOnes)
{
    ColumnsRig rig;
    addRecord (*rig.db, "A much longer preset name", ASSET_PRESET);
    rig.show ("NAMES");

    EXPECT_EQ (rig.headerNames(), juce::StringArray ({ "Preset", "File" }));
    auto& header = rig.list.getHeader();
    EXPECT_EQ (header.getNumColumns (false), 5);
    EXPECT_EQ (header.getColumnIdOfIndex (3, false), ASSET_NAME);
    EXPECT_EQ (header.getColumnIdOfIndex (4, false), DB_FILE_NAME);
    EXPECT_EQ (rig.list.getSortColumnId(), ASSET_NAME);
    EXPECT_FALSE (rig.list.isSortForward());
    EXPECT_EQ (rig.list.getTable().getHeaderHeight(), 22);
    // "AUTO" takes the model's width for the widest text.
    EXPECT_EQ (header.getColumnWidth (DB_FILE_NAME), rig.list.getColumnAutoSizeWidth (DB_FILE_NAME));
    EXPECT_GT (header.getColumnWidth (DB_FILE_NAME), 40);

    // An empty "viewport" is the DEFAULT one; a missing one leaves the columns as they were.
    rig.show ("");
    EXPECT_EQ (rig.headerNames(), juce::StringArray ({ "#", "Name", "File", "Size", "Artist" }));
    rig.show ("MISSING");
    EXPECT_EQ (rig.headerNames(), juce::StringArray ({ "#", "Name", "File", "Size", "Artist" }));
}

// An automatic Name column taken while the list is still empty (a bank still being read) shows a
// name of 24 characters whole, not "Plex...".
TEST (ListColumns, AnAutomaticNameColumnHoldsATwentyFourCharacterNameWhileTheListIsEmpty)
{
    ColumnsRig rig;
    rig.document->getChildByName ("VIEWPORTS")->getChildElement (1)->getChildElement (0)->setAttribute ("defaultWidth", "AUTO");
    rig.show ("NAMES");
    ASSERT_EQ (rig.list.getNumAssetRows(), 0);
    const juce::String name ("PLEXI 1 (TUBE PRE) CLEAN");
    ASSERT_EQ (name.length(), 24);
    EXPECT_GE (rig.list.getHeader().getColumnWidth (ASSET_NAME), rig.list.getLook().font.getStringWidth (name) + 8);
}

TEST (ListColumns, ListModeRepeatsTheVisibleColumnsInGroups)
{
    ColumnsRig rig;
    for (int i = 0; i < 25; ++i)
        addRecord (*rig.db, "P" + juce::String (i), ASSET_PRESET);
    rig.list.setViewMode (Wyn_ListViewComponent::listView);
    rig.list.setSize (1000, 100);   // 10 rows of 10 pixels, no horizontal scroll bar
    rig.show ("NAMES");

    EXPECT_EQ (rig.list.getRowsPerGroup(), 10);
    EXPECT_EQ (rig.list.getGroupCount(), 3);
    EXPECT_EQ (rig.list.getColumnsPerGroup(), 2);
    auto& header = rig.list.getHeader();
    juce::Array<int> ids;
    for (int i = 0; i < header.getNumColumns (false); ++i)
        ids.add (header.getColumnIdOfIndex (i, false));
    EXPECT_EQ (ids, juce::Array<int> ({ 6, 7, 59, 60, 112, 113 }));
    EXPECT_EQ (rig.list.getFieldIdForColumn (112), ASSET_NAME);
    EXPECT_EQ (rig.list.getAssetRowForCell (113, 4), 24);
    EXPECT_EQ (rig.list.getTable().getHeaderHeight(), 0);
    EXPECT_EQ (rig.list.getNumRows(), 10);

    // A table shorter than one row has no columns at all.
    rig.list.setSize (400, 5);
    EXPECT_EQ (header.getNumColumns (false), 0);
}

TEST (ListColumns, WriterKeepsRulesAndMarksTheUsersChangesWithDetailView)
{
    ColumnsRig rig;
    addRecord (*rig.db, "P", ASSET_PRESET);
    rig.show ("DETAIL");
    auto& header = rig.list.getHeader();
    ASSERT_TRUE (header.isColumnVisible (ASSET_NAME));
    ASSERT_FALSE (header.isColumnVisible (DB_FILE_NAME));
    ASSERT_TRUE (header.isColumnVisible (DB_FILE_SIZE));   // DETAILVIEW holds in the table

    // The user shows the file name, hides the name, leaves the size and shows the DB_ID column
    // the viewport does not list, with a header text that must survive the XML.
    header.setColumnVisible (DB_FILE_NAME, true);
    header.setColumnVisible (ASSET_NAME, false);
    header.setColumnVisible (DB_ID, true);
    header.setColumnName (DB_ID, "No. <'&'>");
    rig.list.writeViewSettings();

    EXPECT_EQ (rig.node->getStringAttribute ("defaultViewportMode"), "TABLEVIEW");
    auto* written = ViewportSettings::findViewport (rig.document.get(), "DETAIL");
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("defaultSort"), "DB_FILE_SIZE");
    EXPECT_EQ (written->getStringAttribute ("sortForward"), "false");

    std::map<juce::String, juce::XmlElement*> byId;
    juce::StringArray order;
    for (auto* c : written->getChildIterator())
    {
        byId[c->getStringAttribute ("id")] = c;
        order.add (c->getStringAttribute ("id"));
        EXPECT_EQ (c->getNumAttributes(), 5);
    }
    EXPECT_EQ (order, juce::StringArray ({ "DB_ID", "ASSET_NAME", "DB_FILE_NAME", "DB_FILE_SIZE", "USER_ARTIST" }));
    EXPECT_EQ (byId["DB_ID"]->getStringAttribute ("text"), "No. <'&'>");
    EXPECT_EQ (byId["DB_ID"]->getStringAttribute ("visible"), "CONDITION");
    EXPECT_EQ (byId["ASSET_NAME"]->getStringAttribute ("visible"), "false");
    EXPECT_EQ (byId["ASSET_NAME"]->getStringAttribute ("visibleCondition"), "DETAILVIEW");
    EXPECT_EQ (byId["DB_FILE_NAME"]->getStringAttribute ("visible"), "CONDITION");
    EXPECT_EQ (byId["DB_FILE_NAME"]->getStringAttribute ("visibleCondition"), "DETAILVIEW");
    EXPECT_EQ (byId["DB_FILE_NAME"]->getStringAttribute ("defaultWidth"), "AUTO");
    EXPECT_EQ (byId["DB_FILE_SIZE"]->getStringAttribute ("visible"), "CONDITION");
    EXPECT_EQ (byId["DB_FILE_SIZE"]->getStringAttribute ("defaultWidth"), "50");
    EXPECT_EQ (byId["USER_ARTIST"]->getStringAttribute ("visible"), "");
    EXPECT_EQ (byId["USER_ARTIST"]->getStringAttribute ("visibleCondition"), "");

    // Hidden columns the viewport does not list are dropped.
    rig.show ("NAMES");
    rig.list.writeViewSettings();
    auto* names = ViewportSettings::findViewport (rig.document.get(), "NAMES");
    ASSERT_NE (names, nullptr);
    EXPECT_EQ (names->getNumChildElements(), 2);

    // The list mode writes only the node's mode; a view the user saved is not touched at all.
    rig.node->setAttribute ("viewport", "USER_CUSTOM_1");
    rig.node->setAttribute ("defaultViewportMode", "TABLEVIEW");
    EXPECT_FALSE (ViewportSettings::write (rig.document.get(), rig.node.get(), header, 3, true, 1, false));
    EXPECT_EQ (rig.node->getStringAttribute ("defaultViewportMode"), "TABLEVIEW");
}
