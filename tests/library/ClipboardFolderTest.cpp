// The clipboard folder after a copy killed at each of its steps: the next start finds it whole
// (the old clipboard or the whole new copy), never missing, never a part of a copy, and nothing
// of the killed copy left beside it.
#include "library/AssetTestSupport.h"
#include "library/ClipboardFolder.h"
#include "library/OMXMLParserHelper.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // A folder holding one file per name, each holding its own name.
    void fillWithNames (const juce::File& folder, const juce::StringArray& names)
    {
        ASSERT_TRUE (folder.createDirectory().wasOk());
        for (const auto& name : names)
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText (name));
    }

    juce::StringArray clipboardContents (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName() + (f.existsAsFile() && f.loadFileAsString() != f.getFileName() ? " (changed)" : ""));
        names.sort (false);
        return names;
    }

    // The hidden folders beside the clipboard (a copy's).
    juce::StringArray leftBesideClipboard (const juce::File& place)
    {
        juce::StringArray names;
        for (const auto& f : place.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "." + place.getFileName() + "*"))
            names.add (f.getFileName());
        return names;
    }
}

TEST (ClipboardFolder, AStartFindsTheClipboardWholeWhereverACopyWasKilled)
{
    const juce::StringArray oldCopy { "Old 1.syx", "Old 2.syx" };
    const juce::StringArray newCopy { "New 1.syx", "New 2.syx", "New 3.syx" };
    const juce::StringArray partCopy { "New 1.syx" };

    const juce::StringArray halfOld { "Old 2.syx" };
    const juce::StringArray* none = nullptr;

    // What the kill left in each folder (P the clipboard, S the copy being written, F the
    // finished copy, R the old clipboard stepped aside; none: no such folder), and what the
    // clipboard must hold after a start.
    struct Case { const char* when; const juce::StringArray *p, *s, *f, *r, *expected; };
    const Case cases[] = {
        { "before the copy began",                          &oldCopy, none,      none,     none,     &oldCopy },
        { "while the copy was written",                     &oldCopy, &partCopy, none,     none,     &oldCopy },
        { "once the copy was whole, before it took over",   &oldCopy, none,      &newCopy, none,     &oldCopy },
        { "between the renames",                            none,     none,      &newCopy, &oldCopy, &newCopy },
        { "between the renames of a copy without its mark", none,     &newCopy,  none,     &oldCopy, &oldCopy },
        { "after the renames, the old one not yet removed", &newCopy, none,      none,     &oldCopy, &newCopy },
        { "with the old one half removed",                  &newCopy, none,      none,     &halfOld, &newCopy },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.when);
        Workspace ws (3);
        const juce::File place (ws.location (CNP));
        ASSERT_TRUE (place.deleteRecursively());
        // By their names on disk: a start must put right what an earlier program left.
        const std::pair<juce::File, const juce::StringArray*> folders[] = {
            { place, c.p }, { place.getSiblingFile (".CnP.copying"), c.s },
            { place.getSiblingFile (".CnP.copied"), c.f }, { place.getSiblingFile (".CnP.replaced"), c.r } };
        for (const auto& [folder, names] : folders)
            if (names != nullptr)
                fillWithNames (folder, *names);

        // The start makes the library's folders.
        OMXMLParserHelper::getInstance()->createLibraryFolders();

        EXPECT_EQ (clipboardContents (place), *c.expected);
        EXPECT_EQ (leftBesideClipboard (place), juce::StringArray());
    }
}

// A copy run to its end through the steps a kill may interrupt leaves the new copy as the
// clipboard and nothing beside it; one given up leaves the old one.
TEST (ClipboardFolder, ACopyTakesTheClipboardsPlaceWholeOrNotAtAll)
{
    Workspace ws (3);
    const juce::File place (ws.location (CNP));
    fillWithNames (place, { "Old 1.syx", "Old 2.syx" });

    auto staging = ClipboardFolder::beginCopy (place);
    ASSERT_NE (staging, juce::File());
    fillWithNames (staging, { "Half.syx" });
    ClipboardFolder::abandonCopy (place);
    EXPECT_EQ (clipboardContents (place), juce::StringArray ({ "Old 1.syx", "Old 2.syx" }));
    EXPECT_EQ (leftBesideClipboard (place), juce::StringArray());

    staging = ClipboardFolder::beginCopy (place);
    EXPECT_TRUE (clipboardContents (staging).isEmpty()) << "a new copy starts empty";
    fillWithNames (staging, { "New 1.syx" });
    ASSERT_TRUE (ClipboardFolder::finishCopy (place));
    EXPECT_EQ (clipboardContents (place), juce::StringArray ({ "New 1.syx" }));
    EXPECT_EQ (leftBesideClipboard (place), juce::StringArray());
}
