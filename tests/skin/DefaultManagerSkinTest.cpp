// The asset manager's view settings as they ship ("OM.sorvy"), walked with the readers that use
// them: the view's panels, the tree's look, every NODE's location key, the file-type icons and
// overlays, each picture present in the archive.
#include "manager/XMLFunctionMapper.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_ViewportToolbarManager.h"
#include "skin/ShippedViewSettings.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
    struct ShippedManagerSkin : ShippedViewSettings
    {
        ShippedManagerSkin()
        {
            if (loaded)
                OMXMLParserHelper::getInstance()->setSkinRoot (skins.getSkinRoot());
        }
        ~ShippedManagerSkin()   { OMXMLParserHelper::getInstance()->setSkinRoot (nullptr); }

        bool hasImage (const juce::String& name) const   { return name.isNotEmpty() && skins.findImage (name.hashCode64()).isValid(); }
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
        }
    }
    EXPECT_TRUE (hasSearchField);

    // Every widget, on a toolbar or only on the customise palette, has the pictures it names and
    // a face: a toggle draws no text of its own, so it needs a picture in both states, and a
    // picture button needs its normal picture.
    for (auto* widget : widgets->getChildWithTagNameIterator ("WIDGET"))
    {
        const auto name = widget->getStringAttribute ("name");
        const auto type = widget->getStringAttribute ("type");
        for (auto* attribute : { "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn", "disabledImage" })
        {
            const auto image = widget->getStringAttribute (attribute);
            EXPECT_TRUE (image.isEmpty() || shipped.hasImage (image)) << name << " " << image;
        }
        if (type == "TOGGLE_BUTTON")
        {
            for (auto* attribute : { "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn" })
                EXPECT_TRUE (shipped.hasImage (widget->getStringAttribute (attribute))) << name << " has no " << attribute;
        }
        const bool hasUp = shipped.hasImage (widget->getStringAttribute ("upImage"));
        EXPECT_TRUE (type != "IMAGE_BUTTON" || hasUp) << name;
        EXPECT_TRUE (type != "TEXT_BUTTON" || hasUp || widget->getStringAttribute ("text").isNotEmpty()) << name;
        const auto face = widget->getStringAttribute ("fontFace");
        EXPECT_TRUE (face.isEmpty() || getSkinTypeface (shipped.skins, face) != getSkinTypeface (shipped.skins, "_missing_font.stf")) << face;
    }
}

// The shipped toggles drawn as the toolbar draws them: off and on, each face differs from the
// bare button the look-and-feel draws when a picture is missing, and the two states differ.
TEST (DefaultManagerSkin, EveryToolbarToggleShowsAFaceInBothStates)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    OMViewsPersistent = 0;
    const auto savedSkinFile = defaultSkinFile.get();
    defaultSkinFile.set ("OE.sorvy");
    // The buttons take their pictures through the skin singleton, as in the program.
    auto* skins = SkinManager::getInstance();
    skins->clearDocuments();
    skins->clearResources();
    ASSERT_TRUE (skins->loadDefaultSkin());
    auto* widgets = skins->getSkinRoot() != nullptr ? skins->getSkinRoot()->getChildByName ("WIDGETS") : nullptr;
    ASSERT_NE (widgets, nullptr);

    // At the length the widget asks for on a bar 32 deep (or the given one).
    auto render = [] (const juce::XmlElement& widget, bool on, int length = 0)
    {
        Wyn_ViewportToolbarButton button (1, widget.getStringAttribute ("name"), &widget, ViewToolbarCodes::sizeCode ("SCALE_TO_WIDGET"), 0);
        int minimum = 0, maximum = 0;
        if (length == 0)
            button.getToolbarItemSizes (32, false, length, minimum, maximum);
        button.setSize (length, 32);
        button.setToggleState (on, juce::dontSendNotification);
        return button.createComponentSnapshot (button.getLocalBounds());
    };
    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // A face carries a mark: more than one colour where it is not transparent.
    auto marked = [] (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0)
                    colours.insert (c.getARGB());
        return colours.size() > 1;
    };

    int toggles = 0;
    for (auto* widget : widgets->getChildWithTagNameIterator ("WIDGET"))
    {
        if (widget->getStringAttribute ("type") != "TOGGLE_BUTTON")
            continue;
        ++toggles;
        juce::XmlElement bare (*widget);
        for (auto* attribute : { "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn", "disabledImage" })
            bare.removeAttribute (attribute);
        const auto name = widget->getStringAttribute ("name");
        const auto off = render (*widget, false), on = render (*widget, true);
        EXPECT_FALSE (same (off, render (bare, false, off.getWidth()))) << name << " is blank while off";
        EXPECT_FALSE (same (on, render (bare, true, on.getWidth()))) << name << " is blank while on";
        EXPECT_TRUE (marked (off) && marked (on)) << name;
        EXPECT_FALSE (same (off, on)) << name << " looks the same in both states";
    }
    EXPECT_GT (toggles, 0);

    skins->clearDocuments();
    skins->clearResources();
    defaultSkinFile.set (savedSkinFile);
    ModalRunner::setAnswerer ({});
}
