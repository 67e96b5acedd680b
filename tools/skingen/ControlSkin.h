#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/*  The control strip's skin: the "ControlUnitSkin" (1024 x 128) and "ControlUnitSkinCollapsed"
    (1024 x 64) sections with one Widget per name the strip reads, and the pictures they name
    (buttons in their states, the preset display and its menu button, field backgrounds). The
    LEDs and meters use the widget kit's pictures. One table places every widget; the table is
    checked for overlaps when the sections are made.                                          */
namespace controlskin
{
    struct Place
    {
        const char* name;
        int x, y, w, h;
    };

    // Every widget of the expanded strip with its rectangle (the size its pictures are drawn at).
    const std::vector<Place>& expandedLayout();
    // The collapsed strip's widgets (positions only; their sizes are those of the expanded ones).
    const std::vector<Place>& collapsedLayout();

    void addSections (juce::XmlElement& skin);
    // The typeface the buttons' labels are drawn in.
    void setLabelTypeface (juce::Typeface::Ptr face);
    std::vector<widgetart::NamedImage> drawPictures();
}
