#include "uiframe/CheckCommands.h"
#include <map>

namespace
{
    std::map<juce::String, CheckCommands::Command>& addedCommands()
    {
        static std::map<juce::String, CheckCommands::Command> commands;
        return commands;
    }
}

void CheckCommands::add (const juce::String& verb, Command command)
{
    addedCommands()[verb] = std::move (command);
}

CheckCommands::Command CheckCommands::find (const juce::String& verb)
{
    const auto added = addedCommands().find (verb);
    return added != addedCommands().end() ? added->second : Command();
}
