#include "library/LibraryTestSupport.h"
#include "manager/AssetEditCommands.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    int indexOfFile (AssetDB& db, const juce::String& name)
    {
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (db.getAsset (i)->fileName == name)
                return i;
        return -1;
    }

    void selectFiles (AssetDB& db, std::initializer_list<const char*> names)
    {
        db.setAllSelected (false);
        for (auto* n : names)
            db.getAsset (indexOfFile (db, n))->isSelected = true;
    }
}

TEST (LibraryFiles, FreeNamesCountOnFromAnExistingNumber)
{
    TempFolder temp;
    const auto folder = temp.get();
    const struct { const char* wanted; const char* existing; const char* result; } cases[] = {
        { "Clean",       "",                              "Clean.syx" },
        { "Clean",       "Clean.syx",                     "Clean(2).syx" },
        { "Clean",       "Clean.syx|Clean(2).syx",        "Clean(3).syx" },
        { "Clean(2)",    "Clean.syx|Clean(2).syx|Clean(3).syx", "Clean(4).syx" },
        { "Clean(2)",    "",                              "Clean(2).syx" },
        { "(7)",         "(7).syx",                       "(7)(2).syx" },
        { "Mix(a)",      "Mix(a).syx",                    "Mix(a)(2).syx" },
        { "A/B: Lead?",  "",                              "AB Lead.syx" },
        { "Take 2 (9)",  "Take 2 (9).syx",                "Take 2 (10).syx" },
    };

    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        for (const auto& name : juce::StringArray::fromTokens (c.existing, "|", ""))
            if (name.isNotEmpty())
                folder.getChildFile (name).replaceWithText ("x");

        EXPECT_EQ (LibraryFiles::freeFile (folder, c.wanted, ".syx").getFileName(), c.result) << c.wanted << " / " << c.existing;
    }
}

TEST (FolderTransfers, CopiesTakeFreeNamesAndBankPresetsTheirLegalNames)
{
    Library lib (3);
    const auto dest = lib.folder (ORVOEDIT_PRESETS);
    const auto other = lib.folder (ORVOEDIT_EFFECTS);
    writeFile (other.getChildFile ("Clean.syx"), gen2Preset (0, "Clean"));
    writeFile (dest.getChildFile ("Clean.syx"), gen2Preset (1, "Clean"));
    auto src = lib.listedFolder (other, 1);
    auto dst = lib.listedFolder (dest, 1);

    for (int k = 0; k < 2; ++k)
    {
        select (*src, { 0 });
        ASSERT_TRUE (dst->copyAssets (src.get(), dst.get(), -1, true, 0).wasOk());
    }
    EXPECT_EQ (filesIn (dest), expected ({ "Clean(2).syx", "Clean(3).syx", "Clean.syx" }));

    // A file that already carries a number counts on from the highest one there.
    ASSERT_TRUE (waitFor ([&] { return dst->isListingComplete() && dst->getNumAssets() == 3; }));
    selectFiles (*dst, { "Clean(2).syx" });
    ASSERT_TRUE (dst->copyAssets (dst.get(), dst.get(), dst->getAsset (0)->uid, true, 0).wasOk());
    EXPECT_TRUE (dest.getChildFile ("Clean(4).syx").existsAsFile());

    auto bank = lib.bankFile ("names.syx", gen2Bank (0, "P"));
    auto image = gen2Preset (4, "A/B: Lead?   ");
    bank->getAsset (4)->setData (image.data(), (int) image.size(), true, false);
    select (*bank, { 4 });
    ASSERT_TRUE (dst->copyAssets (bank.get(), dst.get(), -1, true, 0).wasOk());
    EXPECT_TRUE (dest.getChildFile ("AB Lead.syx").existsAsFile());
    EXPECT_EQ (nameAt (*bank, 4), "A/B: Lead?") << "a copy leaves the bank slot";
}

TEST (FolderTransfers, MovesIntoASubFolderGoToTheTrashOnlyAfterTheCopy)
{
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    folder.getChildFile ("Sub").createDirectory();
    for (auto name : { "a", "b", "c" })
        writeFile (folder.getChildFile (juce::String (name) + ".syx"), gen2Preset (0, name));
    auto db = lib.listedFolder (folder, 4);

    // Onto a file row of the same folder: nothing moves.
    selectFiles (*db, { "a.syx" });
    ASSERT_TRUE (db->moveAssets (db.get(), db.get(), db->getAsset (indexOfFile (*db, "b.syx"))->uid, true, 0).wasOk());
    EXPECT_EQ (filesIn (folder), expected ({ "Sub", "a.syx", "b.syx", "c.syx" }));

    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 4; }));
    selectFiles (*db, { "a.syx", "b.syx", "c.syx" });
    ASSERT_TRUE (db->moveAssets (db.get(), db.get(), db->getAsset (indexOfFile (*db, "Sub"))->uid, true, 0).wasOk());
    EXPECT_EQ (filesIn (folder), expected ({ "Sub" }));
    EXPECT_EQ (filesIn (folder.getChildFile ("Sub")), expected ({ "a.syx", "b.syx", "c.syx" }));
    EXPECT_TRUE (lib.trashFiles().getChildFile ("b.syx").existsAsFile());
}

TEST (FolderTransfers, AFolderNeverGoesIntoItselfOrItsOwnDescendant)
{
    Library lib (3);
    const auto root = lib.folder (ORVOEDIT_PRESETS);
    const auto outer = root.getChildFile ("Outer");
    outer.getChildFile ("Inner").createDirectory();
    writeFile (outer.getChildFile ("x.syx"), gen2Preset (0, "x"));
    writeFile (root.getChildFile ("loose.syx"), gen2Preset (0, "loose"));
    auto rootDB = lib.listedFolder (root, 2);
    auto innerDB = lib.listedFolder (outer.getChildFile ("Inner"), 0);

    // Outer onto its own row (with a loose file): Outer stays, the file still moves.
    selectFiles (*rootDB, { "Outer", "loose.syx" });
    auto result = rootDB->moveAssets (rootDB.get(), rootDB.get(), rootDB->getAsset (indexOfFile (*rootDB, "Outer"))->uid, true, 0);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (filesIn (root), expected ({ "Outer" }));
    EXPECT_TRUE (outer.getChildFile ("loose.syx").existsAsFile());

    // Outer into Inner, which lies inside it: refused and reported, nothing lost.
    ASSERT_TRUE (waitFor ([&] { return rootDB->isListingComplete() && rootDB->getNumAssets() == 1; }));
    selectFiles (*rootDB, { "Outer" });
    for (const bool copy : { false, true })
    {
        result = copy ? innerDB->copyAssets (rootDB.get(), innerDB.get(), -1, true, 0)
                      : innerDB->moveAssets (rootDB.get(), innerDB.get(), -1, true, 0);
        EXPECT_TRUE (result.failed());
    }
    EXPECT_TRUE (outer.getChildFile ("x.syx").existsAsFile());
    EXPECT_TRUE (filesIn (outer.getChildFile ("Inner")).isEmpty());
    EXPECT_FALSE (lib.trashFiles().getChildFile ("Outer").exists());
}

TEST (FolderTransfers, SwapOverBetweenTwoFolders)
{
    Library lib (3);
    const auto left = lib.folder (ORVOEDIT_PRESETS), right = lib.folder (ORVOEDIT_EFFECTS);
    writeFile (left.getChildFile ("L.syx"), gen2Preset (0, "L"));
    writeFile (right.getChildFile ("R.syx"), gen2Preset (0, "R"));
    auto l = lib.listedFolder (left, 1), r = lib.listedFolder (right, 1);

    select (*l, { 0 });
    ASSERT_TRUE (r->swapAssets (l.get(), r.get(), r->getAsset (0)->uid, false, 0).wasOk());
    EXPECT_EQ (filesIn (left), expected ({ "R.syx" }));
    EXPECT_EQ (filesIn (right), expected ({ "L.syx" }));
    EXPECT_TRUE (lib.trashFiles().getChildFile ("L.syx").existsAsFile());
    EXPECT_TRUE (lib.trashFiles().getChildFile ("R.syx").existsAsFile());
}

TEST (FolderTransfers, AFailedCopyKeepsEverySource)
{
    Library lib (3);
    const auto left = lib.folder (ORVOEDIT_PRESETS), right = lib.folder (ORVOEDIT_EFFECTS);
    writeFile (left.getChildFile ("L.syx"), gen2Preset (0, "L"));
    writeFile (right.getChildFile ("R.syx"), gen2Preset (0, "R"));
    auto l = lib.listedFolder (left, 1), r = lib.listedFolder (right, 1);
    auto bank = lib.bankFile ("full.syx", gen2Bank (0, "F"));

    juce::Result moved = juce::Result::ok(), swapped = juce::Result::ok(), fromBank = juce::Result::ok();
    {
        FileSizeLimit full (1000);
        select (*l, { 0 });
        moved = r->moveAssets (l.get(), r.get(), -1, true, 0);
        swapped = r->swapAssets (l.get(), r.get(), r->getAsset (0)->uid, false, 0);
        select (*bank, { 2 });
        fromBank = r->moveAssets (bank.get(), r.get(), -1, true, 0);
    }

    EXPECT_TRUE (moved.failed());
    EXPECT_TRUE (swapped.failed());
    EXPECT_TRUE (fromBank.failed());
    EXPECT_EQ (filesIn (left), expected ({ "L.syx" }));
    EXPECT_EQ (filesIn (right), expected ({ "R.syx" }));
    EXPECT_EQ (nameAt (*bank, 2), "F2") << "a bank slot is blanked only once its file is written";
    EXPECT_EQ (left.getChildFile ("L.syx").getSize(), 6487);
}

TEST (FolderTransfers, WriteAssetFileNamesAndNeverDeletes)
{
    Library lib (3);
    auto db = lib.listedFolder (lib.folder (ORVOEDIT_PRESETS), 0);
    const auto image = gen2Preset (0, "Lead");

    EXPECT_GE (db->writeAssetFile (image.data(), (int) image.size(), "Lead  ", true), 0);
    EXPECT_EQ (db->getLastWrittenFile().getFileName(), "Lead.syx");
    EXPECT_GE (db->writeAssetFile (image.data(), (int) image.size(),
                                   lib.folder (ORVOEDIT_CABS).getChildFile ("Lead.SYX").getFullPathName(), false), 0);
    EXPECT_EQ (db->getLastWrittenFile().getFileName(), "Lead.SYX");
    EXPECT_EQ (db->writeAssetFile (image.data(), 0, "Lead", true), -1);
    EXPECT_EQ (db->writeAssetFile (nullptr, 10, "Lead", true), -1);
    EXPECT_TRUE (lib.folder (ORVOEDIT_PRESETS).getChildFile ("Lead.syx").existsAsFile());

    {
        FileSizeLimit full (1000);
        EXPECT_EQ (db->writeAssetFile (image.data(), (int) image.size(), "Full", true), -1);
    }
    EXPECT_FALSE (lib.folder (ORVOEDIT_PRESETS).getChildFile ("Full.syx").exists()) << "no cut file is left";
}

TEST (FolderTransfers, ClearRewritesKnownFormsOnlyAndTrashesTheOriginal)
{
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    const auto preset = gen2Preset (5, "Keep me");
    const auto cab = AssetUtilities::getInstance()->createSysexImage (SYX_CAB_GEN2, 2, "Cab");
    writeFile (folder.getChildFile ("p.syx"), preset);
    writeFile (folder.getChildFile ("c.syx"), cab);
    writeFile (folder.getChildFile ("odd.syx"), { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x01, 0x00, 0xF7 });
    auto db = lib.listedFolder (folder, 3);

    {
        FileSizeLimit full (1000);   // the blank cannot be written: everything stays
        selectFiles (*db, { "p.syx" });
        EXPECT_FALSE (AssetEditCommands::clearAssets (db.get()));
    }
    EXPECT_EQ (folder.getChildFile ("p.syx").getSize(), (juce::int64) preset.size());
    EXPECT_EQ (nameAt (*db, indexOfFile (*db, "p.syx")), "Keep me");

    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 3; }));
    selectFiles (*db, { "p.syx", "c.syx", "odd.syx" });
    EXPECT_FALSE (AssetEditCommands::clearAssets (db.get())) << "the unknown file is not cleared";

    juce::MemoryBlock data;
    ASSERT_TRUE (folder.getChildFile ("p.syx").loadFileAsData (data));
    EXPECT_EQ (SysexCodec::getSysexFormat (static_cast<const uint8_t*> (data.getData()), (int) data.getSize()), SYX_PRESET_GEN2);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (static_cast<const uint8_t*> (data.getData()), data.getSize()).trimEnd(), "(EMPTY)");
    EXPECT_EQ (folder.getChildFile ("c.syx").getSize(), 10904);
    EXPECT_EQ (folder.getChildFile ("odd.syx").getSize(), 8);
    EXPECT_EQ (lib.trashFiles().getChildFile ("p.syx").getSize(), (juce::int64) preset.size()) << "the original is in the trash";
}

TEST (FolderTransfers, ASwapWithASlotPutsEachSideInAFileOrIsNotMade)
{
    // Slot 7 ("Slot Seven") of a bank file or of the processor's bank A swaps with a folder's file.
    enum Slots { bankFile, deviceBank };
    const struct { const char* what; Slots slots; bool fromFolder; bool otherGeneration; } cases[] = {
        { "folder file over a bank file's slot",        bankFile,   true,  false },
        { "folder file over the processor's slot",      deviceBank, true,  false },
        { "the processor's slot over a folder file",    deviceBank, false, false },
        { "a bank file's slot over a folder file",      bankFile,   false, false },
        { "a slot over a file of the other generation", deviceBank, false, true },
    };

    int tag = 0;
    for (const int model : { 3, 1 })
    {
        for (const auto& c : cases)
        {
            const juce::String what = juce::String (c.what) + " (model " + juce::String (model) + ")";
            Library lib (model);
            AssetDB::Ptr slots;
            if (c.slots == bankFile)
            {
                slots = lib.namedBank ("Swap.syx", model, "B");
            }
            else
            {
                lib.manager.reopenDeviceDBs (true);
                slots = lib.manager.getBankDB (0);
                ASSERT_TRUE (waitFor ([&] { return slots->getNumAssets() == 128; })) << what;
            }
            const auto seven = modelPreset (model, 7, "Slot Seven");
            slots->getAsset (7)->setData (seven.data(), (int) seven.size(), true, false);
            if (c.slots == deviceBank)
                ASSERT_EQ (slots->storeSlotAsset (7, 7, false), 7) << what;

            const auto folder = lib.folder (ORVOEDIT_PRESETS);
            const auto fileName = "Swap " + juce::String (++tag) + ".syx";
            const auto folderImage = c.otherGeneration ? modelPreset (model == 3 ? 1 : 3, 40, "Folder Preset")
                                                       : modelPreset (model, 40, "Folder Preset");
            const auto other = modelPreset (model, 41, "Other");
            writeFile (folder.getChildFile (fileName), folderImage);
            writeFile (folder.getChildFile ("Other.syx"), other);
            auto files = lib.listedFolder (folder, 2);
            ASSERT_EQ (files->getNumAssets(), 2) << what;

            // The caches the library opened are built (their blank slot files written) first.
            ASSERT_TRUE (waitFor ([&] { return lib.manager.isDeviceCacheComplete (model == 3 ? 4 : 10); })) << what;
            const auto workspaceBefore = filesUnder (lib.ws.root());
            const auto slotBefore = bytesOf (slots->getAsset (7));
            const int fileRow = indexOfFile (*files, fileName);

            juce::Result result = juce::Result::ok();
            if (c.fromFolder)
            {
                selectFiles (*files, { fileName.toRawUTF8() });
                result = slots->swapAssets (files.get(), slots.get(), slots->getAsset (7)->uid, false, 0);
            }
            else
            {
                select (*slots, { 7 });
                result = files->swapAssets (slots.get(), files.get(), files->getAsset (fileRow)->uid, false, 0);
            }

            if (c.otherGeneration)
            {
                EXPECT_TRUE (result.failed()) << what;
                EXPECT_EQ (bytesOf (slots->getAsset (7)), slotBefore) << what;
                EXPECT_TRUE (filesUnder (lib.ws.root()) == workspaceBefore) << what << ": nothing was written or removed";
                continue;
            }

            ASSERT_TRUE (result.wasOk()) << what << ": " << result.getErrorMessage();
            ASSERT_TRUE (waitFor ([&] { return files->isListingComplete() && files->getNumAssets() == 2; })) << what;

            // The slot holds the folder's preset, numbered for the slot.
            EXPECT_EQ (bytesOf (slots->getAsset (7)), numberedFor (folderImage, SysexCodec::getSysexNumber (slotBefore.data(), (int) slotBefore.size())))
                << what;

            // The folder holds the slot's former preset as a file of its own; its file went to the trash.
            auto expected = workspaceBefore;
            const auto inFolder = [&] (const juce::String& name) { return folder.getChildFile (name).getRelativePathFrom (lib.ws.root()); };
            expected.erase (inFolder (fileName));
            expected[inFolder ("Slot Seven.syx")] = slotBefore;
            EXPECT_TRUE (filesUnder (lib.ws.root()) == expected)
                << what << ": only the folder changed; no bank, cache or Limbo file was touched";
            juce::MemoryBlock trashed;
            EXPECT_TRUE (lib.trashFiles().getChildFile (fileName).loadFileAsData (trashed)) << what;
            EXPECT_EQ (Bytes (static_cast<const uint8_t*> (trashed.getData()), static_cast<const uint8_t*> (trashed.getData()) + trashed.getSize()),
                       folderImage) << what;
        }
    }
}
