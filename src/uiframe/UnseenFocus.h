#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The rule that no control holds the keyboard unseen, kept by what the controls do rather than
    by what they are called: every component of a window that can hold the keyboard (it wants
    it, is enabled and shows) is given it, and the window is drawn around the component with and
    without it. A component whose drawing does not change holds the keyboard with no ring, and a
    later Return or Space would act through a control nobody sees chosen. Such a control either
    draws the ring (the look-and-feel's controls do) or takes no keyboard at all (a picture
    button the skin draws: NoKeyboard). A new kind of control is covered without being named.
    The walk needs a window on a display that holds the keyboard (its peer focused); it hands
    the keyboard back to the component that had it.                                          */
namespace UnseenFocus
{
    struct Finding
    {
        juce::Component::SafePointer<juce::Component> component;
        juce::Rectangle<int> screenArea;
        int pixelsChanged = 0;
        juce::String describe() const;
    };

    // The components of the window (a top-level component) that hold the keyboard unseen.
    juce::Array<Finding> findIn (juce::Component& window);

    // The same over the window shown that holds the keyboard and is not blocked by a modal one
    // (with a name given, the window whose name starts so, handed the keyboard first): one line
    // per finding ("<class> x y w h name=<name> pixels=<n>"), "none" when there is none, or "no
    // window holds the keyboard" when none could be walked.
    juce::String describeShownWindows (const juce::String& windowName = {});

    // The component's class, unmangled and without spaces, as the checks name components.
    juce::String className (const juce::Component& c);
}
