#include "platform/SpecialFolders.h"
#include <filesystem>

namespace platform
{

static juce::File fromEnvironment (const char* name)
{
    auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    if (value.isEmpty() || ! juce::File::isAbsolutePath (value))
        return {};

    // "dir/.." must name the folder it leads to: the settings folder is named after the program
    // folder's last part, and ".." there would put the settings beside the other programs' own.
    const auto normal = std::filesystem::path (value.toStdString()).lexically_normal().string();
    return juce::File (juce::String (normal));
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
    // JUCE looks for XDG_CONFIG_HOME only in the user-dirs file; it is an environment variable,
    // and a user who sets it expects the settings there.
    if (auto configHome = fromEnvironment ("XDG_CONFIG_HOME"); configHome != juce::File())
        return configHome;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::String legacyWorkspaceRegistryValue()
{
    return {};
}

} // namespace platform
