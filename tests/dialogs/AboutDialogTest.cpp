// The About box: its version lines, its picture and its scrolling credits.
#include "AppDialogTestSupport.h"
#include "dialogs/AboutDialog.h"
#include "config/SkinManager.h"
#include "device/protocol/KestrixProtocolRecords.h"

TEST (AboutDialog, FirmwareLineForEveryConnection)
{
    struct Case { int model, version, revision; const char* line; };
    const Case cases[] = {
        { -1, -1, -1, "(Offline)" },
        { 3, 10, 2, "Kestrix Quartz 10.02" },
        { 3, 10, 12, "Kestrix Quartz 10.12" },
        { 0, 0, 5, "Kestrix Basalt 0.05" },
        { 7, 10, 2, "Kestrix Unknown 10.02" },
    };
    for (auto c : cases)
    {
        KestrixVersionInfo device;
        device.model = c.model;
        device.version = c.version;
        device.revision = c.revision;
        EXPECT_EQ (AboutInfo::firmwareLine (device), juce::String (c.line));
    }
}

TEST (AboutDialog, LinesCarryTheirPrefixesAndTheCreditsScrollInALoop)
{
    AboutInfo info;
    info.software = AboutInfo::softwareVersion();
    info.firmware = "(Offline)";
    info.configuration = "Quartz : 1.2.3";
    info.skin = "Obsidian : 1.0";
    AboutDialog dialog (info);

    EXPECT_EQ (dialog.getWidth(), 314);
    EXPECT_EQ (dialog.getHeight(), 412);
    EXPECT_EQ (dialog.getLine (0), "SOFTWARE : 1.0.196");
    EXPECT_EQ (dialog.getLine (1), "FIRMWARE : (Offline)");
    EXPECT_EQ (dialog.getLine (2), "CONFIG : Quartz : 1.2.3");
    EXPECT_EQ (dialog.getLine (3), "SKIN : Obsidian : 1.0");

    EXPECT_EQ (dialog.getCreditsOffset(), 0);
    for (int i = 0; i < 440; ++i)
        dialog.timerCallback();
    EXPECT_EQ (dialog.getCreditsOffset(), -440);
    dialog.timerCallback();
    EXPECT_EQ (dialog.getCreditsOffset(), 100);   // once past the top, again from below the area
    dialog.timerCallback();
    EXPECT_EQ (dialog.getCreditsOffset(), 99);
    EXPECT_TRUE (juce::String (AboutDialog::creditsText).startsWith ("\n\n\nALPHA/BETA TEAM:\n\n"));
}

using AboutPictureTest = AppDialogTest;   // puts the skin choice back

TEST_F (AboutPictureTest, ShowsTheSkinsPictureOrTheMissingImage)
{
    // No skin with an "about.png": the missing-image picture stands in.
    SkinManager::deleteInstance();
    juce::ImageCache::releaseUnusedImages();
    juce::Image missing (juce::Image::ARGB, 4, 4, true);
    juce::ImageCache::addImageToCache (missing, juce::String (SkinManager::missingImageName).hashCode64());
    {
        AboutDialog dialog (AboutInfo {});
        EXPECT_EQ (dialog.getPicture().getWidth(), 4);
    }

    // The shipped skin draws its own, the size of the box.
    auto* skins = SkinManager::getInstance();
    ASSERT_NE (skins, nullptr);
    ASSERT_TRUE (skins->loadDefaultSkin());
    {
        AboutDialog dialog (AboutInfo::gather());
        EXPECT_EQ (dialog.getPicture().getWidth(), 314);
        EXPECT_EQ (dialog.getPicture().getHeight(), 412);
        EXPECT_TRUE (dialog.getLine (3).startsWith ("SKIN : Obsidian : "));
    }
    SkinManager::deleteInstance();
}
