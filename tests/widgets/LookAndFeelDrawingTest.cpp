// Where the look-and-feel puts things: scroll-bar slots, tree boxes, progress bars, button glass,
// title-bar buttons, tab text, and the main title bar's status line with its busy icon.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "device/link/MidiManager.h"
#include "skin/SkinTestFolder.h"
#include "widgets/GlassWindowButton.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
    // A skin with a main title style, the title icon and the tree pictures (closed red, open blue).
    struct TitleSkin
    {
        SkinTestFolder folder;
        std::unique_ptr<SkinManager> skins;

        TitleSkin()
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            const auto file = folder.addSectionsSkin (
                "L", "<TitlebarSkin iconImage=\"spin.png\"/>",
                { { "spin.png", SkinTestFolder::png (20, 20, juce::Colours::white) },
                  { "open.png", SkinTestFolder::png (7, 7, juce::Colours::blue) },
                  { "closed.png", SkinTestFolder::png (7, 7, juce::Colours::red) } });
            SkinTestFolder::writeText (
                file.getSiblingFile ("OM.sorvy"),
                "<OMSKIN skin=\"om.zip\" titlebar=\"M\"><TITLEBARS>"
                "<TITLEBAR name=\"M\" baseColor=\"FF000000\" font=\"face.stf\" fontSize=\"12\" textAlign=\"33\""
                " fontColorActive=\"FFFFFFFF\" fontColorInactive=\"FFFFFFFF\" messageFont=\"face.stf\" messageFontSize=\"12\""
                " messageFontColorInactive=\"FFFFFFFF\"/>"
                "<TITLEBAR name=\"W\" font=\"face.stf\" fontSize=\"12\" gradientInactive=\"00000000,0,0,00000000,0,1\"/>"
                "</TITLEBARS><VIEWS><VIEW name=\"DEFAULT\"><TITLEBAR titlebar=\"W\" tab=\"W\"/></VIEW></VIEWS>"
                "<TREEVIEWS openedImage=\"open.png\" closedImage=\"closed.png\"/></OMSKIN>");
            OMViewsPersistent = 0;
            skins = std::make_unique<SkinManager> (folder.programFolder());
            defaultSkinFile.set ("L/L.sorvy");
            loaded = skins->loadDefaultSkin();
        }
        ~TitleSkin()   { ModalRunner::setAnswerer ({}); }

        bool loaded = false;
    };

    juce::Image paintTitleBar (Wyn_LookAndFeel& lf, const juce::String& windowName, bool textOnLeft)
    {
        juce::DocumentWindow window (windowName, juce::Colour (0xff336699), 0, false);
        juce::Image bar (juce::Image::ARGB, 400, 26, true);
        juce::Graphics g (bar);
        lf.drawDocumentWindowTitleBar (window, g, 400, 26, 6, 300, nullptr, textOnLeft);
        return bar;
    }
}

TEST (LookAndFeelDrawing, ScrollbarSlotIndentFromSixteenPixels)
{
    EXPECT_EQ (Wyn_LookAndFeel::scrollbarSlotIndent (15, 200), 0);
    EXPECT_EQ (Wyn_LookAndFeel::scrollbarSlotIndent (16, 200), 1);
    EXPECT_EQ (Wyn_LookAndFeel::scrollbarSlotIndent (200, 15), 0);
}

TEST (LookAndFeelDrawing, ScrollBarsTakeTheBaseColourOfTheWindowTheyLieIn)
{
    juce::DocumentWindow window ("Settings", juce::Colour (0xff224466), 0, false);
    juce::Component inWindow, alone;
    window.setContentNonOwned (&inWindow, false);
    const juce::Colour fallback (0xff808080);

    EXPECT_EQ (Wyn_LookAndFeel::ownerBaseColour (alone, fallback), fallback);
    EXPECT_EQ (Wyn_LookAndFeel::ownerBaseColour (inWindow, fallback), juce::Colour (0xff224466));

    // Inside the asset manager its base colour wins, also inside a document window.
    Wyn_LookAndFeel::assetManagerBaseColourOf = [&] (const juce::Component& c, juce::Colour& colour)
    {
        colour = juce::Colour (0xff663322);
        return &c == &inWindow;
    };
    EXPECT_EQ (Wyn_LookAndFeel::ownerBaseColour (inWindow, fallback), juce::Colour (0xff663322));
    EXPECT_EQ (Wyn_LookAndFeel::ownerBaseColour (alone, fallback), fallback);
    Wyn_LookAndFeel::assetManagerBaseColourOf = nullptr;
    window.clearContentComponent();
}

TEST (LookAndFeelDrawing, TreeBoxShowsTheClosedOrOpenPictureInTheRow)
{
    TitleSkin skin;
    ASSERT_TRUE (skin.loaded);
    Wyn_LookAndFeel lf (skin.skins.get());

    // A 10 x 20 row: a 7-pixel box ((2 x 10) / 3 = 6, odd made) one pixel in and six down.
    EXPECT_EQ (Wyn_LookAndFeel::treeBoxIn (0, 0, 10, 20), juce::Rectangle<int> (1, 6, 7, 7));

    for (bool open : { false, true })
    {
        juce::Image row (juce::Image::ARGB, 10, 20, true);
        {
            juce::Graphics g (row);
            lf.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 10.0f, 20.0f }, juce::Colours::white, open, false);
        }
        EXPECT_EQ (row.getPixelAt (1, 6), open ? juce::Colours::blue : juce::Colours::red) << open;
        EXPECT_EQ (row.getPixelAt (7, 12), open ? juce::Colours::blue : juce::Colours::red) << open;
        EXPECT_EQ (row.getPixelAt (0, 6).getAlpha(), 0) << open;
        EXPECT_EQ (row.getPixelAt (1, 5).getAlpha(), 0) << open;
        EXPECT_EQ (row.getPixelAt (8, 13).getAlpha(), 0) << open;
    }
}

TEST (LookAndFeelDrawing, ProgressIsFullAtOneAndStripedWhenUnknown)
{
    SkinTestFolder folder;
    SkinManager unloaded (folder.programFolder());
    Wyn_LookAndFeel lf (&unloaded);
    double value = 0.0;
    juce::ProgressBar bar (value);
    bar.setLookAndFeel (&lf);
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);

    // How many pixels of the middle row show the bar rather than the background.
    auto covered = [&] (double progress)
    {
        juce::Image image (juce::Image::ARGB, 100, 12, true);
        {
            juce::Graphics g (image);
            lf.drawProgressBar (g, bar, 100, 12, progress, {});
        }
        int n = 0;
        for (int x = 0; x < 100; ++x)
            n += image.getPixelAt (x, 6) != background ? 1 : 0;
        return n;
    };

    EXPECT_GE (covered (1.0), 96);
    EXPECT_NEAR (covered (0.5), 49, 2);
    EXPECT_EQ (covered (0.0), 0);
    for (double unknown : { -1.0, 1.5 })
    {
        const int n = covered (unknown);
        EXPECT_GT (n, 20) << unknown;
        EXPECT_LT (n, 80) << unknown;
    }
    bar.setLookAndFeel (nullptr);
}

TEST (LookAndFeelDrawing, ButtonGlassOutlineFollowsTheStateAndKeepsItsOpacity)
{
    juce::TextButton button ("b");
    button.setSize (80, 24);
    const juce::Colour grey (0xff8a8a8a);

    struct Case { bool enabled, over, down; float outline; };
    const Case cases[] = { { true, false, false, 0.7f }, { true, true, false, 1.2f }, { true, false, true, 1.2f },
                           { false, false, false, 0.4f }, { false, true, true, 0.4f } };
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        const auto glass = Wyn_LookAndFeel::buttonGlassFor (button, grey, c.over, c.down);
        EXPECT_FLOAT_EQ (glass.outline, c.outline) << c.enabled << c.over << c.down;
        EXPECT_NEAR (glass.colour.getFloatAlpha(), 0.9f, 0.005f) << c.enabled << c.over << c.down;
        EXPECT_FLOAT_EQ (glass.area.getX(), c.outline * 0.5f);
    }

    // A side connected to a neighbour comes within 0.1 of the edge.
    button.setEnabled (true);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    EXPECT_FLOAT_EQ (Wyn_LookAndFeel::buttonGlassFor (button, grey, false, false).area.getX(), 0.1f);
}

TEST (LookAndFeelDrawing, TitleBarButtonsAreGreyGlassSquares)
{
    // 30 x 20: a 16-pixel square (20 x 0.9 - 2) at ((30 - 20) / 2 + 1, 0 + 1).
    EXPECT_EQ (GlassWindowButton::squareFor (30.0f, 20.0f), juce::Rectangle<float> (6.0f, 1.0f, 16.0f, 16.0f));
    EXPECT_EQ (GlassWindowButton::squareFor (20.0f, 30.0f), juce::Rectangle<float> (1.0f, 6.0f, 16.0f, 16.0f));

    SkinTestFolder folder;
    SkinManager unloaded (folder.programFolder());
    Wyn_LookAndFeel lf (&unloaded);
    const std::pair<int, const char*> kinds[] = { { juce::DocumentWindow::closeButton, "close" },
                                                  { juce::DocumentWindow::minimiseButton, "minimise" },
                                                  { juce::DocumentWindow::maximiseButton, "maximise" } };
    for (auto& [kind, name] : kinds)
    {
        std::unique_ptr<juce::Button> button (lf.createDocumentWindowButton (kind));
        ASSERT_NE (dynamic_cast<GlassWindowButton*> (button.get()), nullptr) << name;
        EXPECT_EQ (button->getName(), name);

        // Every one of them grey, the close button too.
        button->setSize (30, 20);
        const auto image = button->createComponentSnapshot (button->getLocalBounds());
        const auto edge = image.getPixelAt (8, 9);
        EXPECT_GT (edge.getAlpha(), 0) << name;
        EXPECT_NEAR (edge.getRed(), edge.getBlue(), 3) << name;
        EXPECT_NEAR (edge.getGreen(), edge.getBlue(), 3) << name;
    }
    EXPECT_EQ (lf.createDocumentWindowButton (8), nullptr);
}

TEST (LookAndFeelDrawing, TabTextStaysClearOfTheCloseButton)
{
    struct Case { int tabWidth, textWidth, iconWidth, x, width; };
    const Case cases[] = {
        { 100, 90, 0, 4, 68 },    // centred at 16 it would end at 84, past the text space's end at 72
        { 200, 50, 0, 75, 50 },   // room enough: centred
        { 100, 20, 20, 30, 40 },  // the icon's room counts with the text
        { 30, 10, 0, 4, -2 },     // narrower than the close button's room: nothing fits
    };
    for (const auto& c : cases)
    {
        const auto span = Wyn_LookAndFeel::placeTabText (c.tabWidth, c.textWidth, c.iconWidth);
        EXPECT_EQ (span.x, c.x) << c.tabWidth << " " << c.textWidth;
        EXPECT_EQ (span.width, c.width) << c.tabWidth << " " << c.textWidth;
    }
}

TEST (LookAndFeelDrawing, BusyStatusTexts)
{
    const std::pair<const char*, bool> cases[] = {
        { "Status : Sending Bank 42%", true }, { "Busy", true }, { "Status : Get Version Info...", true },
        { "GET VERSION", true }, { "Not Connected : -> Check MIDI I/O", false }, { "Status : Not Connected...", false },
        { "", false },
    };
    for (auto& [text, busy] : cases)
        EXPECT_EQ (Wyn_LookAndFeel::isBusyStatus (text), busy) << text;
}

TEST (LookAndFeelDrawing, MainTitleBarShowsTheStatusAndSpinsItsIconWhileBusy)
{
    TitleSkin skin;
    ASSERT_TRUE (skin.loaded);
    Wyn_LookAndFeel lf (skin.skins.get());
    const auto twoPi = juce::MathConstants<double>::twoPi;
    auto turnedBy = [] (double before, double after) { return std::fmod (after - before + 2.0 * juce::MathConstants<double>::twoPi, juce::MathConstants<double>::twoPi); };

    setStatusLineText ("Status : Not Connected...");
    auto before = Wyn_LookAndFeel::getSpinAngle();
    auto bar = paintTitleBar (lf, "Orvo-Edit", true);
    EXPECT_EQ (Wyn_LookAndFeel::getLastTitleBarMessage(), " - Status : Not Connected...");
    EXPECT_EQ (Wyn_LookAndFeel::getSpinAngle(), before);
    // The still icon sits at (2, -2): white from its first column down to its row 17.
    EXPECT_EQ (bar.getPixelAt (2, 17), juce::Colours::white);
    EXPECT_NE (bar.getPixelAt (1, 17), juce::Colours::white);

    setStatusLineText ("Status : Get Version Info...");
    before = Wyn_LookAndFeel::getSpinAngle();
    paintTitleBar (lf, "Orvo-Manage", false);
    EXPECT_EQ (Wyn_LookAndFeel::getLastTitleBarMessage(), "Status : Get Version Info...");
    EXPECT_NEAR (turnedBy (before, Wyn_LookAndFeel::getSpinAngle()), 0.1, 1e-9);

    // Any other window: its own background under the window style, no icon and no status line.
    setStatusLineText ("Status : 50%");
    before = Wyn_LookAndFeel::getSpinAngle();
    bar = paintTitleBar (lf, "Settings", true);
    EXPECT_EQ (Wyn_LookAndFeel::getLastTitleBarMessage(), "Status : Get Version Info...");
    EXPECT_EQ (Wyn_LookAndFeel::getSpinAngle(), before);
    EXPECT_EQ (bar.getPixelAt (2, 17), juce::Colour (0xff336699));

    // Hours of busy paints: the angle stays within one turn and lands where the turns say.
    before = Wyn_LookAndFeel::getSpinAngle();
    for (int i = 0; i < 100000; ++i)
        Wyn_LookAndFeel::advanceSpinAngle();
    const auto angle = Wyn_LookAndFeel::getSpinAngle();
    EXPECT_GE (angle, 0.0);
    EXPECT_LT (angle, twoPi);
    EXPECT_NEAR (angle, std::fmod (before + 100000 * 0.1, twoPi), 1e-6);
    setStatusLineText ({});
}
