#include "ToolbarSkin.h"
#include "SkinArt.h"
#include <algorithm>

namespace toolbarskin
{
namespace
{
    // One widget of the toolbars: what the user sees and the command it runs.
    struct Widget
    {
        const char* name;
        const char* type;
        const char* text;
        const char* toolTip;
        const char* function;
        const char* arguments;
        const char* picture;   // stem of its pictures, or empty for a drawn button
    };

    // A toggle draws no text of its own: its pictures carry its label, in both states.
    bool isToggle (const Widget& w)   { return juce::String (w.type) == "TOGGLE_BUTTON"; }

    const Widget widgets[] = {
        { "BACK_BUTTON",        "IMAGE_BUTTON",  "Back",      "Previous place",                 "GO_BACK_HISTORY",    "", "back" },
        { "FORWARD_BUTTON",     "IMAGE_BUTTON",  "Forward",   "Next place",                     "GO_FORWARD_HISTORY", "", "forward" },
        { "UP_BUTTON",          "IMAGE_BUTTON",  "Up",        "Up one folder",                  "GO_UP_DIRECTORY",    "", "up" },
        { "REFRESH_BUTTON",     "TEXT_BUTTON",   "Refresh",   "Read the location again",        "REFRESH_VIEW",       "", "" },
        { "TREE_BUTTON",        "TOGGLE_BUTTON", "Tree",      "Show or hide the locations",     "TREE_PANEL_TOGGLE",  "", "tree" },
        { "MODE_BUTTON",        "TOGGLE_BUTTON", "Table",     "Table or list",                  "VIEW_MODE_TOGGLE",   "", "mode" },
        { "NEW_VIEW_BUTTON",    "TEXT_BUTTON",   "New View",  "Open this location in a new view", "NEW_VIEW_HERE",    "", "" },
        { "CUT_BUTTON",         "TEXT_BUTTON",   "Cut",       "Cut the selection",              "CUT_ASSETS",         "", "" },
        { "COPY_BUTTON",        "TEXT_BUTTON",   "Copy",      "Copy the selection",             "COPY_ASSETS",        "", "" },
        { "PASTE_BUTTON",       "TEXT_BUTTON",   "Paste",     "Paste at the selection",         "PASTE_ASSETS",       "", "" },
        { "UNDO_BUTTON",        "TEXT_BUTTON",   "Undo",      "Undo the last change",           "UNDO_DB_OPERATION",  "", "" },
        { "REDO_BUTTON",        "TEXT_BUTTON",   "Redo",      "Redo",                           "REDO_DB_OPERATION",  "", "" },
        { "GET_BANK_BUTTON",    "TEXT_BUTTON",   "Get Bank",  "Receive this bank from the processor", "DOWNLOAD_THIS_BANK", "", "" },
        { "SEND_BANK_BUTTON",   "TEXT_BUTTON",   "Send Bank", "Send this bank to the processor", "UPLOAD_THIS_BANK",  "", "" },
        { "SYNC_BUTTON",        "TEXT_BUTTON",   "Sync...",   "Sync and back up the processor's banks", "LAUNCH_SYNC_AND_BACKUP", "", "" },
        { "CANCEL_BUTTON",      "TEXT_BUTTON",   "Stop",      "Cancel the running transfer",    "CANCEL_TRANSFERS",   "", "" },
        { "SEARCH_FIELD_WIDGET", "TEXT_EDITOR_SINGLE_LINE", "", "Search the list",              "",                   "", "" },
        { "CLEAR_SEARCH_BUTTON", "TEXT_BUTTON",  "Clear",     "Clear the search",               "CLEAR_SEARCH_WIDGET", "SEARCH_FIELD_WIDGET", "" },
        { "WILDCARDS_BUTTON",   "TOGGLE_BUTTON", "*?",        "Wildcards in the search",        "TOGGLE_USE_WILDCARDS", "", "wildcards" },
        { "CASE_BUTTON",        "TOGGLE_BUTTON", "Aa",        "Case-sensitive search",          "TOGGLE_SEARCH_IS_CASE_SENSITIVE", "", "case" },
    };

    // The toolbars of the set, in order, and what each holds ("|" a separator, "~" a flexible
    // spacer, a number a fixed spacer of that many pixels, "AUTO" a half-depth spacer).
    struct Toolbar
    {
        const char* name;
        std::vector<const char*> items;
    };

    const Toolbar toolbars[] = {
        { "NAVIGATION_BAR", { "BACK_BUTTON", "FORWARD_BUTTON", "UP_BUTTON", "AUTO", "REFRESH_BUTTON", "|" } },
        { "VIEW_BAR",       { "TREE_BUTTON", "MODE_BUTTON", "4", "NEW_VIEW_BUTTON", "|" } },
        { "EDIT_BAR",       { "CUT_BUTTON", "COPY_BUTTON", "PASTE_BUTTON", "AUTO", "UNDO_BUTTON", "REDO_BUTTON", "|" } },
        { "TRANSFER_BAR",   { "GET_BANK_BUTTON", "SEND_BANK_BUTTON", "SYNC_BUTTON", "CANCEL_BUTTON", "|" } },
        { "SEARCH_BAR",     { "~", "SEARCH_FIELD_WIDGET", "4", "CLEAR_SEARCH_BUTTON", "WILDCARDS_BUTTON", "CASE_BUTTON" } },
    };

    juce::String pictureName (const juce::String& stem, const juce::String& state)
    {
        return "om/toolbar-" + stem + "-" + state + ".png";
    }

    const char* const pictureStates[] = { "up", "over", "down", "disabled" };
    const char* const toggleStates[] = { "up", "over", "down", "disabled", "up-on", "over-on", "down-on" };

    juce::Typeface::Ptr labelFace;

    // A toggle's face: its label in a frame, lit in amber while the toggle is on.
    juce::Image drawToggleFace (const juce::String& label, const juce::String& state)
    {
        const auto& colours = skinart::palette();
        const auto font = labelFace != nullptr ? juce::Font (labelFace).withHeight (13.0f) : juce::Font (13.0f);
        const int width = juce::jmax (28, font.getStringWidth (label) + 14);
        juce::Image image (juce::Image::ARGB, width, 24, true);
        juce::Graphics g (image);
        const bool on = state.endsWith ("-on");
        const auto frame = juce::Rectangle<float> (0.5f, 2.5f, (float) width - 1.0f, 19.0f);

        auto fill = on ? colours.accent : colours.panel;
        if (state.startsWith ("over"))
            fill = fill.brighter (0.25f);
        else if (state.startsWith ("down"))
            fill = on ? colours.accentDark : colours.panelLight;
        g.setColour (state == "disabled" ? fill.withAlpha (0.4f) : fill);
        g.fillRoundedRectangle (frame, 4.0f);
        g.setColour (on ? colours.accentDark : colours.edge);
        g.drawRoundedRectangle (frame, 4.0f, 1.0f);

        const auto ink = on ? colours.background : colours.text;
        g.setColour (state == "disabled" ? colours.textDim.withAlpha (0.6f) : ink);
        g.setFont (font);
        g.drawText (label, image.getBounds(), juce::Justification::centred, false);
        return image;
    }

    juce::Image drawArrow (const juce::String& stem, const juce::String& state)
    {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        const auto base = juce::Colour (0xffe3e6eb);
        const auto colour = state == "over" ? base.brighter (0.3f) : state == "down" ? base.darker (0.3f)
                          : state == "disabled" ? base.withAlpha (0.35f) : base;
        if (state == "down")
        {
            g.setColour (juce::Colour (0x40ffffff));
            g.fillRoundedRectangle (1.0f, 1.0f, 22.0f, 22.0f, 4.0f);
        }
        juce::Path arrow;
        arrow.addArrow ({ 19.0f, 12.0f, 5.0f, 12.0f }, 3.0f, 10.0f, 7.0f);
        const float angle = stem == "back" ? 0.0f : stem == "forward" ? juce::MathConstants<float>::pi
                                                                      : juce::MathConstants<float>::halfPi;
        arrow.applyTransform (juce::AffineTransform::rotation (angle, 12.0f, 12.0f));
        g.setColour (colour);
        g.fillPath (arrow);
        return image;
    }
}

void addSections (juce::XmlElement& root)
{
    // The set the DEFAULT view names; the toolbar definitions carry names of their own, as a
    // toolbar is looked up by the first TOOLBAR of its name.
    auto* bars = root.createNewChildElement ("TOOLBARS");
    auto* set = bars->createNewChildElement ("TOOLBAR");
    set->setAttribute ("name", "DEFAULT");
    for (const auto& t : toolbars)
        set->createNewChildElement ("TOOLBAR")->setAttribute ("toolbar", t.name);

    for (const auto& t : toolbars)
    {
        auto* bar = bars->createNewChildElement ("TOOLBAR");
        bar->setAttribute ("name", t.name);
        for (const juce::String item : t.items)
        {
            juce::XmlElement* e = nullptr;
            if (item == "|")
                e = bar->createNewChildElement ("SEPARATOR");
            else if (item == "~")
                e = bar->createNewChildElement ("FLEXIBLE_SPACER");
            else if (item == "AUTO" || item.containsOnly ("0123456789"))
                (e = bar->createNewChildElement ("SPACER"))->setAttribute ("widgetSize", item);
            else
            {
                e = bar->createNewChildElement ("WIDGET");
                e->setAttribute ("widget", item);
                // A toggle's face is wider than the bar is deep: the item takes the face's width.
                const bool toggle = std::any_of (std::begin (widgets), std::end (widgets),
                                                 [&] (const Widget& w) { return item == w.name && isToggle (w); });
                e->setAttribute ("widgetSize", item == "SEARCH_FIELD_WIDGET" ? "120,400" : toggle ? "SCALE_TO_WIDGET" : "AUTO");
            }
            e->setAttribute ("widgetAlign", "CENTER");
        }
    }

    auto* list = root.createNewChildElement ("WIDGETS");
    for (const auto& w : widgets)
    {
        auto* e = list->createNewChildElement ("WIDGET");
        e->setAttribute ("name", w.name);
        e->setAttribute ("type", w.type);
        e->setAttribute ("text", w.text);
        e->setAttribute ("toolTip", w.toolTip);
        const juce::String stem (w.picture);
        // A picture button shows its pressed picture while on; a toggle has lit pictures of its own.
        const char* const attributes[][3] = { { "upImage", "up", "up" }, { "overImage", "over", "over" },
                                              { "downImage", "down", "down" }, { "upImageOn", "down", "up-on" },
                                              { "overImageOn", "down", "over-on" }, { "downImageOn", "down", "down-on" },
                                              { "disabledImage", "disabled", "disabled" } };
        for (auto& [attribute, state, toggleState] : attributes)
            e->setAttribute (attribute, stem.isEmpty() ? juce::String() : pictureName (stem, isToggle (w) ? toggleState : state));
        e->setAttribute ("fontFace", skindocs::names().fontRegular);
        e->setAttribute ("fontSize", 13);
        e->setAttribute ("fontColor", "FF15171B");
        e->setAttribute ("function", w.function);
        e->setAttribute ("arguments", w.arguments);
    }
}

std::vector<widgetart::NamedImage> drawPictures()
{
    std::vector<widgetart::NamedImage> pictures;
    for (const auto& w : widgets)
    {
        if (juce::String (w.picture).isEmpty())
            continue;
        if (isToggle (w))
            for (auto* state : toggleStates)
                pictures.push_back ({ pictureName (w.picture, state), drawToggleFace (w.text, state) });
        else
            for (auto* state : pictureStates)
                pictures.push_back ({ pictureName (w.picture, state), drawArrow (w.picture, state) });
    }
    return pictures;
}

void setLabelTypeface (juce::Typeface::Ptr face)
{
    labelFace = face;
}
}
