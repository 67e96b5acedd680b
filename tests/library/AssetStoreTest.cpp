#include "ExportTestSupport.h"
#include "library/AssetManager.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

namespace
{
    int numberOf (const AssetRecord& r)   { return SysexCodec::getSysexNumber (r.getRawData(), r.getDataSize()); }

    // A second-generation bank file is its 128 preset dumps back to back, numbered in the bank.
    Bytes bankFile (int bank, const juce::String& prefix)
    {
        Bytes all;
        for (int j = 0; j < 128; ++j)
        {
            auto p = exporttest::preset (SYX_PRESET_GEN2, bank * 128 + j, prefix + juce::String (j));
            all.insert (all.end(), p.begin(), p.end());
        }
        return all;
    }
}

TEST (AssetStore, SlotNumbersOfADeviceBankMarkMovedAndUnsyncedAssets)
{
    Workspace ws (3, 2);
    AssetManager manager;
    auto b = manager.getBankDB (1);
    ASSERT_TRUE (waitFor ([&] { return b->getNumAssets() == 128; }));

    // The second asset came from another slot: it still carries identifier and number 200.
    auto* moved = b->getAsset (1);
    auto image = exporttest::preset (SYX_PRESET_GEN2, 200, "Came from C");
    moved->setData (image.data(), (int) image.size(), true, false);
    moved->uid = 200;
    moved->modified = false;
    moved->stateFlags[AssetRecord::syncedFlag] = true;
    auto* stays = b->getAsset (2);
    stays->modified = false;
    stays->stateFlags[AssetRecord::syncedFlag] = true;

    b->applySlotNumbers (false, false);

    EXPECT_EQ (moved->uid, 129);
    EXPECT_EQ (moved->number, 129);
    EXPECT_EQ (numberOf (*moved), 129);
    EXPECT_TRUE (moved->stateFlags[AssetRecord::movedFlag]);
    EXPECT_FALSE (moved->stateFlags[AssetRecord::syncedFlag]);

    EXPECT_FALSE (stays->stateFlags[AssetRecord::movedFlag]);
    EXPECT_TRUE (stays->stateFlags[AssetRecord::syncedFlag]) << "an asset in its own slot stays synced";

    // Synced again: the marks clear and the device bank's undo history goes.
    b->takeUndoSnapshot();
    b->takeUndoSnapshot();
    ASSERT_TRUE (b->canUndo());
    moved->isEdited = true;
    moved->modified = true;
    b->markAssetSynced (1, true, false);
    EXPECT_TRUE (moved->stateFlags[AssetRecord::syncedFlag]);
    EXPECT_FALSE (moved->stateFlags[AssetRecord::movedFlag]);
    EXPECT_FALSE (moved->isEdited);
    EXPECT_FALSE (moved->modified);
    EXPECT_FALSE (b->canUndo());

    b->markAssetSynced (500, true, true);   // no asset there: nothing happens
}

TEST (AssetStore, SaveBankFileRewritesTheFileUnderItsBankNumberAndReadsItBack)
{
    Workspace ws (3);
    const auto file = ws.root().getChildFile ("Banks/mine.syx");
    ASSERT_TRUE (writeFile (file, bankFile (1, "Old ")));

    AssetDB::Ptr db (new AssetDB (file.getFullPathName()));
    ASSERT_EQ (db->getNumAssets(), 128);
    ASSERT_EQ (db->getBankIndex(), 1);

    auto image = exporttest::preset (SYX_PRESET_GEN2, 5, "Stored here");
    db->getAsset (5)->setData (image.data(), (int) image.size(), true, false);
    ASSERT_TRUE (db->saveBankFile (true));

    AssetDB::Ptr reread (new AssetDB (file.getFullPathName()));
    ASSERT_EQ (reread->getNumAssets(), 128);
    EXPECT_EQ (reread->getBankIndex(), 1);
    EXPECT_EQ (reread->getAsset (5)->name.trimEnd(), "Stored here");
    EXPECT_EQ (numberOf (*reread->getAsset (5)), 133) << "renumbered into its bank";
    EXPECT_EQ (db->getAsset (5)->name.trimEnd(), "Stored here") << "the database read the file back";

    // A bank whose slots are not all this model's presets is not written, and the file stays.
    const auto before = file.getLastModificationTime();
    auto cab = frame (10904, 0x7B, 3);
    db->getAsset (7)->setData (cab.data(), (int) cab.size(), true, false);
    EXPECT_FALSE (db->saveBankFile (true));
    EXPECT_EQ (file.getSize(), 830336);
    EXPECT_EQ (file.getLastModificationTime(), before);
}

TEST (AssetStore, ExportPresetImageAsksForTheFileAndWritesTheImage)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    const auto image = exporttest::preset (SYX_PRESET_GEN2, 17, "Exported");

    ChooserAnswers answers;
    answers.file = ws.root().getChildFile ("Exported.syx");
    const auto path = db->exportPresetImage (image.data(), (int) image.size());
    ASSERT_EQ (path, answers.file.getFullPathName());
    ASSERT_EQ (answers.requests.size(), 1);
    EXPECT_EQ (answers.requests[0].title, "Select File To Export Preset...");
    EXPECT_EQ (readAll (answers.file).size(), image.size());

    EXPECT_TRUE (db->exportPresetImage (nullptr, 0).isEmpty());
    answers.file = juce::File();
    EXPECT_TRUE (db->exportPresetImage (image.data(), (int) image.size()).isEmpty()) << "cancelled";
}

// The editor's preset exported: the chooser starts in the library's Presets folder, and the preset
// takes the name its file is given, as "Save Preset..." links the two.
TEST (AssetStore, ExportPresetImageStartsInThePresetsFolderAndNamesThePresetAsItsFile)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    const auto image = exporttest::preset (SYX_PRESET_GEN2, 17, "Exported");
    const juce::File presets (ws.location (ORVOEDIT_PRESETS));
    ASSERT_TRUE (presets.isDirectory());
    // No file exported before: a recent one's folder would come first.
    SettingsManager::getInstance()->getRecentPresetFiles().clear();

    ChooserAnswers answers;
    answers.file = presets.getChildFile ("Stage Lead.syx");
    ASSERT_EQ (db->exportPresetImage (image.data(), (int) image.size()), answers.file.getFullPathName());
    ASSERT_EQ (answers.requests.size(), 1);
    EXPECT_EQ (answers.requests[0].initial.getParentDirectory(), presets) << answers.requests[0].initial.getFullPathName();

    const auto written = readAll (answers.file);
    ASSERT_EQ (written.size(), image.size());
    EXPECT_EQ (AssetUtilities::getInstance()->getPresetNameFromSysex (written.data(), (int) written.size()).trimEnd(), "Stage Lead");
    EXPECT_EQ (SysexCodec::getSysexFormat (written.data(), (int) written.size()), SYX_PRESET_GEN2) << "the renamed dump stays whole";
}

TEST (AssetStore, AssetDataByType)
{
    Workspace ws (3);
    const auto image = exporttest::preset (SYX_PRESET_GEN2, 3, "Held");
    const auto onDisk = ws.root().getChildFile ("notes.txt");
    ASSERT_TRUE (writeFile (onDisk, Bytes { 1, 2, 3, 4, 5 }));

    juce::MemoryBlock fileBytes;
    juce::uint32 size = 77;

    AssetRecord folder;
    folder.type = ASSET_FOLDER;
    EXPECT_EQ (folder.getAssetData (size, fileBytes), nullptr);
    EXPECT_EQ (size, 77u) << "a folder leaves the size as it was";

    AssetRecord file;
    file.type = ASSET_FILE;
    file.path = onDisk.getFullPathName();
    const auto* bytes = file.getAssetData (size, fileBytes);
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (size, 5u);
    EXPECT_EQ (bytes[4], 5);

    file.path = ws.root().getChildFile ("gone.syx").getFullPathName();
    EXPECT_EQ (file.getAssetData (size, fileBytes), nullptr);
    EXPECT_EQ (size, 0u);

    AssetRecord held;
    held.setData (image.data(), (int) image.size(), true, false);
    EXPECT_EQ (held.getAssetData (size, fileBytes), held.getRawData());
    EXPECT_EQ (size, (juce::uint32) image.size());

    AssetRecord empty;
    empty.type = ASSET_PRESET;
    EXPECT_EQ (empty.getAssetData (size, fileBytes), nullptr);
    EXPECT_EQ (size, 0u);
}

TEST (AssetStore, DeviceLookupsAndTheTempFolder)
{
    Workspace ws (3, 2);
    AssetManager manager;
    for (int bank = 0; bank < 3; ++bank)
        ASSERT_TRUE (waitFor ([&] { return manager.getBankDB (bank)->getNumAssets() == 128; }));

    struct Case { int index; int bank; int slot; };
    for (auto c : { Case { 127, 0, 127 }, Case { 128, 1, 0 }, Case { 383, 2, 127 } })
        EXPECT_EQ (manager.getDevicePresetAsset (c.index), manager.getBankDB (c.bank)->getAsset (c.slot)) << c.index;
    EXPECT_EQ (manager.getDevicePresetAsset (-1), nullptr);
    EXPECT_EQ (manager.getDevicePresetAsset (384), nullptr);

    auto temp = manager.getTempFolderDB (false);
    ASSERT_NE (temp, nullptr);
    writeFile (juce::File (temp->getLocationPath()).getChildFile ("a.syx"), exporttest::preset (SYX_PRESET_GEN2, 0, "a"));
    temp->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return temp->isListingComplete() && temp->getNumAssets() == 1; }));
    EXPECT_FALSE (temp->getAsset (0)->isSelected);
    EXPECT_EQ (manager.getTempFolderDB (true), temp);
    EXPECT_TRUE (temp->getAsset (0)->isSelected);
}
