// The asset manager's view settings as they ship ("OM.sorvy"), walked with the readers that use
// them: the view's panels, the tree's look, every NODE's location key, the file-type icons and
// overlays, each picture present in the archive.
#include "AssetManager/XMLFunctionMapper.h"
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

// The toolbars' part of the cross-references: the view's set, each toolbar it lists, each
// widget a toolbar holds, each widget's command and pictures and font.
TEST (DefaultManagerSkin, TheToolbarsTheViewNamesAreAllThere)
{
    ShippedManagerSkin shipped;
    ASSERT_TRUE (shipped.loaded);
    auto* root = shipped.skins.getSkinRoot();
    auto* view = OMXMLParserHelper::getViewByName (root, "DEFAULT");
    ASSERT_NE (view, nullptr);
    auto* reference = view->getChildByName ("TOOLBARS");
    ASSERT_NE (reference, nullptr);
    const auto setName = reference->getStringAttribute ("toolbar");
    EXPECT_GT (reference->getIntAttribute ("defaultDepth"), 0);

    auto* toolbars = root->getChildByName ("TOOLBARS");
    auto* widgets = root->getChildByName ("WIDGETS");
    ASSERT_NE (toolbars, nullptr);
    ASSERT_NE (widgets, nullptr);

    // Sets and definitions are found by the first TOOLBAR of a name: no two may share one.
    juce::StringArray toolbarNames;
    for (auto* t : toolbars->getChildWithTagNameIterator ("TOOLBAR"))
    {
        EXPECT_FALSE (toolbarNames.contains (t->getStringAttribute ("name"))) << t->getStringAttribute ("name");
        toolbarNames.add (t->getStringAttribute ("name"));
    }
    auto named = [] (juce::XmlElement* parent, const char* tag, const juce::String& name) -> juce::XmlElement*
    {
        for (auto* e : parent->getChildWithTagNameIterator (tag))
            if (e->getStringAttribute ("name") == name)
                return e;
        return nullptr;
    };

    auto* set = named (toolbars, "TOOLBAR", setName);
    ASSERT_NE (set, nullptr) << setName;
    EXPECT_GT (set->getNumChildElements(), 0);
    bool hasSearchField = false;
    for (auto* child : set->getChildWithTagNameIterator ("TOOLBAR"))
    {
        auto* definition = named (toolbars, "TOOLBAR", child->getStringAttribute ("toolbar"));
        ASSERT_NE (definition, nullptr) << child->getStringAttribute ("toolbar");
        EXPECT_NE (definition, set);
        for (auto* item : definition->getChildIterator())
        {
            const auto tag = item->getTagName();
            EXPECT_TRUE (tag == "WIDGET" || tag == "SEPARATOR" || tag == "SPACER" || tag == "FLEXIBLE_SPACER") << tag;
            if (tag != "WIDGET")
                continue;
            auto* widget = named (widgets, "WIDGET", item->getStringAttribute ("widget"));
            ASSERT_NE (widget, nullptr) << item->getStringAttribute ("widget");
            const auto type = widget->getStringAttribute ("type");
            EXPECT_TRUE (juce::StringArray ({ "TEXT_BUTTON", "TOGGLE_BUTTON", "IMAGE_BUTTON", "TEXT_EDITOR_SINGLE_LINE" }).contains (type)) << type;
            if (type == "TEXT_EDITOR_SINGLE_LINE")
            {
                hasSearchField = widget->getStringAttribute ("name") == "SEARCH_FIELD_WIDGET";
                continue;
            }
            // A command the manager's dispatcher knows.
            EXPECT_GT (XMLFunctionMapper::getFunctionId (widget->getStringAttribute ("function")), 0) << widget->getStringAttribute ("function");
            for (auto* attribute : { "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn", "disabledImage" })
                if (widget->getStringAttribute (attribute).isNotEmpty())
                    EXPECT_TRUE (shipped.hasImage (widget->getStringAttribute (attribute))) << widget->getStringAttribute (attribute);
            if (type == "IMAGE_BUTTON")
                EXPECT_TRUE (shipped.hasImage (widget->getStringAttribute ("upImage"))) << widget->getStringAttribute ("name");
            const auto face = widget->getStringAttribute ("fontFace");
            if (face.isNotEmpty())
                EXPECT_NE (getSkinTypeface (shipped.skins, face), getSkinTypeface (shipped.skins, "_missing_font.stf")) << face;
        }
    }
    EXPECT_TRUE (hasSearchField);
}
