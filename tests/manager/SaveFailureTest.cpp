// Pastes and bank saves that cannot be written say so, naming the file, and leave the rows
// unsaved: through the command dispatcher, the list's Ctrl+V and the "Save Bank" commands.
#include "library/LibraryTestSupport.h"
#include "library/ExportTestSupport.h"
#include "manager/AssetEditCommands.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "support/FileSizeLimit.h"
#include "support/WithoutPermissionOverride.h"
#include <gtest/gtest.h>

using namespace assettest;
using exporttest::readAll;

namespace
{
    const char* const listFixture = R"(<OMSKIN><VIEWPORTS cellHeight="20">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT></VIEWPORTS></OMSKIN>)";

    // The library with every question kept.
    struct AskedLibrary : Library
    {
        AskedLibrary() : Library (3)
        {
            answer = [this] (const ModalRunner::Question& q) { asked.add (q); return 1; };
        }
        ~AskedLibrary()
        {
            ModalRunner::setFileAnswerer ({});
            ModalRunner::setDialogAnswerer ({});
        }
        juce::Array<ModalRunner::Question> asked;
    };

    bool isUnsavedSlot (AssetDB& db, int index)
    {
        auto* r = db.getAsset (index);
        return r != nullptr && (r->modified || r->stateFlags[AssetRecord::movedFlag]);
    }
}

TEST (SaveFailures, APasteIntoAFolderThatCannotBeWrittenNamesTheFile)
{
    juce::ScopedJuceInitialiser_GUI gui;
    AskedLibrary lib;
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    select (*a, { 4 });
    ASSERT_TRUE (AssetEditCommands::copyAssets (a.get()));
    const auto folder = lib.folder (ORVOEDIT_PRESETS).getChildFile ("Full");
    ASSERT_TRUE (folder.createDirectory());
    auto target = lib.listedFolder (folder, 0);
    ASSERT_NE (target, nullptr);

    auto document = juce::parseXML (listFixture);
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setSize (300, 200);
    list.loadRows (target, nullptr, true);

    // The toolbar's and the menu's paste, then Ctrl+V in the list; each on a full disk.
    struct Case { const char* what; std::function<void()> paste; };
    const Case cases[] = {
        { "paste command", [&] { XMLFunctionMapper::executeFunction (AssetEditCommands::PASTE_ASSETS, "", target.get(), nullptr); } },
        { "paste over command", [&] { XMLFunctionMapper::executeFunction (AssetEditCommands::PASTE_ASSETS_OVER, "", target.get(), nullptr); } },
        { "Ctrl+V", [&] { EXPECT_TRUE (list.keyPressed (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 'v'), &list.getTable())); } },
    };
    for (auto& c : cases)
    {
        lib.asked.clear();
        {
            FileSizeLimit full (1000);
            c.paste();
        }
        ASSERT_EQ (lib.asked.size(), 1) << c.what;
        EXPECT_EQ (lib.asked[0].title, "Error whilst saving") << c.what;
        EXPECT_EQ (lib.asked[0].icon, juce::MessageBoxIconType::WarningIcon) << c.what;
        EXPECT_TRUE (lib.asked[0].message.contains ("A4.syx")) << c.what << ": " << lib.asked[0].message;
        EXPECT_TRUE (lib.asked[0].message.contains (folder.getFullPathName())) << c.what << ": " << lib.asked[0].message;
        EXPECT_TRUE (filesIn (folder).isEmpty()) << c.what;
    }

    // With room on the disk the same paste says nothing and writes the preset.
    lib.asked.clear();
    XMLFunctionMapper::executeFunction (AssetEditCommands::PASTE_ASSETS, "", target.get(), nullptr);
    EXPECT_TRUE (lib.asked.isEmpty());
    EXPECT_EQ (filesIn (folder), juce::StringArray ("A4.syx"));
}

TEST (SaveFailures, SaveBankAndSaveBankAsOnAFullDiskNameTheFileAndTheRowStaysUnsaved)
{
    juce::ScopedJuceInitialiser_GUI gui;
    AskedLibrary lib;
    exporttest::clearRecentLists();
    auto bank = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    ASSERT_NE (bank, nullptr);
    const juce::File file (bank->getBankFilePath());
    const auto before = readAll (file);
    const auto changed = gen2Preset (3, "Changed");
    bank->getAsset (3)->setData (changed.data(), (int) changed.size(), true, false);
    ASSERT_TRUE (isUnsavedSlot (*bank, 3));

    const auto other = lib.folder (ORVOEDIT_BANKS).getChildFile ("Other.syx");
    ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest&)
    {
        ModalRunner::FileAnswer a;
        a.chosen = true;
        a.file = other;
        return a;
    });
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest&) { return 1; });

    struct Case { const char* what; int command; juce::File named; };
    const Case cases[] = { { "Save Bank", 2, file }, { "Save Bank As", 4, other }, { "Save Bank To Backups", 6, {} } };
    for (auto& c : cases)
    {
        lib.asked.clear();
        {
            FileSizeLimit full (100000);
            XMLFunctionMapper::executeFunction (c.command, "", bank.get(), nullptr);
        }
        ASSERT_EQ (lib.asked.size(), 1) << c.what;
        EXPECT_EQ (lib.asked[0].title, "Error whilst saving") << c.what;
        if (c.named != juce::File())
            EXPECT_EQ (lib.asked[0].message, "Couldn't write to the specified file!\n" + c.named.getFullPathName()) << c.what;
        else
            EXPECT_TRUE (lib.asked[0].message.startsWith ("The bank's backup could not be written to the Backups folder:\n")) << lib.asked[0].message;
        EXPECT_EQ (readAll (file), before) << c.what;
        EXPECT_FALSE (other.exists()) << c.what;
        EXPECT_TRUE (isUnsavedSlot (*bank, 3)) << c.what;
    }

    // Written once there is room: no word, and the bank file holds the change.
    lib.asked.clear();
    XMLFunctionMapper::executeFunction (6, "", bank.get(), nullptr);
    XMLFunctionMapper::executeFunction (2, "", bank.get(), nullptr);
    EXPECT_TRUE (lib.asked.isEmpty()) << lib.asked[0].message;
    EXPECT_NE (readAll (file), before);
    EXPECT_FALSE (isUnsavedSlot (*bank, 3));
}

TEST (SaveFailures, EditsThatFindTheLibraryReadOnlyOrTheWorkspaceGoneSayWhatFailedAndWhere)
{
    juce::ScopedJuceInitialiser_GUI gui;
    AskedLibrary lib;
    lib.answer = [&lib] (const ModalRunner::Question& q) { q.text = "Fresh"; lib.asked.add (q); return 1; };
    auto bank = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    const auto presets = lib.folder (ORVOEDIT_PRESETS);
    const auto kept = presets.getChildFile ("Kept.syx");
    ASSERT_TRUE (writeFile (kept, gen2Preset (0, "Kept")));
    auto folder = lib.listedFolder (presets, 1);
    ASSERT_NE (folder, nullptr);
    const auto clipboard = juce::File (lib.manager.getClipboardDB (false)->getLocationPath());
    const auto workspace = lib.ws.root();
    const auto elsewhere = workspace.getSiblingFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    auto outside = lib.listedFolder (elsewhere, 0);
    ASSERT_NE (outside, nullptr);

    // Each edit, with the words its failure must hold: what could not be done, and where.
    enum class Fault { readOnly, workspaceGone };
    struct Case { const char* what; Fault fault; std::function<void()> run; juce::StringArray words; };
    const auto selectOnly = [] (AssetDB& db, int index) { db.setAllSelected (false); if (index >= 0) db.setAssetSelected (index, true); };
    const Case cases[] = {
        { "Copy", Fault::readOnly, [&] { selectOnly (*bank, 4); XMLFunctionMapper::executeFunction (37, "", bank.get(), nullptr); },
          { "clipboard folder " + clipboard.getFullPathName(), "nothing was copied" } },
        { "Delete", Fault::readOnly, [&] { selectOnly (*folder, 0); XMLFunctionMapper::executeFunction (39, "", folder.get(), nullptr); },
          { "\"Kept.syx\"", presets.getFullPathName(), "it was kept" } },
        { "New Folder", Fault::readOnly, [&] { selectOnly (*folder, -1); XMLFunctionMapper::executeFunction (75, "", folder.get(), nullptr); },
          { "The folder \"Fresh\"", presets.getFullPathName() } },
        { "New Bank File", Fault::readOnly, [&] { selectOnly (*folder, -1); XMLFunctionMapper::executeFunction (76, "", folder.get(), nullptr); },
          { "The bank file \"Fresh\"", presets.getFullPathName() } },
        { "New Preset File", Fault::readOnly, [&] { selectOnly (*folder, -1); XMLFunctionMapper::executeFunction (77, "", folder.get(), nullptr); },
          { "The preset file \"Fresh\"", presets.getFullPathName() } },
        { "Copy", Fault::workspaceGone, [&] { selectOnly (*outside, -1); selectOnly (*bank, 4); XMLFunctionMapper::executeFunction (37, "", bank.get(), nullptr); },
          { "The workspace folder " + workspace.getFullPathName() + " is no longer there", "nothing was copied" } },
        { "Paste", Fault::workspaceGone, [&] { selectOnly (*outside, -1); XMLFunctionMapper::executeFunction (AssetEditCommands::PASTE_ASSETS, "", outside.get(), nullptr); },
          { clipboard.getFullPathName() + " that the paste takes its presets from is no longer there", "nothing was pasted" } },
    };

    // A preset on the clipboard, so that a paste has something to give.
    selectOnly (*bank, 3);
    ASSERT_TRUE (AssetEditCommands::copyAssets (bank.get()));
    const auto moved = workspace.getSiblingFile ("Workspace Moved");
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + (c.fault == Fault::readOnly ? " (read-only library)" : " (workspace gone)"));
        const auto filesBefore = filesIn (presets);
        lib.asked.clear();
        if (c.fault == Fault::readOnly)
        {
            ASSERT_EQ (system (("chmod -R a-w '" + workspace.getFullPathName() + "'").toRawUTF8()), 0);
            {
                WithoutPermissionOverride asAUser;
                c.run();
            }
            ASSERT_EQ (system (("chmod -R u+w '" + workspace.getFullPathName() + "'").toRawUTF8()), 0);
        }
        else
        {
            ASSERT_TRUE (workspace.moveFileTo (moved));
            c.run();
            EXPECT_FALSE (workspace.exists()) << "the edit made the removed workspace anew";
            EXPECT_TRUE (filesIn (elsewhere).isEmpty());
            ASSERT_TRUE (moved.moveFileTo (workspace));
        }
        juce::StringArray messages;
        for (auto& q : lib.asked)
            if (q.kind != ModalRunner::Question::Kind::textPrompt)
                messages.add (q.title + ": " + q.message);
        EXPECT_EQ (messages.size(), 1) << messages.joinIntoString ("\n");
        if (messages.size() != 1)
            continue;
        EXPECT_TRUE (messages[0].startsWith ("Error whilst saving: ")) << messages[0];
        for (auto& word : c.words)
            EXPECT_TRUE (messages[0].contains (word)) << "\"" << word << "\" is missing from: " << messages[0];
        EXPECT_EQ (filesIn (presets), filesBefore);
    }
}
