#include "library/LibraryTestSupport.h"
#include "manager/AssetEditCommands.h"
#include "library/UnsavedBankFiles.h"
#include "app/StandaloneFilterWindow.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    struct Banks
    {
        Library lib { 3 };
        AssetDB::Ptr a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
        AssetDB::Ptr b = lib.bankFile ("B.syx", gen2Bank (0, "B"));

        int uidAt (AssetDB& db, int index)   { return db.getAsset (index)->uid; }
        juce::File limbo() const             { return lib.folder (UTILITIES_LIMBO); }
    };
}

TEST (SlotTransfers, InsertPushesTheLastSlotsIntoLimbo)
{
    for (const bool move : { false, true })
    {
        Banks t;
        select (*t.b, { 20, 21 });
        const auto result = move ? t.a->moveAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 5), true, 0)
                                 : t.a->copyAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 5), true, 0);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

        EXPECT_EQ (t.a->getNumAssets(), 128);
        EXPECT_EQ (namesOf (*t.a, 4, 4), expected ({ "A4", "B20", "B21", "A5" }));
        EXPECT_EQ (nameAt (*t.a, 127), "A125");
        EXPECT_EQ (filesIn (t.limbo()), expected ({ "A126.syx", "A127.syx" }));
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (t.a->getAsset (i)->uid, i) << "renumbered to the slots";

        EXPECT_EQ (nameAt (*t.b, 20), move ? "(EMPTY)" : "B20");
        EXPECT_EQ (nameAt (*t.b, 21), move ? "(EMPTY)" : "B21");
    }
}

TEST (SlotTransfers, AnInsertWhoseLimboWriteFailsIsTakenBackAndKeepsTheSource)
{
    Banks t;
    select (*t.b, { 20 });
    juce::Result result = juce::Result::ok();
    {
        FileSizeLimit full (1000);   // no preset fits: the Limbo file cannot be written
        result = t.a->moveAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 5), true, 0);
    }
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("A127"));
    EXPECT_EQ (t.a->getNumAssets(), 128);
    EXPECT_EQ (nameAt (*t.a, 5), "A5");
    EXPECT_EQ (nameAt (*t.a, 127), "A127") << "the slot that would have left stays";
    EXPECT_EQ (nameAt (*t.b, 20), "B20") << "the source is kept";
    EXPECT_TRUE (filesIn (t.limbo()).isEmpty());
}

TEST (SlotTransfers, ReorderWithinOneBank)
{
    const struct { std::initializer_list<int> selected; int before; std::initializer_list<const char*> first; } cases[] = {
        { { 5, 6 }, 10,   { "A0", "A1", "A2", "A3", "A4", "A7", "A8", "A9", "A5", "A6", "A10", "A11" } },
        { { 10, 11 }, 3,  { "A0", "A1", "A2", "A10", "A11", "A3", "A4", "A5", "A6", "A7", "A8", "A9" } },
    };

    for (const auto& c : cases)
    {
        Banks t;
        select (*t.a, c.selected);
        ASSERT_TRUE (t.a->moveAssets (t.a.get(), t.a.get(), t.uidAt (*t.a, c.before), true, 0).wasOk());
        EXPECT_EQ (namesOf (*t.a, 0, 12), expected (c.first));
        EXPECT_TRUE (filesIn (t.limbo()).isEmpty());
    }
}

TEST (SlotTransfers, OverCopiesMovesAndSwaps)
{
    {
        Banks t;   // copy over the last slots: what does not fit is skipped
        select (*t.b, { 0, 1, 2 });
        ASSERT_TRUE (t.a->copyAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 126), false, 0).wasOk());
        EXPECT_EQ (namesOf (*t.a, 125, 3), expected ({ "A125", "B0", "B1" }));
        EXPECT_EQ (t.a->getNumAssets(), 128);
        EXPECT_TRUE (filesIn (t.limbo()).isEmpty());
    }
    {
        Banks t;   // move over within one bank
        select (*t.a, { 5, 6 });
        ASSERT_TRUE (t.a->moveAssets (t.a.get(), t.a.get(), t.uidAt (*t.a, 8), false, 0).wasOk());
        EXPECT_EQ (namesOf (*t.a, 5, 5), expected ({ "(EMPTY)", "(EMPTY)", "A7", "A5", "A6" }));
    }
    {
        Banks t;   // swap over within one bank
        select (*t.a, { 5, 6 });
        ASSERT_TRUE (t.a->swapAssets (t.a.get(), t.a.get(), t.uidAt (*t.a, 4), false, 0).wasOk());
        EXPECT_EQ (namesOf (*t.a, 3, 5), expected ({ "A3", "A5", "A6", "A4", "A7" }));
    }
    {
        Banks t;   // swap over between banks, and swap with insert does nothing
        select (*t.b, { 1 });
        ASSERT_TRUE (t.a->swapAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 9), false, 0).wasOk());
        EXPECT_EQ (nameAt (*t.a, 9), "B1");
        EXPECT_EQ (nameAt (*t.b, 1), "A9");
        ASSERT_TRUE (t.a->swapAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 2), true, 0).wasOk());
        EXPECT_EQ (nameAt (*t.a, 2), "A2");
    }
    {
        Banks t;   // move over past the end: the one without a slot goes to Limbo, then leaves
        select (*t.b, { 3, 4 });
        ASSERT_TRUE (t.a->moveAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 127), false, 0).wasOk());
        EXPECT_EQ (nameAt (*t.a, 127), "B3");
        EXPECT_EQ (filesIn (t.limbo()), expected ({ "B4.syx" }));
        EXPECT_EQ (nameAt (*t.b, 4), "(EMPTY)");
    }
}

TEST (SlotTransfers, AMoveThatCannotKeepItsAssetLeavesTheSource)
{
    Banks t;
    select (*t.b, { 3, 4 });
    juce::Result result = juce::Result::ok();
    {
        FileSizeLimit full (1000);
        result = t.a->moveAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 127), false, 0);
    }
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (nameAt (*t.a, 127), "B3");
    EXPECT_EQ (nameAt (*t.b, 3), "(EMPTY)") << "B3 has its slot";
    EXPECT_EQ (nameAt (*t.b, 4), "B4") << "B4 found no slot and no Limbo file: it stays";
}

TEST (SlotTransfers, AnAssetOfTheOtherGenerationIsNotTakenAndNotRemoved)
{
    Library lib (1);
    auto gen1 = lib.bankFile ("one.syx", gen1Bank (0));
    auto gen2 = lib.bankFile ("two.syx", gen2Bank (0, "Q"));
    ASSERT_EQ (gen1->getDeviceModel(), 1);
    const Bytes before (gen1->getAsset (3)->getRawData(), gen1->getAsset (3)->getRawData() + 2060);

    select (*gen2, { 0 });
    for (const bool insert : { false, true })
        gen1->moveAssets (gen2.get(), gen1.get(), gen1->getAsset (3)->uid, insert, 0);

    EXPECT_TRUE (std::equal (before.begin(), before.end(), gen1->getAsset (3)->getRawData()));
    EXPECT_EQ (nameAt (*gen2, 0), "Q0") << "a move that copied nothing removes nothing";
}

TEST (SlotTransfers, PasteByNumbersGoesOverTheSlotOfEachNumber)
{
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    writeFile (folder.getChildFile ("n130.syx"), gen2Preset (130, "Number130"));
    auto presets = lib.listedFolder (folder, 1);
    ASSERT_EQ (presets->getNumAssets(), 1);

    auto bankFile = lib.bankFile ("F.syx", gen2Bank (0, "F"));
    auto bankA = lib.manager.getBankDB (0);
    auto bankB = lib.manager.getBankDB (1);
    ASSERT_TRUE (waitFor ([&] { return bankA->getNumAssets() == 128 && bankB->getNumAssets() == 128; }));

    for (auto* db : { bankFile.get(), bankA.get(), bankB.get() })
    {
        select (*presets, { 0 });
        ASSERT_TRUE (db->copyAssets (presets.get(), db, -1, false, 3).wasOk());
    }

    EXPECT_EQ (nameAt (*bankFile, 2), "Number130");
    EXPECT_EQ (nameAt (*bankA, 2), "Number130");
    EXPECT_EQ (nameAt (*bankB, 2), "Number130");
    EXPECT_EQ (bankB->getAssetByUid (130), bankB->getAsset (2));
    EXPECT_EQ (filesIn (folder), expected ({ "n130.syx" })) << "a copy leaves its source";
}

// A folder's preset is read from its file as it goes into a slot: one whose file now holds
// another preset is not taken, stays in its folder and is named in the result; the others go.
TEST (SlotTransfers, APresetWhoseFileChangedSinceTheListingStaysInItsFolder)
{
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    writeFile (folder.getChildFile ("changed.syx"), gen2Preset (1, "Listed"));
    writeFile (folder.getChildFile ("kept.syx"), gen2Preset (2, "Kept"));
    auto presets = lib.listedFolder (folder, 2);
    ASSERT_EQ (presets->getNumAssets(), 2);
    auto bank = lib.bankFile ("F.syx", gen2Bank (0, "F"));

    const auto replacement = gen2Preset (1, "Replaced");
    writeFile (folder.getChildFile ("changed.syx"), replacement);
    select (*presets, { 0, 1 });
    const auto result = bank->moveAssets (presets.get(), bank.get(), bank->getAsset (10)->uid, false, 0);

    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("changed.syx")) << result.getErrorMessage();
    EXPECT_EQ (nameAt (*bank, 10), "Kept");
    EXPECT_EQ (nameAt (*bank, 11), "F11") << "no slot takes the changed file's bytes or an empty image";
    EXPECT_EQ (filesIn (folder), expected ({ "changed.syx" }));
    juce::MemoryBlock left;
    ASSERT_TRUE (folder.getChildFile ("changed.syx").loadFileAsData (left));
    EXPECT_EQ (Bytes (static_cast<const uint8_t*> (left.getData()), static_cast<const uint8_t*> (left.getData()) + left.getSize()), replacement);
}

TEST (SlotTransfers, DeleteBlanksTheSlotsAndGathersThemAtTheEnd)
{
    Banks t;
    select (*t.a, { 3, 7 });
    const int snapshots = t.a->getUndoIndex();
    EXPECT_TRUE (AssetEditCommands::deleteAssets (t.a.get()));

    EXPECT_EQ (t.a->getNumAssets(), 128);
    EXPECT_EQ (namesOf (*t.a, 2, 7), expected ({ "A2", "A4", "A5", "A6", "A8", "A9", "A10" }));
    EXPECT_EQ (nameAt (*t.a, 125), "A127");
    EXPECT_EQ (namesOf (*t.a, 126, 2), expected ({ "(EMPTY)", "(EMPTY)" }));
    EXPECT_EQ (t.a->getUndoIndex(), snapshots + 2);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (t.a->getAsset (i)->number, i);
}

TEST (SlotTransfers, UndoAndRedoStepThroughTransfers)
{
    Banks t;
    for (int k = 0; k < 3; ++k)
    {
        select (*t.b, { k });
        ASSERT_TRUE (t.a->copyAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 10 + k), false, 0).wasOk());
    }
    EXPECT_EQ (namesOf (*t.a, 10, 3), expected ({ "B0", "B1", "B2" }));

    EXPECT_TRUE (t.a->undo());
    EXPECT_TRUE (t.a->undo());
    EXPECT_TRUE (t.a->redo());
    EXPECT_EQ (namesOf (*t.a, 10, 3), expected ({ "B0", "B1", "A12" }));

    EXPECT_TRUE (t.a->revert (1));
    EXPECT_EQ (namesOf (*t.a, 10, 3), expected ({ "A10", "A11", "A12" }));
    EXPECT_TRUE (t.a->redo()) << "reverting to the first state keeps the history";
}

namespace
{
    juce::String loadedMarks (AssetDB& db)
    {
        juce::String marks;
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (const auto* r = db.getAsset (i, ASSET_ANY); r->highlight[0] || r->highlight[1])
                marks << i << (r->highlight[0] ? " loaded" : "") << (r->highlight[1] ? " edited" : "") << ";";
        return marks;
    }

    int unsavedRows (AssetDB& db)
    {
        int count = 0;
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (const auto* r = db.getAsset (i, ASSET_ANY); r->modified || r->stateFlags[AssetRecord::movedFlag])
                ++count;
        return count;
    }
}

TEST (SlotTransfers, UndoAndRedoLeaveTheLoadedMarkWhereTheEditorHasIt)
{
    // The editor's preset is of another source: slot 10 dragged onto slot 2, then undone, marks
    // no row as loaded (the dropped-on row is the selected one then).
    {
        Banks t;
        select (*t.a, { 10 });
        ASSERT_TRUE (t.a->moveAssets (t.a.get(), t.a.get(), t.uidAt (*t.a, 2), false, 2).wasOk());
        ASSERT_EQ (nameAt (*t.a, 2), "A10");
        ASSERT_TRUE (t.a->undo());
        EXPECT_EQ (nameAt (*t.a, 2), "A2");
        EXPECT_EQ (loadedMarks (*t.a), "");
        EXPECT_EQ (unsavedRows (*t.a), 0);
        ASSERT_TRUE (t.a->redo());
        EXPECT_EQ (loadedMarks (*t.a), "");
    }

    // The editor holds slot 5, edited; the mark goes away when it takes another source, and no
    // undo step brings back the mark a snapshot was taken with, nor moves it to another slot.
    {
        Banks t;
        t.a->setLoadedMarker (5, true, true);
        select (*t.b, { 0 });
        ASSERT_TRUE (t.a->copyAssets (t.b.get(), t.a.get(), t.uidAt (*t.a, 5), false, 2).wasOk());
        ASSERT_TRUE (t.a->undo());
        EXPECT_EQ (loadedMarks (*t.a), "5 loaded edited;");
        ASSERT_TRUE (t.a->redo());
        EXPECT_EQ (loadedMarks (*t.a), "5 loaded edited;");
        t.a->setLoadedMarker (-1, false, false);
        ASSERT_TRUE (t.a->undo());
        EXPECT_EQ (loadedMarks (*t.a), "");
        ASSERT_TRUE (t.a->redo());
        EXPECT_EQ (loadedMarks (*t.a), "");
    }
}

TEST (SlotTransfers, ABankFileOfAnyLetterIsReadAndSavedWithoutUnsavedRows)
{
    for (const int bank : { 0, 1, 2 })
    {
        const auto what = "bank " + juce::String (bank);
        Library lib { 3 };
        auto db = lib.bankFile ("Bank.syx", gen2Bank (bank, "S"));
        ASSERT_NE (db, nullptr) << what;
        EXPECT_EQ (unsavedRows (*db), 0) << what;
        EXPECT_TRUE (UnsavedBankFiles::names().isEmpty()) << what << ": nothing to lose when quitting";

        // A row moved is unsaved until Save Bank; the undo history taken back to the bank as it
        // was read holds no unsaved row either.
        select (*db, { 9 });
        ASSERT_TRUE (db->moveAssets (db.get(), db.get(), db->getAsset (2)->uid, false, 2).wasOk()) << what;
        EXPECT_EQ (unsavedRows (*db), 2) << what;
        EXPECT_EQ (UnsavedBankFiles::names(), juce::StringArray ("Bank.syx")) << what;
        ASSERT_TRUE (db->saveBankFile (true)) << what;
        EXPECT_EQ (unsavedRows (*db), 0) << what;
        EXPECT_TRUE (UnsavedBankFiles::names().isEmpty()) << what << ": the bank was just saved";
        EXPECT_EQ (nameAt (*db, 2), "S9") << what;
    }
}

namespace
{
    // The processor's bank A opened from a cache that holds "Sim 4" and "Sim 11" at 003 and 010.
    AssetDB::Ptr openBankAWithTwoPresets (Library& lib)
    {
        const juce::File cache (lib.ws.location (KESTRIX_BANKA));
        for (int slot : { 3, 10 })
            if (! writeFile (cache.getChildFile (juce::String (slot).paddedLeft ('0', 3) + ".syx"),
                             gen2Preset (slot, "Sim " + juce::String (slot + 1))))
                return nullptr;
        lib.manager.openLibraryDBs (true);
        auto bankA = lib.manager.getBankDB (0);
        if (bankA == nullptr || ! waitFor ([&] { return bankA->getNumAssets() == 128 && bankA->getUndoIndex() == 0; }))
            return nullptr;
        return bankA;
    }
}

// A row pasted into the processor's bank is lost at quit as surely as a bank file's: the quit
// asks about the unsaved rows of every list, counted as the download's question counts them,
// and Cancel (the default) keeps the program.
TEST (SlotTransfers, AQuitAsksAboutUnsavedRowsOfEveryListWithTheDownloadsCount)
{
    Library lib (3);
    auto bankA = openBankAWithTwoPresets (lib);
    ASSERT_NE (bankA, nullptr);
    ASSERT_EQ (nameAt (*bankA, 10), "Sim 11");

    juce::Array<ModalRunner::Question> asked;
    int button = 0;
    lib.answer = [&] (const ModalRunner::Question& q) { asked.add (q); return button; };
    EXPECT_TRUE (StandaloneFilterWindow::confirmDiscardingManagerRows()) << "nothing unsaved: nothing asked";
    EXPECT_TRUE (asked.isEmpty());

    // Ctrl+C on 003, Ctrl+V on 010.
    select (*bankA, { 3 });
    ASSERT_TRUE (AssetEditCommands::copyAssets (bankA.get()).wasOk());
    auto clipboard = lib.manager.getClipboardDB (false);
    clipboard->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 1; }));
    select (*bankA, { 10 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (bankA.get(), 2).wasOk());
    ASSERT_EQ (nameAt (*bankA, 10), "Sim 4");
    const int unsaved = bankA->countUnsavedRows();
    ASSERT_GT (unsaved, 0);

    // The download's question and the quit's count the same rows in the same words.
    const juce::String rows = juce::String (unsaved) + (unsaved == 1 ? " preset of bank A has" : " presets of bank A have")
                              + " unsaved changes (pasted, moved or edited, not yet saved or sent).\n";
    EXPECT_FALSE (confirmReplacingUnsavedRows (*bankA, {}, "Download Changed Presets..."));
    ASSERT_EQ (asked.size(), 1);
    EXPECT_TRUE (asked[0].message.startsWith (rows)) << asked[0].message;
    asked.clear();

    EXPECT_FALSE (StandaloneFilterWindow::confirmDiscardingManagerRows()) << "Cancel keeps the program";
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Unsaved Changes in the Manager...");
    EXPECT_EQ (asked[0].message, rows + "If you quit now, those changes are lost.\nSend them to the processor first to keep them.");
    EXPECT_EQ (asked[0].kind, ModalRunner::Question::Kind::okCancel);
    EXPECT_EQ (asked[0].button1, "Quit Without Saving");
    EXPECT_EQ (asked[0].button2, "Cancel");
    EXPECT_TRUE (asked[0].cancelIsDefault) << "Return must not drop the rows";
    EXPECT_EQ (nameAt (*bankA, 10), "Sim 4");

    // With a bank file's rows unsaved as well, both are named; Save writes the bank file.
    auto file = lib.bankFile ("Mine.syx", gen2Bank (0, "M"));
    ASSERT_NE (file, nullptr);
    ASSERT_TRUE (waitFor ([&] { return file->getNumAssets() == 128; }));
    select (*file, { 9 });
    ASSERT_TRUE (file->moveAssets (file.get(), file.get(), file->getAsset (2)->uid, false, 2).wasOk());
    const int fileRows = file->countUnsavedRows();
    ASSERT_GT (fileRows, 0);
    asked.clear();
    button = 1;
    EXPECT_TRUE (StandaloneFilterWindow::confirmDiscardingManagerRows());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].kind, ModalRunner::Question::Kind::yesNoCancel);
    EXPECT_EQ (asked[0].message, juce::String (unsaved) + (unsaved == 1 ? " preset" : " presets") + " of bank A and "
                                 + juce::String (fileRows) + " presets of \"Mine.syx\" have unsaved changes (pasted, moved or edited, not yet saved or sent).\n"
                                 "If you quit now, those changes are lost.\n"
                                 "Save writes the bank files; the rows of bank A are kept only by sending them to the processor.");
    const auto written = filesUnder (lib.folder (ORVOEDIT_BANKS));
    ASSERT_EQ (written.count ("Mine.syx"), 1u);
    EXPECT_TRUE (written.at ("Mine.syx") != gen2Bank (0, "M")) << "Save wrote the bank file";
}

// A placeholder pasted over a row of the processor's bank is unsaved like any paste, but every
// send refuses it: the quit's question advises sending only the rows a send takes. Before, it
// told the user to send a placeholder first to keep it.
TEST (SlotTransfers, AQuitAdvisesSendingOnlyTheRowsASendTakes)
{
    Library lib (3);
    auto bankA = openBankAWithTwoPresets (lib);
    ASSERT_NE (bankA, nullptr);

    juce::Array<ModalRunner::Question> asked;
    lib.answer = [&] (const ModalRunner::Question& q) { asked.add (q); return 0; };
    const auto paste = [&] (int from, int to)
    {
        select (*bankA, { from });
        ASSERT_TRUE (AssetEditCommands::copyAssets (bankA.get()).wasOk());
        auto clipboard = lib.manager.getClipboardDB (false);
        clipboard->refresh (false);
        ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 1; }));
        select (*bankA, { to });
        ASSERT_TRUE (AssetEditCommands::pasteAssets (bankA.get(), 2).wasOk());
    };
    const juce::String lost = " unsaved changes (pasted, moved or edited, not yet saved or sent).\nIf you quit now, those changes are lost.\n";
    const juce::String one = "is a placeholder never received from the processor, which cannot be sent: the processor keeps its own preset in that slot.";

    // Row 5 was never received: a placeholder, pasted over row 20.
    paste (5, 20);
    ASSERT_EQ (bankA->countUnsavedRows(), 1);
    EXPECT_FALSE (StandaloneFilterWindow::confirmDiscardingManagerRows());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].message, "1 preset of bank A has" + lost + "It " + one);

    // Beside a preset pasted over row 10, the advice to send is for that one alone.
    paste (3, 10);
    const int unsaved = bankA->countUnsavedRows();
    ASSERT_GE (unsaved, 2);
    const juce::String others = juce::String (unsaved - 1);
    asked.clear();
    EXPECT_FALSE (StandaloneFilterWindow::confirmDiscardingManagerRows());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].message, juce::String (unsaved) + " presets of bank A have" + lost + "1 of them " + one + "\nSend the other "
                                 + (unsaved == 2 ? juce::String ("one") : others) + " to the processor first to keep "
                                 + (unsaved == 2 ? "it." : "them."));

    // With a bank file to save as well.
    auto file = lib.bankFile ("Mine.syx", gen2Bank (0, "M"));
    ASSERT_NE (file, nullptr);
    ASSERT_TRUE (waitFor ([&] { return file->getNumAssets() == 128; }));
    select (*file, { 9 });
    ASSERT_TRUE (file->moveAssets (file.get(), file.get(), file->getAsset (2)->uid, false, 2).wasOk());
    asked.clear();
    EXPECT_FALSE (StandaloneFilterWindow::confirmDiscardingManagerRows());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_TRUE (asked[0].message.endsWith ("\nSave writes the bank files; the rows of bank A are kept only by sending them to the processor.\n"
                                            "1 row of the processor's banks " + one)) << asked[0].message;
}
