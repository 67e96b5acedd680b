// The look-and-feel's skin reading: colours as the skin writes them, the fixed greys, the title
// styles found by name, and a skin without the sections it reads.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "skin/SkinTestFolder.h"
#include "widgets/GlassWindowButton.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
    // Skins made in a temporary program folder, each loaded as the program loads its skin.
    struct LookAndFeelSkins
    {
        SkinTestFolder folder;
        std::unique_ptr<SkinManager> skins;

        LookAndFeelSkins()    { ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; }); }
        ~LookAndFeelSkins()   { ModalRunner::setAnswerer ({}); }

        void add (const juce::String& name, const juce::String& sections, const juce::String& viewSettings,
                  const SkinTestFolder::Entries& pictures = {})
        {
            const auto file = folder.addSectionsSkin (name, sections, pictures);
            SkinTestFolder::writeText (file.getSiblingFile ("OM.sorvy"), viewSettings);
        }

        SkinManager& load (const juce::String& name)
        {
            OMViewsPersistent = 0;
            if (skins == nullptr)
                skins = std::make_unique<SkinManager> (folder.programFolder());
            skins->scanSkins();
            defaultSkinFile.set (name + "/" + name + ".sorvy");
            EXPECT_TRUE (skins->loadDefaultSkin()) << name;
            return *skins;
        }
    };

    const char* const menuSection =
        "<MenuSkin font=\"face.stf\" fontSize=\"17\" menuBorderColor=\"80ff0000\" itemBorderColor=\"ff0000\""
        " itemHighlightedBorderColor=\"#FF00FF00\" menuBackgroundColor=\"0xFF101010\" itemHighlightedColor=\"FF202020\""
        " fontColor=\"FF303030\" fontHeaderColor=\"FF404040\" fontHighlightedColor=\"FF505050\"/>"
        "<TitlebarSkin iconImage=\"icon.png\"/>";

    // Two styles in the order light, dark with the root naming dark; the DEFAULT view links the
    // window style and a tab style that does not exist.
    const char* const viewSettings =
        "<OMSKIN skin=\"om.zip\" titlebar=\"dark\"><TITLEBARS>"
        "<TITLEBAR name=\"light\" baseColor=\"FFEEEEEE\" fontColorActive=\"FF111111\" font=\"face.stf\" fontSize=\"11\"/>"
        "<TITLEBAR name=\"dark\" baseColor=\"FF222222\" fontColorActive=\"FFDDDDDD\" font=\"face.stf\" fontSize=\"15\""
        " gradientActive=\"FF000000,0,0,FF0000FF,0,26\" textAlign=\"33\" textOffsetX=\"3\" messageFont=\"face.stf\""
        " messageFontSize=\"12\" messageFontColorActive=\"FFFFAA00\" messageTextOffsetX=\"5\"/>"
        "<TITLEBAR name=\"win\" fontColorActive=\"FF00FF00\" font=\"face.stf\" fontSize=\"12\" textAlign=\"36\"/>"
        "</TITLEBARS><VIEWS><VIEW name=\"DEFAULT\"><TITLEBAR titlebar=\"win\" tab=\"nosuch\"/></VIEW></VIEWS>"
        "<TREEVIEWS openedImage=\"open.png\" closedImage=\"closed.png\"/></OMSKIN>";

    SkinTestFolder::Entries pictures()
    {
        return { { "icon.png", SkinTestFolder::png (24, 24, juce::Colour (0xffff2000)) },
                 { "open.png", SkinTestFolder::png (7, 7, juce::Colours::blue) },
                 { "closed.png", SkinTestFolder::png (7, 7, juce::Colours::red) } };
    }
}

TEST (LookAndFeelSkin, ColoursReadAsTheSkinWritesThem)
{
    LookAndFeelSkins s;
    s.add ("T", menuSection, viewSettings, pictures());
    Wyn_LookAndFeel lf (&s.load ("T"));
    lf.readSkin();
    ASSERT_TRUE (lf.isSkinRead());

    // Eight digits carry their alpha; six leave it 0, fully transparent.
    EXPECT_EQ (lf.getMenuBorderColour().getARGB(), 0x80ff0000u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff101010u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff202020u);
    // The skin's accent, the highlight of its menus, rings the control that holds the keyboard.
    EXPECT_EQ (lf.getFocusRingColour().getARGB(), 0xff202020u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::textColourId).getARGB(), 0xff303030u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xff404040u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xff505050u);

    juce::Image item (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (item);
        lf.drawPopupMenuItem (g, { 0, 0, 60, 20 }, false, true, false, false, false, "A", {}, nullptr, nullptr);
    }
    // An ordinary item's frame in "ff0000": drawn, but invisible.
    EXPECT_EQ (item.getPixelAt (1, 10).getAlpha(), 0);

    EXPECT_EQ (lf.getPopupMenuFont().getHeight(), 17.0f);

    struct Fixed { int id; juce::uint32 argb; };
    const Fixed fixed[] = {
        { juce::TooltipWindow::backgroundColourId, 0xffaaaaaa },   { juce::TextEditor::highlightColourId, 0xffaaaaaa },
        { juce::TextEditor::focusedOutlineColourId, 0xffaaaaaa },  { juce::Slider::thumbColourId, 0xff8a8a8a },
        { juce::ProgressBar::foregroundColourId, 0xff8a8a8a },     { juce::ProgressBar::backgroundColourId, 0xff555555 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xffaaaaaa },
        { juce::AlertWindow::backgroundColourId, 0xffababab },     { juce::TextButton::buttonColourId, 0xff8a8a8a },
        { juce::TextButton::buttonOnColourId, 0xff5b5b5b },        { juce::ComboBox::buttonColourId, 0xff8a8a8a },
    };
    for (const auto& f : fixed)
        EXPECT_EQ (lf.findColour (f.id).getARGB(), f.argb) << std::hex << f.id;
}

TEST (LookAndFeelSkin, TitleStylesAreFoundByName)
{
    LookAndFeelSkins s;
    s.add ("T", menuSection, viewSettings, pictures());
    Wyn_LookAndFeel lf (&s.load ("T"));
    lf.readSkin();

    // The root names dark, the second of the two: the main style is dark's, whatever the order.
    EXPECT_EQ (lf.getTitleBaseColour().getARGB(), 0xff222222u);
    EXPECT_EQ (lf.getMainTitleStyle().fontColorActive.getARGB(), 0xffddddddu);
    EXPECT_EQ (lf.getMainTitleStyle().font.getHeight(), 15.0f);
    EXPECT_EQ (lf.getMainTitleStyle().gradientActive.getColour (1).getARGB(), 0xff0000ffu);
    EXPECT_EQ (lf.getMainTitleStyle().textOffsetX, 3);

    EXPECT_EQ (lf.getWindowTitleStyle().fontColorActive.getARGB(), 0xff00ff00u);
    EXPECT_EQ (lf.getWindowTitleStyle().textAlign, 36);

    // The DEFAULT view names a tab style that does not exist: the window style serves the tabs.
    EXPECT_TRUE (lf.getTabStyle().present);
    EXPECT_EQ (lf.getTabStyle().fontColorActive.getARGB(), 0xff00ff00u);
    EXPECT_TRUE (lf.getMissingSkinNames().contains ("TITLEBARS/TITLEBAR name=nosuch"));

    // The icon is kept grey, in the skin's own picture too: the skin names it nowhere else.
    const auto icon = lf.getTitleIcon();
    ASSERT_TRUE (icon.isValid());
    const auto pixel = icon.getPixelAt (12, 12);
    EXPECT_EQ (pixel.getRed(), pixel.getGreen());
    EXPECT_EQ (pixel.getGreen(), pixel.getBlue());
    EXPECT_EQ (s.skins->findImage (juce::String ("icon.png").hashCode64()).getPixelAt (12, 12), pixel);
}

TEST (LookAndFeelSkin, AWindowLinkNamingNothingTakesTheMainStyle)
{
    LookAndFeelSkins s;
    s.add ("T", menuSection,
           "<OMSKIN skin=\"om.zip\" titlebar=\"main\"><TITLEBARS>"
           "<TITLEBAR name=\"main\" fontColorActive=\"FF123456\" font=\"face.stf\" fontSize=\"12\"/></TITLEBARS>"
           "<VIEWS><VIEW name=\"DEFAULT\"><TITLEBAR titlebar=\"gone\"/></VIEW></VIEWS></OMSKIN>",
           pictures());
    Wyn_LookAndFeel lf (&s.load ("T"));
    lf.readSkin();

    EXPECT_EQ (lf.getWindowTitleStyle().fontColorActive.getARGB(), 0xff123456u);
    EXPECT_EQ (lf.getTabStyle().fontColorActive.getARGB(), 0xff123456u);
    // No tree pictures in these view settings: the framework's boxes are drawn instead.
    EXPECT_FALSE (lf.getTreeOpenedImage().isValid());
    EXPECT_TRUE (lf.getMissingSkinNames().contains ("TREEVIEWS"));
}

TEST (LookAndFeelSkin, ASecondSkinReplacesTheMenuFont)
{
    LookAndFeelSkins s;
    s.add ("T", menuSection, viewSettings, pictures());
    s.add ("U", "<MenuSkin font=\"face.stf\" fontSize=\"9\"/>", viewSettings, pictures());
    Wyn_LookAndFeel lf (&s.load ("T"));
    lf.readSkin();
    EXPECT_EQ (lf.getPopupMenuFont().getHeight(), 17.0f);

    s.load ("U");
    auto& previousDefault = juce::LookAndFeel::getDefaultLookAndFeel();
    lf.applySkin();
    EXPECT_EQ (lf.getPopupMenuFont().getHeight(), 9.0f);
    // The new menu section has no colours: each reads as transparent black.
    EXPECT_EQ (lf.getMenuBorderColour().getARGB(), 0u);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &lf);
    juce::LookAndFeel::setDefaultLookAndFeel (&previousDefault);
}

TEST (LookAndFeelSkin, WithoutASkinNothingIsReadAndTheFrameworkDraws)
{
    SkinTestFolder folder;
    SkinManager unloaded (folder.programFolder());
    Wyn_LookAndFeel lf (&unloaded);

    // Every entry point reads first, finds no skin and draws the framework's way.
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, 200, 40);
    lf.drawPopupMenuItem (g, { 0, 0, 200, 20 }, false, true, true, true, true, "Item", "Ctrl+S", nullptr, nullptr);
    lf.drawPopupMenuItem (g, { 0, 0, 200, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    lf.drawPopupMenuUpDownArrow (g, 200, 20, true);
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Item", false, 0, w, h);
    EXPECT_GT (w, 0);
    EXPECT_GT (h, 0);
    EXPECT_GT (lf.getPopupMenuFont().getHeight(), 0.0f);

    juce::DocumentWindow mainWindow ("Orvo-Edit", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    lf.drawDocumentWindowTitleBar (mainWindow, g, 200, 26, 6, 150, nullptr, true);
    lf.drawResizableWindowBorder (g, 200, 40, juce::BorderSize<int> (4), mainWindow);
    juce::TextButton button ("b");
    lf.drawMDITabButton (g, 100, 24, juce::Colours::grey, 0, "Tab", button, juce::TabbedButtonBar::TabsAtTop, false,
                         false, true, {});
    lf.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 10.0f, 20.0f }, juce::Colours::white, false, false);
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    EXPECT_NE (close, nullptr);

    EXPECT_FALSE (lf.isSkinRead());
    EXPECT_FALSE (lf.hasMenuFont());
}

TEST (LookAndFeelSkin, ASkinWithoutItsSectionsLeavesTheFrameworkDefaults)
{
    LookAndFeelSkins s;
    s.add ("E", {}, "<OMSKIN skin=\"om.zip\"/>");
    Wyn_LookAndFeel lf (&s.load ("E"));
    const auto frameworkMenuBackground = lf.findColour (juce::PopupMenu::backgroundColourId);
    lf.readSkin();

    ASSERT_TRUE (lf.isSkinRead());
    EXPECT_FALSE (lf.hasMenuFont());
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), frameworkMenuBackground);
    EXPECT_FALSE (lf.getMainTitleStyle().present);
    for (auto name : { "MenuSkin", "TitlebarSkin", "TREEVIEWS", "TITLEBARS" })
        EXPECT_TRUE (lf.getMissingSkinNames().contains (name)) << name;

    // The title bar is the framework's: its gradient over the window's own background colour.
    juce::DocumentWindow dialog ("Settings", juce::Colours::lightgrey, 0, false);
    juce::Image bar (juce::Image::ARGB, 200, 26, true);
    {
        juce::Graphics g (bar);
        lf.drawDocumentWindowTitleBar (dialog, g, 200, 26, 6, 150, nullptr, true);
    }
    const auto top = bar.getPixelAt (199, 0);
    const auto grey = juce::Colours::lightgrey;
    EXPECT_NEAR (top.getRed(), grey.getRed(), 3);
    EXPECT_NEAR (top.getBlue(), grey.getBlue(), 3);
}

TEST (LookAndFeelSkin, TheProgramsLookAndFeelIsTheDefaultUntilShutDown)
{
    ASSERT_EQ (Wyn_LookAndFeel::getGlobal(), nullptr);
    auto& installed = Wyn_LookAndFeel::installGlobal();
    EXPECT_EQ (&Wyn_LookAndFeel::installGlobal(), &installed);   // one for the program
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &installed);

    // A window made now draws with it; after shut-down the framework's own is the default again.
    juce::DocumentWindow window ("Settings", juce::Colours::grey, juce::DocumentWindow::closeButton, false);
    EXPECT_NE (dynamic_cast<GlassWindowButton*> (window.getCloseButton()), nullptr);
    Wyn_LookAndFeel::deleteGlobal();
    EXPECT_EQ (Wyn_LookAndFeel::getGlobal(), nullptr);
    EXPECT_EQ (dynamic_cast<Wyn_LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
