#include "config/WorkspaceFolder.h"
#include "config/LibraryLocations.h"
#include "config/SettingsGlobals.h"
#include "platform/SpecialFolders.h"

namespace
{
    juce::File asFolder (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                 : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    bool fitsSetting (const juce::String& path, const SettingsText& setting)
    {
        return path.getNumBytesAsUTF8() < setting.capacity();
    }
}

juce::File WorkspaceFolder::getDefaultWorkspaceFolder()
{
    return platform::userDocumentsFolder().getChildFile ("Corvane Audio").getChildFile ("Workspace");
}

juce::String WorkspaceFolder::getWorkspaceFolderPath()
{
    auto stored = defaultWorkspaceFolder.get();
    if (stored.isEmpty())
        return getDefaultWorkspaceFolder().getFullPathName();

    // A relative or untidy text comes back absolute and normalised, without a trailing separator.
    return asFolder (stored).getFullPathName();
}

void WorkspaceFolder::createLocationFolders()
{
    // A folder that cannot be created is skipped; the following ones are still attempted.
    for (int id = LibraryLocations::first; id <= LibraryLocations::last; ++id)
    {
        auto path = LibraryLocations::getLocationSubPath (id);
        if (path.isNotEmpty())
            asFolder (path).createDirectory();
    }
}

bool WorkspaceFolder::copyTree (const juce::File& source, const juce::File& destination)
{
    if (! source.isDirectory())
        return false;
    return destination.createDirectory() && source.copyDirectoryTo (destination);
}

juce::Result WorkspaceFolder::createWorkspaceFolders (const Change& change)
{
    // A path cut to fit the setting would name another folder: refuse it instead.
    if (! fitsSetting (change.newPath, defaultWorkspaceFolder))
        return juce::Result::fail ("The workspace path is too long.");

    defaultWorkspaceFolder.set (change.newPath);
    asFolder (change.newPath).createDirectory();
    createLocationFolders();

    if (change.firstRun)
    {
        auto shippedBanks = platform::programFolder().getChildFile ("Banks");
        auto bankFolder = LibraryLocations::getLocationSubPath (LibraryLocations::editorBanks);
        if (shippedBanks.isDirectory() && bankFolder.isNotEmpty())
            copyTree (shippedBanks, asFolder (bankFolder));
    }

    return juce::Result::ok();
}

juce::Result WorkspaceFolder::copyWorkspaceAssets (const Change& change)
{
    const auto current = change.currentPath.isNotEmpty() ? asFolder (change.currentPath) : juce::File();
    const auto target = asFolder (change.newPath);

    if (current != juce::File() && target.isAChildOf (current))
        return juce::Result::fail ("The new workspace cannot lie inside the current workspace.");

    auto created = createWorkspaceFolders (change);
    if (created.failed())
        return created;

    if (current == juce::File() || ! current.isDirectory() || current == target)
        return juce::Result::ok();

    const bool wholeTree = ! change.firstRun || change.noRegistryWorkspace || change.chosenModel >= 2;

    if (wholeTree)
    {
        copyTree (current, target);
        return juce::Result::ok();
    }

    // An older first-generation workspace: only its four asset folders move to their places.
    const std::pair<const char*, int> assetFolders[] = {
        { "Banks", LibraryLocations::editorBanks },   { "Cabs", LibraryLocations::editorCabs },
        { "Effects", LibraryLocations::editorEffects }, { "Presets", LibraryLocations::editorPresets } };

    for (const auto& [name, location] : assetFolders)
    {
        auto source = current.getChildFile (name);
        auto destination = LibraryLocations::getLocationSubPath (location);
        if (source.isDirectory() && destination.isNotEmpty())
            copyTree (source, asFolder (destination));
    }

    return juce::Result::ok();
}

void WorkspaceFolder::resetSourcePaths (bool firstRun, const Services& services)
{
    for (auto* setting : { &defaultPresetFolder, &defaultPresetFile, &defaultCacheFolder,
                           &defaultBankFile, &defaultEffectFolder })
        setting->clear();

    if (firstRun)
        return;

    if (services.applyDefaultSourceFolders)
        services.applyDefaultSourceFolders();
    if (services.reopenLibraryDatabases)
        services.reopenLibraryDatabases();
}

void WorkspaceFolder::createWorkspaceFolderTree()
{
    auto stored = defaultWorkspaceFolder.get();
    if (stored.isNotEmpty())
        asFolder (stored).createDirectory();
    createLocationFolders();
}

juce::String WorkspaceFolder::readRegistryWorkspaceFolder()
{
    auto recorded = platform::legacyWorkspaceRegistryValue();
    if (recorded.isNotEmpty())
        return recorded;
    return platform::userApplicationDataFolder().getChildFile ("Corvane Audio").getFullPathName();
}

bool WorkspaceFolder::canEnableCopy (const juce::String& currentPath, const juce::String& newPath)
{
    return currentPath != newPath && currentPath.isNotEmpty();
}
