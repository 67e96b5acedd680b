#include "manager/XmlIdOrderComparator.h"
#include <gtest/gtest.h>

namespace
{
    struct FakeListView : iColumnOrderSource
    {
        juce::StringArray header;   // column names in header order
        int mode = 0;

        int getColumnIdForName (const juce::String& name) const override
        {
            const juce::StringArray known { "ASSET_NAME", "ASSET_LOCATION", "DB_FILE_NAME", "DB_FILE_SIZE" };
            const int i = known.indexOf (name);
            return i < 0 ? -1 : 10 + i;
        }

        int getColumnGroupForColumn (int columnId) const override
        {
            const juce::StringArray known { "ASSET_NAME", "ASSET_LOCATION", "DB_FILE_NAME", "DB_FILE_SIZE" };
            return header.indexOf (known[columnId - 10]);
        }

        int getViewMode() const override   { return mode; }
    };

    juce::StringArray order (const juce::XmlElement& viewport)
    {
        juce::StringArray ids;
        for (auto* c : viewport.getChildIterator())
            ids.add (c->getStringAttribute ("id"));
        return ids;
    }

    std::unique_ptr<juce::XmlElement> viewport()
    {
        return juce::parseXML (R"(<VIEWPORT>
            <COLUMN id="DB_FILE_NAME" defaultWidth="100" visible="1"/>
            <COLUMN id="ASSET_LOCATION" defaultWidth="50" visible="1"/>
            <COLUMN id="NO_SUCH_COLUMN" defaultWidth="10" visible="0"/>
            <COLUMN id="ASSET_NAME" defaultWidth="200" visible="1"/>
          </VIEWPORT>)");
    }
}

TEST (XmlIdOrderComparator, ColumnsFollowTheHeader)
{
    FakeListView view;
    view.header = { "ASSET_NAME", "ASSET_LOCATION", "DB_FILE_NAME" };

    auto vp = viewport();
    XmlIdOrderComparator::sortColumns (*vp, view);
    EXPECT_EQ (order (*vp), juce::StringArray ({ "NO_SUCH_COLUMN", "ASSET_NAME", "ASSET_LOCATION", "DB_FILE_NAME" }));

    view.mode = 1;
    auto listMode = viewport();
    XmlIdOrderComparator::sortColumns (*listMode, view);
    EXPECT_EQ (order (*listMode), juce::StringArray ({ "DB_FILE_NAME", "ASSET_LOCATION", "NO_SUCH_COLUMN", "ASSET_NAME" }));
}
