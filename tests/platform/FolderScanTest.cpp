#include "platform/BulkBlock.h"
#include "platform/FolderScan.h"
#include "support/WatchedPipe.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <set>

namespace
{
    struct ScratchFolder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("orvo-folder-scan-", {}, false);

        ScratchFolder()    { folder.createDirectory(); }
        ~ScratchFolder()   { folder.deleteRecursively(); }

        // The folder as though nothing had come or gone in it for an hour.
        void settle() const
        {
            folder.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
        }
    };
}

TEST (FolderScanTest, ReadsEveryEntryOnceAndEachFileWholeWithTheFactsOfTheOpenFile)
{
    ScratchFolder s;
    ASSERT_TRUE (s.folder.getChildFile ("a.syx").replaceWithText ("abcdef"));
    ASSERT_TRUE (s.folder.getChildFile (".hidden").replaceWithText ("h"));
    ASSERT_TRUE (s.folder.getChildFile ("empty").create());
    ASSERT_TRUE (s.folder.getChildFile ("big").replaceWithText (juce::String::repeatedString ("x", 100)));
    ASSERT_TRUE (s.folder.getChildFile ("Sub.syx").createDirectory());
    WatchedPipe pipe (s.folder.getChildFile ("Pipe.syx"));
    ASSERT_TRUE (pipe.made);

    platform::FolderReader reader (s.folder);
    ASSERT_TRUE (reader.isOpen());

    std::multiset<juce::String> names;
    juce::String name;
    while (reader.next (name))
        names.insert (name);
    EXPECT_EQ (names, (std::multiset<juce::String> { "a.syx", ".hidden", "empty", "big", "Sub.syx", "Pipe.syx" }));

    EXPECT_EQ (platform::countFolderEntries (s.folder, false), 6);
    EXPECT_EQ (platform::countFolderEntries (s.folder, true), 5);

    struct Case { const char* name; std::int64_t maxBytes; std::int64_t read; bool directory; juce::int64 size; bool asked; };
    const Case cases[] = {
        { "a.syx",   64, 6,  false, 6,   true },
        { "empty",   64, 0,  false, 0,   true },
        { "big",     64, -1, false, 100, false },   // too long to be wanted: never read
        { "Sub.syx", 64, -1, true,  -1,  false },   // a folder is looked at, not read
        { "Pipe.syx", 64, -1, false, 0,  false },   // a pipe is looked at, never opened
    };

    for (const auto& c : cases)
    {
        std::vector<std::uint8_t> buffer (128, 0xEE);
        bool asked = false, known = false;
        platform::FolderEntryFacts facts;
        const auto read = reader.readEntry (c.name, c.maxBytes, facts, [&] (std::size_t n)
        {
            asked = true;
            EXPECT_EQ ((juce::int64) n, c.size);
            return buffer.data();
        }, known);

        EXPECT_TRUE (known) << c.name;
        EXPECT_EQ (read, c.read) << c.name;
        EXPECT_EQ (facts.isDirectory, c.directory) << c.name;
        EXPECT_EQ (asked, c.asked) << c.name;
        if (c.size >= 0)
            EXPECT_EQ (facts.size, c.size) << c.name;

        const auto stated = reader.statEntry (c.name);
        EXPECT_TRUE (stated.exists);
        EXPECT_EQ (stated.modifiedSeconds, facts.modifiedSeconds) << c.name;
        EXPECT_EQ (stated.modifiedSeconds * 1000, s.folder.getChildFile (c.name).getLastModificationTime().toMilliseconds());
    }
    EXPECT_EQ (pipe.timesOpened(), 0);

    std::vector<std::uint8_t> buffer (16);
    bool known = true;
    platform::FolderEntryFacts facts;
    EXPECT_EQ (reader.readEntry ("a.syx", 64, facts, [&] (std::size_t) { return buffer.data(); }, known), 6);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) buffer.data(), 6), "abcdef");

    EXPECT_EQ (reader.readEntry ("gone", 64, facts, [&] (std::size_t) { return buffer.data(); }, known), -1);
    EXPECT_FALSE (known);
    EXPECT_FALSE (reader.statEntry ("gone").exists);

    platform::FolderReader missing (s.folder.getChildFile ("nothing"));
    EXPECT_FALSE (missing.isOpen());
    EXPECT_FALSE (missing.next (name));
    EXPECT_EQ (platform::countFolderEntries (s.folder.getChildFile ("nothing"), true), 0);
}

// A folder's time shows it unchanged only when a change could not hide in the same tick.
TEST (FolderScanTest, AStampShowsAFolderUnchangedOnlyWhenNothingCameOrWentSinceASettledLook)
{
    ScratchFolder s;
    ASSERT_TRUE (s.folder.getChildFile ("a").replaceWithText ("a"));

    // Changed a moment ago: a second change within the same tick would not move its time.
    const auto fresh = platform::FolderStamp::take (s.folder);
    EXPECT_FALSE (fresh.showsUnchanged (platform::FolderStamp::take (s.folder)));

    s.settle();
    const auto settled = platform::FolderStamp::take (s.folder);
    EXPECT_TRUE (settled.showsUnchanged (platform::FolderStamp::take (s.folder)));

    // Rewriting a file in place leaves the folder as it was; a file that comes or goes does not.
    ASSERT_TRUE (s.folder.getChildFile ("a").appendText ("b"));
    EXPECT_TRUE (settled.showsUnchanged (platform::FolderStamp::take (s.folder)));
    ASSERT_TRUE (s.folder.getChildFile ("b").create());
    EXPECT_FALSE (settled.showsUnchanged (platform::FolderStamp::take (s.folder)));

    s.settle();
    const auto again = platform::FolderStamp::take (s.folder);
    ASSERT_TRUE (s.folder.getChildFile ("b").deleteFile());
    EXPECT_FALSE (again.showsUnchanged (platform::FolderStamp::take (s.folder)));

    const auto missing = platform::FolderStamp::take (s.folder.getChildFile ("nothing"));
    EXPECT_FALSE (missing.valid);
    EXPECT_FALSE (missing.showsUnchanged (missing));
}

TEST (FolderScanTest, ABulkBlockHandsOutItsWholeCapacity)
{
    EXPECT_EQ (platform::BulkBlock::create (0), nullptr);

    auto block = platform::BulkBlock::create (3 * 1024 * 1024 + 5);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->capacity(), (std::size_t) 3 * 1024 * 1024 + 5);
    std::fill (block->data(), block->data() + block->capacity(), (std::uint8_t) 0x5A);
    EXPECT_EQ (block->data()[block->capacity() - 1], 0x5A);
}

TEST (FolderScanTest, ANameThatIsNoUtf8ComesReadableAndStillReachesItsFile)
{
    struct Case { const char* bytes; const char* readable; };
    const Case cases[] = {
        { "Plain.syx", "Plain.syx" },
        { "caf\xc3\xa9.syx", "caf\xc3\xa9.syx" },
        { "\xff\xfe.syx", "\xef\xbf\xbd\xef\xbf\xbd.syx" },
        { "a\xc3", "a\xef\xbf\xbd" },                            // cut short at the end
        { "\xe2\x82x\xc3\xa9", "\xef\xbf\xbd\xef\xbf\xbdx\xc3\xa9" },   // cut short before a valid one
    };
    for (auto& c : cases)
        EXPECT_EQ (platform::FolderReader::readableName (c.bytes), juce::String::fromUTF8 (c.readable)) << c.readable;

    ScratchFolder s;
    const std::string stray = s.folder.getFullPathName().toStdString() + "/\xff\xfe.syx";
    if (FILE* f = std::fopen (stray.c_str(), "wb"))
    {
        std::fputs ("abcdef", f);
        std::fclose (f);
    }
    ASSERT_TRUE (s.folder.getChildFile ("ok.syx").replaceWithText ("xyz"));

    platform::FolderReader reader (s.folder);
    std::map<juce::String, bool> seen;
    juce::String name;
    while (reader.next (name))
        seen[name] = reader.nameWasReadable();
    const auto readable = juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd.syx");
    EXPECT_EQ (seen, (std::map<juce::String, bool> { { "ok.syx", true }, { readable, false } }));

    // By its readable name the reader still opens and reads the entry's own bytes.
    std::vector<std::uint8_t> buffer (16, 0);
    bool known = false;
    platform::FolderEntryFacts facts;
    EXPECT_EQ (reader.readEntry (readable, 64, facts, [&] (std::size_t) { return buffer.data(); }, known), 6);
    EXPECT_TRUE (known);
    EXPECT_EQ (std::string (buffer.begin(), buffer.begin() + 6), "abcdef");
    EXPECT_EQ (reader.statEntry (readable).size, 6);
}
