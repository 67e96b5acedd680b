#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the settings pages share: their labels (15-point plain, not editable, vertically
    centred) and the lookup of a page's controls by component id, which tests use too.       */
namespace SettingsPageStyle
{
    void styleLabel (juce::Label& label, const juce::String& text,
                     juce::Justification justification = juce::Justification::centredLeft);

    // A toggle in a radio group, listened to by the page.
    void setUpToggle (juce::ToggleButton& toggle, const juce::String& id, bool on, juce::Button::Listener& page,
                      int radioGroup = 0);

    // The first component with that id at any depth below root, or null.
    juce::Component* findById (juce::Component& root, const juce::String& id);
}
