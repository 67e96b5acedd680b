#include "library/LibraryTestSupport.h"
#include "support/QueuedMessages.h"
#include "manager/RenameAssetDialog.h"
#include "manager/RenameCommands.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // The first asset of the database selected, as a list would hand it to a command.
    struct FirstAssetHost : iDBHost
    {
        AssetDB::Ptr db;
        juce::Array<int> selection { 0 };
        explicit FirstAssetHost (AssetDB::Ptr d) : db (d) {}
        AssetDB* getDB() override                      { return db.get(); }
        juce::Array<int>& getSelectedIndexes() override { return selection; }
        int getFirstSelectedIndex() override           { return selection.isEmpty() ? -1 : selection[0]; }
    };

    Bytes renamedFileBytes (const juce::File& f)
    {
        juce::MemoryBlock m;
        f.loadFileAsData (m);
        auto* p = static_cast<const uint8_t*> (m.getData());
        return Bytes (p, p + m.getSize());
    }

    juce::String nameInFile (const juce::File& f)
    {
        const auto bytes = renamedFileBytes (f);
        AssetRecord r;
        r.setData (bytes.data(), (int) bytes.size(), true, false);
        return r.name.trimEnd();
    }

    // Types into an editor as the user does: the text changes, then the dialog hears of it.
    void typeInto (RenameAssetDialog& dialog, juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, false);
        dialog.textEditorTextChanged (editor);
    }
}

TEST (RenameAssetDialog, LinkedNamesFollowEachOtherAndResetRestoresBoth)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::String assetOut, fileOut;
    RenameAssetDialog dialog ("Clean", "Clean.syx", assetOut, fileOut);
    EXPECT_EQ (dialog.getWidth(), 360);
    EXPECT_EQ (dialog.getHeight(), 200);
    EXPECT_EQ (dialog.getRenameButton().getBounds(), juce::Rectangle<int> (60, 160, 80, 24));
    EXPECT_EQ (dialog.getResetButton().getBounds(), juce::Rectangle<int> (160, 160, 80, 24));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (260, 160, 80, 24));

    // Unlinked, each field keeps to itself.
    typeInto (dialog, dialog.getAssetNameEditor(), "Lead");
    EXPECT_EQ (dialog.getFileNameEditor().getText(), "Clean.syx");

    dialog.getLinkToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getFileNameEditor().getText(), "Lead.syx");

    const struct { bool assetSide; const char* typed; const char* otherField; } cases[] = {
        { true,  "A:B*C/D",    "ABCD.syx" },
        { false, "Crunch.syx", "Crunch" },
        { false, "Crunch",     "Crunch" },
        { false, "a.b.syx",    "a.b" },
    };
    for (const auto& c : cases)
    {
        auto& typedInto = c.assetSide ? dialog.getAssetNameEditor() : dialog.getFileNameEditor();
        auto& other = c.assetSide ? dialog.getFileNameEditor() : dialog.getAssetNameEditor();
        typeInto (dialog, typedInto, c.typed);
        EXPECT_EQ (other.getText(), c.otherField) << c.typed;
    }

    // Switching the link on again copies from the field edited last, also when that edit was
    // made unlinked: the file name.
    typeInto (dialog, dialog.getAssetNameEditor(), "Crunch");
    dialog.getLinkToggle().setToggleState (false, juce::sendNotificationSync);
    typeInto (dialog, dialog.getFileNameEditor(), "Edge.syx");
    dialog.getLinkToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getAssetNameEditor().getText(), "Edge");
    EXPECT_EQ (dialog.getFileNameEditor().getText(), "Edge.syx");

    dialog.getResetButton().triggerClick();
    deliverQueuedMessages();
    EXPECT_FALSE (dialog.getLinkToggle().getToggleState());
    EXPECT_EQ (dialog.getAssetNameEditor().getText(), "Clean");
    EXPECT_EQ (dialog.getFileNameEditor().getText(), "Clean.syx");

    // CANCEL hands the texts back too; the result tells the command to apply nothing.
    typeInto (dialog, dialog.getAssetNameEditor(), "Other");
    dialog.textEditorEscapeKeyPressed (dialog.getAssetNameEditor());
    EXPECT_EQ (dialog.getResult(), 0);
    EXPECT_EQ (assetOut, "Other");
    EXPECT_EQ (fileOut, "Clean.syx");
    dialog.getLinkToggle().setToggleState (true, juce::sendNotificationSync);
    dialog.textEditorReturnKeyPressed (dialog.getFileNameEditor());
    EXPECT_EQ (dialog.getResult(), 2);
}

TEST (RenameFile, NamesStayInTheFolderAndNeverReplaceAnotherFile)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const struct { const char* typed; const char* result; bool ok; } cases[] = {
        { "Lead",          "Lead.syx",   true },
        { "Lead.txt",      "Lead.txt",   true },
        { "../x",          "x.syx",      true },
        { "a/b",           "ab.syx",     true },
        { ".hidden",       "hidden.syx", true },
        { "Other",         "Other.syx",  false },   // taken: refused, both files as they were
        { "Other.syx",     "Other.syx",  false },
        { "Clean.syx",     "Clean.syx",  true },    // its own name: nothing moves
    };

    for (const auto& c : cases)
    {
        Library lib (3);
        const auto folder = lib.folder (ORVOEDIT_PRESETS);
        const auto clean = gen2Preset (0, "Clean");
        const auto other = gen2Preset (1, "Other");
        writeFile (folder.getChildFile ("Clean.syx"), clean);
        writeFile (folder.getChildFile ("Other.syx"), other);
        auto db = lib.listedFolder (folder, 2);
        ASSERT_NE (db, nullptr);
        int index = 0;
        while (db->getAsset (index, ASSET_ANY)->fileName != "Clean.syx")
            ++index;

        const auto outcome = db->renameFile (index, c.typed);
        EXPECT_EQ (outcome.wasOk(), c.ok) << c.typed;
        EXPECT_EQ (renamedFileBytes (folder.getChildFile ("Other.syx")), other) << c.typed;
        EXPECT_EQ (renamedFileBytes (folder.getChildFile (c.ok ? c.result : "Clean.syx")), clean) << c.typed;
        EXPECT_EQ (filesIn (folder).size(), 2) << c.typed;
        EXPECT_FALSE (folder.getParentDirectory().getChildFile ("x.syx").exists()) << c.typed;
        if (! c.ok)
            EXPECT_TRUE (outcome.getErrorMessage().contains ("already exists")) << c.typed;
    }
}

TEST (RenameCommands, PromptsRenameTheSelectedAssetAndSayWhatWasRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    writeFile (folder.getChildFile ("Clean.syx"), gen2Preset (0, "Clean"));
    auto db = lib.listedFolder (folder, 1);
    ASSERT_NE (db, nullptr);
    FirstAssetHost host (db);

    juce::Array<ModalRunner::Question> asked;
    juce::String typed;
    int button = 1;
    lib.answer = [&] (const ModalRunner::Question& q)
    {
        asked.add (q);
        if (q.kind == ModalRunner::Question::Kind::textPrompt)
            q.text = typed;
        return button;
    };

    // The asset's own name, written into its file.
    typed = "Crunch";
    EXPECT_TRUE (RenameCommands::renameAsset (host));
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Change Asset Name...");
    EXPECT_EQ (asked[0].text, "Clean");   // the prompt starts from the old name
    EXPECT_EQ (nameInFile (folder.getChildFile ("Clean.syx")), "Crunch");

    // Cancel, or OK with the same name, changes nothing.
    asked.clear();
    button = 0;
    typed = "Never";
    EXPECT_FALSE (RenameCommands::renameFile (host));
    button = 1;
    typed = "Clean.syx";
    EXPECT_FALSE (RenameCommands::renameFile (host));
    EXPECT_EQ (filesIn (folder), juce::StringArray ("Clean.syx"));

    typed = "Crunch";
    EXPECT_TRUE (RenameCommands::renameFile (host));
    EXPECT_TRUE (folder.getChildFile ("Crunch.syx").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Clean.syx").exists());

    // Onto a file that is there: refused and said; the other file keeps its bytes.
    const Bytes taken (10, 7);
    writeFile (folder.getChildFile ("Taken.syx"), taken);
    db->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
    host.selection = { 0 };
    while (host.selection[0] < db->getNumAssets() && db->getAsset (host.selection[0], ASSET_ANY)->fileName != "Crunch.syx")
        host.selection.set (0, host.selection[0] + 1);
    asked.clear();
    typed = "Taken";
    EXPECT_FALSE (RenameCommands::renameFile (host));
    ASSERT_EQ (asked.size(), 2);
    EXPECT_EQ (asked[1].title, "Rename File...");
    EXPECT_TRUE (asked[1].message.contains ("already exists"));
    EXPECT_EQ (renamedFileBytes (folder.getChildFile ("Taken.syx")), taken);
    EXPECT_TRUE (folder.getChildFile ("Crunch.syx").existsAsFile());

    // Nothing selected: no prompt at all.
    asked.clear();
    host.selection.clear();
    EXPECT_FALSE (RenameCommands::renameAsset (host));
    EXPECT_FALSE (RenameCommands::renameUnified (host, nullptr));
    EXPECT_TRUE (asked.isEmpty());
}

TEST (RenameCommands, TheDialogRenamesBothOnlyWhenConfirmed)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    writeFile (folder.getChildFile ("Clean.syx"), gen2Preset (0, "Clean"));
    auto db = lib.listedFolder (folder, 1);
    ASSERT_NE (db, nullptr);
    FirstAssetHost host (db);

    // The dialog as the user leaves it: new names typed, then RENAME (1) or CANCEL (0).
    for (int result : { 0, 1 })
    {
        juce::StringArray titles;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            titles.add (r.title);
            auto* dialog = dynamic_cast<RenameAssetDialog*> (r.content);
            dialog->getAssetNameEditor().setText ("Edge", false);
            dialog->getFileNameEditor().setText ("Edge Lead", false);
            if (result == 1)
                dialog->textEditorReturnKeyPressed (dialog->getAssetNameEditor());
            else
                dialog->textEditorEscapeKeyPressed (dialog->getAssetNameEditor());
            return result;
        });
        EXPECT_EQ (RenameCommands::renameUnified (host, nullptr), result == 1);
        ModalRunner::setDialogAnswerer ({});
        EXPECT_EQ (titles, juce::StringArray ("Rename Asset..."));
    }
    EXPECT_EQ (filesIn (folder), juce::StringArray ("Edge Lead.syx"));
    EXPECT_EQ (nameInFile (folder.getChildFile ("Edge Lead.syx")), "Edge");
}

namespace
{
    // A second-generation bank file of presets "Slot 0" to "Slot 127", open in the library.
    class RenameInBankFile : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI gui;
        Library lib { 3 };
        const Bytes image = gen2Bank (0, "Slot ");
        AssetDB::Ptr db = lib.bankFile ("Live.syx", image);
        const juce::File folder = lib.folder (ORVOEDIT_BANKS);

        void SetUp() override
        {
            ASSERT_NE (db, nullptr);
            ASSERT_EQ (db->getNumAssets(), 128);
        }
    };
}

TEST_F (RenameInBankFile, APresetsFileNameNeverMovesTheBankFile)
{
    // The bank's own name is no change; any other is refused, the bank file where it was.
    EXPECT_TRUE (db->renameFile (9, "Live.syx").wasOk());
    for (const char* typed : { "Lead", "Slot 9.syx" })
    {
        const auto outcome = db->renameFile (9, typed);
        EXPECT_TRUE (outcome.failed()) << typed;
        EXPECT_TRUE (outcome.getErrorMessage().contains ("bank file")) << typed;
        EXPECT_EQ (filesIn (folder), juce::StringArray ("Live.syx")) << typed;
        EXPECT_EQ (renamedFileBytes (folder.getChildFile ("Live.syx")), image) << typed;
    }
}

TEST_F (RenameInBankFile, TheChosenSlotIsRenamedAfterTheRecordsWereRebuilt)
{
    FirstAssetHost host (db);
    host.selection = { 9 };

    // While the dialog is up, the bank's records are made anew (the file read again): every
    // record of a bank file has the bank's path, so only the slot tells them apart.
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        db->importBankSysEx (image.data(), (int) image.size());
        auto* dialog = dynamic_cast<RenameAssetDialog*> (r.content);
        dialog->getAssetNameEditor().setText ("Edge", false);
        dialog->textEditorReturnKeyPressed (dialog->getAssetNameEditor());
        return 1;
    });
    EXPECT_TRUE (RenameCommands::renameUnified (host, nullptr));
    ModalRunner::setDialogAnswerer ({});
    EXPECT_EQ (nameAt (*db, 9), "Edge");
    EXPECT_EQ (nameAt (*db, 0), "Slot 0");
}

// "Rename..." of a row of the processor's bank with the names linked: the preset takes its new
// name, and its slot's file cannot take one (the editor finds the bank's presets by their files'
// names). The message says both, and why. Before, it said only "Couldn't rename "000.syx" to
// "Crunch A.syx"." while the row showed the new name.
TEST (RenameCommands, ARenameHalfDoneSaysWhatWasDoneWhatWasNotAndWhy)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const juce::File cache (lib.ws.location (KESTRIX_BANKA));
    const auto slot = gen2Preset (0, "Clean");
    ASSERT_TRUE (writeFile (cache.getChildFile ("000.syx"), slot));
    lib.manager.openLibraryDBs (true);
    auto bankA = lib.manager.getBankDB (0);
    ASSERT_NE (bankA, nullptr);
    ASSERT_TRUE (waitFor ([&] { return bankA->getNumAssets() == 128; }));
    ASSERT_EQ (bankA->getAsset (0)->fileName, "000.syx");
    FirstAssetHost host (bankA);

    juce::Array<ModalRunner::Question> asked;
    lib.answer = [&] (const ModalRunner::Question& q) { asked.add (q); return 1; };
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        auto* dialog = dynamic_cast<RenameAssetDialog*> (r.content);
        dialog->getLinkToggle().setToggleState (true, juce::sendNotificationSync);
        typeInto (*dialog, dialog->getAssetNameEditor(), "Crunch A");
        dialog->textEditorReturnKeyPressed (dialog->getAssetNameEditor());
        return 2;
    });
    EXPECT_FALSE (RenameCommands::renameUnified (host, nullptr));
    ModalRunner::setDialogAnswerer ({});

    EXPECT_EQ (nameAt (*bankA, 0), "Crunch A");
    EXPECT_EQ (renamedFileBytes (cache.getChildFile ("000.syx")), slot);
    EXPECT_FALSE (cache.getChildFile ("Crunch A.syx").exists());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Rename Asset...");
    EXPECT_EQ (asked[0].message, "The asset is now named \"Crunch A\"; its file keeps its name \"000.syx\".\n"
                                 "\"000.syx\" is a slot of the processor's bank A: the editor names the files of the processor's banks by their slots.");
}
