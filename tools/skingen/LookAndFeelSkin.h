#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/*  What the program's look-and-feel reads: the skin's popup-menu section ("MenuSkin") and the
    main windows' title icon ("TitlebarSkin"), and the view settings' title styles (TITLEBARS)
    with the root's and the DEFAULT view's links to them. The title icon is a picture of its own,
    named by nothing else: the look-and-feel greys it in place.                              */
namespace lafskin
{
    struct Names
    {
        juce::String titleIcon   = "titlebar_icon.png";
        juce::String mainStyle   = "MAIN_FRAME";
        juce::String windowStyle = "DOCUMENT_FRAME";
        juce::String tabStyle    = "DOCUMENT_TAB";
    };
    const Names& names();

    void addSkinSections (juce::XmlElement& skin);
    // TITLEBARS and the root's "titlebar" attribute naming the main style.
    void addTitleStyles (juce::XmlElement& viewSettingsRoot);
    // The DEFAULT view's TITLEBAR child: the styles of other windows' title bars and of the tabs.
    void linkDefaultView (juce::XmlElement& viewTitlebar);

    std::vector<widgetart::NamedImage> drawPictures();
}
