// A named pipe (or a device) where the library expects an asset file: opened as a database, put
// in place of a bank file that is read again, or of a listed preset read on first use. A reader
// that opens it waits for a writer that never comes (or, with a device, reads for ever): the
// library never opens it, and says what it can.
#include "LibraryTestSupport.h"
#include "platform/ReadBounds.h"
#include "support/UnreadableFiles.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (PipeInPlaceOfAsset, ThePipeIsNeverOpened)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const auto banks = lib.folder (ORVOEDIT_BANKS);
    const auto presets = lib.folder (ORVOEDIT_PRESETS);

    // The bank file as its own database (the editor's bank source, the manager's tree).
    {
        SCOPED_TRACE ("a pipe opened as a database");
        WatchedPipe pipe (banks.getChildFile ("Pipe.syx"));
        ASSERT_TRUE (pipe.made);
        auto db = lib.manager.openDB (pipe.file.getFullPathName());
        EXPECT_TRUE (db == nullptr || db->getKind() != DB_BANK_FILE);
        EXPECT_EQ (pipe.timesOpened(), 0);
        EXPECT_TRUE (pipe.isStillAPipe());
    }

    // A bank file read again at a recall, since another program may have saved into it.
    {
        SCOPED_TRACE ("a bank file replaced by a pipe");
        const auto image = gen2Bank (0, "Held ");
        auto db = lib.bankFile ("Replaced.syx", image);
        ASSERT_NE (db, nullptr);
        ASSERT_EQ (db->getKind(), DB_BANK_FILE);
        const auto file = banks.getChildFile ("Replaced.syx");
        ASSERT_TRUE (file.deleteFile());
        WatchedPipe pipe (file);
        ASSERT_TRUE (pipe.made);
        db->reloadAssetFromFile (0);
        EXPECT_EQ (pipe.timesOpened(), 0);
        ASSERT_NE (db->getAsset (0, ASSET_ANY), nullptr);
        EXPECT_EQ (db->getAsset (0, ASSET_ANY)->name.trimEnd(), "Held 0") << "the slot keeps what was read";
    }

    // A listed preset whose image waits on its file until first used.
    {
        SCOPED_TRACE ("a listed preset replaced by a pipe");
        const auto file = presets.getChildFile ("Lead.syx");
        writeFile (file, gen2Preset (3, "Lead"));
        auto db = lib.listedFolder (presets, 1);
        ASSERT_NE (db, nullptr);
        ASSERT_EQ (db->getNumAssets(), 1);
        auto* record = db->getAsset (0);
        ASSERT_FALSE (record->isImageHeld());
        ASSERT_TRUE (file.deleteFile());
        WatchedPipe pipe (file);
        ASSERT_TRUE (pipe.made);
        const auto read = record->readImage();
        EXPECT_TRUE (read.failed());
        EXPECT_TRUE (read.getErrorMessage().contains ("has changed since the list was read")) << read.getErrorMessage();
        EXPECT_EQ (pipe.timesOpened(), 0);
    }
}

// A folder of the manager's tree holding, under a favourite's or a preset's name, a pipe, a link
// to a device, a file longer than any such file and a folder, beside a preset: clicked, it lists
// at once without opening the pipe or reading the others (each froze the program, or for good),
// says of each what it is where the file is used, and leaves them all as they were.
TEST (PipeInPlaceOfAsset, AFolderListsWhatIsNoAssetWithoutReadingIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const auto presets = lib.folder (ORVOEDIT_PRESETS);
    UnreadableFiles favourites (presets, ".sorvy", platform::ReadBound::xmlDocument + 1);
    UnreadableFiles sysex (presets, ".syx", SysexSize::bankGen2 + 1);
    ASSERT_TRUE (favourites.made && sysex.made);
    writeFile (presets.getChildFile ("Lead.syx"), gen2Preset (3, "Lead"));

    const auto before = bytesReadSoFar();
    auto db = lib.listedFolder (presets, 9);
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getNumAssets(), 9);
    EXPECT_LT (bytesReadSoFar() - before, 4 * 1024 * 1024) << "read more than a look at each takes";

    struct Case { juce::String name; juce::String words; };
    const Case cases[] {
        { "Pipe.sorvy", "is a pipe or a device, not a favourite" },
        { "Device.sorvy", "is a pipe or a device, not a favourite" },
        { "Huge.sorvy", "is too large to be a favourite (" + juce::String (favourites.hugeSize) + " bytes; a favourite has at most "
                        + juce::String (platform::ReadBound::xmlDocument) + " bytes)" },
        { "Pipe.syx", "is a pipe or a device, not a preset or bank" },
        { "Device.syx", "is a pipe or a device, not a preset or bank" },
        { "Huge.syx", "is too large to be a preset or bank (" + juce::String (sysex.hugeSize) + " bytes; a preset or bank has at most "
                       + juce::String (SysexSize::bankGen2) + " bytes)" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const AssetRecord* record = nullptr;
        for (int i = 0; i < db->getNumAssets(); ++i)
            if (db->getAsset (i, ASSET_ANY) != nullptr && db->getAsset (i, ASSET_ANY)->fileName == c.name)
                record = db->getAsset (i, ASSET_ANY);
        ASSERT_NE (record, nullptr) << "not listed";
        const auto read = record->readImage();
        EXPECT_TRUE (read.failed());
        EXPECT_EQ (read.getErrorMessage(), "The file \"" + presets.getChildFile (c.name).getFullPathName() + "\" "
                                             + c.words + ": it is never opened here.");
    }

    EXPECT_TRUE (favourites.untouched());
    EXPECT_TRUE (sysex.untouched());
}
