// A file whose name is no UTF-8 (a bank copied from another system): the library lists it under
// a readable form of its name and says, when it is used, why it cannot be opened.
#include "LibraryTestSupport.h"
#include <cstdio>
#include <gtest/gtest.h>

using namespace assettest;

TEST (StrayFileNames, ABankWhoseNameIsNoUtf8IsListedAndSaysItCannotBeOpened)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib (3);
    const auto banks = lib.folder (ORVOEDIT_BANKS);
    const auto image = gen2Bank (0, "S");
    const std::string stray = banks.getFullPathName().toStdString() + "/\xff\xfe.syx";
    FILE* f = std::fopen (stray.c_str(), "wb");
    ASSERT_NE (f, nullptr);
    ASSERT_EQ (std::fwrite (image.data(), 1, image.size(), f), image.size());
    std::fclose (f);
    writeFile (banks.getChildFile ("Plain.syx"), image);

    auto db = lib.listedFolder (banks, 2);
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getNumAssets(), 2);

    const auto readable = juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd.syx");
    AssetRecord* listed = nullptr;
    for (int i = 0; i < db->getNumAssets(); ++i)
        if (db->getAsset (i)->fileName == readable)
            listed = db->getAsset (i);
    ASSERT_NE (listed, nullptr);
    // A bank, as the Banks folder's list shows banks, with the file's own size.
    EXPECT_EQ (listed->type, (int) ASSET_BANK);
    EXPECT_EQ (listed->fileSize, (juce::int64) image.size());

    const auto why = listed->readImage();
    ASSERT_TRUE (why.failed());
    EXPECT_TRUE (why.getErrorMessage().contains ("\"" + readable + "\"")) << why.getErrorMessage();
    EXPECT_TRUE (why.getErrorMessage().contains ("not valid UTF-8")) << why.getErrorMessage();
    EXPECT_TRUE (listed->isImageRefused());

    // The file itself is left as it was.
    FILE* again = std::fopen (stray.c_str(), "rb");
    ASSERT_NE (again, nullptr);
    std::fclose (again);
}
