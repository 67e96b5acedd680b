#include "config/WorkspaceFolder.h"
#include "config/FailureList.h"
#include "config/FileWriting.h"
#include "config/LibraryLocations.h"
#include "config/SettingsGlobals.h"
#include "platform/CanonicalPath.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/SpecialFolders.h"

namespace
{
    juce::File asFolder (const juce::String& path)
    {
        return WorkspaceFolder::resolveFolder (path);
    }

    bool fitsSetting (const juce::String& path, const SettingsText& setting)
    {
        return path.getNumBytesAsUTF8() < setting.capacity();
    }

    juce::File canonicalFolder (const juce::String& path)
    {
        return platform::canonicalPath (asFolder (path));
    }

    // Read through the bounded reader: a pipe or a device is never the same as anything.
    bool sameContents (const juce::File& a, const juce::File& b)
    {
        juce::MemoryBlock da, db;
        return platform::readRegularFile (a, platform::ReadBound::workspaceFile, da).wasRead()
                && platform::readRegularFile (b, platform::ReadBound::workspaceFile, db).wasRead()
                && da == db;
    }
}

juce::File WorkspaceFolder::resolveFolder (const juce::String& path)
{
    // The working folder depends on how the program was started: a relative path read against
    // it would name another, empty library on the next start. It is read against the home
    // folder, the same on every start.
    const auto text = path.trim();
    return juce::File::isAbsolutePath (text) ? juce::File (text)
                                             : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (text);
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

void WorkspaceFolder::createLocationFolders (juce::StringArray& failures)
{
    // A folder that cannot be created is reported; the following ones are still attempted.
    for (int id = LibraryLocations::first; id <= LibraryLocations::last; ++id)
    {
        auto path = LibraryLocations::getLocationSubPath (id);
        if (path.isEmpty())
            continue;
        auto folder = asFolder (path);
        if (! folder.isDirectory() && folder.createDirectory().failed())
            failures.add ("Could not create the folder " + folder.getFullPathName());
    }
}

void WorkspaceFolder::copyTree (const juce::File& source, const juce::File& destination, juce::StringArray& failures)
{
    if (! source.isDirectory())
        return;
    if (! destination.isDirectory() && destination.createDirectory().failed())
    {
        failures.add ("Could not create the folder " + destination.getFullPathName());
        return;
    }

    // Files first, then the sub-folders, as a user watching the new workspace would expect.
    juce::Array<juce::File> folders;
    for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*",
                                                            juce::File::findFilesAndDirectories
                                                              | juce::File::ignoreHiddenFiles))
    {
        const auto& item = entry.getFile();
        const auto target = destination.getChildFile (item.getFileName());

        if (item.isDirectory())
        {
            // A linked folder could lead back up the tree and copy without end.
            if (item.isSymbolicLink())
                failures.add ("Not copied (a link to a folder): " + item.getFullPathName());
            else
                folders.add (item);
            continue;
        }

        if (target.exists())
        {
            // Never replaced: the new workspace's own file wins, and the source is never touched,
            // even when both names lead to one file.
            if (platform::canonicalPath (target) != platform::canonicalPath (item)
                 && (target.isDirectory() || ! sameContents (item, target)))
                failures.add ("Not copied, a different item of that name is already there: " + target.getFullPathName());
            continue;
        }

        // A pipe or a device is never opened in a way that could wait, nor copied; nor is a
        // file longer than any the workspace keeps.
        juce::MemoryBlock data;
        const auto read = platform::readRegularFile (item, platform::ReadBound::workspaceFile, data);
        if (read.outcome == platform::BoundedRead::notRegular || read.outcome == platform::BoundedRead::tooLarge)
        {
            failures.add ((read.outcome == platform::BoundedRead::notRegular ? "Not copied (a pipe or a device): "
                                                                             : "Not copied (too large for a workspace file): ")
                          + item.getFullPathName());
            continue;
        }

        // Through a temporary file, so that a copy cut short never looks like a whole asset.
        const auto partial = FileWriting::temporaryFileFor (target);
        const bool written = read.wasRead()
                             && (data.isEmpty() ? partial.create().wasOk()
                                                : partial.replaceWithData (data.getData(), data.getSize()));
        if (! written || ! partial.replaceFileIn (target))
        {
            partial.deleteFile();
            failures.add ("Could not copy " + item.getFullPathName() + " to " + target.getFullPathName());
        }
    }

    for (const auto& folder : folders)
        copyTree (folder, destination.getChildFile (folder.getFileName()), failures);
}

juce::Result WorkspaceFolder::createWorkspaceFolders (const Change& change)
{
    // Stored whole, a relative path once resolved: every later start finds the same folder.
    const auto workspace = asFolder (change.newPath);

    // A path cut to fit the setting would name another folder: refuse it instead.
    if (! fitsSetting (workspace.getFullPathName(), defaultWorkspaceFolder))
        return juce::Result::fail ("The workspace path is too long.");

    // Without its own folder the workspace is unusable: the previous choice stays.
    if (! workspace.isDirectory() && workspace.createDirectory().failed())
        return juce::Result::fail ("Could not create the workspace folder " + workspace.getFullPathName());

    defaultWorkspaceFolder.set (workspace.getFullPathName());

    juce::StringArray failures;
    createLocationFolders (failures);

    if (change.firstRun)
    {
        auto shippedBanks = platform::programFolder().getChildFile ("Banks");
        auto bankFolder = LibraryLocations::getLocationSubPath (LibraryLocations::editorBanks);
        if (shippedBanks.isDirectory() && bankFolder.isNotEmpty())
            copyTree (shippedBanks, asFolder (bankFolder), failures);
    }

    return resultOfFailures (failures);
}

juce::Result WorkspaceFolder::copyWorkspaceAssets (const Change& change)
{
    const auto current = change.currentPath.isNotEmpty() ? canonicalFolder (change.currentPath) : juce::File();
    const auto target = canonicalFolder (change.newPath);

    if (current != juce::File() && target.isAChildOf (current))
        return juce::Result::fail ("The new workspace cannot lie inside the current workspace.");

    auto created = createWorkspaceFolders (change);
    if (created.failed() && ! isSameFolder (defaultWorkspaceFolder.get(), change.newPath))
        return created;

    juce::StringArray failures;
    if (created.failed())
        failures.addLines (created.getErrorMessage());

    if (current == juce::File() || ! current.isDirectory() || current == target)
        return resultOfFailures (failures);

    const bool wholeTree = ! change.firstRun || change.noRegistryWorkspace || change.chosenModel >= 2;

    if (wholeTree)
    {
        copyTree (current, target, failures);
        return resultOfFailures (failures);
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
            copyTree (source, asFolder (destination), failures);
    }

    return resultOfFailures (failures);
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
    juce::StringArray ignored;   // the library reports a location it cannot open when it opens it
    createLocationFolders (ignored);
}

juce::String WorkspaceFolder::makeFoldersAndSayIfRemade (bool chosenBefore, const std::function<void()>& makeFolders)
{
    const auto path = getWorkspaceFolderPath();
    const bool gone = chosenBefore && juce::File::isAbsolutePath (path) && ! juce::File (path).isDirectory();
    if (makeFolders)
        makeFolders();
    if (! gone)
        return {};
    // Said only of what the disk now holds: a program ended while the box is open leaves the
    // workspace as the words describe it.
    if (juce::File (path).isDirectory())
        return "The workspace folder " + path + " is no longer there: it was made again, empty.\n"
               "If it was moved, choose its new place on the \"Workspace\" page of \"Application Settings...\".";
    return "The workspace folder " + path + " is no longer there, and it could not be made again (is its disk there "
           "and writable?).\nChoose a workspace on the \"Workspace\" page of \"Application Settings...\".";
}

juce::String WorkspaceFolder::readRegistryWorkspaceFolder()
{
    auto recorded = platform::legacyWorkspaceRegistryValue();
    if (recorded.isNotEmpty())
        return recorded;
    return platform::userApplicationDataFolder().getChildFile ("Corvane Audio").getFullPathName();
}

bool WorkspaceFolder::isSameFolder (const juce::String& a, const juce::String& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return canonicalFolder (a) == canonicalFolder (b);
}

bool WorkspaceFolder::canEnableCopy (const juce::String& currentPath, const juce::String& newPath)
{
    return currentPath.isNotEmpty() && ! isSameFolder (currentPath, newPath);
}
