#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The effect editor's part of the skin: one EffectLayout per effect type (the selector bar's
    look, the tabs' origin and the page layout keys), the PageLayouts the keys name, and the
    WidgetStyles the pages and the modifier dialog build their widgets from, with the pictures
    only the editor uses (bar, page backgrounds, graph screen, meters, one icon per type).

    The panel is 1024 x 256; the selector bar holds the left part up to barWidth, the pages the
    rest. The page grids here are the ones the configuration generator deals controls into
    (tools/configgen/model_input.xml, PageGrid).                                             */
namespace editorskin
{
    struct Geometry
    {
        int panelWidth = 1024, panelHeight = 256;
        int barWidth = 212;                 // the selector bar's part of the panel
        int pageX = 216;                    // where the page backgrounds start
        int columnsX = 220, rowsY = 36;     // the parameters' origin
        int spacingX = 100, spacingY = 108;
        int plainColumns = 8, graphColumns = 6, mixerColumns = 3;
        int tabY = 6, tabSpacingX = 90;
        int monitorWidth = 196, monitorHeight = 212;
        int iconSize = 48;
    };

    const Geometry& geometry();

    // The effect type names the shipped configurations' pools use, read from the configuration
    // generator's input (its Type elements), and "Dummy" for no effect.
    juce::StringArray readTypeNames (const juce::File& modelInput);

    // The editor's pictures, under the names its sections give them; the icons' initials are set
    // in the bold typeface.
    std::vector<widgetart::NamedImage> drawEditorArt (const juce::StringArray& typeNames, juce::Typeface::Ptr bold);

    // Adds EffectLayouts, PageLayouts and WidgetStyles to the skin's root.
    void addEditorSections (juce::XmlElement& skin, const juce::StringArray& typeNames);

    // The archive name of a type's icon.
    juce::String iconName (const juce::String& typeName);
}
