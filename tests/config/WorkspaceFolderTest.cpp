#include "config/LibraryLocations.h"
#include "config/SettingsManager.h"
#include "config/WorkspaceFolder.h"
#include "platform/SpecialFolders.h"
#include "ConfigTestFolder.h"

namespace
{
// The library's tree as the asset library will register it: here a folder per location.
const std::map<int, juce::String> locationNames = {
    { 1, "" }, { 3, "OrvoEdit/Banks" }, { 4, "OrvoEdit/Presets" }, { 5, "OrvoEdit/Effects" },
    { 6, "OrvoEdit/Cabs" }, { 8, "Utilities/Cache" } };

class WorkspaceFolderTest : public ::testing::Test
{
protected:
    ConfigTestFolder folder;
    juce::String savedWorkspace = defaultWorkspaceFolder.get();

    void SetUp() override
    {
        LibraryLocations::setLookup ([] (int id)
        {
            auto root = WorkspaceFolder::getWorkspaceFolderPath();
            auto it = locationNames.find (id);
            auto name = it != locationNames.end() ? it->second : "Location" + juce::String (id);
            return name.isEmpty() ? root : juce::File (root).getChildFile (name).getFullPathName();
        });
    }

    void TearDown() override
    {
        LibraryLocations::setLookup ({});
        defaultWorkspaceFolder.set (savedWorkspace);
    }

    juce::File make (const juce::String& relative, const juce::String& text = "x")
    {
        return folder.write (relative, text);
    }

    static juce::StringArray relativeFiles (const juce::File& root)
    {
        juce::StringArray names;
        for (auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (f.getRelativePathFrom (root));
        names.sort (false);
        return names;
    }
};
}

TEST (RecentPathsTest, AddKeepsFiveNewestWithoutDuplicates)
{
    juce::StringArray list;
    for (auto p : { "/a", "/b", "/c", "/d", "/e" })
        SettingsManager::addRecentPath (list, p);
    EXPECT_EQ (list, juce::StringArray ({ "/a", "/b", "/c", "/d", "/e" }));

    SettingsManager::addRecentPath (list, "/f");                      // the sixth drops the oldest
    EXPECT_EQ (list, juce::StringArray ({ "/b", "/c", "/d", "/e", "/f" }));

    SettingsManager::addRecentPath (list, "/c");                      // already there: unchanged
    EXPECT_EQ (list, juce::StringArray ({ "/b", "/c", "/d", "/e", "/f" }));

    SettingsManager::addRecentPath (list, "/C");                      // case matters
    EXPECT_EQ (list, juce::StringArray ({ "/c", "/d", "/e", "/f", "/C" }));

    juce::StringArray edited ({ "1", "2", "3", "4", "5", "6", "7" }); // longer from an edited file
    SettingsManager::addRecentPath (edited, "8");
    EXPECT_EQ (edited.size(), 8);
    EXPECT_EQ (edited[0], "1");
}

TEST_F (WorkspaceFolderTest, PathIsTheDefaultOrTheStoredFolderNormalised)
{
    defaultWorkspaceFolder.clear();
    EXPECT_EQ (WorkspaceFolder::getWorkspaceFolderPath(),
               platform::userDocumentsFolder().getFullPathName() + "/Corvane Audio/Workspace");

    auto stored = folder.folder().getChildFile ("My Work");
    defaultWorkspaceFolder.set (stored.getFullPathName() + "/");
    EXPECT_EQ (WorkspaceFolder::getWorkspaceFolderPath(), stored.getFullPathName());

    // A relative path (from an older settings file) names the same folder whatever folder the
    // program was started from: the one in the home folder.
    defaultWorkspaceFolder.set ("relws");
    const auto start = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.folder().setAsCurrentWorkingDirectory());
    const auto fromHere = WorkspaceFolder::getWorkspaceFolderPath();
    ASSERT_TRUE (start.setAsCurrentWorkingDirectory());
    EXPECT_EQ (fromHere, WorkspaceFolder::getWorkspaceFolderPath());
    EXPECT_EQ (fromHere, juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("relws").getFullPathName());
}

TEST_F (WorkspaceFolderTest, CreatingTheTreeTwiceChangesNothing)
{
    WorkspaceFolder::Change change;
    change.newPath = folder.folder().getChildFile ("New").getFullPathName();

    ASSERT_TRUE (WorkspaceFolder::createWorkspaceFolders (change).wasOk());
    EXPECT_EQ (defaultWorkspaceFolder.get(), change.newPath);
    const auto first = relativeFiles (juce::File (change.newPath));
    EXPECT_EQ (first.size(), 26 + 2);        // locations 2-27 and two parents ("OrvoEdit", "Utilities")
    EXPECT_TRUE (first.contains ("OrvoEdit/Banks"));

    make ("New/OrvoEdit/Banks/mine.syx", "keep");
    ASSERT_TRUE (WorkspaceFolder::createWorkspaceFolders (change).wasOk());
    auto second = relativeFiles (juce::File (change.newPath));
    second.removeString ("OrvoEdit/Banks/mine.syx");
    EXPECT_EQ (second, first);
    EXPECT_EQ (folder.folder().getChildFile ("New/OrvoEdit/Banks/mine.syx").loadFileAsString(), "keep");

    // A first run also brings the banks shipped beside the program.
    make ("Banks/Factory/A.syx", "factory");
    change.firstRun = true;
    ASSERT_TRUE (WorkspaceFolder::createWorkspaceFolders (change).wasOk());
    EXPECT_EQ (folder.folder().getChildFile ("New/OrvoEdit/Banks/Factory/A.syx").loadFileAsString(), "factory");
}

TEST_F (WorkspaceFolderTest, CopyRulesOfAFirstRun)
{
    struct Case { bool firstRun, noRegistry; int model; bool wholeTree; };
    const Case cases[] = {
        { false, false, 0, true },    // a later change always copies everything
        { true,  true,  0, true },    // no older workspace
        { true,  false, 3, true },    // Quartz chosen
        { true,  false, 2, true },
        { true,  false, 1, false },   // an older first-generation workspace: its asset folders only
        { true,  false, 0, false },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (n);
        auto old = "Old" + juce::String (n);
        make (old + "/Banks/b.syx");
        make (old + "/Cabs/c.syx");
        make (old + "/Presets/p.syx");
        make (old + "/Notes/n.txt");

        WorkspaceFolder::Change change;
        change.currentPath = folder.folder().getChildFile (old).getFullPathName();
        change.newPath = folder.folder().getChildFile ("New" + juce::String (n++)).getFullPathName();
        change.firstRun = c.firstRun;
        change.noRegistryWorkspace = c.noRegistry;
        change.chosenModel = c.model;
        ASSERT_TRUE (WorkspaceFolder::copyWorkspaceAssets (change).wasOk());

        const juce::File target (change.newPath);
        EXPECT_EQ (target.getChildFile ("Notes/n.txt").existsAsFile(), c.wholeTree);
        EXPECT_EQ (target.getChildFile ("Banks/b.syx").existsAsFile(), c.wholeTree);
        EXPECT_EQ (target.getChildFile ("OrvoEdit/Banks/b.syx").existsAsFile(), ! c.wholeTree);
        EXPECT_EQ (target.getChildFile ("OrvoEdit/Cabs/c.syx").existsAsFile(), ! c.wholeTree);
        EXPECT_EQ (target.getChildFile ("OrvoEdit/Presets/p.syx").existsAsFile(), ! c.wholeTree);
        EXPECT_TRUE (folder.folder().getChildFile (old + "/Banks/b.syx").existsAsFile());   // source untouched
    }
}

TEST_F (WorkspaceFolderTest, RefusesAWorkspaceInsideTheCurrentOneAndPathsTooLongToStore)
{
    make ("Current/Banks/b.syx");
    defaultWorkspaceFolder.set ("unchanged");

    WorkspaceFolder::Change inside;
    inside.currentPath = folder.folder().getChildFile ("Current").getFullPathName();
    inside.newPath = folder.folder().getChildFile ("Current/Sub/New").getFullPathName();
    EXPECT_TRUE (WorkspaceFolder::copyWorkspaceAssets (inside).failed());
    EXPECT_FALSE (juce::File (inside.newPath).exists());
    EXPECT_EQ (defaultWorkspaceFolder.get(), "unchanged");

    // Exactly 1023 bytes is stored whole; 1024 would have to be cut, so it is refused.
    WorkspaceFolder::Change longPath;
    const auto base = folder.folder().getFullPathName() + "/";
    // Folder names of at most 200 bytes: the file system refuses longer ones, and a workspace
    // folder that cannot be made is not stored.
    auto tail = juce::String::repeatedString ("w", 1023 - (int) base.getNumBytesAsUTF8()).toStdString();
    for (size_t slash = 200; slash + 1 < tail.size(); slash += 201)
        tail[slash] = '/';
    longPath.newPath = base + juce::String (tail);
    ASSERT_EQ (longPath.newPath.getNumBytesAsUTF8(), 1023u);
    LibraryLocations::setLookup ({});
    EXPECT_TRUE (WorkspaceFolder::createWorkspaceFolders (longPath).wasOk());
    EXPECT_EQ (defaultWorkspaceFolder.get(), longPath.newPath);

    longPath.newPath += "w";
    EXPECT_TRUE (WorkspaceFolder::createWorkspaceFolders (longPath).failed());
    EXPECT_NE (defaultWorkspaceFolder.get(), longPath.newPath);
}

TEST_F (WorkspaceFolderTest, ResettingSourcePathsOnAFirstRunOnlyClearsThem)
{
    int applied = 0, reopened = 0;
    WorkspaceFolder::Services services { [&] { ++applied; }, [&] { ++reopened; } };

    for (bool firstRun : { true, false })
    {
        for (auto* s : { &defaultPresetFolder, &defaultPresetFile, &defaultCacheFolder, &defaultBankFile, &defaultEffectFolder })
            s->set ("/somewhere");
        WorkspaceFolder::resetSourcePaths (firstRun, services);
        for (auto* s : { &defaultPresetFolder, &defaultPresetFile, &defaultCacheFolder, &defaultBankFile, &defaultEffectFolder })
            EXPECT_TRUE (s->isEmpty());
    }
    EXPECT_EQ (applied, 1);
    EXPECT_EQ (reopened, 1);
    EXPECT_FALSE (WorkspaceFolder::readRegistryWorkspaceFolder().isEmpty());
}

TEST_F (WorkspaceFolderTest, AnotherSpellingOfTheCurrentWorkspaceCopiesNothingAndDeletesNothing)
{
    make ("Current/Banks/b.syx", "mine");
    make ("Current/notes.txt", "keep");
    const auto current = folder.folder().getChildFile ("Current");
    const auto link = folder.folder().getChildFile ("Link");
    ASSERT_TRUE (current.createSymbolicLink (link, true));

    // The link names the current workspace; so does a spelling with "." and "..".
    for (const auto& other : { link.getFullPathName(), folder.folder().getFullPathName() + "/Current/../Current/." })
    {
        SCOPED_TRACE (other);
        WorkspaceFolder::Change change;
        change.currentPath = current.getFullPathName();
        change.newPath = other;
        EXPECT_TRUE (WorkspaceFolder::isSameFolder (change.currentPath, change.newPath));
        EXPECT_FALSE (WorkspaceFolder::canEnableCopy (change.currentPath, change.newPath));
        EXPECT_TRUE (WorkspaceFolder::copyWorkspaceAssets (change).wasOk());
        EXPECT_EQ (current.getChildFile ("Banks/b.syx").loadFileAsString(), "mine");
        EXPECT_EQ (current.getChildFile ("notes.txt").loadFileAsString(), "keep");
    }

    // A new workspace inside the current one, reached through the link, is refused as well.
    WorkspaceFolder::Change inside;
    inside.currentPath = current.getFullPathName();
    inside.newPath = link.getChildFile ("Sub/New").getFullPathName();
    defaultWorkspaceFolder.set ("unchanged");
    EXPECT_TRUE (WorkspaceFolder::copyWorkspaceAssets (inside).failed());
    EXPECT_FALSE (current.getChildFile ("Sub").exists());
    EXPECT_EQ (defaultWorkspaceFolder.get(), "unchanged");

    EXPECT_TRUE (WorkspaceFolder::canEnableCopy (current.getFullPathName(), folder.folder().getChildFile ("Elsewhere").getFullPathName()));
    EXPECT_FALSE (WorkspaceFolder::canEnableCopy ({}, folder.folder().getChildFile ("Elsewhere").getFullPathName()));
}

TEST_F (WorkspaceFolderTest, TheCopyKeepsFilesAlreadyThereAndReportsEveryFailure)
{
    make ("Current/OrvoEdit/Banks/same.syx", "same");
    make ("Current/OrvoEdit/Banks/differs.syx", "source");
    make ("Current/OrvoEdit/Banks/new.syx", "new");
    make ("Current/Blocked/inside.syx", "x");
    make ("Current/Later/after.syx", "after");

    make ("New/OrvoEdit/Banks/same.syx", "same");
    make ("New/OrvoEdit/Banks/differs.syx", "the user's own");
    make ("New/Blocked", "a file where the source has a folder");

    WorkspaceFolder::Change change;
    change.currentPath = folder.folder().getChildFile ("Current").getFullPathName();
    change.newPath = folder.folder().getChildFile ("New").getFullPathName();
    const auto result = WorkspaceFolder::copyWorkspaceAssets (change);

    ASSERT_TRUE (result.failed());
    const auto lines = juce::StringArray::fromLines (result.getErrorMessage());
    EXPECT_EQ (lines.size(), 2) << result.getErrorMessage();
    EXPECT_TRUE (result.getErrorMessage().contains ("differs.syx"));
    EXPECT_TRUE (result.getErrorMessage().contains ("Blocked"));
    EXPECT_FALSE (result.getErrorMessage().contains ("same.syx"));   // identical: nothing to report

    const juce::File target (change.newPath);
    EXPECT_EQ (target.getChildFile ("OrvoEdit/Banks/differs.syx").loadFileAsString(), "the user's own");
    EXPECT_EQ (target.getChildFile ("OrvoEdit/Banks/new.syx").loadFileAsString(), "new");
    EXPECT_EQ (target.getChildFile ("Later/after.syx").loadFileAsString(), "after");   // went on past the failure
    EXPECT_EQ (target.getChildFile ("Blocked").loadFileAsString(), "a file where the source has a folder");
    EXPECT_EQ (folder.folder().getChildFile ("Current/OrvoEdit/Banks/differs.syx").loadFileAsString(), "source");
    EXPECT_EQ (defaultWorkspaceFolder.get(), change.newPath);   // the workspace itself changed
}

TEST_F (WorkspaceFolderTest, AWorkspaceFolderThatCannotBeMadeLeavesTheSettingAlone)
{
    // A file stands where the folder would go: the same refusal a read-only disk gives.
    make ("Blocker", "a file");
    defaultWorkspaceFolder.set ("unchanged");

    WorkspaceFolder::Change change;
    change.newPath = folder.folder().getChildFile ("Blocker/New").getFullPathName();
    const auto result = WorkspaceFolder::createWorkspaceFolders (change);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("Blocker"));
    EXPECT_EQ (defaultWorkspaceFolder.get(), "unchanged");

    // Location folders that cannot be made are each reported; the workspace is chosen all the same.
    make ("Partial/OrvoEdit", "a file where the editor's folders go");
    change.newPath = folder.folder().getChildFile ("Partial").getFullPathName();
    const auto partial = WorkspaceFolder::createWorkspaceFolders (change);
    ASSERT_TRUE (partial.failed());
    EXPECT_EQ (juce::StringArray::fromLines (partial.getErrorMessage()).size(), 4);   // Banks, Presets, Effects, Cabs
    EXPECT_EQ (defaultWorkspaceFolder.get(), change.newPath);
    EXPECT_TRUE (folder.folder().getChildFile ("Partial/Utilities/Cache").isDirectory());
}

// A workspace that is gone at a start is made again before the words say so: a program ended
// while the box is open leaves the folder the words describe. Said only when a workspace was
// chosen before and its folder was gone, and truly when it could not be made.
TEST_F (WorkspaceFolderTest, AGoneWorkspaceIsMadeBeforeTheWordsSaySo)
{
    make ("Blocker", "a file");
    make ("There/kept.txt");
    struct Case { const char* what; const char* workspace; bool chosenBefore; const char* words; bool madeAtTheEnd; };
    const Case cases[] = {
        { "gone", "Gone", true, "is no longer there: it was made again, empty.\n", true },
        { "gone where nothing can be made", "Blocker/Gone", true, "is no longer there, and it could not be made again", false },
        { "still there", "There", true, "", true },
        { "never chosen before", "First", false, "", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto workspace = folder.folder().getChildFile (c.workspace);
        defaultWorkspaceFolder.set (workspace.getFullPathName());
        bool made = false;
        const auto words = WorkspaceFolder::makeFoldersAndSayIfRemade (c.chosenBefore, [&]
        {
            WorkspaceFolder::createWorkspaceFolderTree();
            made = true;
        });
        EXPECT_TRUE (made);
        EXPECT_EQ (workspace.isDirectory(), c.madeAtTheEnd);
        if (juce::String (c.words).isEmpty())
        {
            EXPECT_EQ (words, "");
            continue;
        }
        EXPECT_TRUE (words.startsWith ("The workspace folder " + workspace.getFullPathName() + " is no longer there")) << words;
        EXPECT_TRUE (words.contains (c.words)) << words;
        EXPECT_TRUE (words.contains ("\"Workspace\" page of \"Application Settings...\"")) << words;
    }
    EXPECT_TRUE (folder.folder().getChildFile ("There/kept.txt").existsAsFile());
}
