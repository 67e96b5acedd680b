#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "library/AssetFolderListing.h"
#include "support/HeldStep.h"
#include "support/HandTimers.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <thread>

using namespace assettest;

namespace
{
    Bytes blankPreset (int number, const juce::String& name)
    {
        return AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, number, name);
    }

    bool slotsReady (AssetDB& db, int count)
    {
        return db.getNumAssets() == count && db.getUndoIndex() == 0;
    }

    // A folder database of presets P0, P1 and P2 (p0.syx ..), opened and listed, its records still
    // to be built: the listing runs on its own thread, the build waits for this (the message)
    // thread. Null when the listing did not finish.
    AssetDB::Ptr openThreePresetsUnbuilt (const juce::String& location)
    {
        const juce::File folder (location);
        for (int i = 0; i < 3; ++i)
            writeFile (folder.getChildFile ("p" + juce::String (i) + ".syx"), blankPreset (i, "P" + juce::String (i)));

        AssetDB::Ptr db (new AssetDB (location));
        if (db->getListing() == nullptr)
            return {};
        // The check of the folder (every second) is the test's to run: a slow build must not
        // meet a check of the clock's.
        hand_timers::hold (*db, 1);
        const auto end = juce::Time::getMillisecondCounter() + 120000;
        while (db->getListing()->isStillLoading() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (2);
        return ! db->getListing()->isStillLoading() && ! db->isListingComplete() ? db : nullptr;
    }
}

TEST (AssetDB, EmptyDeviceBankGetsBlankSlotFiles)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_BANKB)));
    ASSERT_EQ (db->getKind(), DB_DEVICE_BANK);
    EXPECT_EQ (db->getBankIndex(), 1);
    EXPECT_EQ (db->getUndoLevels(), 10);
    EXPECT_TRUE (db->getScanThread().isThreadRunning());
    EXPECT_EQ (db->getScanThread().getThreadName(), "Wyn Database");

    ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 128); }));

    for (int j = 0; j < 128; ++j)
    {
        auto* r = db->getAsset (j);
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r->uid, 128 + j);
        EXPECT_EQ (r->name, "(unknown)");
        EXPECT_FALSE (r->hasFile);
        EXPECT_EQ (r->format, SYX_PRESET_GEN2);
    }

    EXPECT_TRUE (juce::File (ws.location (KESTRIX_BANKB)).getChildFile ("128.syx").existsAsFile());
    EXPECT_TRUE (juce::File (ws.location (KESTRIX_BANKB)).getChildFile ("255.syx").existsAsFile());
    EXPECT_EQ (db->getDeviceModel(), 3);
}

TEST (AssetDB, DeviceBankListsTheSlotsOwnFilesAndNeverOverwritesUserFiles)
{
    Workspace ws (3);
    const juce::File folder (ws.location (KESTRIX_BANKA));
    writeFile (folder.getChildFile ("a first.syx"), blankPreset (5, "First five"));
    writeFile (folder.getChildFile ("b second.syx"), blankPreset (5, "Second five"));
    writeFile (folder.getChildFile ("006.syx"), { 0xF0, 0x01, 0xF7 });   // the user's, whatever it is
    writeFile (folder.getChildFile ("cab.syx"), AssetUtilities::getInstance()->createSysexImage (SYX_CAB_GEN2, 1, ""));
    writeFile (folder.getChildFile ("CAPS.SYX"), blankPreset (7, "Capitals"));
    const auto before = filesUnder (folder);

    AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_BANKA)));
    ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 128); }));

    EXPECT_EQ (db->getAsset (5)->name, "(unknown)") << "a file under another name is not the slot's preset";
    EXPECT_EQ (db->getAsset (5)->fileName, "005.syx");
    EXPECT_EQ (db->getAsset (7)->name, "(unknown)") << "a capitalised extension is not listed";
    EXPECT_EQ (db->getAsset (6)->fileName, "006(2).syx") << "an unreadable file of the slot's name is kept";
    const auto after = filesUnder (folder);
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE (after.count (name) == 1 && after.at (name) == bytes) << name << " is kept as it was";

    for (int j = 0; j < 128; ++j)
        EXPECT_EQ (db->getAsset (j)->uid, j) << "slot order is number order";
}

// A preset the user copies into a processor bank's folder is the user's file, whatever slot its
// header names: reading the bank and writing the slot it names (as a download does) leave it as
// it is, and the slot's row stays what the program holds of the processor.
TEST (AssetDB, AUsersPresetInADeviceBankFolderIsKeptAsItIs)
{
    Workspace ws (3);
    const juce::File folder (ws.location (KESTRIX_BANKA));
    {
        // A first read: every slot holds the stand-in.
        AssetDB::Ptr first (new AssetDB (ws.location (KESTRIX_BANKA)));
        ASSERT_TRUE (waitFor ([&] { return slotsReady (*first, 128); }));
    }
    const auto lead = blankPreset (5, "Lead 6");
    ASSERT_TRUE (writeFile (folder.getChildFile ("My Lead.syx"), lead));
    const auto before = filesUnder (folder);
    ASSERT_EQ (before.size(), 129u);

    AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_BANKA)));
    ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 128); }));
    EXPECT_EQ (db->getAsset (5)->name, "(unknown)");
    EXPECT_EQ (db->getAsset (5)->fileName, "005.syx");
    EXPECT_TRUE (filesUnder (folder) == before) << "every file of the folder keeps its name and bytes";

    // The processor's slot 5 arrives: its own file takes it, the user's stays.
    const auto sim = blankPreset (5, "Sim 6");
    db->getAsset (5)->setData (sim.data(), (int) sim.size(), true, false);
    ASSERT_EQ (db->storeSlotAsset (5, 5, true), 5);
    auto expected = before;
    expected["005.syx"] = sim;
    EXPECT_TRUE (filesUnder (folder) == expected);

    db = nullptr;
    AssetDB::Ptr again (new AssetDB (ws.location (KESTRIX_BANKA)));
    ASSERT_TRUE (waitFor ([&] { return slotsReady (*again, 128); }));
    EXPECT_EQ (again->getAsset (5)->name, "Sim 6");
    EXPECT_TRUE (filesUnder (folder) == expected) << "the next read changes nothing either";
}

// The cache of a processor bank holds one file per slot, the preset the processor stores there.
// A folder that an earlier version left otherwise (the edit buffer written over a slot's file, a
// second "(unknown)" stand-in beside it) is put right when the bank is read: one row per slot,
// the slot's own file listed, nothing of the user's removed.
TEST (AssetDB, ADeviceBankFolderIsPutRightToOneFilePerSlot)
{
    auto* utilities = AssetUtilities::getInstance();
    const auto stored = blankPreset (0, "Sim 1");
    const auto editBuffer = utilities->buildPresetSysex (SysexCodec::decodePresetSysex (stored.data(), (int) stored.size()).data(), 0, true);
    const auto standIn = blankPreset (0, "(unknown)");
    const auto otherBank = blankPreset (200, "Bank B");
    struct File { const char* name; Bytes bytes; };
    struct Case { const char* what; std::vector<File> files; Bytes slot0; std::vector<juce::String> kept; };
    const Case cases[] = {
        { "the edit buffer in the slot's file",       { { "000.syx", editBuffer } },                               standIn, {} },
        { "the edit buffer and a stand-in beside it", { { "000.syx", editBuffer }, { "000(2).syx", standIn } },    standIn, {} },
        { "the slot's preset and a stray stand-in",   { { "000.syx", stored }, { "000(2).syx", standIn } },        stored,  {} },
        { "a stand-in, the preset under another name", { { "000.syx", standIn }, { "000(2).syx", stored } },       standIn, { "000(2).syx" } },
        { "the edit buffer, the preset under another name", { { "000.syx", editBuffer }, { "000(2).syx", stored } }, standIn, { "000(2).syx" } },
        { "a preset of another bank",                 { { "000.syx", stored }, { "mine.syx", otherBank } },        stored,  { "mine.syx" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Workspace ws (3);
        const juce::File folder (ws.location (KESTRIX_BANKA));
        for (const auto& f : c.files)
            ASSERT_TRUE (writeFile (folder.getChildFile (f.name), f.bytes));

        AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_BANKA)));
        ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 128); }));

        for (int j = 0; j < 128; ++j)
            EXPECT_EQ (db->getAsset (j)->uid, j);
        EXPECT_EQ (db->getAsset (0)->name, c.slot0 == stored ? "Sim 1" : "(unknown)");

        // Exactly the slots' own files (and what the user keeps there), the slot's header naming it.
        const auto files = filesUnder (folder);
        EXPECT_EQ (files.size(), 128 + c.kept.size());
        for (const auto& name : c.kept)
            EXPECT_EQ (files.count (name), 1u) << name;
        if (std::find (c.kept.begin(), c.kept.end(), "000(2).syx") == c.kept.end())
            EXPECT_EQ (files.count ("000(2).syx"), 0u);
        ASSERT_EQ (files.count ("000.syx"), 1u);
        const auto& slot0 = files.at ("000.syx");
        EXPECT_TRUE (slot0 == c.slot0);
        EXPECT_EQ (Bytes (slot0.begin(), slot0.begin() + 8), (Bytes { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x77, 0x00, 0x00 }));
    }
}

TEST (AssetDB, FirstGenerationCabinetCache)
{
    Workspace ws (1);
    AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_CABS)));
    ASSERT_EQ (db->getKind(), DB_DEVICE_CABS);
    ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 10); }));

    for (int j = 0; j < 10; ++j)
    {
        EXPECT_EQ (db->getAsset (j)->uid, j + 1);
        EXPECT_EQ (db->getAsset (j)->format, SYX_CAB_GEN1);
    }
    EXPECT_EQ (db->getDeviceModel(), 1);
    EXPECT_TRUE (juce::File (ws.location (KESTRIX_CABS)).getChildFile ("001.syx").existsAsFile());
}

TEST (AssetDB, SecondGenerationCabinetCacheCountsTheModelsUserCabinets)
{
    Workspace ws (3, 6);
    AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_CABS)));
    ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 6); }));
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_EQ (db->getAsset (j)->uid, j);
        EXPECT_EQ (db->getAsset (j)->userAssetName, "(unknown)");
    }
}

TEST (AssetDB, FolderListing)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_PRESETS));
    folder.getChildFile ("Sub").createDirectory();
    for (int i = 0; i < 6; ++i)
        writeFile (folder.getChildFile ("p" + juce::String (i) + ".syx"), blankPreset (i, "Preset " + juce::String (i)));
    writeFile (folder.getChildFile ("q.SYX"), blankPreset (9, "Caps"));
    writeFile (folder.getChildFile ("notes.txt"), { 'h', 'i' });
    writeFile (folder.getChildFile ("broken.syx"), { 0xF0, 0xF7 });
    folder.getChildFile ("fav.sorvy").replaceWithText ("<FAVORITE name=\"My Rig\"/>");
    folder.getChildFile ("bad.sorvy").replaceWithText ("<not xml");

    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_PRESETS)));
    ASSERT_EQ (db->getKind(), DB_FOLDER);
    EXPECT_TRUE (db->isTimerRunning (1));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 12);

    auto find = [&] (const juce::String& name) -> AssetRecord*
    {
        for (auto* r : db->getAssetList())
            if (r->fileName == name) return r;
        return nullptr;
    };

    EXPECT_EQ (find ("Sub")->type, ASSET_FOLDER);
    EXPECT_EQ (find ("Sub")->fileTypeText, "(Folder)");
    EXPECT_EQ (find ("q.SYX")->type, ASSET_FILE);
    EXPECT_EQ (find ("q.SYX")->fileTypeText, ".SYX File");
    EXPECT_EQ (find ("fav.sorvy")->type, ASSET_FAVORITE);
    EXPECT_EQ (find ("fav.sorvy")->userAssetName, "My Rig");
    EXPECT_EQ (find ("fav.sorvy")->fileTypeText, "Favorite");
    EXPECT_EQ (find ("bad.sorvy")->userAssetName, "");
    EXPECT_EQ (find ("broken.syx")->format, SYX_UNKNOWN);
    EXPECT_EQ (find ("p3.syx")->name, "Preset 3");
    EXPECT_TRUE (find ("p3.syx")->hasFile);

    // uids are positions in the listing; the type filter counts only its own kind.
    for (int i = 0; i < db->getNumAssets(); ++i)
        EXPECT_EQ (db->getAsset (i)->uid, i);

    juce::Array<int> presetRows;
    for (int i = 0; i < db->getNumAssets(); ++i)
        if (db->getAsset (i)->type == ASSET_PRESET) presetRows.add (i);
    ASSERT_EQ (presetRows.size(), 6);
    EXPECT_EQ (db->getAsset (5, ASSET_PRESET), db->getAsset (presetRows[5]));
    EXPECT_EQ (db->getAsset (6, ASSET_PRESET), nullptr);
    EXPECT_EQ (db->getAsset (-1), nullptr);
    EXPECT_EQ (db->getAsset (12), nullptr);

    EXPECT_EQ (db->getFirstSelectedIndex(), -1);
    db->getAsset (4)->isSelected = true;
    db->getAsset (2)->isSelected = true;
    EXPECT_EQ (db->getSelectedIndexes(), juce::Array<int> ({ 2, 4 }));
    EXPECT_EQ (db->indexOfUid (7), 7);
    EXPECT_EQ (db->indexOfUid (99), -1);
}

TEST (AssetDB, NamedAssetsAreCountedAmongTheirOwnType)
{
    AssetDB::Ptr db (new AssetDB());
    const std::pair<int, const char*> records[] = {
        { ASSET_FOLDER, "Live" }, { ASSET_PRESET, "Twin" }, { ASSET_FILE, "Twin" },
        { ASSET_PRESET, "Lead" }, { ASSET_PRESET, "Twin" }, { ASSET_PRESET, "twin" } };
    for (const auto& [type, name] : records)
    {
        auto* r = new AssetRecord();
        r->type = type;
        r->name = name;
        db->insertAsset (r, -1);
    }

    struct Case { const char* name; int type; int expected; };
    const Case cases[] = {
        { "Twin",    ASSET_PRESET, 0 },     // the first of two
        { "Lead",    ASSET_PRESET, 1 },     // the folder and the plain file are not counted
        { "twin",    ASSET_PRESET, 3 },     // names differ in case
        { "Twin",    ASSET_FILE,   0 },
        { "Twin",    ASSET_ANY,    1 },
        { "Live",    ASSET_ANY,    0 },
        { "Live",    ASSET_PRESET, -1 },
        { "Nothing", ASSET_ANY,    -1 },
        { "",        ASSET_PRESET, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (db->indexOfNamedAsset (c.name, c.type), c.expected) << c.name << " " << c.type;
}

TEST (AssetDB, FolderCheckNoticesNewFiles)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_EFFECTS)));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    EXPECT_EQ (db->getNumAssets(), 0);

    writeFile (juce::File (ws.location (ORVOEDIT_EFFECTS)).getChildFile ("e.syx"), blankPreset (1, "E"));
    db->timerCallback (1);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 1; }));
}

// The folder check waits for the records of a finished listing: a check between the listing and
// its build would count the folder against no records and list it all again. A file removed
// between the listing and the build stays a record, without contents.
TEST (AssetDB, FolderCheckLeavesAFinishedListingToItsBuild)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    auto db = openThreePresetsUnbuilt (ws.location (ORVOEDIT_EFFECTS));
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getListing()->getNumFiles(), 3);

    ASSERT_TRUE (folder.getChildFile ("p1.syx").deleteFile());
    db->timerCallback (1);
    EXPECT_FALSE (db->getListing()->isStillLoading()) << "the finished listing was started again";

    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 3);
    EXPECT_EQ (db->getAsset (0)->type, ASSET_PRESET);
    EXPECT_EQ (db->getAsset (0)->name, "P0");
    EXPECT_EQ (db->getAsset (1)->fileName, "p1.syx");
    EXPECT_EQ (db->getAsset (1)->type, ASSET_FILE);
    EXPECT_EQ (db->getAsset (2)->type, ASSET_PRESET);

    // Once built, the check notices the file that went.
    db->timerCallback (1);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
}

// The listing reads the files as it finds them; the build reads again a file that went or changed
// since, and takes the others as the listing read them.
TEST (AssetDB, AFileChangedBetweenTheListingAndTheBuildIsReadAgain)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    auto db = openThreePresetsUnbuilt (ws.location (ORVOEDIT_EFFECTS));
    ASSERT_NE (db, nullptr);

    const auto cab = AssetUtilities::getInstance()->createSysexImage (SYX_CAB_GEN2, 4, "Cab");
    ASSERT_TRUE (writeFile (folder.getChildFile ("p1.syx"), cab));

    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 3);
    EXPECT_EQ (db->getAsset (0)->type, ASSET_PRESET);
    EXPECT_EQ (db->getAsset (0)->name, "P0");
    EXPECT_EQ (db->getAsset (1)->type, ASSET_CAB);
    EXPECT_EQ (db->getAsset (1)->getDataSize(), (int) cab.size());
    EXPECT_EQ (db->getAsset (1)->number, 4);
    EXPECT_EQ (db->getAsset (2)->name, "P2");
}

// Records made by the listing keep their images when the listing and its memory go, and an
// image changed later is the record's own.
TEST (AssetDB, ListedRecordsOutliveTheirListing)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    std::vector<Bytes> images;
    for (int i = 0; i < 40; ++i)
    {
        images.push_back (blankPreset (i, "P" + juce::String (i)));
        writeFile (folder.getChildFile ("p" + juce::String (i).paddedLeft ('0', 2) + ".syx"), images.back());
    }

    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_EFFECTS)));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 40);
    db->stopScan();

    auto* changed = db->getAsset (7);
    auto edited = images[7];
    edited[20] ^= 1;
    changed->setData (edited.data(), (int) edited.size(), false, false);
    EXPECT_TRUE (changed->modified);

    for (int i = 0; i < 40; ++i)
    {
        const auto* record = db->getAsset (i);
        const auto& expected = i == 7 ? edited : images[(size_t) i];
        ASSERT_EQ (record->getDataSize(), (int) expected.size());
        EXPECT_TRUE (std::equal (expected.begin(), expected.end(), record->getRawData())) << i;
        EXPECT_EQ (record->name, "P" + juce::String (i));
    }
}

// The listing's quick order of plain names is compareNatural's own, case by case: numbers,
// leading zeros, spaces, letter case and punctuation in any mix.
TEST (AssetDB, ListingOrdersPlainNamesAsCompareNaturalDoes)
{
    const char alphabet[] = "0019 aZz._-(A";
    juce::Random random (20240601);
    auto name = [&]
    {
        juce::String s;
        for (int n = random.nextInt (9); --n >= 0;)
            s += juce::String::charToString ((juce::juce_wchar) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);
        return s;
    };

    auto sign = [] (int v) { return (v > 0) - (v < 0); };
    for (int i = 0; i < 50000; ++i)
    {
        const auto a = name(), b = name();
        ASSERT_EQ (sign (AssetFolderListing::compareNames (a, b)), sign (a.compareNatural (b))) << "\"" << a << "\" / \"" << b << "\"";
    }

    EXPECT_LT (AssetFolderListing::compareNames ("Preset 9.syx", "Preset 10.syx"), 0);
    EXPECT_LT (AssetFolderListing::compareNames (juce::String::fromUTF8 ("b\xc3\xa9.syx"), "c.syx"), 0) << "names beyond ASCII take compareNatural";
}

// A folder's records hold what the list shows and read each image from its file when it is
// used: the file's bytes while it still holds the listed asset (its other settings as they are
// now), nothing and the reason once it has gone or holds another asset.
TEST (AssetDB, ListedImagesAreReadFromTheirFilesWhenUsed)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    auto words = presetWords ("Keep");
    const auto listed = SysexCodec::buildPresetSysex (words.data(), 5, false);
    words[1500] = 42;
    const auto retuned = SysexCodec::buildPresetSysex (words.data(), 5, false);
    ASSERT_NE (listed, retuned);

    struct Case
    {
        const char* file;
        std::function<void (const juce::File&)> change;
        const Bytes* expected;      // null: refused
        const char* reason;
    };

    const Case cases[] = {
        { "a unchanged.syx",   [] (const juce::File&) {},                                           &listed,  "" },
        { "b retuned.syx",     [&] (const juce::File& f) { writeFile (f, retuned); },              &retuned, "" },
        { "c renamed.syx",     [] (const juce::File& f) { writeFile (f, blankPreset (5, "Other")); }, nullptr, "has changed" },
        { "d renumbered.syx",  [&] (const juce::File& f) { auto w = presetWords ("Keep");
                                                           writeFile (f, SysexCodec::buildPresetSysex (w.data(), 6, false)); }, nullptr, "has changed" },
        { "e cut short.syx",   [&] (const juce::File& f) { writeFile (f, Bytes (listed.begin(), listed.begin() + 100)); }, nullptr, "has changed" },
        { "f removed.syx",     [] (const juce::File& f) { f.deleteFile(); },                       nullptr, "no longer there" },
    };

    for (const auto& c : cases)
        writeFile (folder.getChildFile (c.file), listed);

    AssetDB::Ptr db (new AssetDB (folder.getFullPathName()));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), (int) std::size (cases));

    for (int i = 0; i < db->getNumAssets(); ++i)
    {
        const auto* record = db->getAsset (i);
        EXPECT_FALSE (record->isImageHeld()) << record->fileName;
        EXPECT_TRUE (record->hasImage()) << record->fileName;
        EXPECT_EQ (record->name, "Keep");
        EXPECT_EQ (record->fileSize, (juce::int64) listed.size());
        cases[i].change (folder.getChildFile (cases[i].file));
    }

    for (int i = 0; i < db->getNumAssets(); ++i)
    {
        const auto& c = cases[i];
        const auto* record = db->getAsset (i);
        ASSERT_EQ (record->fileName, c.file);
        const auto result = record->readImage();
        EXPECT_TRUE (record->isImageHeld()) << c.file;

        if (c.expected != nullptr)
        {
            EXPECT_TRUE (result.wasOk()) << c.file << ": " << result.getErrorMessage();
            EXPECT_EQ (bytesOf (record), *c.expected) << c.file;
        }
        else
        {
            EXPECT_TRUE (result.getErrorMessage().contains (c.file) && result.getErrorMessage().contains (c.reason))
                << c.file << ": " << result.getErrorMessage();
            EXPECT_FALSE (record->hasImage()) << c.file;
            EXPECT_EQ (record->getRawData(), nullptr) << c.file;
            EXPECT_EQ (record->getDataSize(), 0) << c.file;
            EXPECT_EQ (record->getDecodedImage(), nullptr) << c.file;

            // Refused for good: a file put back later is not taken behind the list's back.
            writeFile (folder.getChildFile (c.file), listed);
            EXPECT_TRUE (record->readImage().failed()) << c.file;
            EXPECT_TRUE (AssetRecord (*record).readImage().failed()) << "a copy keeps the refusal: " << c.file;
        }
    }
}

// The first use of a waiting image can come from several threads at once: one reads the file,
// every one of them gets its bytes.
TEST (AssetDB, AWaitingImageIsReadOnceForEveryThread)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    const auto image = blankPreset (9, "Shared");
    writeFile (folder.getChildFile ("shared.syx"), image);

    AssetDB::Ptr db (new AssetDB (folder.getFullPathName()));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 1; }));
    const auto* record = db->getAsset (0);
    ASSERT_FALSE (record->isImageHeld());

    std::vector<Bytes> seen (4);
    std::vector<std::thread> readers;
    for (auto& bytes : seen)
        readers.emplace_back ([record, &bytes] { bytes = bytesOf (record); });
    for (auto& t : readers)
        t.join();

    for (const auto& bytes : seen)
        EXPECT_EQ (bytes, image);
}

// A pipe named like a preset is listed as a plain file: nothing waits for a writer that never comes.
TEST (AssetDB, APipeNamedLikeAPresetDoesNotStallTheListing)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    writeFile (folder.getChildFile ("p0.syx"), blankPreset (0, "P0"));
    ASSERT_EQ (mkfifo (folder.getChildFile ("pipe.syx").getFullPathName().toRawUTF8(), 0600), 0);

    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_EFFECTS)));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 2);
    EXPECT_EQ (db->getAsset (0)->name, "P0");
    EXPECT_EQ (db->getAsset (1)->fileName, "pipe.syx");
    EXPECT_EQ (db->getAsset (1)->type, ASSET_FILE);
    EXPECT_EQ (db->getAsset (1)->getRawData(), nullptr);
}

// A database destroyed while its listing is held on an entry (a slow disk): the destruction
// waits for the entry, and the listing reads no other after it, by one reading thread or by
// several. A stop with a bound killed the listing's thread there and ended the program.
TEST (AssetDB, ADatabaseDestroyedWhileItsListingIsHeldWaitsForItAndReadsNoFurther)
{
    struct Restore
    {
        ~Restore() { AssetFolderListing::setEntryHook ({}); AssetFolderListing::setReadingThreads (0); }
    } restore;

    for (const int threads : { 1, 3 })
    {
        Workspace ws (3);
        const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
        // Enough entries for every reading thread to claim some.
        for (int i = 0; i < 100; ++i)
            writeFile (folder.getChildFile ("p" + juce::String (i) + ".syx"), blankPreset (i % 128, "P" + juce::String (i)));

        AssetFolderListing::setReadingThreads (threads);
        HeldStep held (1500);   // past the second the database's stop once gave its listing
        std::atomic<int> readAfterTheStop { 0 };
        AssetFolderListing::setEntryHook ([&] (juce::TimeSliceThread& thread, const juce::File& listed)
        {
            if (listed != folder)
                return;
            if (held.sawStop.load())
                ++readAfterTheStop;
            // The first entry read, by the listing's thread or a helper, is held.
            held.hold (thread);
        });

        AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_EFFECTS)));
        ASSERT_TRUE (held.waitUntilReached()) << threads;
        db = nullptr;
        EXPECT_TRUE (held.sawStop.load()) << threads;
        // A reading thread that had looked for the stop just before it came reads the entry it
        // had begun; none reads on past it.
        EXPECT_LE (readAfterTheStop.load(), threads - 1) << threads << ": the listing read on after it was asked to end";
        AssetFolderListing::setEntryHook ({});
    }
}

// The folder check counts the folder only after its time says something came or went.
TEST (AssetDB, FolderCheckCountsOnlyAFolderThatChanged)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_EFFECTS));
    writeFile (folder.getChildFile ("p0.syx"), blankPreset (0, "P0"));
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    ASSERT_TRUE (folder.setLastModificationTime (anHourAgo));

    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_EFFECTS)));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 1);

    // A file slipped in with the folder's time put back: the check trusts the time.
    writeFile (folder.getChildFile ("p1.syx"), blankPreset (1, "P1"));
    ASSERT_TRUE (folder.setLastModificationTime (anHourAgo));
    db->timerCallback (1);
    EXPECT_TRUE (db->isListingComplete());

    ASSERT_TRUE (folder.setLastModificationTime (juce::Time::getCurrentTime()));
    db->timerCallback (1);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
}

TEST (AssetDB, PackageFolderOpensWithoutListing)
{
    Workspace ws (3);
    const auto folder = ws.root().getChildFile ("OrvoChange/Presets/pkg");
    folder.createDirectory();
    folder.getChildFile ("orvochange.orvoml").replaceWithText ("<PACKAGE/>");

    AssetDB::Ptr db (new AssetDB (folder.getFullPathName() + "/"));
    EXPECT_EQ (db->getKind(), DB_PACKAGE);
    EXPECT_EQ (db->getListing(), nullptr);
    EXPECT_FALSE (db->isTimerRunning (1));
}

TEST (AssetDB, OpeningAMissingPathCreatesTheFolderAndAnUnknownFileStaysUnset)
{
    Workspace ws (3);
    const auto missing = ws.root().getChildFile ("New Folder");
    AssetDB::Ptr db (new AssetDB (missing.getFullPathName()));
    EXPECT_TRUE (missing.isDirectory());
    EXPECT_EQ (db->getKind(), DB_FOLDER);

    const auto text = ws.root().getChildFile ("readme.txt");
    text.replaceWithText ("hello");
    AssetDB::Ptr other (new AssetDB (text.getFullPathName()));
    EXPECT_EQ (other->getKind(), DB_UNSET);
    EXPECT_EQ (other->getNumAssets(), 0);
}

TEST (AssetDB, UndoStackDropsTheOldestAndAlwaysCutsTheRedoTail)
{
    Workspace ws (3);
    gridUndoLevels = 10;
    const auto bankFile = ws.root().getChildFile ("OrvoEdit/Banks/A.syx");
    writeFile (bankFile, AssetUtilities::getInstance()->createSysexImage (SYX_BANK_GEN2, 0, ""));
    AssetDB::Ptr db (new AssetDB (bankFile.getFullPathName()));
    ASSERT_EQ (db->getKind(), DB_BANK_FILE);
    ASSERT_EQ (db->getNumAssets(), 128);
    ASSERT_EQ (db->getNumUndoSnapshots(), 1) << "the first state is recorded when the bank is read";

    auto mark = [&] (int i) { db->getAsset (0)->userAssetName = "edit " + juce::String (i); db->takeUndoSnapshot(); };

    for (int i = 1; i <= 10; ++i)
        mark (i);
    EXPECT_EQ (db->getNumUndoSnapshots(), 11);
    EXPECT_EQ (db->getUndoIndex(), 10);

    mark (11);   // full: the oldest goes, the edit is kept
    EXPECT_EQ (db->getNumUndoSnapshots(), 11);
    EXPECT_EQ (db->getUndoIndex(), 10);
    EXPECT_EQ (db->getLastSnapshotIndex(), 10);

    ASSERT_TRUE (db->undo());
    EXPECT_EQ (db->getAsset (0)->userAssetName, "edit 10");
    ASSERT_TRUE (db->redo());
    EXPECT_EQ (db->getAsset (0)->userAssetName, "edit 11");

    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (db->undo());
    EXPECT_FALSE (db->undo());
    EXPECT_EQ (db->getAsset (0)->userAssetName, "edit 1") << "the first state was dropped for the newest";

    // A new edit after undoing cuts what could have been redone.
    db->undo();
    mark (12);
    EXPECT_FALSE (db->canRedo());
    EXPECT_EQ (db->getNumUndoSnapshots(), 2);

    db->clearUndoHistory();
    EXPECT_EQ (db->getUndoIndex(), -1);
    EXPECT_EQ (db->getLastSnapshotIndex(), 0);
}

TEST (AssetDB, BankFilesOfBothGenerations)
{
    Workspace ws (1);
    auto* u = AssetUtilities::getInstance();
    const auto gen1 = ws.root().getChildFile ("OrvoEdit/Banks/old.syx");
    writeFile (gen1, u->createSysexImage (SYX_BANK_GEN1, 1, ""));

    AssetDB::Ptr db (new AssetDB (gen1.getFullPathName()));
    ASSERT_EQ (db->getKind(), DB_BANK_FILE);
    EXPECT_EQ (db->getBankIndex(), 1);
    EXPECT_EQ (db->getDeviceModel(), 1);
    ASSERT_EQ (db->getNumAssets(), 128);
    EXPECT_EQ (db->getAsset (3)->format, SYX_PRESET_GEN1);
    EXPECT_EQ (db->getAsset (3)->uid, 131);
    EXPECT_TRUE (db->isBank());
    EXPECT_TRUE (db->hasFixedSlots());
}

TEST (AssetDB, EmptyFolderLeavesAnExistingEmptyFolder)
{
    Workspace ws (3);
    const juce::File clip (ws.location (CNP));
    writeFile (clip.getChildFile ("left.syx"), blankPreset (0, "x"));
    clip.getChildFile ("sub").createDirectory();

    AssetDB::Ptr db (new AssetDB (ws.location (CNP)));
    EXPECT_TRUE (db->emptyFolder());
    EXPECT_TRUE (clip.isDirectory());
    EXPECT_EQ (clip.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    AssetDB::Ptr workspaceDB (new AssetDB (ws.root().getFullPathName()));
    EXPECT_FALSE (workspaceDB->emptyFolder()) << "the workspace itself is never emptied";
    EXPECT_TRUE (juce::File (ws.location (KESTRIX_BANKA)).isDirectory());
}

TEST (AssetDB, SecondGenerationCabinetsTakeTheNamesTheProcessorReports)
{
    Workspace ws (3, 3);
    juce::ChangeBroadcaster host;
    AssetDB::setCurrentDeviceHost (&host);
    AssetLibraryEnvironment::setUserCabNameProvider ([] (int i) { return i == 1 ? juce::String ("My IR") : juce::String(); });

    {
        AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_CABS)));
        ASSERT_TRUE (waitFor ([&] { return slotsReady (*db, 3); }));

        host.sendSynchronousChangeMessage();
        EXPECT_EQ (db->getAsset (0)->userAssetName, "(empty)");
        EXPECT_EQ (db->getAsset (1)->userAssetName, "My IR");
        EXPECT_EQ (db->getLastChangeSource(), &host);
    }

    AssetDB::setCurrentDeviceHost (nullptr);
}
