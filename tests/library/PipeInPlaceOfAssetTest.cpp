// A named pipe (or a device) where the library expects an asset file: opened as a database, put
// in place of a bank file that is read again, or of a listed preset read on first use. A reader
// that opens it waits for a writer that never comes (or, with a device, reads for ever): the
// library never opens it, and says what it can.
#include "LibraryTestSupport.h"
#include "support/WatchedPipe.h"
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
