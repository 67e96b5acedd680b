#include "platform/SpecialFolders.h"

namespace platform
{

static juce::File fromEnvironment (const char* name)
{
    auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
        return juce::File (value);
    return {};
}

juce::File programFolder()
{
    if (auto overridden = fromEnvironment ("ORVO_PROGRAM_DIR"); overridden != juce::File())
        return overridden;

    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

juce::File userDocumentsFolder()
{
    // JUCE reads the XDG user-dirs file and falls back to ~/Documents.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File userDesktopFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
}

juce::File userApplicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::String legacyWorkspaceRegistryValue()
{
    return {};
}

} // namespace platform
