#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The asset views' toolbars in "OM.sorvy": the DEFAULT view's toolbar set, the toolbars it
    lists (names of their own, apart from the set's), the widgets they hold (buttons that run
    manager commands and the search field) and the button pictures.                          */
namespace toolbarskin
{
    // Adds TOOLBARS (the set and the toolbar definitions) and WIDGETS to the root.
    void addSections (juce::XmlElement& root);

    // Every picture the widgets name.
    std::vector<widgetart::NamedImage> drawPictures();

    // The typeface the toggles' labels are drawn in.
    void setLabelTypeface (juce::Typeface::Ptr face);
}
