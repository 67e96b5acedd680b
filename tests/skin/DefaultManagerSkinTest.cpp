// The asset manager's view settings as they ship ("OM.sorvy"), walked with the readers that use
// them: the view's panels, the tree's look, every NODE's location key, the file-type icons and
// overlays, each picture present in the archive.
#include "AssetManager/OMXMLParserHelper.h"
#include "app/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

namespace
{
    struct ShippedManagerSkin
    {
        ShippedManagerSkin() : skins (platform::programFolder())
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            OMViewsPersistent = 0;
            loaded = skins.loadDefaultSkin();
            if (loaded)
                OMXMLParserHelper::getInstance()->setSkinRoot (skins.getSkinRoot());
        }
        ~ShippedManagerSkin()
        {
            OMXMLParserHelper::getInstance()->setSkinRoot (nullptr);
            ModalRunner::setAnswerer ({});
        }

        bool hasImage (const juce::String& name) const   { return name.isNotEmpty() && skins.findImage (name.hashCode64()).isValid(); }

        juce::ScopedJuceInitialiser_GUI gui;
        SkinManager skins;
        bool loaded = false;
    };

    void forEachNode (juce::XmlElement& parent, const std::function<void (juce::XmlElement&)>& visit)
    {
        for (auto* node : parent.getChildWithTagNameIterator ("NODE"))
        {
            visit (*node);
            forEachNode (*node, visit);
        }
    }
}

TEST (DefaultManagerSkin, EveryViewNodeAndIconTheManagerReadsIsThere)
{
    ShippedManagerSkin shipped;
    ASSERT_TRUE (shipped.loaded);
    auto* root = shipped.skins.getSkinRoot();
    auto* helper = OMXMLParserHelper::getInstance();
    EXPECT_TRUE (root->hasAttribute ("titlebar"));
    EXPECT_TRUE (root->hasAttribute ("skin"));

    // The view: its attributes and required children, and the tree it names.
    auto* view = OMXMLParserHelper::getViewByName (root, "DEFAULT");
    ASSERT_NE (view, nullptr);
    for (auto* attribute : { "baseColor", "defaultTreeNode", "defaultViewPath", "defaultViewport", "defaultViewportMode", "defaultTreeNodeOpen" })
        EXPECT_TRUE (view->hasAttribute (attribute)) << attribute;
    for (auto* child : { "TREEPANEL", "INFOPANEL", "TOOLBARS", "TITLEBAR" })
        EXPECT_NE (view->getChildByName (child), nullptr) << child;
    auto* tree = OMXMLParserHelper::getTreeViewForView (root, view);
    ASSERT_NE (tree, nullptr);
    EXPECT_NE (OMXMLParserHelper::findElementWithAttribute (tree, "NODE", "function", view->getStringAttribute ("defaultTreeNode")), nullptr);
    EXPECT_NE (helper->getLocationPath (view->getStringAttribute ("defaultViewPath")), "");

    // The tree's look.
    auto* look = root->getChildByName ("TREEVIEWS");
    ASSERT_NE (look, nullptr);
    EXPECT_GT (look->getIntAttribute ("rowHeight"), 0);
    EXPECT_GT (look->getIntAttribute ("fontSize"), 0);
    EXPECT_TRUE (shipped.hasImage (look->getStringAttribute ("openedImage")));
    EXPECT_TRUE (shipped.hasImage (look->getStringAttribute ("closedImage")));

    // Every NODE names a location the library knows, with its pictures and its menus.
    juce::StringArray functions;
    for (auto* treeview : look->getChildWithTagNameIterator ("TREEVIEW"))
        forEachNode (*treeview, [&] (juce::XmlElement& node)
        {
            const auto function = node.getStringAttribute ("function");
            functions.add (function);
            EXPECT_NE (helper->getLocationPath (function), "") << function;
            EXPECT_EQ (node.getStringAttribute ("type"), "xmlNode") << function;
            EXPECT_TRUE (shipped.hasImage (node.getStringAttribute ("icon"))) << function;
            for (auto* attribute : { "name", "openByDefault", "viewport", "bankEditViewport", "fileFilter", "defaultViewportMode",
                                     "nodeContextMenu", "assetContextMenu" })
                EXPECT_TRUE (node.hasAttribute (attribute)) << function << " " << attribute;
        });
    for (auto* key : { "ORVOEDIT_ROOT", "ORVOEDIT_BANKS", "ORVOEDIT_PRESETS", "ORVOEDIT_EFFECTS", "ORVOEDIT_CABS", "UTILITIES_ROOT",
                       "UTILITIES_CACHE", "UTILITIES_BACKUPS", "UTILITIES_LIMBO", "UTILITIES_SNAPSHOTS", "UTILITIES_FAVORITES",
                       "ORVOCHANGE_ROOT", "ORVOCHANGE_PRESETS", "ORVOCHANGE_CABS", "ORVOCHANGE_EFFECTS", "KEEPERS_ROOT",
                       "KEEPERS_PRESETS", "KEEPERS_CABS", "KEEPERS_EFFECTS", "KESTRIX_ROOT", "KESTRIX_BANKA", "KESTRIX_BANKB",
                       "KESTRIX_BANKC", "KESTRIX_CABS", "COMPUTER_WORKSPACE", "COMPUTER_DESKTOP", "COMPUTER_DOCUMENTS",
                       "COMPUTER_ROOT", "COMPUTER_ROOT_DRIVES" })
        EXPECT_TRUE (functions.contains (key)) << key;

    // Every kind's icons, the effects' by id (any id past 199 is a shunt's), and the overlays.
    for (auto* type : { "BANK", "PRESET", "EFFECT", "CAB", "FILE", "FOLDER", "FAVORITE", "DRIVE", "CDROM", "REMOVABLE", "ANY" })
    {
        EXPECT_TRUE (shipped.hasImage (helper->getIconForAssetType (type, 200, false, false))) << type;
        EXPECT_TRUE (shipped.hasImage (helper->getIconForAssetType (type, 200, true, false))) << type;
        EXPECT_TRUE (shipped.hasImage (helper->getIconForAssetType (type, 200, false, true))) << type;
    }
    EXPECT_EQ (helper->getIconForAssetType ("EFFECT", 231, false, false), helper->getIconForAssetType ("EFFECT", 200, false, false));
    auto* effect = root->getChildByName ("FILETYPES")->getChildByAttribute ("name", "EFFECT");
    for (auto* byId : effect->getChildWithTagNameIterator ("TYPE"))
        EXPECT_TRUE (shipped.hasImage (byId->getStringAttribute ("icon"))) << byId->getStringAttribute ("id");
    EXPECT_GT (effect->getNumChildElements(), 10);

    auto* overlays = root->getChildByName ("ICONOVERLAYS");
    ASSERT_NE (overlays, nullptr);
    for (auto* name : { "NOOP", "ORVO2" })
        EXPECT_TRUE (shipped.hasImage (overlays->getChildByName (name)->getStringAttribute ("image"))) << name;
    for (auto* name : { "pane-gripper.png", "keepers.png", "keepers_off.png", "frame-resize.png" })
        EXPECT_TRUE (shipped.hasImage (name)) << name;
}
