#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  How the settings dialogs and the small dialogs are shown and how their contents end them.
    The opener keeps the content on its own stack and shows it through the modal runner in one
    frame (light grey, Escape and the close button end it with 0, not resizable); the content
    ends its dialog with a result through closeEnclosingDialog, whatever button it offers.   */
struct DialogFrame
{
    // The frame's background, ARGB ff d3 d3 d3.
    static juce::Colour background();

    // Shows content (not owned) synchronously, centred on centreAround (on the screen when null),
    // and returns the result the content closed it with (0 for Escape and the close button).
    static int showModal (const juce::String& title, juce::Component& content, juce::Component* centreAround);

    // Ends the modal dialog window that encloses content with result. Does nothing and returns
    // false when content is not inside a dialog window.
    static bool closeEnclosingDialog (juce::Component& content, int result);
};
