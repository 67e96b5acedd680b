#include "dialogs/SettingsPageStyle.h"

void SettingsPageStyle::styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
}

void SettingsPageStyle::setUpToggle (juce::ToggleButton& toggle, const juce::String& id, bool on,
                                     juce::Button::Listener& page, int radioGroup)
{
    toggle.setComponentID (id);
    if (radioGroup != 0)
        toggle.setRadioGroupId (radioGroup, juce::dontSendNotification);
    toggle.setToggleState (on, juce::dontSendNotification);
    toggle.addListener (&page);
}

juce::Component* SettingsPageStyle::findById (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}
