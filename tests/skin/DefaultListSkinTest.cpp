// The asset lists' part of the shipped view settings, walked with the readers that use it: the
// list's look, every viewport a location names with its columns and their conditions, the
// footer's swatches and the pictures the lists load by name.
#include "AssetManager/OMXMLParserHelper.h"
#include "AssetManager/ViewportSettings.h"
#include "AssetManager/Wyn_ListViewComponent.h"
#include "AssetManager/XMLFunctionMapper.h"
#include "app/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

namespace
{
    struct ShippedListSkin
    {
        ShippedListSkin() : skins (platform::programFolder())
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            OMViewsPersistent = 0;
            loaded = skins.loadDefaultSkin();
        }
        ~ShippedListSkin()   { ModalRunner::setAnswerer ({}); }

        juce::ScopedJuceInitialiser_GUI gui;
        SkinManager skins;
        bool loaded = false;
    };

    void forEachListNode (juce::XmlElement& parent, const std::function<void (juce::XmlElement&)>& visit)
    {
        for (auto* child : parent.getChildIterator())
        {
            if (child->hasTagName ("NODE"))
                visit (*child);
            forEachListNode (*child, visit);
        }
    }
}

TEST (DefaultListSkin, EveryViewportColumnAndConditionTheListsReadIsThere)
{
    ShippedListSkin shipped;
    ASSERT_TRUE (shipped.loaded);
    auto* root = shipped.skins.getSkinRoot();
    auto* viewports = ViewportSettings::getViewports (root);
    ASSERT_NE (viewports, nullptr);

    ListViewLook look;
    look.read (*viewports, root->getChildByName ("ICONOVERLAYS"));
    EXPECT_GE (viewports->getIntAttribute ("cellHeight"), 1);
    EXPECT_GT (look.font.getHeight(), 1.0f);
    EXPECT_TRUE (look.overlayNoop.isValid());
    EXPECT_TRUE (look.overlayOrvo2.isValid());
    for (auto* attribute : { "font", "fontUnknown", "fontEdited", "fontUnsaved", "fontLoaded", "fontURL" })
        EXPECT_TRUE (shipped.skins.getFontNames().contains (viewports->getStringAttribute (attribute))) << attribute;
    for (auto* attribute : { "cellColor", "cellColorSelected", "cellColorLoaded", "cellColorEdited", "cellColorUnsaved",
                             "cellColorUnknown", "cellColorTarget", "fontColor", "fontColorSelected", "fontColorTarget" })
        EXPECT_EQ (viewports->getStringAttribute (attribute).length(), 8) << attribute;

    // Every viewport: a filter that lists something, a sort field, and columns of field names
    // whose conditions exist; the DEFAULT one lists every field of the others.
    auto* defaultViewport = ViewportSettings::findViewport (root, "DEFAULT");
    ASSERT_NE (defaultViewport, nullptr);
    juce::StringArray defaultFields;
    for (auto* column : defaultViewport->getChildWithTagNameIterator ("COLUMN"))
        defaultFields.add (column->getStringAttribute ("id"));

    for (auto* viewport : viewports->getChildWithTagNameIterator ("VIEWPORT"))
    {
        const auto name = viewport->getStringAttribute ("name");
        EXPECT_NE (ViewportSettings::getFilterMask (viewport->getStringAttribute ("fileFilter")), 0) << name;
        EXPECT_GT (OMXMLParserHelper::getColumnIdForName (viewport->getStringAttribute ("defaultSort")), 0) << name;
        for (auto* attribute : { "sortForward", "viewportContextMenu", "assetContextMenu" })
            EXPECT_TRUE (viewport->hasAttribute (attribute)) << name << " " << attribute;
        int shown = 0;
        for (auto* column : viewport->getChildWithTagNameIterator ("COLUMN"))
        {
            const auto id = column->getStringAttribute ("id");
            EXPECT_GT (OMXMLParserHelper::getColumnIdForName (id), 0) << name << " " << id;
            EXPECT_TRUE (defaultFields.contains (id)) << name << " " << id;
            for (auto* attribute : { "text", "defaultWidth", "visible", "visibleCondition" })
                EXPECT_TRUE (column->hasAttribute (attribute)) << name << " " << id << " " << attribute;
            if (column->getStringAttribute ("visible") == "CONDITION")
                EXPECT_NE (XMLFunctionMapper::findCondition (root, column->getStringAttribute ("visibleCondition"), false), nullptr)
                    << name << " " << id;
            shown += column->getStringAttribute ("visible") == "true" ? 1 : 0;
        }
        EXPECT_GT (shown, 0) << name;
    }
    EXPECT_NE (XMLFunctionMapper::findCondition (root, "DETAILVIEW", false), nullptr);

    // Every viewport a location names exists.
    int nodes = 0;
    forEachListNode (*root, [&] (juce::XmlElement& node)
    {
        ++nodes;
        for (auto* attribute : { "viewport", "bankEditViewport" })
            EXPECT_NE (ViewportSettings::findViewport (root, node.getStringAttribute (attribute)), nullptr)
                << node.getStringAttribute ("function") << " " << attribute;
    });
    EXPECT_GT (nodes, 10);

    // The footer's swatches lay out in rows.
    auto* swatches = root->getChildByName ("SWATCHES");
    ASSERT_NE (swatches, nullptr);
    EXPECT_GE (swatches->getIntAttribute ("swatchesPerRow"), 1);
    EXPECT_GE (swatches->getIntAttribute ("swatchHeight"), 1);
    EXPECT_GT (swatches->getNumChildElements(), 0);

    for (auto* image : { "rate.png", "rate-empty.png", "clip-play.png", "footer_cancel.png", "color-picker.png", "keepers.png" })
        EXPECT_TRUE (shipped.skins.findImage (juce::String (image).hashCode64()).isValid()) << image;
}
