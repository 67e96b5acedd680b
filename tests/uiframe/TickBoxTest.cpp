#include "uiframe/TickBox.h"
#include "support/QueuedMessages.h"
#include <gtest/gtest.h>

// A tick box that holds the keyboard takes Space as a click; Return goes on to the window, whose
// default button has it as its shortcut, and leaves the box as it is shown.
TEST (TickBox, SpaceTicksItAndReturnIsLeftToTheWindow)
{
    struct Case { const char* what; juce::KeyPress key; bool enabled; bool taken; bool flipped; };
    const Case cases[] = {
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey), true, true, true },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), true, false, false },
        { "Shift+Space", juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0), true, false, false },
        { "Space on a disabled box", juce::KeyPress (juce::KeyPress::spaceKey), false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const bool ticked : { false, true })
        {
            TickBox box ("Sync Bank C.");
            box.setToggleState (ticked, juce::dontSendNotification);
            box.setEnabled (c.enabled);
            int clicks = 0;
            box.onClick = [&clicks] { ++clicks; };

            EXPECT_EQ (box.keyPressed (c.key), c.taken);
            deliverQueuedMessages();
            EXPECT_EQ (box.getToggleState(), ticked != c.flipped);
            EXPECT_EQ (clicks, c.flipped ? 1 : 0);
        }
    }
}
