#include "presets/PresetStoreFixture.h"
#include "library/LibraryTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/HandTimers.h"
#include "support/ProgramPresetManager.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"
#include "support/QuartzDevicePeer.h"
#include "support/WindowedRun.h"
#include <gtest/gtest.h>

using namespace presetstoretest;

//==============================================================================
TEST (PresetStore, TheImageCarriesTheNameAndTheGridSummary)
{
    const juce::String longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";   // 32 characters

    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        StoreFixture f (model);
        auto& pm = *f.presets;

        // Column 2, row 1 (cell 9) holds a block fed from row 0 of column 1 and, on its third
        // input, from an empty cell; column 0's block has an input that does not count.
        auto place = [] (auto** cells, auto find, auto* empty)
        {
            auto* left = find (100);
            auto* right = find (106);
            ASSERT_NE (left, nullptr);
            ASSERT_NE (right, nullptr);
            cells[1] = left;
            cells[4] = find (101);
            cells[9] = right;
            left->inputs[0] = right;
            right->inputs[0] = cells[4];
            right->inputs[2] = empty;
        };
        if (model == 3)
            place (grid2_cell_blocks(), [] (int id) { return findEngineBlockById (id); }, engine2_empty_block());
        else
            place (grid_cells, [] (int id) { return block_find_by_id (id); }, getGen1EmptyBlock());

        ASSERT_TRUE (pm.buildPresetImage (3, longName, true));
        EXPECT_EQ (pm.getPresetName (2), longName);

        const int32_t* grid = model == 3 ? engine2_state() + PRESET2_CELLS_WORD : preset_words + PRESET_WORD_GRID;
        EXPECT_EQ (grid[2 * 9], 106);
        EXPECT_EQ (grid[2 * 9 + 1], 1) << "input 0 connected, input 2 an empty cell";
        EXPECT_EQ (grid[2 * 1], 100);
        EXPECT_EQ (grid[2 * 1 + 1], 0) << "column 0 has no inputs";
        EXPECT_EQ (grid[2 * 0], 0);

        // The name field is 32 bytes with its terminator: 31 characters travel.
        const int size = PresetManager::getPresetSysexSize();
        EXPECT_EQ (nameOfDump (pm.getPresetDumpBuffer(), size), longName.substring (0, 31));
        EXPECT_EQ (SysexCodec::getSysexNumber (pm.getPresetDumpBuffer(), size), 2);
        EXPECT_EQ (std::memcmp (pm.getPresetDumpSlot (2), pm.getPresetDumpBuffer(), (size_t) size), 0);

        EXPECT_FALSE (pm.buildPresetImage (0, "x", true));
        EXPECT_FALSE (pm.buildPresetImage (385, "x", true));
    }
}

TEST (PresetStore, StoresToAFolderAndABankFileSource)
{
    StoreFixture f (3);
    auto& pm = *f.presets;

    // Folder: the preset's file is rewritten and the preset is in step with it.
    f.useSource (f.presetFolder (3), PresetManager::presetFolderSource);
    pm.setCurrentPresetNumber (2);
    pm.renameCurrentPreset ("Rewritten");
    ASSERT_TRUE (pm.isPresetEdited());
    ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
    const auto* record = f.source->getAsset (1, ASSET_PRESET);
    EXPECT_EQ (nameOfDump (record->getRawData(), record->getDataSize()), "Rewritten");
    const auto onDisk = readAll (juce::File (record->path));
    EXPECT_EQ (nameOfDump (onDisk.data(), (int) onDisk.size()), "Rewritten");
    EXPECT_TRUE (record->stateFlags[AssetRecord::syncedFlag]);
    EXPECT_FALSE (pm.isPresetEdited());
    EXPECT_EQ (pm.getPresetSyncState (1), 2);

    // A number beyond the folder is no preset's: saving there would write over its last preset.
    pm.renameCurrentPreset ("Last one");
    const auto folderBefore = filesUnder (juce::File (f.source->getLocationPath()));
    f.takeSaveErrors();
    EXPECT_FALSE (pm.storePreset (9, PresetManager::storeToSource));
    EXPECT_EQ (f.takeSaveErrors(), juce::StringArray ("The preset folder holds no preset 9. Nothing was saved."));
    EXPECT_TRUE (filesUnder (juce::File (f.source->getLocationPath())) == folderBefore);
    EXPECT_EQ (nameOfDump (f.source->getAsset (2, ASSET_PRESET)->getRawData(), 6487), "Folder 3");
    EXPECT_TRUE (pm.isPresetEdited());

    // Bank file: the whole file is written and read back.
    const auto bank = f.useBankFile ("B.syx", bankOfPresets (1));
    ASSERT_EQ (f.source->getNumAssets(), 128);
    pm.renameCurrentPreset ("Into the bank");
    ASSERT_TRUE (pm.storePreset (5, PresetManager::storeToSource));
    AssetDB::Ptr reread (new AssetDB (bank.getFullPathName()));
    EXPECT_EQ (reread->getAsset (4)->name.trimEnd(), "Into the bank");
    EXPECT_EQ (SysexCodec::getSysexNumber (reread->getAsset (4)->getRawData(), 6487), 132);
    EXPECT_FALSE (pm.isPresetEdited());
    EXPECT_EQ (pm.getPresetSyncState (4), 2);

    // Database only: the bank's record changes, the file does not.
    const auto before = readAll (bank);
    pm.renameCurrentPreset ("Only in memory");
    ASSERT_TRUE (pm.storePreset (6, PresetManager::storeToDatabaseOnly));
    EXPECT_EQ (f.source->getAsset (5)->name.trimEnd(), "Only in memory");
    EXPECT_EQ (readAll (bank), before);
    EXPECT_TRUE (f.calls.sent.empty());
}

TEST (PresetStore, ABusyProcessorKeepsTheEditMarkAndTheStoreFails)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (2), PresetManager::presetFolderSource);

    for (int mode : { 1, 2 })
    {
        for (int busy = 0; busy < 2; ++busy)
        {
            f.calls.transferOwner = busy == 0;
            f.calls.sendingSysEx = busy == 1;
            pm.setPresetEdited (true);
            EXPECT_FALSE (pm.storePreset (1, mode)) << mode;
            EXPECT_TRUE (pm.isPresetEdited()) << mode;
            EXPECT_FALSE (pm.isAwaitingPatchDump());
        }
    }
    EXPECT_TRUE (f.calls.sent.empty());

    // The device source while a transfer owns the protocol: nothing stored, and it says so.
    pm.setSourceType (PresetManager::processorSource);
    f.calls.transferOwner = true;
    EXPECT_FALSE (pm.storePreset (1, PresetManager::storeToSource));
    EXPECT_FALSE (pm.isStatusReplyPending());
    EXPECT_TRUE (f.calls.sent.empty());
}

TEST (PresetStore, AnEditRefusedWhileTheLinkSendsGoesOutOnceItIsFree)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (2), PresetManager::presetFolderSource);

    f.calls.sendingSysEx = true;
    pm.renameCurrentPreset ("Early");
    EXPECT_FALSE (pm.storePreset (1, PresetManager::storeToEditBuffer));
    EXPECT_TRUE (pm.isEditBufferStorePending());
    pm.renameCurrentPreset ("Latest");

    // Still busy: it keeps waiting and sends nothing.
    pm.timerCallback (PresetManager::editBufferRetryTimerId);
    EXPECT_TRUE (f.calls.sent.empty());

    // Free: the editor's preset as it stands now goes out, once.
    f.calls.sendingSysEx = false;
    pm.timerCallback (PresetManager::editBufferRetryTimerId);
    ASSERT_EQ (f.calls.sent.size(), 1u);
    EXPECT_EQ (f.calls.sent[0].name, "Latest");
    EXPECT_FALSE (f.calls.sent[0].stored);
    EXPECT_FALSE (pm.isEditBufferStorePending());
    EXPECT_FALSE (pm.isTimerRunning (PresetManager::editBufferRetryTimerId));

    // A preset recalled meanwhile drops the waiting edit: it must not land on the new preset.
    f.calls.sendingSysEx = true;
    EXPECT_FALSE (pm.storePreset (1, PresetManager::storeToEditBuffer));
    EXPECT_TRUE (pm.isEditBufferStorePending());
    pm.recallPreset (2, PresetManager::recallStoredPreset);
    EXPECT_FALSE (pm.isEditBufferStorePending());
    f.calls.sendingSysEx = false;
    pm.timerCallback (PresetManager::editBufferRetryTimerId);
    EXPECT_EQ (f.calls.sent.size(), 1u);
}

TEST (PresetStore, DatabaseOnlyOnTheProcessorWaitsForAReplyOnlyWhenItSent)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.waitForDeviceBanks();
    pm.setSourceType (PresetManager::processorSource);

    KestrixBankEditAutoSave = 0;
    pm.renameCurrentPreset ("Kept here");
    ASSERT_TRUE (pm.storePreset (130, PresetManager::storeToDatabaseOnly));
    EXPECT_TRUE (f.calls.sent.empty());
    EXPECT_FALSE (pm.isAwaitingPatchDump());
    EXPECT_FALSE (pm.isStatusReplyPending());
    EXPECT_EQ (AssetManager::getInstance()->getDevicePresetAsset (129)->name.trimEnd(), "Kept here");
    EXPECT_EQ (pm.getSourceDocument(), AssetManager::getInstance()->getBankDB (1).get());

    // A later, unrelated store status sends no program change.
    PresetManager::ProtocolMessage status;
    status.functionId = 100;
    status.status = { 121, 0 };
    pm.handleProtocolMessage (status);
    EXPECT_TRUE (f.calls.programChanges.isEmpty());

    KestrixBankEditAutoSave = 1;
    f.identifyProcessor (3);
    ASSERT_TRUE (pm.storePreset (130, PresetManager::storeToDatabaseOnly));
    ASSERT_EQ (f.calls.sent.size(), 1u);
    EXPECT_EQ (f.calls.sent[0].number, 130);
    EXPECT_TRUE (f.calls.sent[0].stored);
    EXPECT_TRUE (pm.isStatusReplyPending());
    EXPECT_TRUE (AssetManager::getInstance()->getDevicePresetAsset (129)->stateFlags[AssetRecord::syncedFlag]);

    // No status within the time-out: the flags clear, and a late status changes nothing.
    EXPECT_TRUE (pm.isTimerRunning (PresetManager::storeReplyTimerId));
    pm.timerCallback (PresetManager::storeReplyTimerId);
    EXPECT_FALSE (pm.isStatusReplyPending());
    EXPECT_FALSE (pm.isAwaitingPatchDump());
    pm.handleProtocolMessage (status);
    EXPECT_TRUE (f.calls.programChanges.isEmpty());
}

TEST (PresetStore, NewLocationInAFolderRecallsTheWrittenFile)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (2), PresetManager::presetFolderSource);
    const auto target = juce::File (f.source->getLocationPath()).getChildFile ("Brand new.syx");
    f.calls.dialog = [&] (PresetManager& p, int) { p.setSaveTarget (3, "Brand new", target.getFullPathName()); };

    ASSERT_TRUE (pm.storePreset (1, PresetManager::storeToNewLocation));
    const auto written = readAll (target);
    ASSERT_EQ (written.size(), 6487u);
    EXPECT_EQ (nameOfDump (written.data(), 6487), "Brand new");
    EXPECT_TRUE (f.calls.sent.empty()) << "a file target is not sent to the processor";
    ASSERT_TRUE (hand_timers::hold (pm, 999));

    ASSERT_TRUE (waitFor ([&] { return f.source->isListingComplete() && f.source->getNumAssets() == 3; }));
    pm.timerCallback (999);
    // The written file is recalled: it becomes the current preset.
    const int index = pm.getCurrentPresetNumber() - 1;
    ASSERT_GE (index, 0);
    EXPECT_EQ (f.source->getAsset (index, ASSET_PRESET)->path, target.getFullPathName());

    // A folder as the target goes on to the processor.
    savePresetRemotely = 1;
    f.identifyProcessor (3);
    f.calls.dialog = [&] (PresetManager& p, int) { p.setSaveTarget (200, "To the processor", f.source->getLocationPath()); };
    ASSERT_TRUE (pm.storePreset (1, PresetManager::storeToNewLocation));
    ASSERT_EQ (f.calls.sent.size(), 1u);
    EXPECT_EQ (f.calls.sent[0].number, 200);
    EXPECT_EQ (f.calls.sent[0].name, "To the processor");
    EXPECT_EQ (pm.getPresetName (199), "To the processor");
    EXPECT_EQ (pm.getPresetSyncState (199), 2);

    // Cancelled: nothing written or sent, and the next plain store does not notify.
    f.calls.dialogSaves = false;
    EXPECT_FALSE (pm.storePreset (1, PresetManager::storeToNewLocation));
    EXPECT_EQ (f.calls.sent.size(), 1u);
}

// "Save To New Location..." with the processor as the source: the processor stores the edits at
// the new slot and, once it confirms, goes back to the preset the editor was on as that one is
// stored; the editor then shows that preset as stored too, EDIT dark (it kept EDIT lit until
// then). With "Open New Preset After Saving." both go to the new slot instead.
TEST (PresetStore, NewLocationOnTheProcessorShowsWhatTheProcessorPlays)
{
    struct Case { int model; bool openAfter; int plays; const char* stored; };
    for (const auto& c : { Case { 3, false, 130, "Sim 130" }, Case { 1, false, 130, "Sim 130" },
                           Case { 3, true, 60, "Q Verb" }, Case { 1, true, 60, "Q Verb" } })
    {
        SCOPED_TRACE (juce::String (c.model) + (c.openAfter ? " open after" : ""));
        StoreFixture f (c.model);
        auto& pm = *f.presets;
        f.useEngineParser();
        f.waitForDeviceBanks();
        f.identifyProcessor (c.model);
        pm.setSourceType (PresetManager::processorSource);
        pm.setCurrentPresetNumber (130);
        juce::Array<int> requested;
        pm.getServices().requestPreset = [&] (int n, bool stored) { if (stored) requested.add (n); };
        autoRecallPreset = 1;
        savePresetRemotely = 1;
        openAfterSaveToNewLocation = c.openAfter ? 1 : 0;
        f.calls.dialog = [] (PresetManager& p, int) { p.setSaveTarget (60, "Q Verb", {}); };

        pm.renameCurrentPreset ("Edited 130");
        ASSERT_TRUE (pm.storePreset (130, PresetManager::storeToNewLocation));
        ASSERT_EQ (f.calls.sent.size(), 1u);
        EXPECT_EQ (f.calls.sent[0].number, 60);
        EXPECT_TRUE (f.calls.sent[0].stored);
        EXPECT_EQ (f.calls.sent[0].name, "Q Verb");
        EXPECT_EQ (pm.isPresetEdited(), ! c.openAfter) << "the edits are not the shown preset's until it is shown as stored";

        f.confirmStore (c.model);
        EXPECT_EQ (f.calls.programChanges, juce::Array<int> (c.plays));
        ASSERT_EQ (requested, juce::Array<int> (c.plays));
        EXPECT_TRUE (pm.isAwaitingPatchDump()) << "the confirmation ended the wait for the preset asked after it";

        // The processor's stored preset arrives and is shown, not edited.
        PresetManager::ProtocolMessage reply;
        const auto dump = modelPreset (c.model, c.plays - 1, c.stored);
        reply.functionId = c.model == 3 ? 121 : 4;
        reply.receivedDump = dump.data();
        reply.receivedDumpSize = dump.size();
        pm.handleProtocolMessage (reply);
        EXPECT_EQ (pm.getCurrentPresetNumber(), c.plays);
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), c.stored);
        EXPECT_FALSE (pm.isPresetEdited());
        EXPECT_EQ (f.calls.sent.size(), 1u) << "nothing more is stored";
    }
}

// An edit made while a store to the processor waits for its confirmation is in neither the
// stored preset nor the one left: the confirmation keeps it, lit, and recalls nothing over it.
// SAVE and "Save To New Location..." without "Open New Preset After Saving.", on both generations.
TEST (PresetStore, AnEditMadeWhileTheStoreWaitsStaysLit)
{
    struct Case { int model; int mode; };
    for (const auto& c : { Case { 3, PresetManager::storeToSource }, Case { 1, PresetManager::storeToSource },
                           Case { 3, PresetManager::storeToNewLocation }, Case { 1, PresetManager::storeToNewLocation } })
    {
        SCOPED_TRACE (juce::String (c.model) + (c.mode == PresetManager::storeToSource ? " SAVE" : " new location"));
        StoreFixture f (c.model);
        auto& pm = *f.presets;
        f.useEngineParser();
        f.waitForDeviceBanks();
        f.identifyProcessor (c.model);
        pm.setSourceType (PresetManager::processorSource);
        pm.setCurrentPresetNumber (130);
        juce::Array<int> requested;
        pm.getServices().requestPreset = [&] (int n, bool) { requested.add (n); };
        autoRecallPreset = 1;
        savePresetRemotely = 1;
        openAfterSaveToNewLocation = 0;
        f.calls.dialog = [] (PresetManager& p, int) { p.setSaveTarget (60, "Q Verb", {}); };

        pm.renameCurrentPreset ("Stored 130");
        ASSERT_TRUE (pm.storePreset (130, c.mode));
        pm.renameCurrentPreset ("Renamed since");
        f.confirmStore (c.model);

        EXPECT_TRUE (pm.isPresetEdited()) << "the edit made since the store went was dropped";
        EXPECT_EQ (pm.getCurrentPresetName(), "Renamed since");
        EXPECT_TRUE (requested.isEmpty()) << "the confirmation recalled a preset over the edit";
        // The edit is stored by the next SAVE, and that one's confirmation clears EDIT.
        ASSERT_TRUE (pm.storePreset (130, PresetManager::storeToSource));
        f.confirmStore (c.model);
        EXPECT_FALSE (pm.isPresetEdited());
        EXPECT_EQ (f.calls.sent.back().name, "Renamed since");
    }
}

TEST (PresetStore, ExportsCSVAndSnapshots)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (1), PresetManager::presetFolderSource);
    pm.renameCurrentPreset ("Out: a/b  ");

    {
        auto& answers = f.answers;
        answers.file = f.ws.root().getChildFile ("out.syx");
        ASSERT_TRUE (pm.storePreset (1, PresetManager::exportToPresetFile));
        EXPECT_EQ (pm.getExportPath(), answers.file.getFullPathName());
        EXPECT_EQ (defaultPresetFile.get(), answers.file.getFullPathName());
        const auto bytes = readAll (answers.file);
        ASSERT_EQ (bytes.size(), 6487u);
        // The exported preset takes the name its file was given.
        EXPECT_EQ (nameOfDump (bytes.data(), 6487), "out");

        answers.file = f.ws.root().getChildFile ("out.csv");
        ASSERT_TRUE (pm.storePreset (1, PresetManager::exportToCSV));
        EXPECT_TRUE (answers.file.existsAsFile());
        EXPECT_TRUE (answers.file.loadFileAsString().contains ("Out: a/b"));

        answers.file = juce::File();
        EXPECT_FALSE (pm.storePreset (1, PresetManager::exportToPresetFile)) << "cancelled";
    }

    f.answers.questions.clear();
    ASSERT_TRUE (pm.takeSnapshot());
    const juce::File snapshots (f.ws.location (UTILITIES_SNAPSHOTS));
    const auto files = snapshots.findChildFiles (juce::File::findFiles, false, "*.syx");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getParentDirectory(), snapshots);
    EXPECT_FALSE (files[0].getFileName().containsAnyOf (":/\\"));
    EXPECT_TRUE (files[0].getFileName().startsWith ("Out"));
    EXPECT_FALSE (files[0].getFileNameWithoutExtension().endsWithChar (' '));
    EXPECT_EQ (files[0].getSize(), 6487);

    // Each snapshot says which file it wrote, the numbered one too when the name is taken.
    ASSERT_TRUE (pm.takeSnapshot());
    auto second = snapshots.findChildFiles (juce::File::findFiles, false, "*.syx");
    second.removeFirstMatchingValue (files[0]);
    ASSERT_EQ (second.size(), 1);
    ASSERT_EQ (f.answers.questions.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto& q = f.answers.questions.getReference (i);
        EXPECT_EQ (q.title, "Snapshot...");
        EXPECT_TRUE (q.message.endsWith ((i == 0 ? files[0] : second[0]).getFullPathName())) << q.message;
    }
}

//==============================================================================
TEST (PresetSourceLookup, DeviceBanksByPresetNumberAndSyncStates)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.waitForDeviceBanks();
    auto* assets = AssetManager::getInstance();

    pm.setSourceType (PresetManager::processorSource);
    struct Case { int number; int bank; };
    for (auto c : { Case { 128, 0 }, Case { 129, 1 }, Case { 128, 0 }, Case { 257, 2 }, Case { 384, 2 } })
    {
        pm.setCurrentPresetNumber (c.number);
        EXPECT_EQ (pm.getSourceDocument(), assets->getBankDB (c.bank).get()) << c.number;
    }

    EXPECT_EQ (pm.getPresetSyncState (-1), -1);
    EXPECT_EQ (pm.getPresetSyncState (384), -1);
    EXPECT_EQ (pm.getPresetSyncState (383), 0);

    pm.releaseSourceDocument();
    pm.releaseSourceDocument();
}

// Only the database the editor's preset came from shows a row loaded: a preset of another bank of
// the processor, or another source, takes the mark with it.
TEST (PresetSourceLookup, OnlyTheDatabaseTheEditorsPresetCameFromShowsItLoaded)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.waitForDeviceBanks();
    auto* assets = AssetManager::getInstance();
    const auto loadedRows = [] (AssetDB& db)
    {
        juce::StringArray rows;
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (auto* record = db.getAsset (i, ASSET_ANY); record != nullptr && (record->highlight[0] || record->highlight[1]))
                rows.add (juce::String (i));
        return rows.joinIntoString (" ");
    };

    // The processor's presets come from its banks' caches, not asked of it.
    autoRecallPreset = 0;
    pm.setSourceType (PresetManager::processorSource);
    pm.recallPreset (3, PresetManager::recallNormal);
    EXPECT_EQ (loadedRows (*assets->getBankDB (0)), "2");
    pm.recallPreset (130, PresetManager::recallNormal);
    EXPECT_EQ (loadedRows (*assets->getBankDB (0)), "") << "bank A still shows a preset the editor left";
    EXPECT_EQ (loadedRows (*assets->getBankDB (1)), "1");

    f.useBankFile ("Marks.syx", bankOfPresets (0));
    pm.recallPreset (5, PresetManager::recallNormal);
    EXPECT_EQ (loadedRows (*f.source), "4");
    EXPECT_EQ (loadedRows (*assets->getBankDB (1)), "") << "bank B still shows a preset of the source left";

    const auto bankFile = f.source;
    auto folder = f.presetFolder (2);
    f.useSource (folder, PresetManager::presetFolderSource);
    pm.recallPreset (2, PresetManager::recallNormal);
    EXPECT_EQ (loadedRows (*bankFile), "") << "the bank file still shows a preset of the source left";
    pm.releaseSourceDocument();
}

TEST (PresetSourceLookup, TheSinglePresetIsAFreeformFileInTemp)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        StoreFixture f (model);
        auto& pm = *f.presets;
        pm.getServices().wait = [] (int ms) { juce::Thread::sleep (ms); };
        const juce::File temp (f.ws.location (TEMP));
        writeFile (temp.getChildFile ("left over.syx"), preset (SYX_PRESET_GEN2, 1, "old"));

        auto* db = pm.getSourceDocument();
        ASSERT_NE (db, nullptr);
        EXPECT_EQ (db, AssetManager::getInstance()->getTempFolderDB (false).get());
        EXPECT_FALSE (pm.didTempPresetWriteFail());
        EXPECT_EQ (pm.getCurrentPresetNameForStore(), "freeform");
        const auto files = temp.findChildFiles (juce::File::findFiles, false);
        ASSERT_EQ (files.size(), 1);
        EXPECT_EQ (files[0].getFileName(), "freeform.syx");
        EXPECT_EQ (files[0].getSize(), model == 3 ? 6487 : 2060);
        ASSERT_EQ (db->getNumAssets(), 1);

        // Later calls leave the folder alone and select every record again.
        db->getAsset (0)->isSelected = false;
        const auto written = files[0].getLastModificationTime();
        EXPECT_EQ (pm.getSourceDocument(), db);
        EXPECT_TRUE (db->getAsset (0)->isSelected);
        EXPECT_EQ (files[0].getLastModificationTime(), written);
        EXPECT_EQ (temp.getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}

TEST (PresetSourceLookup, AFailedTempWriteEndsTheWaitAndIsReported)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    int waited = 0;
    pm.getServices().wait = [&waited] (int ms) { waited += ms; };

    {
        FileSizeLimit full (100);
        EXPECT_NE (pm.getSourceDocument(), nullptr);
    }
    EXPECT_TRUE (pm.didTempPresetWriteFail());
    EXPECT_LE (waited, PresetManager::tempScanWaitStepMs * PresetManager::tempScanMaxWaitSteps);
}

TEST (PresetSourceLookup, RenamingSendsTheNameOnlyToAProcessorInHardwareMode)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    juce::StringArray names;
    bool hardware = false;
    pm.getServices().isHardwareMode = [&] { return hardware; };
    pm.getServices().setPresetName = [&] (const juce::String& n) { names.add (n); };

    pm.renameCurrentPreset ("Quiet");
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_EQ (pm.getCurrentPresetNameForStore(), "Quiet");
    EXPECT_TRUE (names.isEmpty());

    hardware = true;
    f.calls.sendingSysEx = true;
    pm.renameCurrentPreset ("Still quiet");
    EXPECT_TRUE (names.isEmpty());

    f.calls.sendingSysEx = false;
    pm.renameCurrentPreset ("Heard");
    EXPECT_EQ (names, juce::StringArray ("Heard"));
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (engine2_state() + PRESET2_NAME_WORD), 5), "Heard");
}

//==============================================================================
namespace
{
    // The preset manager wired to a protocol that talks to a device peer.
    template <class Link>
    void wireToLink (PresetManager& pm, Link& link, juce::Array<int>& programChanges)
    {
        auto* p = link.protocol.get();
        auto s = pm.getServices();
        useProtocol (s, p);
        s.sendProgramChange = [p, &programChanges] (int n) { programChanges.add (n); p->sendProgramChange (n); };
        pm.setServices (s);
    }

    bool receivedProgramChange (const DevicePeerTransport& peer)
    {
        for (auto& m : peer.getReceived())
            if (! m.empty() && (m[0] & 0xF0) == 0xC0)
                return true;
        return false;
    }

    template <class Link, class Scope, class PresetOf>
    void storesToTheProcessor (int model, PresetOf presetOf)
    {
        Scope scope;
        StoreFixture f (model);
        Link link;
        auto& pm = *f.presets;
        juce::Array<int> programChanges;
        wireToLink (pm, link, programChanges);
        // The peer confirms at once; an instrumented build under load can take longer than the
        // processor's 4 s, and the time-out itself is tested on its own. Every wait below is on
        // the event itself, bounded far above any real delay.
        pm.setStoreReplyTimeout (eventBoundMs);
        f.waitForDeviceBanks();
        f.identifyProcessor (model);
        pm.setSourceType (PresetManager::processorSource);

        // The edit buffer: an audition, no store to wait for.
        pm.renameCurrentPreset ("Audition");
        ASSERT_TRUE (pm.storePreset (3, PresetManager::storeToEditBuffer));
        EXPECT_FALSE (pm.isStatusReplyPending());
        ASSERT_TRUE (waitFor ([&] { return nameIn (presetOf (link.peer, -1)) == "Audition"; }, eventBoundMs));

        // A second edit at once, while the first may still be on its way: it reaches the
        // processor all the same.
        pm.renameCurrentPreset ("Audition");
        pm.storePreset (3, PresetManager::storeToEditBuffer);
        pm.renameCurrentPreset ("Second edit");
        pm.storePreset (3, PresetManager::storeToEditBuffer);
        ASSERT_TRUE (waitFor ([&] { return nameIn (presetOf (link.peer, -1)) == "Second edit"; }, eventBoundMs));
        EXPECT_FALSE (pm.isEditBufferStorePending());

        // A numbered preset, once the protocol has sent the last one.
        ASSERT_TRUE (waitFor ([&] { return ! link.protocol->isSendingSysEx() && link.protocol->getTransferOwner() == nullptr; }, eventBoundMs));
        pm.renameCurrentPreset ("Numbered");
        ASSERT_TRUE (pm.storePreset (7, PresetManager::storeToNumberedPreset));
        ASSERT_TRUE (waitFor ([&] { return nameIn (presetOf (link.peer, 6)) == "Numbered"; }, eventBoundMs));
        EXPECT_TRUE (programChanges.isEmpty());

        // To the source: stored on the processor, confirmed, then reloaded by a program change.
        pm.renameCurrentPreset ("Stored at 9");
        ASSERT_TRUE (waitFor ([&] { return ! link.protocol->isSendingSysEx(); }, eventBoundMs));
        ASSERT_TRUE (pm.storePreset (9, PresetManager::storeToSource));
        EXPECT_TRUE (pm.isStatusReplyPending());
        ASSERT_TRUE (waitFor ([&] { return programChanges.contains (9); }, eventBoundMs));
        EXPECT_EQ (nameIn (presetOf (link.peer, 8)), "Stored at 9");
        EXPECT_TRUE (waitFor ([&] { return receivedProgramChange (link.peer); }, eventBoundMs));
        EXPECT_FALSE (pm.isStatusReplyPending());
        EXPECT_FALSE (pm.isTimerRunning (PresetManager::storeReplyTimerId));
        EXPECT_FALSE (pm.isPresetEdited());
        EXPECT_EQ (pm.getPresetSyncState (8), 2);
        const auto* mirror = AssetManager::getInstance()->getDevicePresetAsset (8);
        EXPECT_TRUE (mirror->stateFlags[AssetRecord::syncedFlag]);
        EXPECT_EQ (nameOfDump (mirror->getRawData(), mirror->getDataSize()), "Stored at 9");
    }
}

TEST (PresetStoreEndToEnd, QuartzStoresTheEditBufferANumberedPresetAndTheSource)
{
    storesToTheProcessor<QuartzLink, ProtocolSettingsScope> (3, [] (QuartzDevicePeer& peer, int slot)
    {
        const auto image = peer.getPresetImage (slot);
        return std::vector<juce::uint32> (image.begin(), image.end());
    });
}

TEST (PresetStoreEndToEnd, GraniteStoresTheEditBufferANumberedPresetAndTheSource)
{
    storesToTheProcessor<GraniteLink, GraniteSettingsScope> (1, [] (GraniteDevicePeer& peer, int slot)
    {
        return peer.getPreset (slot);
    });
}

// SAVE with the processor as the source counts only when the processor answers the store: one
// that shows "Not Connected..." gets nothing and is named; one that falls silent after the store
// went out leaves the preset edited and is named when the wait for its answer ends (the wait's
// end driven by hand); the same SAVE once it answers again stores the preset.
TEST (PresetStoreEndToEnd, ASaveToASilentProcessorKeepsTheEditsAndSaysSo)
{
    ProtocolSettingsScope scope;
    StoreFixture f (3);
    QuartzLink link;
    auto& pm = *f.presets;
    juce::Array<int> programChanges;
    wireToLink (pm, link, programChanges);
    bool connected = true;
    pm.getServices().isDeviceConnected = [&connected] { return connected; };
    // The wait for the processor's answer ends only when the test says so.
    pm.setStoreReplyTimeout (eventBoundMs * 10);
    f.waitForDeviceBanks();
    f.identifyProcessor (3);
    pm.setSourceType (PresetManager::processorSource);
    const AssetRecord* mirror = AssetManager::getInstance()->getDevicePresetAsset (8);
    const auto mirrorName = mirror->name;
    const auto cacheFile = juce::File (mirror->path);
    const auto cacheBytes = readAll (cacheFile);
    f.takeSaveErrors();
    // The preset is named as the strip numbers it.
    const auto named = "Preset " + AssetUtilities::getInstance()->getPresetNumberText (8, true, true, nullptr) + " \"Lost\" was not stored";

    // The status line says "Not Connected...": nothing goes out, and the preset is named.
    link.peer.silent = true;
    connected = false;
    pm.renameCurrentPreset ("Lost");
    const auto received = link.peer.getReceivedCount();
    EXPECT_FALSE (pm.storePreset (9, PresetManager::storeToSource));
    auto errors = f.takeSaveErrors();
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains (named)) << errors[0];
    EXPECT_TRUE (errors[0].contains ("Not Connected")) << errors[0];
    EXPECT_EQ (link.peer.getReceivedCount(), received);
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_FALSE (pm.isStatusReplyPending());

    // Silent, though not yet shown so: the store goes out and waits for the answer, still edited.
    connected = true;
    ASSERT_TRUE (pm.storePreset (9, PresetManager::storeToSource));
    ASSERT_TRUE (hand_timers::hold (pm, PresetManager::storeReplyTimerId));
    ASSERT_TRUE (waitFor ([&] { return ! link.protocol->isSendingSysEx() && link.peer.getReceivedCount() > received; }, eventBoundMs));
    EXPECT_EQ (pm.getUnconfirmedDeviceStore(), 9);
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_TRUE (f.takeSaveErrors().isEmpty());

    // No answer by the end of the wait: said, naming the preset; the edits and the library's copy
    // stay as they were, and no program change follows.
    pm.timerCallback (PresetManager::storeReplyTimerId);
    errors = f.takeSaveErrors();
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains (named)) << errors[0];
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_EQ (pm.getUnconfirmedDeviceStore(), 0);
    EXPECT_NE (pm.getPresetSyncState (8), 2);
    EXPECT_EQ (mirror->name, mirrorName);
    EXPECT_TRUE (readAll (cacheFile) == cacheBytes);
    EXPECT_TRUE (programChanges.isEmpty());

    // The processor answers again: the same SAVE stores the preset and clears the edit mark.
    link.peer.silent = false;
    ASSERT_TRUE (pm.storePreset (9, PresetManager::storeToSource));
    ASSERT_TRUE (waitFor ([&] { return programChanges.contains (9); }, eventBoundMs));
    EXPECT_FALSE (pm.isPresetEdited());
    EXPECT_EQ (pm.getPresetSyncState (8), 2);
    mirror = AssetManager::getInstance()->getDevicePresetAsset (8);
    EXPECT_TRUE (mirror->stateFlags[AssetRecord::syncedFlag]);
    EXPECT_EQ (nameOfDump (mirror->getRawData(), mirror->getDataSize()), "Lost");
    const auto stored = readAll (cacheFile);
    EXPECT_EQ (nameOfDump (stored.data(), (int) stored.size()), "Lost");
    EXPECT_TRUE (f.takeSaveErrors().isEmpty());
}

namespace
{
    // SAVE to the processor whose cable is pulled between two pieces of the store (the clock
    // stands, so the pieces after the first wait for the test): the preset never reached the
    // processor whole, and the words say that at once, not that the processor did not answer.
    template <class Link, class Scope>
    void aStoreCutShortIsSaidSo (int model)
    {
        Scope scope;
        StoreFixture f (model);
        auto clock = std::make_shared<ManualProtocolClock>();
        Link link (clock);
        auto& pm = *f.presets;
        juce::Array<int> programChanges;
        wireToLink (pm, link, programChanges);
        pm.setStoreReplyTimeout (eventBoundMs * 10);
        f.waitForDeviceBanks();
        f.identifyProcessor (model);
        pm.setSourceType (PresetManager::processorSource);
        f.takeSaveErrors();

        pm.renameCurrentPreset ("Cut");
        ASSERT_TRUE (pm.storePreset (9, PresetManager::storeToSource));
        ASSERT_TRUE (link.protocol->isSendingSysEx());
        link.peer.unplug();

        juce::StringArray errors;
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            clock->advance (1);
            errors.addArray (f.takeSaveErrors());
            return ! errors.isEmpty();
        }));
        ASSERT_EQ (errors.size(), 1);
        const auto named = "Preset " + AssetUtilities::getInstance()->getPresetNumberText (8, true, true, nullptr) + " \"Cut\" was not stored";
        EXPECT_TRUE (errors[0].contains (named)) << errors[0];
        EXPECT_TRUE (errors[0].contains ("could not be sent to the processor whole")) << errors[0];
        EXPECT_FALSE (errors[0].contains ("did not answer")) << errors[0];
        EXPECT_FALSE (pm.isStatusReplyPending());
        EXPECT_EQ (pm.getUnconfirmedDeviceStore(), 0);
        EXPECT_TRUE (pm.isPresetEdited());
        EXPECT_TRUE (programChanges.isEmpty());
    }
}

TEST (PresetStoreEndToEnd, QuartzStoreCutShortIsSaidSo)
{
    aStoreCutShortIsSaidSo<QuartzLink, ProtocolSettingsScope> (3);
}

TEST (PresetStoreEndToEnd, GraniteStoreCutShortIsSaidSo)
{
    aStoreCutShortIsSaidSo<GraniteLink, GraniteSettingsScope> (1);
}

//==============================================================================
// A bank send stopped half way leaves the processor's bank partly written: only a click on Abort
// stops it. The button never takes the keyboard, and Return, Space and Escape pressed on it
// (out of habit, or meant for another window) stop nothing.
TEST (PresetBankSend, OnlyAClickOnAbortStopsTheSend)
{
    StoreFixture f (3);
    auto* abort = f.presets->getBankSendCancelButton();
    ASSERT_NE (abort, nullptr);
    int clicks = 0;
    abort->onClick = [&clicks] { ++clicks; };
    // A click the button posts to itself is handled before a message posted after it.
    auto handlePosted = []
    {
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        for (int turn = 0; turn < 4000 && ! reached; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return reached;
    };

    EXPECT_FALSE (abort->getWantsKeyboardFocus());
    EXPECT_FALSE (abort->getMouseClickGrabsKeyboardFocus());
    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (juce::KeyPress (key).getTextDescription());
        auto& asComponent = static_cast<juce::Component&> (*abort);
        asComponent.keyPressed (juce::KeyPress (key));
        asComponent.keyStateChanged (true);
        ASSERT_TRUE (handlePosted());
        EXPECT_EQ (clicks, 0);
    }
    abort->triggerClick();
    ASSERT_TRUE (handlePosted());
    EXPECT_EQ (clicks, 1);
}

//==============================================================================
TEST (PresetBankSend, ProgressReachesTheWindowAndAbortEndsTheTransfer)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.identifyProcessor (3);
    f.useBankFile ("send.syx", bankOfPresets (0));

    std::atomic<double> progress { 0.0 };
    std::vector<std::pair<int, AssetDB*>> sends;
    int finished = 0;
    bool target = false;
    auto& s = pm.getServices();
    s.hasBankSendTarget = [&] { return target; };
    s.readBankSendProgress = [&] { return progress.load(); };
    s.sendBank = [&] (int b, AssetDB* db) { sends.push_back ({ b, db }); return true; };
    s.finishTransfer = [&] { ++finished; progress = -1.0; };

    pm.sendBankToDevice (1);
    EXPECT_EQ (pm.getBankSendWindow(), nullptr) << "no host or protocol: no window, nothing sent";
    EXPECT_TRUE (sends.empty());

    target = true;
    if (! windowedrun::hasDisplay())
    {
        pm.sendBankToDevice (1);
        EXPECT_EQ (sends.size(), 1u) << "without a display the bank is sent unwatched";
        if (windowedrun::displayRequired())
            FAIL() << "no display: the progress window was not tested";
        GTEST_SKIP() << "the progress window needs a display (run under xvfb-run)";
    }
    pm.sendBankToDevice (1);
    auto* window = dynamic_cast<juce::AlertWindow*> (pm.getBankSendWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "MIDI I/O...");
    EXPECT_EQ (window->getProperties()["message"].toString(), "Sending Bank to Hardware Bank B...");
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (pm.getBankSendCancelButton()->getButtonText(), "Abort");
    EXPECT_TRUE (pm.getBankSendCancelButton()->getName().isEmpty()) << "an alert labels a named custom component";
    EXPECT_EQ (pm.getBankSendCancelButton()->getParentComponent(), window);
    ASSERT_EQ (sends.size(), 1u);
    EXPECT_EQ (sends[0].first, 1);
    EXPECT_EQ (sends[0].second, f.source.get());
    EXPECT_TRUE (pm.isAwaitingPatchDump());

    progress = 0.5;
    ASSERT_TRUE (waitFor ([&] { return pm.getBankSendBarValue() == 0.5; }));
    pm.timerCallback (1);
    EXPECT_TRUE (window->isVisible()) << "hidden only when the transfer is complete";

    pm.buttonClicked (pm.getBankSendCancelButton());
    EXPECT_EQ (finished, 1);
    EXPECT_FALSE (window->isVisible());

    // A second send replaces the window; reaching 1.0 hides it.
    progress = 0.0;
    pm.sendBankToDevice (2);
    window = dynamic_cast<juce::AlertWindow*> (pm.getBankSendWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getProperties()["message"].toString(), "Sending Bank to Hardware Bank C...");
    EXPECT_TRUE (window->isVisible());
    progress = 1.0;
    pm.timerCallback (1);
    EXPECT_FALSE (window->isVisible());
    pm.deleteBankSendWindow();
}
