// The grid's two skin sections as they ship: every name the grid's readers look up, a picture
// for every effect-pool instance of every shipped configuration, and a layout that fits.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

namespace
{
    struct ShippedSkin
    {
        ShippedSkin() : skins (platform::programFolder())
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            defaultSkinFile.set ("OE.sorvy");
            OMViewsPersistent = 0;
            loaded = skins.loadDefaultSkin();
        }

        ~ShippedSkin()   { ModalRunner::setAnswerer ({}); }

        const juce::XmlElement* section (const char* name) const
        {
            auto* root = skins.getEditorSkinRoot();
            return root != nullptr ? root->getChildByName (name) : nullptr;
        }

        bool hasImage (const juce::String& name) const   { return skins.findImage (name.hashCode64()).isValid(); }
        juce::Image image (const juce::String& name) const   { return skins.findImage (name.hashCode64()); }

        SkinManager skins;
        bool loaded = false;
    };

    void expectAttributes (const juce::XmlElement* e, std::initializer_list<const char*> names, const char* where)
    {
        ASSERT_NE (e, nullptr) << where;
        for (auto name : names)
            EXPECT_TRUE (e->hasAttribute (name)) << where << " lacks " << name;
    }

    void expectImages (const ShippedSkin& s, const juce::XmlElement* e, std::initializer_list<const char*> names, const char* where)
    {
        ASSERT_NE (e, nullptr) << where;
        for (auto name : names)
            EXPECT_TRUE (s.hasImage (e->getStringAttribute (name))) << where << " " << name << " = " << e->getStringAttribute (name);
    }

    juce::StringArray shippedPoolNames (juce::StringArray& models)
    {
        juce::StringArray names;
        for (auto& folder : platform::programFolder().getChildFile ("Configs").findChildFiles (juce::File::findDirectories, false))
        {
            auto xml = juce::parseXML (folder.getChildFile ("default.orvoml"));
            if (xml == nullptr)
                continue;
            models.add (folder.getFileName());
            if (auto* pool = xml->getChildByName ("EffectPool"))
                for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
                    names.addIfNotAlreadyThere (instance->getStringAttribute ("name"));
        }
        return names;
    }
}

TEST (DefaultSkin, CarriesTheGridSections)
{
    ShippedSkin s;
    ASSERT_TRUE (s.loaded);

    auto* unit = s.section ("GridUnitSkin");
    ASSERT_NE (unit, nullptr);
    EXPECT_TRUE (s.hasImage (unit->getStringAttribute ("background")));

    auto* grid = unit->getChildByName ("Grid");
    expectAttributes (grid, { "positionX", "positionY", "width", "height", "background", "rowSelectorsX", "rowSelectorsY",
                              "columnSelectorsX", "columnSelectorsY", "rowSelectorsBG", "rowSelectorsBGOffsetX",
                              "rowSelectorsBGOffsetY", "columnSelectorsBG", "columnSelectorsBGOffsetX", "columnSelectorsBGOffsetY",
                              "rowSelectorsUp", "rowSelectorsDown", "columnSelectorsUp", "columnSelectorsDown",
                              "blockWidth", "blockHeight", "blockSpacingX", "blockSpacingY", "blockOffsetX", "blockOffsetY",
                              "pinColor", "pinColorOver", "pinColorEmpty", "pinLineColorOver",
                              "cableColor", "cableThickness", "cableHandle" }, "Grid");
    expectImages (s, grid, { "background", "rowSelectorsBG", "columnSelectorsBG", "rowSelectorsUp", "rowSelectorsDown",
                             "columnSelectorsUp", "columnSelectorsDown" }, "Grid");
    EXPECT_TRUE (grid->getStringAttribute ("cableHandle") == "bullet" || grid->getStringAttribute ("cableHandle") == "arrow");

    auto* tools = unit->getChildByName ("Tools");
    expectAttributes (tools, { "positionX", "positionY", "width", "height", "toolButtonSpacingY" }, "Tools");
    juce::StringArray toolNames;
    for (auto* tool : tools->getChildWithTagNameIterator ("Tool"))
    {
        toolNames.add (tool->getStringAttribute ("name"));
        expectAttributes (tool, { "upImage", "overImage", "downImage", "disabledImage", "toolTip" }, "Tool");
        expectImages (s, tool, { "upImage", "overImage", "downImage", "disabledImage" }, "Tool");
        // The help bubble shows this text: an empty one would leave the tool unexplained.
        EXPECT_TRUE (tool->getStringAttribute ("toolTip").trim().isNotEmpty()) << tool->getStringAttribute ("name");
    }
    EXPECT_EQ (toolNames, juce::StringArray ({ "Controllers", "Cable", "Bypass", "Shunt", "Delete", "Undo", "Redo", "Initialize" }));

    for (auto tag : { "GridInput", "GridOutput" })
    {
        expectAttributes (unit->getChildByName (tag), { "icon", "iconOver", "iconDown", "offsetX", "offsetY" }, tag);
        expectImages (s, unit->getChildByName (tag), { "icon", "iconOver", "iconDown" }, tag);
    }

    // A BlockIcon for the empty cell, the shunt and every pool instance of every configuration.
    auto* icons = unit->getChildByName ("BlockIcons");
    ASSERT_NE (icons, nullptr);
    juce::StringArray iconNames;
    for (auto* icon : icons->getChildWithTagNameIterator ("BlockIcon"))
    {
        const auto name = icon->getStringAttribute ("name");
        EXPECT_FALSE (iconNames.contains (name)) << "two BlockIcons named " << name;
        iconNames.add (name);
        expectAttributes (icon, { "icon", "iconOver", "iconDown", "iconBypassed", "bypassIcon", "bypassIconOver", "bypassIconDown",
                                  "fontFace", "text", "fontColor", "fontColorOver", "fontColorDown", "fontColorBypassed",
                                  "borderWidth", "borderColor", "borderWidthOver", "borderColorOver", "borderWidthDown",
                                  "borderColorDown", "borderWidthBypassed", "borderColorBypassed", "bypassCableColor",
                                  "bypassCableColorOver", "bypassCableColorDown", "bgFill", "bgFillOver", "bgFillDown",
                                  "bgFillBypassed", "scaleIcon", "scaleBypassIcon", "justifyText" }, "BlockIcon");
        expectImages (s, icon, { "icon", "iconOver", "iconDown", "iconBypassed", "bypassIcon", "bypassIconOver", "bypassIconDown" },
                      name.toRawUTF8());
        EXPECT_NE (s.skins.findTypeface (icon->getStringAttribute ("fontFace")), nullptr) << name;
    }
    EXPECT_TRUE (iconNames.contains ("block"));
    EXPECT_TRUE (iconNames.contains ("shunt"));

    juce::StringArray models;
    const auto poolNames = shippedPoolNames (models);
    EXPECT_GE (models.size(), 3) << "configurations under " << platform::programFolder().getFullPathName();
    EXPECT_TRUE (poolNames.contains ("AMP 1"));
    for (auto& name : poolNames)
        EXPECT_TRUE (iconNames.contains (name)) << "no BlockIcon for the pool instance " << name;

    auto* collapsed = s.section ("GridUnitSkinCollapsed");
    ASSERT_NE (collapsed, nullptr);
    EXPECT_TRUE (s.hasImage (collapsed->getStringAttribute ("background")));
    auto* display = collapsed->getChildByName ("Grid");
    expectAttributes (display, { "background", "positionX", "positionY", "width", "height", "effectButtonUpUp", "effectButtonUpDown",
                                 "effectButtonDownUp", "effectButtonDownDown", "effectButtonsX", "effectButtonsY",
                                 "effectDisplayFontColor", "effectDisplayFont" }, "collapsed Grid");
    expectImages (s, display, { "background", "effectButtonUpUp", "effectButtonUpDown", "effectButtonDownUp", "effectButtonDownDown" },
                  "collapsed Grid");
    EXPECT_NE (s.skins.findTypeface (display->getStringAttribute ("effectDisplayFont")), nullptr);
    for (auto tag : { "GridInput", "GridOutput" })
    {
        expectAttributes (collapsed->getChildByName (tag), { "imageOff", "imageOn", "offsetX", "offsetY" }, tag);
        expectImages (s, collapsed->getChildByName (tag), { "imageOff", "imageOn" }, tag);
    }
    auto* collapsedTools = collapsed->getChildByName ("Tools");
    expectAttributes (collapsedTools, { "positionX", "positionY" }, "collapsed Tools");
    auto* controllers = collapsedTools->getChildByName ("Tool");
    ASSERT_NE (controllers, nullptr);
    EXPECT_EQ (controllers->getStringAttribute ("name"), "Controllers");
    expectImages (s, controllers, { "upImage", "downImage" }, "collapsed Controllers");
}

// The expanded panel's parts, placed as the panel places them, fit in 1024 x 256 and do not
// overlap; the 12 x 4 cells (with the 8 pixels either side and 16 below that a block's jacks
// take) fit in the grid.
TEST (DefaultSkin, GridLayoutFitsThePanel)
{
    ShippedSkin s;
    ASSERT_TRUE (s.loaded);
    auto* unit = s.section ("GridUnitSkin");
    ASSERT_NE (unit, nullptr);
    auto* g = unit->getChildByName ("Grid");
    auto* t = unit->getChildByName ("Tools");
    auto at = [] (const juce::XmlElement* e, const char* a) { return e->getIntAttribute (a); };

    const juce::Rectangle<int> panel (0, 0, 1024, 256);
    const juce::Rectangle<int> grid (at (g, "positionX"), at (g, "positionY"), at (g, "width"), at (g, "height"));
    const int bw = at (g, "blockWidth"), bh = at (g, "blockHeight"), sx = at (g, "blockSpacingX"), sy = at (g, "blockSpacingY");
    const int ox = at (g, "blockOffsetX"), oy = at (g, "blockOffsetY");
    const juce::Rectangle<int> cells (ox - 8, oy, 12 * bw + 11 * sx + 16, 4 * bh + 3 * sy + 16);
    EXPECT_TRUE (grid.withZeroOrigin().contains (cells)) << cells.toString();

    const auto gate = s.image (unit->getChildByName ("GridInput")->getStringAttribute ("icon"));
    const auto output = s.image (unit->getChildByName ("GridOutput")->getStringAttribute ("icon"));
    const auto toolImage = s.image (t->getChildByName ("Tool")->getStringAttribute ("upImage"));
    const int tools = 8 * toolImage.getHeight() + 7 * at (t, "toolButtonSpacingY");

    const std::pair<const char*, juce::Rectangle<int>> parts[] = {
        { "grid", grid },
        { "column bar", { grid.getX() + at (g, "columnSelectorsX"), grid.getY() + at (g, "columnSelectorsY"), grid.getWidth() + 10, 22 } },
        { "row bar", { grid.getX() + at (g, "rowSelectorsX"), grid.getY() + at (g, "rowSelectorsY"), 22, grid.getHeight() + 14 } },
        { "tools", { at (t, "positionX"), at (t, "positionY"), juce::jmax (at (t, "width"), toolImage.getWidth()), juce::jmax (at (t, "height"), tools) } },
        { "input", { grid.getX() + at (unit->getChildByName ("GridInput"), "offsetX"), grid.getY() + at (unit->getChildByName ("GridInput"), "offsetY"),
                     gate.getWidth(), gate.getHeight() } },
        { "output", { grid.getRight() + at (unit->getChildByName ("GridOutput"), "offsetX"), grid.getY() + at (unit->getChildByName ("GridOutput"), "offsetY"),
                      output.getWidth(), output.getHeight() } },
    };
    for (auto& [name, r] : parts)
    {
        EXPECT_TRUE (panel.contains (r)) << name << " " << r.toString();
        for (auto& [other, o] : parts)
            if (name != other)
                EXPECT_FALSE (r.intersects (o)) << name << " overlaps " << other;
    }

    // The selector items line up with the cells and fit their bars.
    const auto columnItem = s.image (g->getStringAttribute ("columnSelectorsUp"));
    const auto rowItem = s.image (g->getStringAttribute ("rowSelectorsUp"));
    EXPECT_EQ (columnItem.getWidth(), bw + 3);
    EXPECT_EQ (rowItem.getHeight(), bh + 3);
    // The last item's end plus the gap stays within 10 pixels of its bar's end, so it is shown.
    EXPECT_LE (ox + 12 * (bw + sx), grid.getWidth() + 10 + 10);
    EXPECT_LE (oy + 4 * (bh + sy), grid.getHeight() + 14 + 10);
}
