#pragma once

#include <juce_events/juce_events.h>

// JUCE's own step of its message loop (the Linux plug-in message thread calls it the same way):
// delivers what is queued, or returns false at once when nothing is.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

// Delivers the messages already queued for the message thread (a click a button posted to
// itself, the change message it sent) and waits for none; true when there was any.
inline bool deliverQueuedMessages()
{
    bool delivered = false;
    for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        delivered = true;
    return delivered;
}
