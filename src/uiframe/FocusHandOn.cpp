#include "uiframe/FocusHandOn.h"

FocusHandOn::FocusHandOn (juce::Component& c) : child (c)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    if (child.isShowing())
        child.grabKeyboardFocus();
}

FocusHandOn::~FocusHandOn()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusHandOn::globalFocusChanged (juce::Component* focused)
{
    // Only a window or panel around the child that holds the keyboard itself: whatever else
    // has it, the user gave it there.
    if (focused != nullptr && focused != &child && focused->isParentOf (&child) && child.isShowing())
        child.grabKeyboardFocus();
}
