// The docking tabs drawn by the program's look-and-feel in the skin's tab style, and by the
// framework under any other look-and-feel.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "mdi/MDITabbedComponent.h"
#include "skin/SkinTestFolder.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

TEST (MDITabs, TabsAreDrawnInTheSkinsTabStyle)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    SkinTestFolder folder;
    const auto file = folder.addSectionsSkin ("Tabs", {}, {});
    // The front tab solid green, the others solid red.
    SkinTestFolder::writeText (file.getSiblingFile ("OM.sorvy"),
                               "<OMSKIN skin=\"om.zip\"><TITLEBARS><TITLEBAR name=\"T\" font=\"face.stf\" fontSize=\"12\""
                               " gradientActive=\"FF00FF00,0,0,FF00FF00,0,30\" gradientInactive=\"FFFF0000,0,0,FFFF0000,0,30\"/>"
                               "</TITLEBARS><VIEWS><VIEW name=\"DEFAULT\" tab=\"T\"><TITLEBAR titlebar=\"T\" tab=\"T\"/></VIEW>"
                               "</VIEWS></OMSKIN>");
    OMViewsPersistent = 0;
    SkinManager skins (folder.programFolder());
    defaultSkinFile.set ("Tabs/Tabs.sorvy");
    ASSERT_TRUE (skins.loadDefaultSkin());
    ModalRunner::setAnswerer ({});

    Wyn_LookAndFeel lf (&skins);
    juce::OwnedArray<juce::Component> contents;
    MDITabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setLookAndFeel (&lf);
    tabs.setSize (600, 200);
    for (auto name : { "A", "B" })
        tabs.addTab (name, juce::Colours::grey, contents.add (new juce::Component (name)), false);
    tabs.setCurrentTabIndex (1);

    auto& bar = tabs.getTabbedButtonBar();
    auto pixelOf = [&] (int index)
    {
        auto* button = bar.getTabButton (index);
        const auto image = button->createComponentSnapshot (button->getLocalBounds());
        const auto area = button->getActiveArea();
        return image.getPixelAt (area.getX() + 2, area.getCentreY());
    };
    EXPECT_EQ (pixelOf (1), juce::Colour (0xff00ff00));
    EXPECT_EQ (pixelOf (0), juce::Colour (0xffff0000));

    // Under another look-and-feel the framework draws the tab, in none of the skin's colours.
    tabs.setLookAndFeel (nullptr);
    EXPECT_NE (pixelOf (1), juce::Colour (0xff00ff00));
}
