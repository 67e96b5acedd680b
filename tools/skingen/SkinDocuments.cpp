#include "SkinDocuments.h"
#include "ControlSkin.h"
#include "GridSkin.h"
#include "ManagerSkin.h"
#include "ToolbarSkin.h"
#include "ListSkin.h"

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
    return skin;
}

std::unique_ptr<juce::XmlElement> createViewSettingsXml()
{
    const auto& n = names();
    auto root = std::make_unique<juce::XmlElement> ("OMSKIN");
    root->setAttribute ("skin", n.viewArchive);

    // Title bars of the docking framework's frames and tabs. The colours are gradients in the
    // skin's "colour1,x1,y1,colour2,x2,y2" form.
    auto* titlebars = root->createNewChildElement ("TITLEBARS");
    {
        auto* tab = titlebars->createNewChildElement ("TITLEBAR");
        tab->setAttribute ("name", "DOCUMENT_TAB");
        tab->setAttribute ("font", n.fontBold);
        tab->setAttribute ("fontSize", 13);
        tab->setAttribute ("textColour", "FFE3E6EB");
        tab->setAttribute ("inactiveTextColour", "FF8D94A0");
        tab->setAttribute ("gradient", "FF2A2E36,0,0,FF1E2127,0,30");
        tab->setAttribute ("inactiveGradient", "FF1E2127,0,0,FF181A1F,0,30");
        tab->setAttribute ("accentColour", "FFE8A33D");

        auto* frame = titlebars->createNewChildElement ("TITLEBAR");
        frame->setAttribute ("name", "DOCUMENT_FRAME");
        frame->setAttribute ("font", n.fontRegular);
        frame->setAttribute ("fontSize", 12);
        frame->setAttribute ("textColour", "FFE3E6EB");
        frame->setAttribute ("gradient", "FF2A2E36,0,0,FF1E2127,0,24");
    }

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
    }

    // The asset manager's views, source tree, file-type icons and overlays.
    managerskin::addSections (*root);

    // The asset lists' look, viewports, conditions and swatches (after the tree's nodes).
    listskin::addSections (*root);

    // The asset views' toolbar set, toolbars and widgets.
    toolbarskin::addSections (*root);

    return root;
}
}
