// The asset lists' part of the shipped view settings, walked with the readers that use it: the
// list's look, every viewport a location names with its columns and their conditions, the
// footer's swatches and the pictures the lists load by name.
#include "library/AssetDB.h"
#include "library/OMXMLParserHelper.h"
#include "manager/ViewportSettings.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "skin/ShippedViewSettings.h"
#include <gtest/gtest.h>

TEST (DefaultListSkin, EveryViewportColumnAndConditionTheListsReadIsThere)
{
    ShippedViewSettings shipped;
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
    forEachElement (*root, "NODE", [&] (juce::XmlElement& node)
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

TEST (DefaultListSkin, BanksListByTheirSlotsAndChangedRowsStandApart)
{
    ShippedViewSettings shipped;
    ASSERT_TRUE (shipped.loaded);
    auto* root = shipped.skins.getSkinRoot();

    // A bank file opened where no location lies takes the bank files' bank viewport.
    auto* banks = OMXMLParserHelper::findElementWithAttribute (root, "NODE", "function", "ORVOEDIT_BANKS");
    ASSERT_NE (banks, nullptr);
    for (const auto& name : { banks->getStringAttribute ("bankEditViewport"), juce::String ("DEVICE_BANK") })
    {
        auto* viewport = ViewportSettings::findViewport (root, name);
        ASSERT_NE (viewport, nullptr) << name;
        EXPECT_EQ (viewport->getStringAttribute ("defaultSort"), "ASSET_LOCATION") << name;
        EXPECT_TRUE (viewport->getBoolAttribute ("sortForward")) << name;
    }

    // Plain, changed and not saved, loaded, loaded and changed: painted with the shipped look, a
    // changed row differs from its unchanged twin in its background, and a plain one in its text.
    AssetDB::Ptr db (new AssetDB());
    for (int i = 0; i < 4; ++i)
    {
        auto* r = new AssetRecord();
        r->type = ASSET_PRESET;
        r->name = "Preset";
        r->modified = (i % 2) == 1;
        r->highlight[0] = i >= 2;
        db->insertAsset (r, -1);
    }
    Wyn_ListViewComponent list;
    list.setSettingsDocument (root);
    list.setSize (600, 200);
    list.loadRows (db, nullptr, true);
    ASSERT_EQ (list.getNumAssetRows(), 4);
    ASSERT_GE (list.getHeader().getIndexOfColumnId (ASSET_NAME, true), 0);

    const auto image = list.createComponentSnapshot (list.getLocalBounds());
    auto distance = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    };
    // The background where no text reaches, and the text's own colour: of the pixels of its
    // first letters, the one farthest from the background.
    auto cellOf = [&] (int index) { return list.getTable().getCellPosition (ASSET_NAME, list.getRowForAssetIndex (index), true); };
    auto background = [&] (int index)
    {
        const auto cell = cellOf (index);
        return image.getPixelAt (cell.getRight() - 4, cell.getCentreY());
    };
    auto textColour = [&] (int index)
    {
        const auto cell = cellOf (index);
        const auto behind = background (index);
        auto strongest = behind;
        for (int y = cell.getY(); y < cell.getBottom() - 1; ++y)
            for (int x = cell.getX(); x < cell.getX() + 40; ++x)
                if (distance (image.getPixelAt (x, y), behind) > distance (strongest, behind))
                    strongest = image.getPixelAt (x, y);
        return strongest;
    };
    EXPECT_GE (distance (background (0), background (1)), 40);
    EXPECT_GE (distance (textColour (0), textColour (1)), 40);
    EXPECT_GE (distance (background (2), background (3)), 40);
}
