#include "SkinTestFolder.h"
#include "app/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

TEST (SkinLookup, NameHashIsTheFrameworkStringHash)
{
    EXPECT_EQ (juce::String ("a").hashCode64(), 97);
    EXPECT_EQ (juce::String ("ab").hashCode64(), 9895);
}

TEST (SkinLookup, MissingNamesGiveTheFallbacks)
{
    SkinTestFolder folder;
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");

    const auto splash = getSkinImageByHash (juce::String ("splash.png").hashCode64());
    EXPECT_EQ (splash.getWidth(), 314);

    // Names are case-sensitive: a capital S is another name, answered with the fallback image.
    const auto wrongCase = getSkinImageByHash (juce::String ("Splash.png").hashCode64());
    EXPECT_EQ (wrongCase.getWidth(), 4);
    EXPECT_EQ (SkinManager::validImageOrMissing ({}).getWidth(), 4);

    auto* fallback = skins.findTypeface ("_missing_font.stf");
    ASSERT_NE (fallback, nullptr);
    EXPECT_EQ (getSkinTypeface (skins, ""), fallback);
    EXPECT_EQ (getSkinTypeface (skins, "fonts/none.stf"), fallback);
}

TEST (SkinLookup, GradientTextParsesLikeTheSkinWritesIt)
{
    struct Case
    {
        const char* text;
        juce::uint32 c1; float x1, y1;
        juce::uint32 c2; float x2, y2;
    };
    const Case cases[] = {
        { "FF808080,0,0,FF404040,0,24",            0xff808080, 0, 0, 0xff404040, 0, 24 },
        { "  #FF112233, 5, -7 ,0xFF445566,10,20 ", 0xff112233, 5, -7, 0xff445566, 10, 20 },
        { "112233,1,2",                            0x00112233, 1, 2, 0, 0, 0 },
        { "FF000000,3",                            0xff000000, 3, 0, 0, 0, 0 },
        { "FF000000,,4x,FFFFFFFF,abc,9",           0xff000000, 0, 4, 0xffffffff, 0, 9 },
        { "1FF0000FF,0,0,,0,0",                    0xff0000ff, 0, 0, 0, 0, 0 },
        { "",                                      0, 0, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto g = SkinManager::parseGradient (c.text);
        ASSERT_EQ (g.getNumColours(), 2) << c.text;
        EXPECT_FALSE (g.isRadial) << c.text;
        EXPECT_EQ (g.getColour (0).getARGB(), c.c1) << c.text;
        EXPECT_EQ (g.getColour (1).getARGB(), c.c2) << c.text;
        EXPECT_EQ (g.point1, juce::Point<float> (c.x1, c.y1)) << c.text;
        EXPECT_EQ (g.point2, juce::Point<float> (c.x2, c.y2)) << c.text;
    }
}

// The skin that ships beside the program carries every name this part of the program looks up.
TEST (DefaultSkin, CarriesWhatTheShellAndWindowFrameworkRead)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    defaultSkinFile.set ("OE.sorvy");
    OMViewsPersistent = 0;

    const auto programFolder = platform::programFolder();
    SkinManager skins (programFolder);
    ASSERT_FALSE (skins.getSkinPaths().isEmpty()) << "no skin under " << skins.getSkinsFolder().getFullPathName();
    ASSERT_TRUE (skins.loadDefaultSkin());
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());

    const auto splash = skins.findImage (juce::String ("splash.png").hashCode64());
    EXPECT_EQ (splash.getWidth(), 314);
    EXPECT_EQ (splash.getHeight(), 150);
    EXPECT_TRUE (skins.findImage (juce::String ("missing_image_release.png").hashCode64()).isValid());
    EXPECT_NE (skins.findTypeface ("_missing_font.stf"), nullptr);

    auto* root = skins.getSkinRoot();
    ASSERT_NE (root, nullptr);
    for (auto tag : { "COPY", "NORM", "SWAP", "MOVE", "NOOP" })
    {
        auto* cursor = root->getChildByName ("CURSORS") != nullptr ? root->getChildByName ("CURSORS")->getChildByName (tag) : nullptr;
        ASSERT_NE (cursor, nullptr) << tag;
        EXPECT_TRUE (skins.findImage (cursor->getStringAttribute ("image").hashCode64()).isValid()) << tag;
    }

    juce::XmlElement* view = nullptr;
    for (auto* v : root->getChildByName ("VIEWS")->getChildWithTagNameIterator ("VIEW"))
        if (v->getStringAttribute ("name") == "DEFAULT")
            view = v;
    ASSERT_NE (view, nullptr);
    auto* metrics = view->getChildByName ("TITLEBAR");
    ASSERT_NE (metrics, nullptr);
    EXPECT_GT (metrics->getIntAttribute ("tabHeight"), 0);
    EXPECT_GT (metrics->getIntAttribute ("titlebarHeight"), 0);
    EXPECT_GT (metrics->getIntAttribute ("tabDefaultWidth"), 2 * metrics->getIntAttribute ("tabHeight"));

    juce::XmlElement* titlebar = nullptr;
    for (auto* t : root->getChildByName ("TITLEBARS")->getChildWithTagNameIterator ("TITLEBAR"))
        if (t->getStringAttribute ("name") == view->getStringAttribute ("tab"))
            titlebar = t;
    ASSERT_NE (titlebar, nullptr);
    EXPECT_NE (skins.findTypeface (titlebar->getStringAttribute ("font")), nullptr);
    EXPECT_GT (titlebar->getIntAttribute ("fontSize"), 0);

    ModalRunner::setAnswerer ({});
}
