// The manager's named conditions: terms, OR and AND, references to other conditions, and the
// filters on the list's selection, mode and kind of location.
#include "library/AssetDB.h"
#include "manager/XMLFunctionMapper.h"
#include "manager/Wyn_ListViewComponent.h"
#include <gtest/gtest.h>

namespace
{
    // T is true and F false in the table mode the rig's list is in.
    const char* const conditionsFixture = R"(<OMSKIN>
      <VIEWPORTS><VIEWPORT name="DEFAULT" fileFilter="ANY"><COLUMN id="ASSET_NAME" text="Name" defaultWidth="50"/></VIEWPORT></VIEWPORTS>
      <CONDITIONS>
        <CONDITION name="T" operation="VIEW_MODE_FILTER" operand="TABLEVIEW"/>
        <CONDITION name="THREE"><A condition="T"/><B condition="T"/><C operation="SELECTION_FILTER" operand="ANY"/></CONDITION>
        <CONDITION name="LOOP_A"><X condition="LOOP_B" operation="VIEW_MODE_FILTER" operand="TABLEVIEW"/></CONDITION>
        <CONDITION name="LOOP_B"><X condition="LOOP_A" operation="VIEW_MODE_FILTER" operand="LISTVIEW"/></CONDITION>
        <CONDITION name="SELF" condition="SELF" operation="VIEW_MODE_FILTER" operand="TABLEVIEW"/>
      </CONDITIONS>
    </OMSKIN>)";

    struct ConditionRig
    {
        ConditionRig()
        {
            list.setSettingsDocument (document.get());
            for (int i = 0; i < 3; ++i)
            {
                auto* r = new AssetRecord();
                r->name = "P" + juce::String (i);
                r->type = i == 2 ? ASSET_BANK : ASSET_PRESET;
                db->insertAsset (r, -1);
            }
            list.loadRows (db, nullptr, true);
            XMLFunctionMapper::setLogSink ([this] (const juce::String& line) { log.add (line); });
        }
        ~ConditionRig()   { XMLFunctionMapper::setLogSink ({}); }

        void select (std::initializer_list<int> indexes)
        {
            db->setAllSelected (false);
            for (auto i : indexes)
                db->getAsset (i)->isSelected = true;
        }

        // A condition of the given terms, each "operation|operator|operand" (or "@name" for a
        // reference), evaluated with the list as host.
        bool evaluate (std::initializer_list<const char*> terms)
        {
            juce::XmlElement condition ("CONDITION");
            for (auto* t : terms)
            {
                auto* term = condition.createNewChildElement ("TERM");
                const juce::String text (t);
                if (text.startsWith ("@"))
                {
                    term->setAttribute ("condition", text.substring (1));
                    continue;
                }
                auto parts = juce::StringArray::fromTokens (text, "|", {});
                term->setAttribute ("operation", parts[0]);
                term->setAttribute ("operator", parts[1]);
                term->setAttribute ("operand", parts[2]);
            }
            return XMLFunctionMapper::evaluateXMLExpression (&condition, &list, nullptr, &list);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (conditionsFixture) };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
        juce::StringArray log;
    };

    const char* const T = "VIEW_MODE_FILTER||TABLEVIEW";
    const char* const F = "VIEW_MODE_FILTER||LISTVIEW";
    const char* const OR = "|OR|";
    const char* const AND = "|AND|";
}

TEST (Conditions, TermsJoinByAndAndSplitAtOr)
{
    ConditionRig rig;
    struct Case { std::initializer_list<const char*> terms; bool result; };
    const Case cases[] =
    {
        { { T, T, OR, F }, true },     // A and B
        { { T, F, OR, T }, true },     // or C
        { { F, T, OR, F }, false },
        { { OR }, true },              // a lone marker is true
        { { AND, AND }, false },       // no values at all
        { { T, AND, T }, true },
        { { T, OR }, true },
        { { F, OR }, true },           // the empty group after the marker
        { { OR, F }, false },          // a marker at the start is ignored
        { { "NO_SUCH_FILTER||" }, false },
        { { "NO_SUCH_FILTER|NE|" }, true },
        { { "VIEW_MODE_FILTER||LISTVIEW,TABLEVIEW" }, true },
    };
    for (auto& c : cases)
        EXPECT_EQ (rig.evaluate (c.terms), c.result) << juce::StringArray (c.terms.begin(), (int) c.terms.size()).joinIntoString (" ");
}

TEST (Conditions, FileTypeAndSelectionFilters)
{
    ConditionRig rig;
    struct Case { std::initializer_list<int> selection; const char* term; bool result; };
    const Case cases[] =
    {
        { {}, "FILE_TYPE_FILTER|EQ|PRESET", false },
        { {}, "FILE_TYPE_FILTER|NE|PRESET", true },
        { {}, "FILE_TYPE_FILTER||PRESET", true },
        { {}, "FILE_TYPE_FILTER|EQ|NONE", true },
        { {}, "FILE_TYPE_FILTER|NE|NONE", false },
        { { 0, 1 }, "FILE_TYPE_FILTER|EQ|PRESET", true },
        { { 0, 2 }, "FILE_TYPE_FILTER|EQ|PRESET", false },
        { { 0, 2 }, "FILE_TYPE_FILTER|EQ|PRESET, BANK", true },
        { {}, "SELECTION_FILTER||NONE", true },
        { { 0 }, "SELECTION_FILTER||ONE", true },
        { { 0, 1 }, "SELECTION_FILTER||ONE", false },
        { { 0, 1 }, "SELECTION_FILTER||SOME", true },
        { { 0, 1, 2 }, "SELECTION_FILTER||SOME", false },
        { { 0, 1, 2 }, "SELECTION_FILTER||ALL", true },
        { { 0, 1 }, "SELECTION_FILTER||MORE_THAN_ONE", true },
        { { 1 }, "SELECTION_FILTER||ANY", true },
        { { 1 }, "SELECTION_FILTER||SEVERAL", false },
        { {}, "EDIT_MODE_FILTER||BANK_FILE_EDIT , FILE_SYSTEM_EDIT", false },   // the rig's database has no kind
    };
    for (auto& c : cases)
    {
        rig.select (c.selection);
        EXPECT_EQ (rig.evaluate ({ c.term }), c.result) << c.term << " with " << (int) c.selection.size() << " selected";
    }
}

TEST (Conditions, ReferencesExpandAndAChainThatComesBackEnds)
{
    ConditionRig rig;

    // A term naming a condition of three terms counts as three; the first log line counts one.
    rig.select ({ 1 });
    rig.log.clear();
    EXPECT_TRUE (rig.evaluate ({ "@THREE" }));
    EXPECT_EQ (rig.log[0], "//XMLFunctionMapper::evaluateXMLExpression : numConditions = 1");
    EXPECT_TRUE (rig.log.contains ("->XMLFunctionMapper::evaluateXMLExpression : condition[2] = 1 (SELECTION_FILTER  ANY)"));
    EXPECT_EQ (rig.log[rig.log.size() - 1], "\\XMLFunctionMapper::evaluateXMLExpression : expression matched = 1");
    rig.select ({});
    EXPECT_FALSE (rig.evaluate ({ "@THREE" }));

    // References that come back on themselves end, and the term keeps the last one reached.
    EXPECT_TRUE (rig.evaluate ({ "@SELF" }));
    // A -> B -> A again: the name met before counts as not found, so B's term (LISTVIEW) stands.
    EXPECT_FALSE (rig.evaluate ({ "@LOOP_A" }));
    EXPECT_TRUE (rig.evaluate ({ "@LOOP_B" }));

    // The column reader: true, empty and missing show; CONDITION asks; other words hide.
    juce::XmlElement column ("COLUMN");
    EXPECT_TRUE (XMLFunctionMapper::getItemMatchesConditionFromXML (&column, "visible", &rig.list, nullptr, &rig.list));
    column.setAttribute ("visible", "false");
    EXPECT_FALSE (XMLFunctionMapper::getItemMatchesConditionFromXML (&column, "visible", &rig.list, nullptr, &rig.list));
    column.setAttribute ("visible", "CONDITION");
    column.setAttribute ("visibleCondition", "T");
    EXPECT_TRUE (XMLFunctionMapper::getItemMatchesConditionFromXML (&column, "visible", &rig.list, nullptr, &rig.list));
    EXPECT_EQ (XMLFunctionMapper::getLastLogLine(), "...XMLFunctionMapper::getItemMatchesConditionFromXML : T : visibleCondition = 1");
    column.setAttribute ("visibleCondition", "MISSING");
    EXPECT_FALSE (XMLFunctionMapper::getItemMatchesConditionFromXML (&column, "visible", &rig.list, nullptr, &rig.list));
}

TEST (Conditions, NodeTypesAndFunctionsOfRecords)
{
    ConditionRig rig;
    auto nodes = juce::parseXML (R"(<N><NODE type="xmlNode" function="ORVOEDIT_BANKS"/><NODE type="fileNode"/>
                                    <NODE type="favoritesNode" function=""/><NODE type="other"/></N>)");
    const int expected[] = { 0, 1, 2, 3 };
    for (int i = 0; i < 4; ++i)
    {
        auto* r = new AssetRecord();
        r->type = ASSET_FOLDER;
        r->nodeXml = nodes->getChildElement (i);
        rig.db->insertAsset (r, -1);
        EXPECT_EQ (rig.db->getAssetNodeType (3 + i), expected[i]);
    }
    EXPECT_EQ (rig.db->getAssetNodeType (0), 3);
    EXPECT_EQ (rig.db->getAssetNodeFunction (3), "ORVOEDIT_BANKS");
    EXPECT_EQ (rig.db->getAssetNodeFunction (5), "UNKNOWN_FUNCTION");
    EXPECT_EQ (rig.db->getAssetNodeFunction (0), "UNKNOWN_FUNCTION");

    rig.list.refreshRows (true);
    rig.select ({ 3 });
    EXPECT_TRUE (rig.evaluate ({ "FILE_TYPE_FILTER|EQ|NODE" }));
    EXPECT_TRUE (rig.evaluate ({ "NODE_CONTEXT_FILTER|EQ|ORVOEDIT_BANKS" }));
    EXPECT_TRUE (rig.evaluate ({ "NODE_CONTEXT_FILTER|EQ|NODE" }));
    EXPECT_FALSE (rig.evaluate ({ "NODE_CONTEXT_FILTER|LT|ORVOEDIT_BANKS" }));   // no tree: no ancestors
    rig.select ({ 4 });
    EXPECT_FALSE (rig.evaluate ({ "FILE_TYPE_FILTER|EQ|NODE" }));
    for (int i = 3; i < 7; ++i)
        rig.db->getAsset (i)->nodeXml = nullptr;
}
