// Pastes and bank saves that cannot be written say so, naming the file, and leave the rows
// unsaved: through the command dispatcher, the list's Ctrl+V and the "Save Bank" commands.
#include "library/LibraryTestSupport.h"
#include "library/ExportTestSupport.h"
#include "manager/AssetEditCommands.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "support/FileSizeLimit.h"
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
