#include "SkinDocuments.h"
#include "ControlSkin.h"
#include "GridSkin.h"
#include "LookAndFeelSkin.h"
#include "TunerSkin.h"
#include "ManagerSkin.h"
#include "ToolbarSkin.h"
#include "ListSkin.h"
#include "ManagerMenus.h"

namespace skindocs
{
const Names& names()
{
    static const Names n;
    return n;
}

std::unique_ptr<juce::XmlElement> createSkinXml()
{
    const auto& n = names();
    auto skin = std::make_unique<juce::XmlElement> ("SKIN");
    skin->setAttribute ("name", n.skinName);
    skin->setAttribute ("skin", n.skinArchive);
    skin->setAttribute ("version", "1.0");
    skin->setAttribute ("skinEngineVersion", "2");

    // The editor's sections (grid, control strip, tuner, widget styles, menus) are added here
    // by the parts of the program that read them.
    gridskin::addSections (*skin);
    controlskin::addSections (*skin);
    lafskin::addSkinSections (*skin);

    // The tuner panel and its display.
    tunerskin::addSection (*skin);
    return skin;
}

std::unique_ptr<juce::XmlElement> createViewSettingsXml()
{
    const auto& n = names();
    auto root = std::make_unique<juce::XmlElement> ("OMSKIN");
    root->setAttribute ("skin", n.viewArchive);

    // Title styles of the main windows, the other windows and the docking framework's tabs.
    lafskin::addTitleStyles (*root);

    auto* cursors = root->createNewChildElement ("CURSORS");
    const std::pair<const char*, juce::String> cursorEntries[] = { { "COPY", n.cursorCopy }, { "NORM", n.cursorNormal },
                                                                   { "SWAP", n.cursorSwap }, { "MOVE", n.cursorMove },
                                                                   { "NOOP", n.cursorNoop } };
    for (auto& [tag, image] : cursorEntries)
    {
        auto* c = cursors->createNewChildElement (tag);
        c->setAttribute ("image", image);
        c->setAttribute ("hotSpotX", 1);
        c->setAttribute ("hotSpotY", 1);
    }

    auto* views = root->createNewChildElement ("VIEWS");
    {
        auto* view = views->createNewChildElement ("VIEW");
        view->setAttribute ("name", "DEFAULT");
        view->setAttribute ("tab", "DOCUMENT_TAB");
        view->setAttribute ("background", "FF15171B");
        auto* titlebar = view->createNewChildElement ("TITLEBAR");
        titlebar->setAttribute ("tabDefaultWidth", 150);
        titlebar->setAttribute ("tabHeight", 30);
        titlebar->setAttribute ("titlebarHeight", 24);
        lafskin::linkDefaultView (*titlebar);
    }

    // The asset manager's views, source tree, file-type icons and overlays.
    managerskin::addSections (*root);

    // The asset lists' look, viewports, conditions and swatches (after the tree's nodes).
    listskin::addSections (*root);

    // The manager's menus and the conditions their items name (after the lists' conditions).
    managermenus::addSections (*root);

    // The asset views' toolbar set, toolbars and widgets.
    toolbarskin::addSections (*root);

    return root;
}
}
