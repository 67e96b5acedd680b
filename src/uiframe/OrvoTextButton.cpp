#include "uiframe/OrvoTextButton.h"

namespace
{
    // Key listeners are asked about key states after the component itself and before its
    // parents, and the window's shortcuts listen at the top.
    struct ReturnKeeper : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress&, juce::Component*) override   { return false; }
        bool keyStateChanged (bool isKeyDown, juce::Component*) override    { return OrvoTextButton::keepsReturn (isKeyDown); }
    };
}

bool OrvoTextButton::keepsReturn (bool isKeyDown)
{
    return isKeyDown && juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::returnKey);
}

void OrvoTextButton::keepReturn (juce::Component& control)
{
    static ReturnKeeper keeper;
    control.removeKeyListener (&keeper);
    control.addKeyListener (&keeper);
}
