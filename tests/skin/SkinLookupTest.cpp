#include "SkinTestFolder.h"
#include "config/ModalRunner.h"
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

// The widgets' kit: every image the widget styles and dialogs name, at the size their layouts
// are made for, and the widgets' typefaces.
TEST (DefaultSkin, CarriesTheWidgetsImagesAndTypefaces)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    defaultSkinFile.set ("OE.sorvy");
    OMViewsPersistent = 0;

    SkinManager skins (platform::programFolder());
    ASSERT_TRUE (skins.loadDefaultSkin());

    struct Entry { const char* name; int width, height; };
    const Entry images[] = {
        { "common_knob_grip.png", 52, 52 }, { "common_knob_silver2_bg.png", 52, 52 }, { "common_knob_readout.png", 45, 18 },
        { "common_knob.png", 52, 52 }, { "common_knob_bg.png", 80, 68 }, { "graph.png", 150, 150 },
        { "cc_kb43_top.png", 52, 52 }, { "cc_kb43_base.png", 56, 62 }, { "cc_field43.png", 45, 18 },
        { "base_monitor_mod.png", 186, 183 }, { "empty_image.png", 1, 1 },

        { "knob.png", 52, 52 }, { "knob_modifier.png", 52, 52 }, { "knob_modifier_on.png", 52, 52 },
        { "knob_bg.png", 52, 52 }, { "knob_bg_modifier.png", 52, 52 }, { "knob_bg_modifier_on.png", 52, 52 },
        { "field.png", 45, 18 },

        { "slider_thumb.png", 28, 14 }, { "slider_thumb_modifier.png", 28, 14 }, { "slider_thumb_modifier_on.png", 28, 14 },

        { "toggle_off.png", 30, 30 }, { "toggle_down_off.png", 30, 30 }, { "toggle_on.png", 30, 30 },
        { "toggle_down_on.png", 30, 30 }, { "toggle_bg.png", 52, 52 }, { "toggle_bg_modifier.png", 52, 52 },
        { "toggle_bg_modifier_on.png", 52, 52 },

        { "menu_field.png", 124, 20 }, { "menu_field_small.png", 80, 20 }, { "menu_field_large.png", 180, 20 },
        { "menu_field_huge.png", 124, 30 },
        { "menu_up.png", 14, 10 }, { "menu_up_over.png", 14, 10 }, { "menu_up_down.png", 14, 10 },
        { "menu_down.png", 14, 10 }, { "menu_down_over.png", 14, 10 }, { "menu_down_down.png", 14, 10 },
        { "modifier_marker.png", 10, 10 }, { "modifier_marker_on.png", 10, 10 },

        { "meter_off.png", 100, 10 }, { "meter_on.png", 100, 10 },
        { "meter_stereo_off.png", 120, 12 }, { "meter_stereo_on.png", 120, 12 }, { "meter_stereo_scale.png", 120, 20 },
        { "meter_pin.png", 9, 14 }, { "meter_pin_over.png", 9, 14 }, { "meter_pin_down.png", 9, 14 },
        { "led_off.png", 12, 12 }, { "led_on.png", 12, 12 }, { "midicc_field.png", 40, 18 },
        { "tab.png", 88, 22 }, { "tab_over.png", 88, 22 }, { "tab_down.png", 88, 22 }, { "tab_active.png", 88, 22 },
    };
    for (const auto& e : images)
    {
        const auto image = skins.findImage (juce::String (e.name).hashCode64());
        ASSERT_TRUE (image.isValid()) << e.name;
        EXPECT_EQ (image.getWidth(), e.width) << e.name;
        EXPECT_EQ (image.getHeight(), e.height) << e.name;
    }

    // Each state of a widget must look different from the others, or the user cannot see it.
    const std::pair<const char*, const char*> differing[] = {
        { "knob.png", "knob_modifier.png" }, { "knob_modifier.png", "knob_modifier_on.png" },
        { "toggle_off.png", "toggle_on.png" }, { "toggle_off.png", "toggle_down_off.png" },
        { "led_off.png", "led_on.png" }, { "meter_off.png", "meter_on.png" },
        { "modifier_marker.png", "modifier_marker_on.png" }, { "tab.png", "tab_active.png" },
        { "slider_thumb.png", "slider_thumb_modifier.png" }, { "menu_up.png", "menu_up_down.png" },
    };
    for (auto [a, b] : differing)
    {
        const auto first = skins.findImage (juce::String (a).hashCode64());
        const auto second = skins.findImage (juce::String (b).hashCode64());
        bool anyDifferent = false;
        for (int y = 0; y < first.getHeight() && ! anyDifferent; ++y)
            for (int x = 0; x < first.getWidth() && ! anyDifferent; ++x)
                anyDifferent = first.getPixelAt (x, y) != second.getPixelAt (x, y);
        EXPECT_TRUE (anyDifferent) << a << " and " << b;
    }

    for (auto name : { "_widget_light.stf", "_lcd_display.stf", "_ssb.stf", "_s.stf" })
    {
        auto* face = skins.findTypeface (name);
        ASSERT_NE (face, nullptr) << name;
        EXPECT_GT (face->getStringWidth ("Gain 12.5 dB"), 0.0f) << name;
    }

    // Readouts line their digits up in columns: the LCD face is monospaced.
    auto* lcd = skins.findTypeface ("_lcd_display.stf");
    EXPECT_FLOAT_EQ (lcd->getStringWidth ("i"), lcd->getStringWidth ("W"));
    EXPECT_FLOAT_EQ (lcd->getStringWidth ("1"), lcd->getStringWidth ("8"));
    EXPECT_LT (skins.findTypeface ("_s.stf")->getStringWidth ("i"), skins.findTypeface ("_s.stf")->getStringWidth ("W"));

    ModalRunner::setAnswerer ({});
}
