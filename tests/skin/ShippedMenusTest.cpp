// The menus of the shipped view settings and everything they refer to: the menus the tree's
// nodes and the viewports name, each item's command, its conditions, sub-menus and icons, the
// columns' conditions, and no menu that reaches itself.
#include "manager/XMLFunctionMapper.h"
#include "skin/ShippedViewSettings.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
    struct ShippedMenus : ShippedViewSettings
    {
        juce::XmlElement* menu (const juce::String& name) const
        {
            if (auto* menus = skins.getSkinRoot()->getChildByName ("MENUS"))
                for (auto* m : menus->getChildWithTagNameIterator ("MENU"))
                    if (m->getStringAttribute ("name") == name)
                        return m;
            return nullptr;
        }
    };

    const juce::StringArray generatedMenus { "SHOW_VISIBLE_FIELDS_MENU", "SHOW_ALL_FIELDS_MENU", "SHOW_SEND_TO_CAB_MENU" };

    // The menus a menu reaches through its sub-menu items, checked for a way back to one on the path.
    bool reachesItself (const ShippedMenus& shipped, juce::XmlElement& menu, std::vector<juce::XmlElement*>& path)
    {
        if (std::find (path.begin(), path.end(), &menu) != path.end())
            return true;
        path.push_back (&menu);
        bool loop = false;
        forEachElement (menu, "ITEM", [&] (juce::XmlElement& item)
        {
            const auto f = item.getStringAttribute ("function");
            const auto args = item.getStringAttribute ("arguments");
            if ((f.isEmpty() || f == "SUB_MENU") && args.isNotEmpty() && ! generatedMenus.contains (args))
                if (auto* sub = shipped.menu (args))
                    loop = loop || reachesItself (shipped, *sub, path);
        });
        path.pop_back();
        return loop;
    }
}

TEST (ShippedMenus, EveryMenuItemAndConditionTheyNameIsThere)
{
    ShippedMenus shipped;
    ASSERT_TRUE (shipped.loaded);
    auto* root = shipped.skins.getSkinRoot();

    auto hasCondition = [root] (const juce::String& name) { return XMLFunctionMapper::findCondition (root, name, false) != nullptr; };

    // What names a menu: NODEs for the tree and rows, VIEWPORTs for the list's background.
    int namers = 0;
    for (auto* tag : { "NODE", "VIEWPORT" })
        forEachElement (*root, tag, [&] (juce::XmlElement& e)
        {
            for (auto* attribute : { "nodeContextMenu", "assetContextMenu", "viewportContextMenu" })
                if (e.hasAttribute (attribute))
                {
                    ++namers;
                    EXPECT_NE (shipped.menu (e.getStringAttribute (attribute)), nullptr) << tag << " " << attribute;
                }
        });
    EXPECT_GT (namers, 0);

    auto* menus = root->getChildByName ("MENUS");
    ASSERT_NE (menus, nullptr);
    juce::StringArray names;
    for (auto* menu : menus->getChildWithTagNameIterator ("MENU"))
    {
        const auto name = menu->getStringAttribute ("name");
        EXPECT_FALSE (names.contains (name)) << "two menus named " << name;
        names.add (name);

        std::vector<juce::XmlElement*> path;
        EXPECT_FALSE (reachesItself (shipped, *menu, path)) << name;

        forEachElement (*menu, "ITEM", [&] (juce::XmlElement& item)
        {
            const auto text = name + " / " + item.getStringAttribute ("text");
            const auto f = item.getStringAttribute ("function");
            const auto args = item.getStringAttribute ("arguments");
            if (f.isEmpty() || f == "SUB_MENU")
                EXPECT_TRUE (generatedMenus.contains (args) || shipped.menu (args) != nullptr) << text;
            else
                EXPECT_GT (XMLFunctionMapper::getFunctionId (f), 0) << text;
            for (auto* rule : { "visible", "enabled" })
                if (item.getStringAttribute (rule) == "CONDITION")
                    EXPECT_TRUE (hasCondition (item.getStringAttribute (juce::String (rule) + "Condition"))) << text << " " << rule;
            if (item.hasAttribute ("icon"))
                EXPECT_TRUE (shipped.skins.findImage (item.getStringAttribute ("icon").hashCode64()).isValid()) << text;
        });
    }

    // The columns' conditions, and the references between conditions.
    forEachElement (*root, "COLUMN", [&] (juce::XmlElement& column)
    {
        if (column.getStringAttribute ("visible") == "CONDITION")
            EXPECT_TRUE (hasCondition (column.getStringAttribute ("visibleCondition"))) << column.getStringAttribute ("id");
    });
    if (auto* conditions = root->getChildByName ("CONDITIONS"))
        forEachElement (*conditions, "TERM", [&] (juce::XmlElement& term)
        {
            if (term.hasAttribute ("condition"))
                EXPECT_TRUE (hasCondition (term.getStringAttribute ("condition"))) << term.getStringAttribute ("condition");
        });
}
