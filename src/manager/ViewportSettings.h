#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The VIEWPORTS part of a view settings document: which columns a location shows, how wide,
    sorted by what and which asset types it lists.                                            */
namespace ViewportSettings
{
    // The first VIEWPORTS child of the document, null when none.
    juce::XmlElement* getViewports (juce::XmlElement* document);
    // The first VIEWPORT of exactly that name, null when none.
    juce::XmlElement* findViewport (juce::XmlElement* document, const juce::String& name);

    // The OR of the type flags of a comma-separated filter, each item trimmed.
    int getFilterMask (const juce::String& filter);
    // An empty filter lists nothing; ANY alone lists everything; else the type must be in it.
    bool filterPasses (const juce::String& filter, int assetType);

    /*  Writes the header's current columns over the node's VIEWPORT (in the table mode) and the
        node's mode. A column the user showed or hid against its stored rule is written under
        the condition "DETAILVIEW". A view the user saved keeps its own layout. False when
        nothing was written.                                                                 */
    bool write (juce::XmlElement* document, juce::XmlElement* node, juce::TableHeaderComponent& header,
                int sortColumnId, bool sortForward, int mode, bool isBank);
}
