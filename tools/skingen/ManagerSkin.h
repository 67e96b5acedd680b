#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The asset manager's part of the view settings "OM.sorvy": the DEFAULT view's panels, the
    source tree's look and node templates (every library location), the file-type icons and the
    icon overlays, and the pictures they name.                                                  */
namespace managerskin
{
    // Adds to the root (OMSKIN) and completes its VIEWS/VIEW "DEFAULT".
    void addSections (juce::XmlElement& root);

    // Every image the sections above name, plus the fixed ones the manager loads by name.
    std::vector<widgetart::NamedImage> drawPictures();

    // The effect ids that get an icon of their own (every pool instance of both generations),
    // then 200 for the shunts.
    std::vector<int> effectIconIds();
}
