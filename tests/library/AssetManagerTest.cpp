#include "AssetTestSupport.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    Bytes preset (int number, const juce::String& name)
    {
        return AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, number, name);
    }

    bool listed (AssetDB* db)   { return db != nullptr && db->isListingComplete(); }
}

// The registry is a singleton in the program; each test here makes its own.
TEST (AssetManager, OpensTheLibraryAndEmptiesTheClipboard)
{
    Workspace ws (3, 2);
    writeFile (juce::File (ws.location (CNP)).getChildFile ("left over.syx"), preset (1, "old"));

    AssetManager manager;
    EXPECT_EQ (juce::File (ws.location (CNP)).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (manager.getNumOpenDBs(), 12);

    auto a = manager.getBankDB (0), b = manager.getBankDB (1), c = manager.getBankDB (2);
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (manager.getBankDB (-1), c);
    EXPECT_EQ (manager.getBankDB (7), c);
    EXPECT_EQ (a->getKind(), DB_DEVICE_BANK);
    EXPECT_EQ (c->getBankIndex(), 2);

    ASSERT_TRUE (waitFor ([&] { return a->getNumAssets() == 128 && b->getNumAssets() == 128 && c->getNumAssets() == 128; }));
    EXPECT_EQ (juce::File (ws.location (KESTRIX_BANKC)).getNumberOfChildFiles (juce::File::findFiles), 128);
    EXPECT_EQ (c->getAsset (0)->uid, 256);

    auto cabs = manager.getDeviceCabDB();
    ASSERT_TRUE (waitFor ([&] { return cabs->getNumAssets() == 2; }));
    EXPECT_EQ (manager.getDeviceCabAsset (1)->uid, 1);
    EXPECT_EQ (manager.getDeviceCabAsset (2), nullptr);
}

TEST (AssetManager, SharesDatabasesByPath)
{
    Workspace ws (3);
    AssetManager manager;
    const int before = manager.getNumOpenDBs();

    const auto folder = ws.root().getChildFile ("Mine");
    folder.createDirectory();
    auto first = manager.openDB (folder.getFullPathName());
    auto second = manager.openDB (folder.getFullPathName() + "/");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);
    EXPECT_EQ (first->getLocationPath(), folder.getFullPathName() + "/");
    EXPECT_EQ (manager.getNumOpenDBs(), before + 1);
    EXPECT_FALSE (first->isListingComplete()) << "a second open rescans";

    EXPECT_EQ (manager.openDB (ws.root().getChildFile ("nowhere").getFullPathName()), nullptr);
    EXPECT_FALSE (ws.root().getChildFile ("nowhere").exists());
    EXPECT_EQ (manager.getNumOpenDBs(), before + 1);

    EXPECT_EQ (manager.openPresetLibraryDB(), manager.openDB (ws.location (ORVOEDIT_PRESETS)));

    manager.openLibraryDBs (true);
    EXPECT_EQ (manager.getNumOpenDBs(), before) << "a workspace change forgets every database";
}

TEST (AssetManager, ClipboardSelection)
{
    Workspace ws (3);
    AssetManager manager;
    auto clip = manager.getClipboardDB (false);
    ASSERT_NE (clip, nullptr);
    for (int i = 0; i < 3; ++i)
        writeFile (juce::File (ws.location (CNP)).getChildFile ("c" + juce::String (i) + ".syx"), preset (i, "c"));
    clip->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return listed (clip.get()) && clip->getNumAssets() == 3; }));

    EXPECT_EQ (manager.getClipboardDB (false)->getFirstSelectedIndex(), -1);
    EXPECT_EQ (manager.getClipboardDB (true)->getSelectedIndexes().size(), 3);
}

TEST (AssetManager, PendingCutFollowsItsAssetsThroughARescan)
{
    Workspace ws (3);
    AssetManager manager;
    const juce::File folder (ws.location (ORVOEDIT_PRESETS));
    for (auto name : { "b", "d", "f" })
        writeFile (folder.getChildFile (juce::String (name) + ".syx"), preset (0, name));

    auto db = manager.openPresetLibraryDB();
    ASSERT_TRUE (waitFor ([&] { return listed (db.get()) && db->getNumAssets() == 3; }));

    db->getAsset (1)->isSelected = true;   // d
    db->getAsset (2)->isSelected = true;   // f
    manager.setClipboardSource (db.get());
    EXPECT_EQ (manager.getClipboardDBHost(), &manager);
    EXPECT_EQ (manager.getDB(), db.get());

    // New files sort in before the cut ones: their rows move.
    for (auto name : { "a", "c", "e" })
        writeFile (folder.getChildFile (juce::String (name) + ".syx"), preset (0, name));
    folder.getChildFile ("f.syx").deleteFile();
    db->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return listed (db.get()) && db->getNumAssets() == 5; }));

    const auto rows = manager.getSelectedIndexes();
    ASSERT_EQ (rows.size(), 1) << "the deleted file is no longer part of the cut";
    EXPECT_EQ (db->getAsset (rows[0])->fileName, "d.syx");
    EXPECT_EQ (manager.getFirstSelectedIndex(), rows[0]);

    manager.setClipboardSource (nullptr);
    EXPECT_EQ (manager.getClipboardDBHost(), nullptr);
    EXPECT_EQ (manager.getFirstSelectedIndex(), -1);
}

TEST (AssetManager, ReopeningDeviceDatabasesRebuildsTheCaches)
{
    Workspace ws (3, 2);
    AssetManager manager;
    auto a = manager.getBankDB (0);
    ASSERT_TRUE (waitFor ([&] { return a->getNumAssets() == 128; }));

    DefaultProfile = 1;   // the other generation
    manager.reopenDeviceDBs (true);
    auto a2 = manager.getBankDB (0);
    EXPECT_NE (a2, a);
    ASSERT_TRUE (waitFor ([&] { return a2->getNumAssets() == 128; }));
    EXPECT_EQ (a2->getAsset (0)->format, SYX_PRESET_GEN1);
    EXPECT_EQ (a2->getDeviceModel(), 1);
}

TEST (AssetManager, DeviceCacheIsCompleteOnlyWithFullBanksAndTheExpectedCabinets)
{
    Workspace ws (3, 2);
    AssetManager manager;
    auto a = manager.getBankDB (0), b = manager.getBankDB (1), c = manager.getBankDB (2);
    auto cabs = manager.getDeviceCabDB();
    ASSERT_TRUE (waitFor ([&] { return a->getNumAssets() == 128 && b->getNumAssets() == 128
                                       && c->getNumAssets() == 128 && cabs->getNumAssets() == 2; }));

    EXPECT_TRUE (manager.isDeviceCacheComplete (2));
    EXPECT_FALSE (manager.isDeviceCacheComplete (1)) << "one cabinet too many is not complete either";
    EXPECT_FALSE (manager.isDeviceCacheComplete (10));
}
