#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The asset lists' part of the view settings "OM.sorvy": the list's look (VIEWPORTS), one
    viewport per kind of location with its columns, the conditions the columns name, the
    footer's colour swatches, and the pictures the list and footer load by name.            */
namespace listskin
{
    // Adds VIEWPORTS, CONDITIONS and SWATCHES to the root, and names each location's viewports
    // on the tree's NODEs (made before this is called).
    void addSections (juce::XmlElement& root);

    std::vector<widgetart::NamedImage> drawPictures();

    // The fields a table may show, in the DEFAULT viewport's order.
    juce::StringArray tableFields();
}
