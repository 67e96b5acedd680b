#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Wyn_MagnifierComponent;

/*  Something that shows the editor magnified. Components inside it reach the window that takes
    the keyboard input of the magnified view, and the magnifier with its scale factor, through
    their nearest container.                                                                  */
class Wyn_MagnifierContainer : public juce::Component
{
public:
    // The desktop window that hosts the magnified view and receives its keys (the main window).
    virtual juce::Component* getHostWindow() const = 0;
    virtual Wyn_MagnifierComponent* getMagnifier() const = 0;

    static Wyn_MagnifierContainer* findEnclosing (const juce::Component& component);

    // The window whose keys a component inside the editor listens to: its container's host window,
    // else (a widget shown outside the editor, in a dialog or a test) its own top-level window.
    // Null for a component that is its own top level.
    static juce::Component* findHostWindow (const juce::Component& component);
};
