#include "config/FileWriting.h"
#include "library/AssetFolderListing.h"
#include "library/LibraryTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST (FileWriting, AFailedWriteLeavesTheTargetAsItWas)
{
    const juce::String old ("the old contents"), fresh (juce::String::repeatedString ("new ", 4000));

    struct Case { const char* what; bool targetExists; bool folderExists; rlim_t limit; bool written; };
    const Case cases[] = {
        { "replaced",                 true,  true,  RLIM_INFINITY, true },
        { "made",                     false, true,  RLIM_INFINITY, true },
        { "disk full, kept",          true,  true,  100,           false },
        { "disk full, not made",      false, true,  100,           false },
        { "disk full past a buffer",  true,  true,  9000,          false },
        { "no folder",                false, false, RLIM_INFINITY, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder temp;
        const auto folder = c.folderExists ? temp.get() : temp.get().getChildFile ("missing");
        const auto target = folder.getChildFile ("preset.syx");
        if (c.targetExists)
            ASSERT_TRUE (target.replaceWithText (old));

        bool ok = false;
        {
            FileSizeLimit limit (c.limit);
            ok = FileWriting::replaceWithBytes (target, fresh.toRawUTF8(), fresh.getNumBytesAsUTF8());
        }

        EXPECT_EQ (ok, c.written);
        if (c.written)
            EXPECT_EQ (target.loadFileAsString(), fresh);
        else if (c.targetExists)
            EXPECT_EQ (target.loadFileAsString(), old);
        else
            EXPECT_FALSE (target.exists());

        // Nothing is left beside it.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), target.exists() ? 1 : 0);
    }
}

namespace
{
    // Runs a write of size bytes to target in a child process that the system kills (SIGXFSZ)
    // at its first byte, as a kill -9 in the middle of a save would; the child's id. (A limit
    // above 0 would cut the write short without the signal, and the writer would clean up.)
    pid_t writeKilledMidway (const juce::File& target, size_t size)
    {
        const rlim_t limit = 0;
        const std::vector<char> bytes (size, 'n');
        const pid_t child = fork();
        if (child == 0)
        {
            const rlimit noCore { 0, 0 }, fileSize { limit, limit };
            setrlimit (RLIMIT_CORE, &noCore);
            std::signal (SIGXFSZ, SIG_DFL);
            setrlimit (RLIMIT_FSIZE, &fileSize);
            FileWriting::replaceWithBytes (target, bytes.data(), bytes.size());
            _exit (0);
        }
        int status = 0;
        waitpid (child, &status, 0);
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGXFSZ) << "the writer was killed mid-write";
        return child;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }
}

// A write killed half way leaves the user's file whole and its temporary under a name that no
// listing takes: hidden, not ".syx", naming the writer, which a later start removes.
TEST (FileWriting, AKilledWriteLeavesAHiddenTemporaryThatAStartRemoves)
{
    TempFolder temp;
    const auto target = temp.get().getChildFile ("Store Bank.syx");
    ASSERT_TRUE (target.replaceWithText ("the old bank"));

    const auto writer = writeKilledMidway (target, 200000);
    EXPECT_EQ (target.loadFileAsString(), "the old bank");

    auto names = namesIn (temp.get());
    ASSERT_EQ (names.size(), 2) << names.joinIntoString (", ");
    names.removeString ("Store Bank.syx");
    const auto left = names[0];
    EXPECT_TRUE (left.startsWith (".Store Bank.syx")) << left;
    EXPECT_FALSE (left.endsWithIgnoreCase (".syx")) << left;
    EXPECT_TRUE (left.contains (juce::String ((int) writer))) << left;
    EXPECT_TRUE (FileWriting::isTemporaryName (left)) << left;

    // A temporary of a program still writing stays; the killed one's goes, in subfolders too.
    const auto running = FileWriting::temporaryFileFor (temp.get().getChildFile ("Other.syx"));
    ASSERT_TRUE (running.replaceWithText ("being written"));
    const auto sub = temp.get().getChildFile ("Sub");
    ASSERT_TRUE (sub.createDirectory());
    ASSERT_TRUE (temp.get().getChildFile (left).copyFileTo (sub.getChildFile (left)));

    EXPECT_EQ (FileWriting::removeStaleTemporaries (temp.get()), 2);
    EXPECT_EQ (namesIn (temp.get()), juce::StringArray (running.getFileName(), "Store Bank.syx")) << namesIn (temp.get()).joinIntoString (", ");
    EXPECT_EQ (namesIn (sub), juce::StringArray());
}

// Beside a file outside the library (a bank in the user's Music folder) nothing sweeps at start:
// the next write into that folder removes what a killed write left there. A temporary of a
// program still writing stays, and so do those of subfolders and any other hidden file.
TEST (FileWriting, TheNextWriteBesideAKilledOneRemovesItsTemporary)
{
    TempFolder temp;
    const auto bank = temp.get().getChildFile ("Store Bank.syx");
    ASSERT_TRUE (bank.replaceWithText ("the old bank"));
    writeKilledMidway (bank, 200000);
    auto left = namesIn (temp.get());
    left.removeString ("Store Bank.syx");
    ASSERT_EQ (left.size(), 1) << left.joinIntoString (", ");
    ASSERT_TRUE (FileWriting::isTemporaryName (left[0])) << left[0];

    const auto running = FileWriting::temporaryFileFor (temp.get().getChildFile ("Other.syx"));
    ASSERT_TRUE (running.replaceWithText ("being written"));
    ASSERT_TRUE (temp.get().getChildFile (".hidden notes").replaceWithText ("the user's own"));
    const auto sub = temp.get().getChildFile ("Sub");
    ASSERT_TRUE (sub.createDirectory());
    ASSERT_TRUE (temp.get().getChildFile (left[0]).copyFileTo (sub.getChildFile (left[0])));

    ASSERT_TRUE (FileWriting::replaceWithBytes (temp.get().getChildFile ("Lead.syx"), "lead", 4));
    juce::StringArray expected { running.getFileName(), ".hidden notes", "Lead.syx", "Store Bank.syx" };
    expected.sort (false);
    EXPECT_EQ (namesIn (temp.get()), expected) << namesIn (temp.get()).joinIntoString (", ");
    EXPECT_EQ (namesIn (sub), juce::StringArray (left[0]));
    EXPECT_EQ (bank.loadFileAsString(), "the old bank");
}

TEST (FileWriting, OnlyTheWritersOwnTemporaryNamesAreTakenForTemporaries)
{
    const struct { const char* name; bool temporary; } cases[] = {
        { ".Store Bank.syx.partial-4242-1a2b3c4d", true },
        { ".x.partial-1-0", true },
        { "Store Bank.syx", false },
        { "Store Bank_temp1a2b3c4d.syx", false },                  // a user's own name
        { "Store Bank.syx.partial-4242-1a2b", false },             // not hidden
        { ".Store Bank.syx.partial-42x2-1a2b", false },
        { ".Store Bank.syx.partial-4242-", false },
        { ".Store Bank.syx.partial-4242-1A2B", false },
        { ".Store Bank.syx.partial--1a2b", false },
        { ".partial-4242-1a2b", false },                           // no target name
        { ".x.partial-99999999999-1a2b", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FileWriting::isTemporaryName (c.name), c.temporary) << c.name;

    TempFolder temp;
    const auto made = FileWriting::temporaryFileFor (temp.get().getChildFile (juce::String::repeatedString ("long name ", 30) + ".syx"));
    EXPECT_EQ (made.getParentDirectory(), temp.get());
    EXPECT_TRUE (FileWriting::isTemporaryName (made.getFileName())) << made.getFileName();
    EXPECT_LT (made.getFileName().getNumBytesAsUTF8(), 100u);
}

// A temporary left in a library folder: no folder source lists it (hidden files shown or not),
// and the listing of its folder removes it when its writer is no longer running (a folder of the
// library is listed as the program starts); a running writer's stays.
TEST (FileWriting, AStaleTemporaryIsNotListedAndItsFoldersListingRemovesIt)
{
    using namespace assettest;
    // Once the test's workspace is gone, the library goes back to the program's own folders.
    struct LibraryBack { ~LibraryBack() { AssetManager::getInstance()->openLibraryDBs (true); } } libraryBack;
    Workspace ws (3);
    // The library is open (as after a start) before anything is left in the folder.
    AssetManager::getInstance()->openLibraryDBs (true);

    const auto folder = juce::File (ws.location (ORVOEDIT_PRESETS)).getChildFile ("Live");
    ASSERT_TRUE (writeFile (folder.getChildFile ("Lead.syx"), modelPreset (3, 0, "Lead")));
    writeKilledMidway (folder.getChildFile ("Clean.syx"), 20000);   // a first save, of a file not there yet
    auto first = namesIn (folder);
    first.removeString ("Lead.syx");
    ASSERT_EQ (first.size(), 1) << first.joinIntoString (", ");
    const auto firstLeft = folder.getChildFile (first[0]);
    const auto keptAside = folder.getSiblingFile (first[0]);
    ASSERT_TRUE (firstLeft.copyFileTo (keptAside));
    ASSERT_TRUE (writeFile (folder.getChildFile ("Clean.syx"), modelPreset (3, 0, "Clean")));
    // The second write removed what the first left before it was killed itself.
    const auto stale = writeKilledMidway (folder.getChildFile ("Clean.syx"), 20000);
    ASSERT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);
    ASSERT_FALSE (firstLeft.exists());
    // Two writers killed while both were writing leave both: the listing and the start face two.
    ASSERT_TRUE (keptAside.moveFileTo (firstLeft));
    ASSERT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 4);

    // A full temporary of a whole preset is no preset either.
    const auto whole = folder.getChildFile (juce::String (".Solo.syx.partial-") + juce::String ((int) stale) + "-ab");
    ASSERT_TRUE (writeFile (whole, modelPreset (3, 0, "Solo")));
    // This program's own write, still going on.
    const auto running = FileWriting::temporaryFileFor (folder.getChildFile ("Lead.syx"));
    ASSERT_TRUE (writeFile (running, modelPreset (3, 0, "Lead")));

    auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
    for (const bool showHidden : { false, true })
    {
        db->setIgnoreHiddenFiles (! showHidden);
        ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
        juce::StringArray listed;
        for (int i = 0; i < db->getNumAssets(); ++i)
            listed.add (db->getAsset (i, ASSET_ANY)->fileName);
        EXPECT_EQ (listed, juce::StringArray ("Clean.syx", "Lead.syx")) << (showHidden ? "hidden files shown" : "");
        EXPECT_EQ (namesIn (folder), juce::StringArray (running.getFileName(), "Clean.syx", "Lead.syx"))
            << namesIn (folder).joinIntoString (", ");
    }
    db = nullptr;

    // At a start: a library folder's own stale temporary is gone once the folder is listed.
    const auto favourites = juce::File (ws.location (UTILITIES_FAVORITES));
    const auto left = favourites.getChildFile (whole.getFileName());
    ASSERT_TRUE (writeFile (left, modelPreset (3, 0, "Solo")));
    AssetManager::getInstance()->openLibraryDBs (true);
    ASSERT_TRUE (waitFor ([&] { auto f = AssetManager::getInstance()->getFavoritesDB(); return f != nullptr && f->isListingComplete(); }));
    EXPECT_FALSE (left.exists());
}

namespace
{
    // A child process that waits until it is killed; its id.
    pid_t startWaitingProcess()
    {
        const pid_t child = fork();
        if (child == 0)
        {
            for (;;)
                pause();
        }
        return child;
    }

    pid_t endedProcess()
    {
        const pid_t child = fork();
        if (child == 0)
            _exit (0);
        waitpid (child, nullptr, 0);
        return child;
    }
}

// Which hidden partial files a folder's listing and a write into the folder remove: those whose
// writer no longer runs, also where its process id now names another process that started after
// the file was last written (a process table begun afresh may give the next start, even this
// program, the killed writer's id). A writer that may still be writing keeps its file, and no
// name but the writer's own pattern is touched.
TEST (FileWriting, AFoldersListingAndAWriteRemoveOnlyPartialsNoProcessCanStillBeWriting)
{
    const pid_t laterProcess = startWaitingProcess();
    ASSERT_GT (laterProcess, 0);
    const auto hourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    const auto ended = juce::String ((int) endedProcess());
    const auto self = juce::String ((int) getpid());

    struct Case { juce::String name; bool writtenAnHourAgo; bool removed; };
    const Case cases[] = {
        { ".Ended.syx.partial-" + ended + "-1a2b",                       true,  true },    // its writer was killed
        { ".Before.syx.partial-" + self + "-1a2b",                       true,  true },    // this program's id, from before it started
        { ".Later.syx.partial-" + juce::String ((int) laterProcess) + "-1a2b", true, true }, // another process has the id now
        { ".Parent.syx.partial-" + juce::String ((int) getppid()) + "-1a2b", false, false }, // its writer may be writing still
        { ".Mine.syx.partial-" + self + "-1a2b",                         false, false },   // this program writing now
        { "Plain.syx.partial-" + ended + "-1a2b",                        true,  false },   // a user's names
        { ".Notes.syx.partial-" + ended + "-notes",                      true,  false },
        { ".Upper.syx.partial-" + ended + "-1A2B",                       true,  false },
    };

    // Each road through a folder of its own, holding every case.
    juce::TimeSliceThread thread ("listing");
    thread.startThread();
    struct Road { const char* what; std::function<void (const juce::File&)> run; };
    const Road roads[] = {
        { "listed", [&] (const juce::File& folder)
          {
              AssetFolderListing listing (thread);
              listing.setDirectory (folder);
              ASSERT_TRUE (assettest::waitFor ([&] { return ! listing.isStillLoading(); }));
          } },
        { "written", [] (const juce::File& folder)
          {
              ASSERT_TRUE (FileWriting::replaceWithBytes (folder.getChildFile ("Lead.syx"), "lead", 4));
          } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.what);
        TempFolder temp;
        for (const auto& c : cases)
        {
            const auto file = temp.get().getChildFile (c.name);
            ASSERT_TRUE (file.replaceWithText ("part of a preset"));
            if (c.writtenAnHourAgo)
                ASSERT_TRUE (file.setLastModificationTime (hourAgo));
        }

        road.run (temp.get());

        for (const auto& c : cases)
            EXPECT_EQ (! temp.get().getChildFile (c.name).exists(), c.removed) << c.name;
    }

    thread.stopThread (1000);
    kill (laterProcess, SIGKILL);
    waitpid (laterProcess, nullptr, 0);
}
