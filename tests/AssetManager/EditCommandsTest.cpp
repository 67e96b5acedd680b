#include "LibraryTestSupport.h"
#include "AssetManager/AssetEditCommands.h"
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
