#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/*  The workspace: the one folder that holds all of the user's assets, with the library's fixed
    tree of sub-folders. These are the operations behind the workspace settings: where the
    workspace is, creating its tree, moving to a new one with the old assets, and pointing the
    stored source paths at it.                                                                 */
class WorkspaceFolder
{
public:
    // What the workspace settings page knows when the user saves a new workspace.
    struct Change
    {
        juce::String currentPath;
        juce::String newPath;
        bool firstRun = false;              // shown as the first-start workspace choice
        int chosenModel = -1;               // model chosen on the page, -1 until chosen
        bool noRegistryWorkspace = true;    // no older workspace recorded by a previous program
    };

    // Reached by resetting the source paths; each is skipped while unset.
    struct Services
    {
        std::function<void()> applyDefaultSourceFolders;   // the preset manager
        std::function<void()> reopenLibraryDatabases;      // the asset manager, re-open flag set
    };

    // The stored or typed folder, a relative path read against the user's home folder.
    static juce::File resolveFolder (const juce::String& path);
    static juce::String getWorkspaceFolderPath();
    static juce::File getDefaultWorkspaceFolder();

    // Makes change.newPath the workspace and creates its tree; on a first run also copies the
    // banks shipped beside the program. Fails, changing nothing, when the path cannot be stored
    // or the workspace folder cannot be made; a location folder or a shipped file that cannot be
    // made is reported in the failure's text (one line each), the workspace then stays chosen.
    static juce::Result createWorkspaceFolders (const Change& change);

    // Creates the new tree, then copies the current workspace's assets into it. Fails, changing
    // nothing, when the new workspace lies inside the current one: the copy would copy itself.
    // Paths are compared in their canonical spelling (links resolved), so another spelling of
    // the current workspace copies nothing. The copy never deletes or replaces a file: a file
    // already in the new workspace is kept; when its contents differ from the source's that is
    // reported. Every file or folder that could not be copied is reported, one line each, and
    // the copy goes on with the rest.
    static juce::Result copyWorkspaceAssets (const Change& change);

    static void resetSourcePaths (bool firstRun, const Services& services);

    // Creates the workspace folder and every missing library location.
    static void createWorkspaceFolderTree();

    /*  Makes the workspace's folders (makeFolders) at a start. When a workspace was chosen before
        and its folder is gone (removed or moved while the program was away), the words that say
        what became of it, read from the disk once the folders were made: made again, empty, or
        could not be made. Empty when there is nothing to say.                                   */
    static juce::String makeFoldersAndSayIfRemade (bool chosenBefore, const std::function<void()>& makeFolders);

    // Where an older program recorded its workspace; its application-data folder when absent.
    static juce::String readRegistryWorkspaceFolder();

    // A current workspace is set and the new path names another folder (canonically compared).
    static bool canEnableCopy (const juce::String& currentPath, const juce::String& newPath);

    // The same folder, however spelt (relative, untidy, through a link).
    static bool isSameFolder (const juce::String& a, const juce::String& b);

    // Copies source's tree into destination without deleting or replacing anything; every file or
    // folder that could not be copied is added to failures.
    static void copyTree (const juce::File& source, const juce::File& destination, juce::StringArray& failures);

private:
    static void createLocationFolders (juce::StringArray& failures);
};
