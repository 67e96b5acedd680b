#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/*  The editor pages of one effect variant, as the configuration's EffectLayouts carries them:
    controls are dealt into rows of a page layout's grid, page after page, the way the page
    factory places them (a row's running x moves one spacing per control, menus a little more).  */
namespace editorpages
{
    // The grid a page layout holds, in spacing units: the first page of a variant gives its right
    // part (mixerColumns) to the mixer section.
    struct Grid
    {
        juce::String key;           // the layout key the pages name
        double columns = 8;
        int rows = 2;
        double mixerColumns = 3;
        int mixerRows = 2;
    };

    struct Control
    {
        juce::String type, label, parameterName, secondary;  // secondary: the low word of a 16-bit knob
        double advance = 1;     // how far the page factory moves the row's x, in spacings
        double width = 1;       // how much of the row the widget covers, in spacings
    };

    // The advance and width of a control type; a widget wider than its advance ends its row.
    Control makeControl (const juce::String& type, const juce::String& label, const juce::String& parameterName);

    struct Group
    {
        juce::String name;      // the tab the model's own page gives; empty: named by what its pages hold
        std::vector<Control> controls;
    };

    struct Variant
    {
        juce::String name;
        std::vector<Group> groups;
        std::vector<Control> mixer;
    };

    // Writes the variant's pages under `variant`; the monitor (empty: none) goes on every page.
    void writePages (juce::XmlElement& variant, const Variant& plan, const Grid& grid, const juce::String& monitor);
}
