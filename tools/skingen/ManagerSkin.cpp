#include "ManagerSkin.h"
#include "GridSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"
#include "../configgen/ModelTables.h"
#include <set>

namespace managerskin
{
namespace
{
    using juce::Colour;

    // One asset kind's icons: its picture and the colour the picture is drawn in.
    struct TypeIcons
    {
        const char* name;
        const char* stem;
        juce::uint32 colour;
    };

    const TypeIcons typeIcons[] = {
        { "BANK", "bank", 0xffe8a33d },       { "PRESET", "preset", 0xff5dade2 },   { "EFFECT", "effect", 0xff58d68d },
        { "CAB", "cab", 0xffc0392b },         { "FILE", "file", 0xffaab2bd },       { "FOLDER", "folder", 0xffd4ac0d },
        { "FAVORITE", "favorite", 0xfff5b041 }, { "DRIVE", "drive", 0xff95a5a6 },   { "CDROM", "cdrom", 0xffbdc3c7 },
        { "REMOVABLE", "removable", 0xff7fb3d5 }, { "ANY", "any", 0xffaab2bd }
    };

    juce::String iconName (const juce::String& stem, const juce::String& variant = {})
    {
        return "om/icon-" + stem + (variant.isNotEmpty() ? "-" + variant : juce::String()) + ".png";
    }

    const juce::String effectEdited = iconName ("effect", "edited"), effectUnknown = iconName ("effect", "unknown");
    juce::String effectIcon (int id)   { return iconName ("effect-" + juce::String (id)); }

    // The tree's own pictures and the fixed ones the manager names.
    const juce::String openedImage = "om/tree-opened.png", closedImage = "om/tree-closed.png";
    const juce::String overlayNoop = "om/overlay-noop.png", overlayOrvo2 = "om/overlay-orvo2.png";
    const char* const fixedImages[] = { "pane-gripper.png", "keepers.png", "keepers_off.png", "frame-resize.png" };

    // A location node of the tree configuration.
    juce::XmlElement* addNode (juce::XmlElement& parent, const juce::String& name, const juce::String& function,
                               const juce::String& icon, const juce::String& fileFilter, bool open = false)
    {
        auto* node = parent.createNewChildElement ("NODE");
        node->setAttribute ("name", name);
        node->setAttribute ("type", "xmlNode");
        node->setAttribute ("openByDefault", open ? "true" : "false");
        node->setAttribute ("function", function);
        node->setAttribute ("icon", icon);
        node->setAttribute ("viewport", "DEFAULT");
        node->setAttribute ("bankEditViewport", "DEFAULT");
        node->setAttribute ("fileFilter", fileFilter);
        node->setAttribute ("defaultViewportMode", "TABLEVIEW");
        node->setAttribute ("nodeContextMenu", "NODE_MENU");
        node->setAttribute ("assetContextMenu", "ASSET_MENU");
        return node;
    }

    //==============================================================================
    juce::Image blank (int w, int h)   { return juce::Image (juce::Image::ARGB, w, h, true); }

    // A kind's picture on 16 by 16: a shape of its own in its colour.
    juce::Image drawTypeIcon (const juce::String& stem, Colour colour, const juce::String& variant)
    {
        auto image = blank (16, 16);
        juce::Graphics g (image);
        const auto edge = colour.darker (0.6f);
        g.setColour (colour);

        if (stem == "folder" || stem == "any")
        {
            g.fillRoundedRectangle (1.0f, 3.0f, 6.0f, 3.0f, 1.0f);
            g.fillRoundedRectangle (1.0f, 5.0f, 14.0f, 9.0f, 1.5f);
        }
        else if (stem == "bank")
        {
            for (int i = 0; i < 3; ++i)
                g.fillRect (2 + i, 3 + i * 4, 12 - 2 * i, 3);
        }
        else if (stem == "cab")
        {
            g.fillRoundedRectangle (2.0f, 2.0f, 12.0f, 12.0f, 2.0f);
            g.setColour (edge);
            g.fillEllipse (5.0f, 5.0f, 6.0f, 6.0f);
        }
        else if (stem == "drive" || stem == "cdrom" || stem == "removable")
        {
            if (stem == "cdrom")
            {
                g.fillEllipse (1.0f, 1.0f, 14.0f, 14.0f);
                g.setColour (edge);
                g.fillEllipse (6.0f, 6.0f, 4.0f, 4.0f);
            }
            else
            {
                g.fillRoundedRectangle (1.0f, stem == "drive" ? 5.0f : 3.0f, 14.0f, stem == "drive" ? 7.0f : 10.0f, 1.5f);
                g.setColour (edge);
                g.fillRect (11, 9, 2, 2);
            }
        }
        else if (stem == "favorite")
        {
            juce::Path star;
            star.addStar ({ 8.0f, 8.5f }, 5, 3.0f, 7.5f);
            g.fillPath (star);
        }
        else
        {
            // Presets, effects and plain files: a page, an effect's page with a dot.
            juce::Path page;
            page.startNewSubPath (3.0f, 1.0f);
            page.lineTo (10.0f, 1.0f);
            page.lineTo (13.0f, 4.0f);
            page.lineTo (13.0f, 15.0f);
            page.lineTo (3.0f, 15.0f);
            page.closeSubPath();
            g.fillPath (page);
            g.setColour (edge);
            if (stem.startsWith ("effect"))
                g.fillEllipse (5.0f, 6.0f, 6.0f, 6.0f);
            else
                for (int y = 6; y <= 12; y += 3)
                    g.fillRect (5, y, 6, 1);
        }

        // An edited asset carries a mark in the corner; one of unknown contents is faded.
        if (variant == "edited")
        {
            g.setColour (skinart::palette().warning);
            g.fillEllipse (10.0f, 0.0f, 6.0f, 6.0f);
        }
        else if (variant == "unknown")
        {
            image.multiplyAllAlphas (0.45f);
        }
        return image;
    }

    /*  An effect's picture: a small block in the colour of its family and the first two letters
        of its short name, as its block on the grid wears them; the shunts' a line across.     */
    juce::Image drawEffectIcon (int id)
    {
        auto image = blank (16, 16);
        juce::Graphics g (image);
        const auto& pal = skinart::palette();
        if (id >= 200)
        {
            g.setColour (pal.accent);
            g.fillRect (1, 7, 14, 3);
            return image;
        }
        const auto tag = gridskin::effectTagOf (id);
        const auto body = gridskin::familyColourOf (tag).darker (0.2f);
        g.setGradientFill (juce::ColourGradient (body.brighter (0.25f), 0.0f, 0.0f, body.darker (0.3f), 0.0f, 16.0f, false));
        g.fillRoundedRectangle (0.5f, 1.5f, 15.0f, 13.0f, 2.5f);
        g.setColour (pal.text);
        g.setFont (juce::Font (10.0f, juce::Font::bold));
        g.drawText (tag.substring (0, 2), juce::Rectangle<int> (0, 1, 16, 14), juce::Justification::centred, false);
        return image;
    }

    juce::Image drawTreeButton (bool open)
    {
        auto image = blank (11, 11);
        juce::Graphics g (image);
        const auto& p = skinart::palette();
        g.setColour (p.panelLight);
        g.fillRoundedRectangle (0.5f, 0.5f, 10.0f, 10.0f, 2.0f);
        g.setColour (p.text);
        g.fillRect (3, 5, 5, 1);
        if (! open)
            g.fillRect (5, 3, 1, 5);
        return image;
    }

    juce::Image drawOverlay (Colour colour)
    {
        auto image = blank (16, 16);
        juce::Graphics g (image);
        g.setColour (colour);
        g.drawLine (1.0f, 15.0f, 15.0f, 1.0f, 2.0f);
        g.drawEllipse (9.0f, 9.0f, 6.0f, 6.0f, 1.5f);
        return image;
    }

    juce::Image drawFixed (const juce::String& name)
    {
        const auto& p = skinart::palette();
        if (name == "pane-gripper.png")
        {
            auto image = blank (4, 24);
            juce::Graphics g (image);
            g.setColour (p.textDim);
            for (int y = 2; y < 24; y += 4)
                g.fillRect (1, y, 2, 2);
            return image;
        }
        if (name == "frame-resize.png")
        {
            auto image = blank (12, 12);
            juce::Graphics g (image);
            g.setColour (p.textDim);
            for (int i = 0; i < 3; ++i)
                g.drawLine (11.0f - 4.0f * (float) i, 11.0f, 11.0f, 11.0f - 4.0f * (float) i, 1.0f);
            return image;
        }
        // The keeper mark: filled when on, an outline when off.
        auto image = blank (16, 16);
        juce::Graphics g (image);
        g.setColour (p.accent);
        juce::Path heart;
        heart.addStar ({ 8.0f, 8.5f }, 5, 3.0f, 7.0f);
        if (name == "keepers.png")
            g.fillPath (heart);
        else
            g.strokePath (heart, juce::PathStrokeType (1.2f));
        return image;
    }
}

std::vector<int> effectIconIds()
{
    std::set<int> ids;
    for (const auto* tables : { &gridskin::firstTables(), &gridskin::secondTables() })
        for (auto& instance : tables->instances)
            if (instance.id > 0 && instance.id < 200)
                ids.insert (instance.id);
    std::vector<int> result (ids.begin(), ids.end());
    result.push_back (200);
    return result;
}

void addSections (juce::XmlElement& root)
{
    // The root's `titlebar` (the main windows' title style) is the look-and-feel's section's.

    // The DEFAULT view: where it starts, its colour and its panels.
    if (auto* views = root.getChildByName ("VIEWS"))
    {
        if (auto* view = views->getChildByAttribute ("name", "DEFAULT"))
        {
            view->setAttribute ("baseColor", "FF3A3F47");
            view->setAttribute ("defaultTreeNode", "KESTRIX_BANKA");
            view->setAttribute ("defaultViewPath", "KESTRIX_BANKA");
            view->setAttribute ("defaultViewport", "DEFAULT");
            view->setAttribute ("defaultViewportMode", "TABLEVIEW");
            view->setAttribute ("defaultTreeNodeOpen", "true");

            auto* tree = view->createNewChildElement ("TREEPANEL");
            tree->setAttribute ("treeview", "LOCATIONS");
            tree->setAttribute ("collapsed", "false");
            tree->setAttribute ("defaultWidth", 220);

            auto* info = view->createNewChildElement ("INFOPANEL");
            info->setAttribute ("collapsed", "true");
            info->setAttribute ("defaultWidth", 180);

            auto* toolbars = view->createNewChildElement ("TOOLBARS");
            toolbars->setAttribute ("toolbar", "DEFAULT");
            toolbars->setAttribute ("defaultDepth", 32);
            toolbars->setAttribute ("wrapToolbars", "true");
        }
    }

    // The source tree: its look, then the locations.
    auto* trees = root.createNewChildElement ("TREEVIEWS");
    trees->setAttribute ("font", skindocs::names().fontRegular);
    trees->setAttribute ("fontSize", 13);
    trees->setAttribute ("fontColor", "FFE3E6EB");
    trees->setAttribute ("fontUseContrast", 0);
    trees->setAttribute ("rowHeight", 20);
    trees->setAttribute ("indentRoot", 2);
    trees->setAttribute ("indentChildren", 16);
    trees->setAttribute ("textOffsetX", 22);
    trees->setAttribute ("textOffsetY", 3);
    trees->setAttribute ("iconOffsetX", 2);
    trees->setAttribute ("iconOffsetY", 2);
    trees->setAttribute ("openedImage", openedImage);
    trees->setAttribute ("closedImage", closedImage);
    trees->setAttribute ("panelColorOffset", -0.3);
    trees->setAttribute ("lineColorOffset", 0.6);
    trees->setAttribute ("targetSelectedColorOffset", -0.3);
    trees->setAttribute ("targetActiveColorOffset", 1.0);

    auto* tree = trees->createNewChildElement ("TREEVIEW");
    tree->setAttribute ("name", "LOCATIONS");
    // The locations as a table: each group's node, then the nodes below it. A group lists no
    // folder of its own (its filter is empty); "Orvo-Edit" starts open.
    struct Location { const char* name; const char* function; const char* icon; const char* filter; };
    struct Group { Location group; std::vector<Location> children; };
    const char* const all = "FOLDER,BANK,PRESET,EFFECT,CAB";
    const Group groups[] = {
        { { "Orvo-Edit", "ORVOEDIT_ROOT", "folder", "" },
          { { "Banks", "ORVOEDIT_BANKS", "bank", "BANK,FOLDER" }, { "Presets", "ORVOEDIT_PRESETS", "preset", "PRESET,FOLDER" },
            { "Effects", "ORVOEDIT_EFFECTS", "effect", "EFFECT,FOLDER" }, { "Cabs", "ORVOEDIT_CABS", "cab", "CAB,FOLDER" } } },
        { { "Kestrix", "KESTRIX_ROOT", "drive", "" },
          { { "Bank A", "KESTRIX_BANKA", "bank", "PRESET" }, { "Bank B", "KESTRIX_BANKB", "bank", "PRESET" },
            { "Bank C", "KESTRIX_BANKC", "bank", "PRESET" }, { "Cabs", "KESTRIX_CABS", "cab", "CAB" } } },
        { { "Utilities", "UTILITIES_ROOT", "folder", "" },
          { { "Cache", "UTILITIES_CACHE", "folder", "*.*" }, { "Backups", "UTILITIES_BACKUPS", "folder", "BANK,PRESET,FOLDER" },
            { "Limbo", "UTILITIES_LIMBO", "folder", "BANK,PRESET,EFFECT,CAB,FOLDER" },
            { "Snapshots", "UTILITIES_SNAPSHOTS", "folder", "BANK,PRESET,FOLDER" },
            { "Favorites", "UTILITIES_FAVORITES", "favorite", "FOLDER" } } },
        { { "Orvo-Change", "ORVOCHANGE_ROOT", "folder", "" },
          { { "Presets", "ORVOCHANGE_PRESETS", "preset", "PRESET,FOLDER" }, { "Cabs", "ORVOCHANGE_CABS", "cab", "CAB,FOLDER" },
            { "Effects", "ORVOCHANGE_EFFECTS", "effect", "EFFECT,FOLDER" } } },
        { { "Keepers", "KEEPERS_ROOT", nullptr, "" },
          { { "Presets", "KEEPERS_PRESETS", "preset", "PRESET,FOLDER" }, { "Cabs", "KEEPERS_CABS", "cab", "CAB,FOLDER" },
            { "Effects", "KEEPERS_EFFECTS", "effect", "EFFECT,FOLDER" } } },
        { { "COMPUTER", "COMPUTER_ROOT", "drive", "" },
          { { "Workspace", "COMPUTER_WORKSPACE", "folder", all }, { "Desktop", "COMPUTER_DESKTOP", "folder", all },
            { "Documents", "COMPUTER_DOCUMENTS", "folder", all }, { "Drives", "COMPUTER_ROOT_DRIVES", "drive", all } } },
    };
    // A location's icon is its kind's; the keepers' group has the keeper mark.
    auto iconOf = [] (const Location& l) { return l.icon != nullptr ? iconName (l.icon) : juce::String ("keepers.png"); };
    for (const auto& g : groups)
    {
        auto* node = addNode (*tree, g.group.name, g.group.function, iconOf (g.group), g.group.filter,
                              juce::String (g.group.function) == "ORVOEDIT_ROOT");
        for (const auto& child : g.children)
            addNode (*node, child.name, child.function, iconOf (child), child.filter);
    }

    // The icons of each kind of asset, and of each effect by id.
    auto* types = root.createNewChildElement ("FILETYPES");
    for (auto& t : typeIcons)
    {
        auto* type = types->createNewChildElement ("TYPE");
        type->setAttribute ("name", t.name);
        type->setAttribute ("icon", iconName (t.stem));
        type->setAttribute ("iconEdited", iconName (t.stem, "edited"));
        type->setAttribute ("iconUnknown", iconName (t.stem, "unknown"));

        if (juce::String (t.name) == "EFFECT")
            for (auto id : effectIconIds())
            {
                auto* byId = type->createNewChildElement ("TYPE");
                byId->setAttribute ("id", id);
                byId->setAttribute ("icon", effectIcon (id));
                byId->setAttribute ("iconEdited", effectEdited);
                byId->setAttribute ("iconUnknown", effectUnknown);
            }
    }

    auto* overlays = root.createNewChildElement ("ICONOVERLAYS");
    overlays->createNewChildElement ("NOOP")->setAttribute ("image", overlayNoop);
    overlays->createNewChildElement ("ORVO2")->setAttribute ("image", overlayOrvo2);
}

std::vector<widgetart::NamedImage> drawPictures()
{
    std::vector<widgetart::NamedImage> art;
    for (auto& t : typeIcons)
        for (const juce::String variant : { "", "edited", "unknown" })
            art.push_back ({ iconName (t.stem, variant), drawTypeIcon (t.stem, Colour (t.colour), variant) });

    for (auto id : effectIconIds())
        art.push_back ({ effectIcon (id), drawEffectIcon (id) });

    art.push_back ({ openedImage, drawTreeButton (true) });
    art.push_back ({ closedImage, drawTreeButton (false) });
    art.push_back ({ overlayNoop, drawOverlay (skinart::palette().warning) });
    art.push_back ({ overlayOrvo2, drawOverlay (skinart::palette().accent) });
    for (auto* name : fixedImages)
        art.push_back ({ name, drawFixed (name) });
    return art;
}
}
