#include "LookAndFeelSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"

namespace lafskin
{
namespace
{
    // One title style. The colours are ARGB text, the gradients "colour1,x1,y1,colour2,x2,y2".
    struct TitleStyleRow
    {
        const char* name;
        juce::String font;
        int fontSize;
        const char* gradientActive;
        const char* gradientInactive;
        const char* fontColorActive;
        const char* fontColorInactive;
        int textAlign;     // framework justification bits: 33 centred left
        int textOffsetX;
    };

    juce::XmlElement& addTitleStyleRow (juce::XmlElement& titlebars, const TitleStyleRow& s)
    {
        auto* e = titlebars.createNewChildElement ("TITLEBAR");
        e->setAttribute ("name", s.name);
        e->setAttribute ("font", s.font);
        e->setAttribute ("fontSize", s.fontSize);
        e->setAttribute ("gradientActive", s.gradientActive);
        e->setAttribute ("gradientInactive", s.gradientInactive);
        e->setAttribute ("fontColorActive", s.fontColorActive);
        e->setAttribute ("fontColorInactive", s.fontColorInactive);
        e->setAttribute ("fontUseContrast", 0);
        e->setAttribute ("textAlign", s.textAlign);
        e->setAttribute ("textOffsetX", s.textOffsetX);
        e->setAttribute ("textOffsetY", 0);
        return *e;
    }
}

const Names& names()
{
    static const Names n;
    return n;
}

void addSkinSections (juce::XmlElement& skin)
{
    const auto& n = skindocs::names();

    // Popup menus: the panels' dark grey, the text light, the highlighted item in the amber accent.
    auto* menu = skin.createNewChildElement ("MenuSkin");
    menu->setAttribute ("font", n.fontRegular);
    menu->setAttribute ("fontSize", 14);
    menu->setAttribute ("menuBorderColor", "FF3A3F49");
    menu->setAttribute ("itemBorderColor", "FF1E2127");
    menu->setAttribute ("itemHighlightedBorderColor", "FFA8701F");
    menu->setAttribute ("menuBackgroundColor", "FF1E2127");
    menu->setAttribute ("itemHighlightedColor", "FFE8A33D");
    menu->setAttribute ("fontColor", "FFE3E6EB");
    menu->setAttribute ("fontHeaderColor", "FF8D94A0");
    menu->setAttribute ("fontHighlightedColor", "FF15171B");

    auto* titlebar = skin.createNewChildElement ("TitlebarSkin");
    titlebar->setAttribute ("iconImage", names().titleIcon);
}

void addTitleStyles (juce::XmlElement& root)
{
    const auto& n = skindocs::names();
    const auto& own = names();
    root.setAttribute ("titlebar", own.mainStyle);

    auto* titlebars = root.createNewChildElement ("TITLEBARS");

    // The docking framework's tabs (their font also sizes the tabs).
    addTitleStyleRow (*titlebars, { own.tabStyle.toRawUTF8(), n.fontBold, 13, "FF2A2E36,0,0,FF1E2127,0,30",
                            "FF1E2127,0,0,FF181A1F,0,30", "FFE3E6EB", "FF8D94A0", 33, 0 });

    // Every window but the two main ones: frames, floating documents and dialogs.
    addTitleStyleRow (*titlebars, { own.windowStyle.toRawUTF8(), n.fontRegular, 12, "FF2A2E36,0,0,FF1E2127,0,24",
                            "FF1E2127,0,0,FF181A1F,0,24", "FFE3E6EB", "FF8D94A0", 33, 4 });

    // The main windows: the title, then the processor link's status in the accent colour.
    auto& main = addTitleStyleRow (*titlebars, { own.mainStyle.toRawUTF8(), n.fontBold, 13, "FF2A2E36,0,0,FF1E2127,0,26",
                                         "FF1E2127,0,0,FF181A1F,0,26", "FFE3E6EB", "FF8D94A0", 33, 4 });
    main.setAttribute ("baseColor", "FF15171B");
    main.setAttribute ("iconOffsetX", 0);
    main.setAttribute ("iconOffsetY", 0);
    main.setAttribute ("messageFont", n.fontRegular);
    main.setAttribute ("messageFontSize", 12);
    main.setAttribute ("messageFontColorActive", "FFE8A33D");
    main.setAttribute ("messageFontColorInactive", "FFA8701F");
    main.setAttribute ("messageFontUseContrast", 0);
    // The status is fitted without its leading blank: the offset keeps it apart from the title.
    main.setAttribute ("messageTextOffsetX", 4);
    main.setAttribute ("messageTextOffsetY", 0);
}

void linkDefaultView (juce::XmlElement& viewTitlebar)
{
    viewTitlebar.setAttribute ("titlebar", names().windowStyle);
    viewTitlebar.setAttribute ("tab", names().tabStyle);
}

std::vector<widgetart::NamedImage> drawPictures()
{
    // The title icon: an open ring with a dot, so that its turning shows while the link is busy.
    // It is drawn to sit in a 26-pixel title bar when placed 2 pixels left and up of (0, 0).
    const int size = 30;
    juce::Image icon (juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g (icon);
        const auto& pal = skinart::palette();
        const float cx = 15.0f, cy = 15.0f, r = 8.0f;

        juce::Path ring;
        ring.addCentredArc (cx, cy, r, r, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.35f, true);
        g.setColour (pal.accent);
        g.strokePath (ring, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (pal.text);
        g.fillEllipse (cx - 2.5f, cy - r - 2.5f, 5.0f, 5.0f);
        g.fillEllipse (cx - 2.0f, cy - 2.0f, 4.0f, 4.0f);
    }
    return { { names().titleIcon, icon } };
}
}
