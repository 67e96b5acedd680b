#include "ExportTestSupport.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

namespace
{
    int numberIn (const juce::File& f)
    {
        const auto b = readAll (f);
        return SysexCodec::getSysexNumber (b.data(), (int) b.size());
    }
}

TEST (AssetExport, NamesDropTheExtensionPartAndNeverOverwrite)
{
    Workspace ws (3);
    const auto folder = ws.root().getChildFile ("Exports");
    folder.createDirectory();

    struct Case { const char* presetName; const char* first; const char* second; };
    const Case cases[] = {
        { "Clean 1.5", "Clean 1.syx", "Clean 1(2).syx" },
        { "???", "Untitled.syx", "Untitled(2).syx" },
        { "A/B: Lead?", "AB Lead.syx", "AB Lead(2).syx" },
    };

    for (auto& c : cases)
    {
        AssetDB::Ptr db (new AssetDB());
        addRecord (*db, preset (SYX_PRESET_GEN2, 5, "x"), c.presetName);
        EXPECT_EQ (db->exportPreset (0, folder.getFullPathName(), false, false, false), folder.getChildFile (c.first).getFullPathName());
        EXPECT_EQ (db->exportPreset (0, folder.getFullPathName(), false, false, false), folder.getChildFile (c.second).getFullPathName());
        EXPECT_EQ (db->getLastExportPath(), folder.getChildFile (c.second).getFullPathName());
    }
}

TEST (AssetExport, ChooserExportTakesTheOptionsAndRemembersTheFile)
{
    Workspace ws (3);
    clearRecentLists();
    AssetDB::Ptr db (new AssetDB());
    addRecord (*db, preset (SYX_PRESET_GEN2, 200, "Lead"), "Lead");
    const auto target = ws.root().getChildFile ("chosen/Lead.syx");

    {
        ChooserAnswers cancel;
        EXPECT_TRUE (db->exportPreset (0, {}, false, false, false).isEmpty());
        ASSERT_EQ (cancel.requests.size(), 1);
        EXPECT_EQ (cancel.requests[0].title, "Select File To Export Preset...");
        EXPECT_TRUE (cancel.requests[0].showExportOptions);
        EXPECT_EQ (cancel.requests[0].pattern, "*.syx");
        EXPECT_TRUE (settings().getRecentPresetFiles().isEmpty());
    }

    ChooserAnswers answers;
    answers.file = target;
    answers.strip = true;   // the arguments say no: the chooser's boxes decide
    EXPECT_EQ (db->exportPreset (0, {}, false, false, false), target.getFullPathName());
    EXPECT_EQ (numberIn (target), 127 * 128);   // the edit buffer: bank 127, preset 0
    EXPECT_EQ (settings().getRecentPresetFiles().joinIntoString ("|"), target.getFullPathName());

    answers.strip = false;
    db->exportPreset (0, {}, false, true, false);
    EXPECT_EQ (numberIn (target), 200);
    // The next chooser starts in the folder of the last export.
    EXPECT_EQ (answers.requests.getLast().initial.getParentDirectory(), target.getParentDirectory());
}

TEST (AssetExport, TheControlStripsDumpIsExportedUnderItsOwnName)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    const auto dump = preset (SYX_PRESET_GEN2, 3, "Strip Dump");
    const auto folder = ws.root().getChildFile ("strip");
    const auto path = db->exportPreset (-1, folder.getFullPathName(), false, false, false, dump.data(), (int) dump.size());
    EXPECT_EQ (path, folder.getChildFile ("Strip Dump.syx").getFullPathName());
    EXPECT_EQ (readAll (juce::File (path)), dump);
}

TEST (AssetExport, ExportSelectedWritesOnlySelectedPresets)
{
    Workspace ws (3);
    clearRecentLists();
    AssetDB::Ptr db (new AssetDB());
    addRecord (*db, preset (SYX_PRESET_GEN2, 1, "One"), "One")->isSelected = true;
    addRecord (*db, preset (SYX_PRESET_GEN2, 2, "Two"), "Two");
    addRecord (*db, preset (SYX_CAB_GEN2, 3, "Cab"), "Cab")->isSelected = true;
    auto* folderRow = new AssetRecord();
    folderRow->type = ASSET_FOLDER;
    folderRow->name = "Sub";
    folderRow->isSelected = true;
    db->insertAsset (folderRow, -1);
    addRecord (*db, preset (SYX_PRESET_GEN2, 4, "Four"), "Four")->isSelected = true;

    const auto folder = ws.root().getChildFile ("sel");
    folder.createDirectory();
    ChooserAnswers answers;
    answers.file = folder;
    answers.strip = false;
    db->exportSelectedPresets (false);

    ASSERT_EQ (answers.requests.size(), 1);
    EXPECT_EQ (answers.requests[0].mode, ModalRunner::FileRequest::Mode::chooseFolder);
    EXPECT_EQ (answers.requests[0].title, "Select Folder To Export Presets...");
    juce::StringArray names;
    for (auto& f : folder.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    names.sort (false);
    EXPECT_EQ (names.joinIntoString ("|"), "Four.syx|One.syx");
    EXPECT_EQ (numberIn (folder.getChildFile ("One.syx")), 1);
    EXPECT_EQ (settings().getRecentPresetFiles()[0], folder.getFullPathName());
}

TEST (AssetExport, BankAsPresetsUsesNumberNamesEachSlotsSizeAndFreeNames)
{
    Workspace ws (3);
    presetDisplayOffset = 0;
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);
    db->getAssetUnchecked (0)->name = "Clean  ";
    const auto folder = ws.root().getChildFile ("asPresets");
    folder.createDirectory();
    const Bytes users (7, 7);
    writeFile (folder.getChildFile ("128 - Clean.syx"), users);

    ASSERT_TRUE (db->writePresetsToFolder (folder.getFullPathName(), 1));
    EXPECT_EQ (readAll (folder.getChildFile ("128 - Clean.syx")), users);   // never overwritten
    const auto slot0 = folder.getChildFile ("128 - Clean(2).syx");
    ASSERT_TRUE (slot0.existsAsFile());
    EXPECT_EQ (numberIn (slot0), 0);   // the slot's own number, bank byte 0
    EXPECT_EQ (numberIn (folder.getChildFile ("255 - Slot 127.syx")), 127);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 129);

    {
        FileSizeLimit limit (1000);
        const auto full = ws.root().getChildFile ("full");
        EXPECT_FALSE (db->writePresetsToFolder (full.getFullPathName(), 0));
    }
}

TEST (AssetExport, SaveAsWritesTheAssetsBytesOrCopiesItsFile)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    const auto image = preset (SYX_PRESET_GEN2, 9, "Nine");
    addRecord (*db, image, "Nine");
    auto* fileRow = new AssetRecord();
    fileRow->type = ASSET_FILE;
    fileRow->path = ws.root().getChildFile ("notes.txt").getFullPathName();
    writeFile (juce::File (fileRow->path), Bytes { 'h', 'i' });
    db->insertAsset (fileRow, -1);

    ChooserAnswers answers;
    answers.file = ws.root().getChildFile ("copy/Nine.syx");
    EXPECT_TRUE (db->saveAssetFileAs (0));
    EXPECT_EQ (readAll (answers.file), image);
    EXPECT_EQ (answers.requests[0].title, "Save File as...");

    answers.file = ws.root().getChildFile ("copy/notes.txt");
    EXPECT_TRUE (db->saveAssetFileAs (1));
    EXPECT_EQ (readAll (answers.file), (Bytes { 'h', 'i' }));

    answers.file = juce::File();
    EXPECT_FALSE (db->saveAssetFileAs (0));
}
