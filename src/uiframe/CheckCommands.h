#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/*  The commands a part of the program adds to the windowed checks' channel (the asset manager's
    "tree" and "lists", a test build's simulated processor). The channel lies in the application;
    the parts below it add their commands here and the channel runs them.                        */
namespace CheckCommands
{
    using Command = std::function<juce::String (const juce::String& argument)>;

    // Adds (or replaces) a command, run on the message thread. Not for the channel's own verbs.
    void add (const juce::String& verb, Command command);
    // The command added for the verb, empty when none was.
    Command find (const juce::String& verb);
}
