#include "uiframe/TickBox.h"

bool TickBox::takesKey (juce::Button& toggle, const juce::KeyPress& key)
{
    if (! toggle.isEnabled() || ! key.isKeyCode (juce::KeyPress::spaceKey) || key.getModifiers().isAnyModifierKeyDown())
        return false;
    toggle.triggerClick();
    return true;
}
