#pragma once

#include "SkinDocuments.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/*  The widgets' pictures: knobs, sliders, toggles, menu fields and buttons, meters, LEDs, tabs and
    the graph frames, each under the archive name the Names table gives it.                      */
namespace widgetart
{
    struct NamedImage
    {
        juce::String name;
        juce::Image image;
    };

    std::vector<NamedImage> drawWidgetKit (const skindocs::Names::WidgetImages& names);
}
