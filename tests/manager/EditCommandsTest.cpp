#include "library/LibraryTestSupport.h"
#include "manager/AssetEditCommands.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (EditCommands, PasteOrdersFollowTheArgument)
{
    using C = AssetEditCommands;
    const struct { int command; const char* argument; int order; } cases[] = {
        { C::PASTE_ASSETS, "NAMES", 0 },            { C::PASTE_ASSETS, "", 2 },            { C::PASTE_ASSETS, " NUMBERS ", 1 },
        { C::PASTE_ASSETS_VIA_INSERT, "NAMES", 2 }, { C::PASTE_ASSETS_VIA_INSERT, "", 0 }, { C::PASTE_ASSETS_VIA_INSERT, "NUMBERS", 1 },
        { C::PASTE_ASSETS_OVER, "NAMES", 0 },       { C::PASTE_ASSETS_OVER, "names", 2 },  { C::PASTE_ASSETS_OVER, "NUMBERS", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (C::pasteOrder (c.command, c.argument), c.order) << c.command << " " << c.argument;
}

TEST (EditCommands, CutAndPasteMovesBetweenBanksOnce)
{
    Library lib (3);
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto b = lib.bankFile ("B.syx", gen2Bank (0, "B"));

    select (*a, { 1, 2 });
    AssetEditCommands::cutAssets (a.get());
    a->setAllSelected (false);

    select (*b, { 10 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 2).wasOk());
    EXPECT_EQ (namesOf (*b, 10, 2), juce::StringArray ("A1", "A2"));
    EXPECT_EQ (namesOf (*a, 1, 2), juce::StringArray ("(EMPTY)", "(EMPTY)"));
    EXPECT_EQ (lib.manager.getClipboardDBHost(), nullptr) << "a pasted cut ends";
}

TEST (EditCommands, CopyFillsTheClipboardAndPasteTakesItInTheAskedOrder)
{
    Library lib (3);
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto clipboard = lib.manager.getClipboardDB (false);

    auto blank = gen2Preset (9, "");
    a->getAsset (9)->setData (blank.data(), (int) blank.size(), true, false);
    a->getAsset (9)->fileName = "slot nine.syx";
    select (*a, { 9, 4 });
    ASSERT_TRUE (AssetEditCommands::copyAssets (a.get()));
    EXPECT_EQ (filesIn (lib.folder (CNP)), juce::StringArray ("A4.syx", "slot nine.syx")) << "an empty name is written under its file name";

    // The files' times decide the default order; by names, the listing's order.
    lib.folder (CNP).getChildFile ("slot nine.syx").setLastModificationTime (juce::Time (2020, 0, 1, 0, 0));
    lib.folder (CNP).getChildFile ("A4.syx").setLastModificationTime (juce::Time (2021, 0, 1, 0, 0));
    clipboard->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 2; }));

    auto b = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    select (*b, { 20 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 2).wasOk());
    EXPECT_EQ (namesOf (*b, 20, 2), juce::StringArray ("", "A4"));

    select (*b, { 30 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 0).wasOk());
    EXPECT_EQ (namesOf (*b, 30, 2), juce::StringArray ("A4", "")) << "pasted again: a copy stays on the clipboard";
    EXPECT_EQ (filesIn (lib.folder (CNP)).size(), 2);
}

TEST (EditCommands, SelectionsAndImportsNeedARecord)
{
    Library lib (3);
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    select (*a, { 0, 1 });
    AssetEditCommands::selectInverse (a.get());
    EXPECT_EQ (a->getSelectedIndexes().size(), 126);
    AssetEditCommands::setAllSelected (a.get(), false);
    EXPECT_EQ (a->getFirstSelectedIndex(), -1);
    EXPECT_FALSE (AssetEditCommands::importAsset (a.get(), false)) << "nothing selected";

    const auto folder = lib.folder (ORVOEDIT_PRESETS);
    folder.getChildFile ("Sub").createDirectory();
    auto db = lib.listedFolder (folder, 1);
    select (*db, { 0 });
    EXPECT_FALSE (AssetEditCommands::importAsset (db.get(), false)) << "a folder row";
}

TEST (EditCommands, APendingCutFollowsItsPresetThroughRenumberingOrEnds)
{
    // Slot 5 of bank A is cut; something happens in bank A; the cut is pasted over slot 10 of B.
    enum Between { deleteAnEarlierSlot, deleteThenUndo, clearTheCutSlot };
    const struct { Between between; int cutNowAt; bool moves; const char* what; } cases[] = {
        { deleteAnEarlierSlot, 4, true,  "slot 2 deleted: the slots after it move up and are renumbered" },
        { deleteThenUndo,      5, true,  "the delete half undone: the records are rebuilt from a snapshot" },
        { clearTheCutSlot,     5, false, "the cut slot blanked: nothing of the cut is left to move" },
    };

    for (const int model : { 3, 1 })
    {
        for (const auto& c : cases)
        {
            Library lib (model);
            auto a = lib.namedBank ("A.syx", model, "A");
            auto b = lib.namedBank ("B.syx", model, "B");
            ASSERT_TRUE (a != nullptr && b != nullptr);
            const auto cutImage = bytesOf (a->getAsset (5));

            select (*a, { 5 });
            AssetEditCommands::cutAssets (a.get());
            a->setAllSelected (false);

            if (c.between == clearTheCutSlot)
            {
                select (*a, { 5 });
                ASSERT_TRUE (AssetEditCommands::clearAssets (a.get()));
            }
            else
            {
                select (*a, { 2 });
                ASSERT_TRUE (AssetEditCommands::deleteAssets (a.get()));
                if (c.between == deleteThenUndo)
                    ASSERT_TRUE (a->undo());
            }
            a->setAllSelected (false);

            std::vector<Bytes> aBefore, bBefore;
            for (int i = 0; i < 128; ++i)
            {
                aBefore.push_back (bytesOf (a->getAsset (i)));
                bBefore.push_back (bytesOf (b->getAsset (i)));
            }
            if (c.moves)
                ASSERT_EQ (nameAt (*a, c.cutNowAt), "A5") << model << " " << c.what;

            select (*b, { 10 });
            ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 2).wasOk()) << model << " " << c.what;
            EXPECT_EQ (lib.manager.getClipboardDBHost(), nullptr) << "a paste ends the cut";

            const int slot10Number = SysexCodec::getSysexNumber (bBefore[10].data(), (int) bBefore[10].size());
            for (int i = 0; i < 128; ++i)
            {
                const auto expectedB = (c.moves && i == 10) ? numberedFor (cutImage, slot10Number) : bBefore[(size_t) i];
                ASSERT_EQ (bytesOf (b->getAsset (i)), expectedB) << model << " " << c.what << ": bank B slot " << i;
                if (c.moves && i == c.cutNowAt)
                    EXPECT_EQ (nameAt (*a, i), "(EMPTY)") << model << " " << c.what;
                else
                    ASSERT_EQ (bytesOf (a->getAsset (i)), aBefore[(size_t) i]) << model << " " << c.what << ": bank A slot " << i;
            }
        }
    }
}

TEST (EditCommands, ACopyThatCannotBeWrittenKeepsTheOldClipboardAndSaysSo)
{
    const auto readFile = [] (const juce::File& f)
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        const auto* b = static_cast<const uint8_t*> (data.getData());
        return Bytes (b, b + data.getSize());
    };
    Library lib (3);
    juce::Array<ModalRunner::Question> asked;
    lib.answer = [&asked] (const ModalRunner::Question& q) { asked.add (q); return 0; };
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto clipboard = lib.manager.getClipboardDB (false);

    select (*a, { 1, 2 });
    ASSERT_TRUE (AssetEditCommands::copyAssets (a.get()));
    ASSERT_TRUE (asked.isEmpty());
    const auto before = filesIn (lib.folder (CNP));
    ASSERT_EQ (before, juce::StringArray ("A1.syx", "A2.syx"));
    std::vector<Bytes> beforeBytes;
    for (auto& name : before)
        beforeBytes.push_back (readFile (lib.folder (CNP).getChildFile (name)));

    // Rows 0-19 copied onto a full disk: no file of theirs can be written.
    select (*a, {});
    for (int i = 0; i < 20; ++i)
        a->setAssetSelected (i, true);
    {
        FileSizeLimit full (1000);
        // As Ctrl+C and the menu's Copy run it: the failure is shown.
        EXPECT_FALSE (AssetEditCommands::showFailure (AssetEditCommands::copyAssets (a.get())));
    }
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, AssetEditCommands::failureTitle);
    EXPECT_EQ (asked[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (asked[0].message.contains ("The clipboard still holds what was copied before")) << asked[0].message;

    // The old clipboard is whole, and nothing of the failed copy lies beside it.
    EXPECT_EQ (filesIn (lib.folder (CNP)), before);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (readFile (lib.folder (CNP).getChildFile (before[(int) i])), beforeBytes[i]) << before[(int) i];
    EXPECT_EQ (filesIn (lib.folder (CNP).getParentDirectory()).joinIntoString (" ").contains (".copying"), false);

    // A paste after it pastes the old clipboard.
    clipboard->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 2; }));
    auto b = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    select (*b, { 40 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 0).wasOk());
    EXPECT_EQ (namesOf (*b, 40, 3), juce::StringArray ("A1", "A2", "B42"));

    // With room on the disk the same copy replaces the clipboard whole.
    asked.clear();
    EXPECT_TRUE (AssetEditCommands::copyAssets (a.get()));
    EXPECT_TRUE (asked.isEmpty());
    EXPECT_EQ (filesIn (lib.folder (CNP)).size(), 20);
}

TEST (EditCommands, PresetsCopiedWithinOneSecondArePastedInTheOrderTheyWereCopiedIn)
{
    // Twenty slots of a bank, shown (and so copied) as Tw 20, Tw 19 ... Tw 1: their clipboard
    // files are written within a second or two, so their dates cannot tell that order, and their
    // names sort otherwise.
    Library lib (3);
    auto a = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    juce::StringArray copiedNames;
    for (int i = 0; i < 20; ++i)
    {
        const auto name = "Tw " + juce::String (20 - i);
        const auto image = gen2Preset (i, name);
        a->getAsset (i)->setData (image.data(), (int) image.size(), true, false);
        copiedNames.add (name);
    }
    a->refresh (true);
    ASSERT_EQ (namesOf (*a, 0, 20), copiedNames);
    a->setAllSelected (false);
    for (int i = 0; i < 20; ++i)
        a->getAsset (i)->isSelected = true;
    ASSERT_TRUE (AssetEditCommands::copyAssets (a.get()).wasOk());

    // Every clipboard file of one date, as a fast copy makes them.
    auto clipboard = lib.manager.getClipboardDB (false);
    for (const auto& f : lib.folder (CNP).findChildFiles (juce::File::findFiles, false, "*.syx"))
        f.setLastModificationTime (juce::Time (2024, 0, 1, 0, 0));
    clipboard->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 20; }));

    auto b = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    select (*b, { 40 });
    ASSERT_TRUE (AssetEditCommands::pasteAssets (b.get(), 2).wasOk());
    EXPECT_EQ (namesOf (*b, 40, 20), copiedNames);
}
