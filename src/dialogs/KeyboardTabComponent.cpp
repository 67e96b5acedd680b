#include "dialogs/KeyboardTabComponent.h"
#include "dialogs/SettingsPageParts.h"

KeyboardTabComponent::KeyboardTabComponent()
{
    setName ("KeyboardTabComponent");
    group = SettingsPageParts::makeGroup ("Keyboard Shortcuts");
    addAndMakeVisible (*group);
    note = SettingsPageParts::makeLabel ("(A command mapping component for the keyboard shortcuts is still to be written.)");
    addAndMakeVisible (*note);
    setSize (600, 400);
}

KeyboardTabComponent::~KeyboardTabComponent() = default;

void KeyboardTabComponent::resized()
{
    group->setBounds (getLocalBounds().reduced (10));
    note->setBounds (getLocalBounds().reduced (30).withHeight (40));
}
