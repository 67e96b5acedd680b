#include "LibraryTestSupport.h"
#include "support/QueuedMessages.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (BankImage, FirstGenerationBankIsCutIntoPresetDumps)
{
    Library lib (1);
    const auto image = gen1Bank (0);
    auto db = lib.bankFile ("old.syx", image);
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getNumAssets(), 128);
    EXPECT_EQ (db->getDeviceModel(), 1);

    auto* r = db->getAsset (20);
    ASSERT_EQ (r->getDataSize(), 2060);
    const auto* d = r->getRawData();
    EXPECT_EQ (d[0], 0xF0);
    EXPECT_TRUE (std::equal (d + 1, d + 5, image.data() + 1));
    EXPECT_EQ (d[5], 4);
    EXPECT_EQ (d[6], 1);
    EXPECT_EQ (d[7], 4);
    EXPECT_EQ (d[8], 1);
    EXPECT_TRUE (std::equal (d + 9, d + 2057, image.data() + 40969));
    EXPECT_EQ (d[2059], 0xF7);

    Bytes repaired (d, d + 2060);
    SysexCodec::updateSysexChecksum (repaired.data(), 2060);
    EXPECT_TRUE (std::equal (repaired.begin(), repaired.end(), d)) << "the cut's checksum is the form's own";

    EXPECT_EQ (r->fileSize, 2060);
    EXPECT_EQ (r->fileTypeText, ".syx File");
    EXPECT_EQ (r->path, lib.folder (ORVOEDIT_BANKS).getChildFile ("old.syx").getFullPathName());
    EXPECT_EQ (r->uid, 20);
    EXPECT_EQ (r->format, SYX_PRESET_GEN1);
    EXPECT_EQ (db->getBankImageSize(), 262156);
    ASSERT_NE (db->getBankImage(), nullptr);
    EXPECT_TRUE (std::equal (image.begin(), image.end(), db->getBankImage()));
}

TEST (BankImage, SecondGenerationBankGivesItsDumpsByteForByte)
{
    Library lib (3);
    const auto image = gen2Bank (0, "P");
    auto db = lib.bankFile ("new.syx", image);
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getNumAssets(), 128);
    EXPECT_EQ (db->getDeviceModel(), 3);
    EXPECT_EQ (db->getBankIndex(), image[6]);

    for (int j = 0; j < 128; ++j)
    {
        auto* r = db->getAsset (j);
        ASSERT_EQ (r->getDataSize(), 6487);
        EXPECT_EQ (r->uid, j);
        EXPECT_EQ (r->fileSize, 6487);
        EXPECT_TRUE (std::equal (r->getRawData(), r->getRawData() + 6487, image.data() + 6487 * j)) << j;
    }
    EXPECT_EQ (nameAt (*db, 7), "P7");
}

TEST (BankImage, ImagesThatAreNoWholeBankChangeNothing)
{
    Library lib (3);
    auto db = lib.bankFile ("keep.syx", gen2Bank (0, "K"));
    ASSERT_EQ (db->getNumAssets(), 128);
    const int snapshots = db->getNumUndoSnapshots();

    auto gen2 = gen2Bank (0, "X");
    const auto gen1 = gen1Bank (0);
    const Bytes nothing;
    const struct { const uint8_t* data; int length; } cases[] = {
        { nullptr, 0 },
        { gen2.data(), 830335 },                 // one byte short
        { gen1.data(), 262155 },
        { gen2.data(), 6487 },                   // a single preset
        { nothing.data(), 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (db->loadBankImage (c.data, c.length));
        EXPECT_FALSE (db->importBankSysEx (c.data, c.length));
    }

    gen2[5] = 0x11;   // right length, wrong function
    EXPECT_FALSE (db->importBankSysEx (gen2.data(), (int) gen2.size()));

    EXPECT_EQ (nameAt (*db, 0), "K0");
    EXPECT_EQ (db->getNumUndoSnapshots(), snapshots);
    EXPECT_FALSE (db->loadBankFile (lib.folder (ORVOEDIT_BANKS).getChildFile ("missing.syx").getFullPathName()));
    EXPECT_EQ (db->getBankFilePath(), lib.folder (ORVOEDIT_BANKS).getChildFile ("keep.syx").getFullPathName());
}

TEST (BankImage, StoringASlotWritesTheSlotFileOfItsNumber)
{
    Library lib (3);
    auto bankB = lib.manager.getBankDB (1);
    ASSERT_TRUE (waitFor ([&] { return bankB->getNumAssets() == 128 && bankB->getUndoIndex() == 0; }));

    int messages = 0;
    struct Counter : juce::ChangeListener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++n; }
    } counter (messages);
    deliverQueuedMessages();   // what the build sent
    bankB->addChangeListener (&counter);

    const auto image = gen2Preset (133, "Stored");
    bankB->getAsset (5)->setData (image.data(), (int) image.size(), true, false);
    EXPECT_EQ (bankB->storeSlotAsset (5, 5, false), 5);

    juce::MemoryBlock written;
    ASSERT_TRUE (lib.folder (KESTRIX_BANKB).getChildFile ("133.syx").loadFileAsData (written));
    EXPECT_EQ (written.getSize(), image.size());
    EXPECT_EQ (std::memcmp (written.getData(), image.data(), image.size()), 0);

    EXPECT_EQ (bankB->storeSlotAsset (-1, 3, true), -1);
    EXPECT_EQ (bankB->storeSlotAsset (5, 200, false), -1) << "no such slot";

    // One slot into another by uid: the record and the other slot's file take the image.
    EXPECT_EQ (bankB->storeSlotAssetByUid (128 + 5, 128 + 9), 9);
    EXPECT_EQ (nameAt (*bankB, 9), "Stored");
    EXPECT_EQ (lib.folder (KESTRIX_BANKB).getChildFile ("137.syx").getSize(), (juce::int64) image.size());

    deliverQueuedMessages();
    EXPECT_EQ (messages, 1) << "only the notifying store sends a change message";
    bankB->removeChangeListener (&counter);
}

TEST (BankImage, RevertCutsTheKeptImageAgainAndCanBeUndone)
{
    Library lib (3);
    auto bank = lib.bankFile ("revert.syx", gen2Bank (0, "R"));
    auto other = lib.bankFile ("other.syx", gen2Bank (0, "O"));

    select (*other, { 0 });
    ASSERT_TRUE (bank->copyAssets (other.get(), bank.get(), bank->getAsset (3)->uid, false, 0).wasOk());
    ASSERT_EQ (nameAt (*bank, 3), "O0");

    EXPECT_TRUE (bank->revert (0));
    EXPECT_EQ (nameAt (*bank, 3), "R3");
    EXPECT_TRUE (bank->undo());
    EXPECT_EQ (nameAt (*bank, 3), "O0") << "the revert is undoable";

    EXPECT_TRUE (bank->revert (2));
    EXPECT_EQ (nameAt (*bank, 3), "R3");
    EXPECT_FALSE (bank->undo()) << "history discarded";
    EXPECT_FALSE (other->revert (7));
}

TEST (BankImage, TypedIndexAndUidLookups)
{
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    folder.getChildFile ("a folder").createDirectory();
    writeFile (folder.getChildFile ("b.syx"), gen2Preset (1, "b"));
    writeFile (folder.getChildFile ("c.txt"), { 'x' });
    writeFile (folder.getChildFile ("d.syx"), gen2Preset (2, "d"));
    auto db = lib.listedFolder (folder, 4);
    ASSERT_EQ (db->getNumAssets(), 4);

    const struct { int index, type, expected; } cases[] = {
        { 1, ASSET_PRESET, 0 }, { 3, ASSET_PRESET, 1 }, { 3, ASSET_ANY, 3 }, { 0, ASSET_FOLDER, 0 },
        { 2, ASSET_PRESET, 0 }, { 4, ASSET_ANY, -1 }, { -1, ASSET_ANY, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (db->getTypedIndex (c.index, c.type), c.expected) << c.index << " " << c.type;

    EXPECT_EQ (db->getAssetByUid (3)->fileName, "d.syx");
    EXPECT_EQ (db->getAssetByUid (9), nullptr);
}
