// The application settings dialog and its Mouse, Undo/Redo, Auditions and GUI pages.
#include "AppDialogTestSupport.h"
#include "dialogs/ApplicationSettings.h"
#include "dialogs/GUITabComponent.h"
#include "config/AccessibilityColours.h"
#include "widgets/WindowedMagnifierComponentPeer.h"
#include "dialogs/MouseTab.h"
#include "widgets/KestrixKnob.h"
#include "document/GridTestSupport.h"

using ApplicationSettingsTest = AppDialogTest;

TEST_F (ApplicationSettingsTest, OpensOnTheGivenTabInTheSettingsFrame)
{
    juce::Component opener;
    dialogAnswer = 0;
    int shownTab = -1;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        dialogs.add (r);
        if (auto* settings = dynamic_cast<ApplicationSettings*> (r.content))
            shownTab = settings->getTabs().getCurrentTabIndex();
        return 0;
    });

    EXPECT_EQ (ApplicationSettings::show (&opener, &opener), 0);
    EXPECT_EQ (shownTab, 0);
    EXPECT_EQ (ApplicationSettings::show (&opener, &opener, 4), 0);   // the asset manager's Settings button
    EXPECT_EQ (shownTab, 3);

    ASSERT_EQ (dialogs.size(), 2);
    EXPECT_EQ (dialogs[0].title, "Application Settings...");
    EXPECT_EQ (dialogs[0].background, juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (dialogs[0].escapeCloses);
    EXPECT_FALSE (dialogs[0].resizable);
    EXPECT_EQ (dialogs[0].centreAround, &opener);

    ApplicationSettings settings (&opener);
    EXPECT_EQ (settings.getOwnerComponent(), &opener);
    EXPECT_EQ (settings.getTabs().getTabNames(),
               juce::StringArray ({ "Workspace", "Mouse", "Undo/Redo", "Auditions", "GUI" }));
    EXPECT_EQ (settings.getTabs().getTabbedButtonBar().getHeight(), 30);
}

TEST_F (ApplicationSettingsTest, GuiPageOffsetsAndRatesAreWrittenAsTheyChange)
{
    presetDisplayOffset = 0;
    ShowAcutalPresetNumbersInBankFiles = 1;
    guiUpdateRate = 500;   // beyond the slider: shown at its end, kept until moved
    GUITabComponent page;

    EXPECT_EQ (control<juce::Button> (page, "actual").getButtonText(), "Bank File Offset = Actual (e.g. B:128-255)");
    EXPECT_EQ (control<juce::Button> (page, "relative").getButtonText(), "Bank File Offset = Relative (e.g. B:0-127)");
    EXPECT_EQ (control<juce::Slider> (page, "guiRate").getValue(), 100.0);
    EXPECT_EQ (guiUpdateRate.load(), 500);

    click (page, "offset1");
    EXPECT_EQ (presetDisplayOffset.load(), 1);
    EXPECT_FALSE (ticked (page, "offset0"));
    EXPECT_EQ (control<juce::Button> (page, "actual").getButtonText(), "Bank File Offset = Actual (e.g. B:129-256)");
    EXPECT_EQ (control<juce::Button> (page, "relative").getButtonText(), "Bank File Offset = Relative (e.g. B:1-128)");

    click (page, "relative");
    EXPECT_EQ (ShowAcutalPresetNumbersInBankFiles.load(), 0);
    click (page, "relative");   // already chosen: stays
    EXPECT_EQ (ShowAcutalPresetNumbersInBankFiles.load(), 0);
    click (page, "offset0");
    EXPECT_EQ (presetDisplayOffset.load(), 0);

    control<juce::Slider> (page, "guiRate").setValue (37.6, juce::sendNotificationSync);
    control<juce::Slider> (page, "meterRate").setValue (12.0, juce::sendNotificationSync);
    EXPECT_EQ (guiUpdateRate.load(), 38);
    EXPECT_EQ (meterUpdfateRate.load(), 12);
}

namespace
{
    // A window that shows an editor through its magnifier, the settings' opener inside the editor,
    // at the window's width (unscaled) or at a factor of it.
    struct MagnifiedOpener
    {
        explicit MagnifiedOpener (int width, double factor = 1.0)
        {
            editor.addAndMakeVisible (opener);
            window.setContentNonOwned (&magnified, true);
            window.setSize (width, 500);
            magnified.setBaseSize (magnified.getWidth(), magnified.getHeight());
            magnified.setSize (juce::roundToInt (magnified.getWidth() * factor), magnified.getHeight());
        }
        ~MagnifiedOpener()   { window.clearContentComponent(); }

        GUITabComponent& openGuiPage()
        {
            settings = std::make_unique<ApplicationSettings> (&opener);
            settings->selectTab (5);   // a page is inside the dialog only while its tab is shown
            return *dynamic_cast<GUITabComponent*> (settings->getTabs().getTabContentComponent (4));
        }

        juce::ResizableWindow window { "main", false };
        juce::Component editor, opener;
        WindowedMagnifierComponentPeer magnified { &editor, &window, false };
        std::unique_ptr<ApplicationSettings> settings;
    };
}

TEST_F (ApplicationSettingsTest, TheColourFilterWidensAnUnscaledWindowOnceAndResetNarrowsIt)
{
    struct Case { int width, widened; };
    const Case cases[] = { { 1024, 1034 }, { 1000, 1010 }, { 99, 99 } };   // 1 % more, truncated

    for (auto c : cases)
    {
        SCOPED_TRACE (c.width);
        accessibilityAdjustmentsActive = false;
        MagnifiedOpener shown (c.width);
        ASSERT_EQ (shown.window.getWidth(), c.width);
        ASSERT_EQ (shown.magnified.getMagnifier()->getScaleFactor(), 1.0);
        auto& page = shown.openGuiPage();
        auto& window = shown.window;

        control<juce::Slider> (page, "hueSlider").setValue (0.2, juce::sendNotificationSync);
        EXPECT_TRUE (accessibilityAdjustmentsActive.load());
        EXPECT_FLOAT_EQ (accessibilityHueShift.load(), 0.2f);
        EXPECT_EQ (window.getWidth(), c.widened);
        EXPECT_EQ (GUITabComponent::widenedWidth (c.width), c.widened);

        control<juce::Slider> (page, "constrastSlider").setValue (40.0, juce::sendNotificationSync);
        click (page, "invertToggle");
        EXPECT_EQ (window.getWidth(), c.widened);   // once per opening
        EXPECT_TRUE (accessibilityInvertColours.load());

        // Neutral values by hand leave the filter active; only Reset clears it.
        control<juce::Slider> (page, "hueSlider").setValue (0.0, juce::sendNotificationSync);
        control<juce::Slider> (page, "constrastSlider").setValue (0.0, juce::sendNotificationSync);
        click (page, "invertToggle");
        EXPECT_TRUE (accessibilityAdjustmentsActive.load());

        click (page, "resetButton");
        EXPECT_FALSE (accessibilityAdjustmentsActive.load());
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (control<juce::Slider> (page, "saturationSlider").getValue(), 1.0);
    }
}

TEST_F (ApplicationSettingsTest, TheColourFilterLeavesAScaledOrUnmagnifiedWindowAlone)
{
    accessibilityAdjustmentsActive = false;
    {
        MagnifiedOpener shown (800, 1.5);   // the window made wider by hand: the editor is drawn at 1.5
        ASSERT_EQ (shown.magnified.getMagnifier()->getScaleFactor(), 1.5);
        const int width = shown.window.getWidth();
        auto& page = shown.openGuiPage();
        control<juce::Slider> (page, "hueSlider").setValue (0.2, juce::sendNotificationSync);
        EXPECT_EQ (shown.window.getWidth(), width);
        EXPECT_FALSE (page.hasWidenedWindow());
    }

    // An opener outside any magnifier: the values change, no window does.
    accessibilityAdjustmentsActive = false;
    juce::ResizableWindow plain ("plain", false);
    juce::Component plainOpener;
    plain.setContentNonOwned (&plainOpener, false);
    plain.setSize (640, 400);
    ApplicationSettings settings (&plainOpener);
    settings.selectTab (5);
    auto& page = *dynamic_cast<GUITabComponent*> (settings.getTabs().getTabContentComponent (4));
    control<juce::Slider> (page, "hueSlider").setValue (0.3, juce::sendNotificationSync);
    EXPECT_TRUE (accessibilityAdjustmentsActive.load());
    EXPECT_EQ (plain.getWidth(), 640);
    plain.clearContentComponent();
    resetAccessibilityColours();
}

TEST_F (ApplicationSettingsTest, AuditionPageWritesItsCodesAndNeverSwitchesOnAHiddenOption)
{
    OMEditOptionDefault = 2; OMEditOptionCommand = 1; OMEditOptionShift = 3;
    OMAutoAuditionOnKeys = 1; OMAutoAuditionOnReturn = 0;
    OMEditWarnOnSourceChange = 1;
    ApplicationSettings settings (nullptr);
    settings.selectTab (4);
    auto& page = *settings.getTabs().getTabContentComponent (3);

    EXPECT_TRUE (ticked (page, "source"));
    EXPECT_TRUE (enabled (page, "warnSource"));
    EXPECT_EQ (control<juce::Label> (page, "ctrlLabel").getText(), "( Ctrl + Double Click = Edit Via Import )");

    struct Row { const char* click; int editDefault, command, shift; bool warnEnabled; const char* ctrl; };
    const Row rows[] = {
        { "import", 1, 2, 3, false, "( Ctrl + Double Click = Edit From Source )" },
        { "import", 1, 2, 3, false, "( Ctrl + Double Click = Edit From Source )" },   // again: the same codes
        { "source", 2, 1, 3, true,  "( Ctrl + Double Click = Edit Via Import )" },
    };
    for (auto& r : rows)
    {
        SCOPED_TRACE (r.click);
        click (page, r.click);
        EXPECT_EQ (OMEditOptionDefault.load(), r.editDefault);
        EXPECT_EQ (OMEditOptionCommand.load(), r.command);
        EXPECT_EQ (OMEditOptionShift.load(), r.shift);
        EXPECT_EQ (enabled (page, "warnSource"), r.warnEnabled);
        EXPECT_EQ (control<juce::Label> (page, "ctrlLabel").getText(), juce::String (r.ctrl));
        EXPECT_EQ (OMEditWarnOnSourceChange.load(), 1);   // disabling keeps the warning's setting
    }

    // Unticking one of the two key auditions leaves the other off, as it is shown.
    click (page, "keys");
    EXPECT_EQ (OMAutoAuditionOnKeys.load(), 0);
    EXPECT_EQ (OMAutoAuditionOnReturn.load(), 0);
    EXPECT_FALSE (ticked (page, "return"));

    click (page, "keys");
    click (page, "return");   // ticking Enter unticks the arrow keys
    EXPECT_EQ (OMAutoAuditionOnReturn.load(), 1);
    EXPECT_EQ (OMAutoAuditionOnKeys.load(), 0);
    EXPECT_FALSE (ticked (page, "keys"));
    click (page, "return");
    EXPECT_EQ (OMAutoAuditionOnKeys.load(), 0);
    EXPECT_EQ (OMAutoAuditionOnReturn.load(), 0);

    OMEditOptionDefault = 3;   // neither edit action: shown as such, kept until one is chosen
    ApplicationSettings again (nullptr);
    auto& other = *again.getTabs().getTabContentComponent (3);
    EXPECT_FALSE (ticked (other, "import"));
    EXPECT_FALSE (ticked (other, "source"));
    EXPECT_FALSE (enabled (other, "warnSource"));
    EXPECT_EQ (OMEditOptionDefault.load(), 3);
}

using UndoDepthFromTheSettings = GridModelTest;

TEST_F (UndoDepthFromTheSettings, ALowerDepthOnThePageReachesTheGridAtItsNextStep)
{
    gridUndoLevels = 60;
    ApplicationSettings settings (nullptr);
    auto& page = *settings.getTabs().getTabContentComponent (2);
    auto& gridSlider = *dynamic_cast<juce::Slider*> (SettingsPageStyle::findById (page, "gridUndo"));
    EXPECT_EQ (gridSlider.getValue(), 50.0);   // shown at the end, stored unchanged
    EXPECT_EQ (gridUndoLevels.load(), 60);

    gridUndoLevels = 10;
    for (int k = 0; k < 12; ++k)
    {
        graph.makeShunt (blockAt (0, k), false);
        graph.pushUndoState();
    }
    ASSERT_EQ (graph.getNumUndoSnapshots(), 10);

    gridSlider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (gridUndoLevels.load(), 3);
    graph.makeShunt (blockAt (1, 0), false);
    graph.pushUndoState();
    EXPECT_EQ (graph.getNumUndoSnapshots(), 3);

    // The bank-edit slider is bound to nothing.
    auto& bankSlider = *dynamic_cast<juce::Slider*> (SettingsPageStyle::findById (page, "bankUndo"));
    EXPECT_EQ (bankSlider.getValue(), 1.0);
    bankSlider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (gridUndoLevels.load(), 3);
}

TEST_F (ApplicationSettingsTest, MousePageKeepsItsPairsAndTheTestKnobChangesNothing)
{
    mouseCircularMode = 1; mouseOrientation = 7; PSMMouseWheel = 2; OMDnDWithinBankDefualt = 2;
    MouseTab page;
    pump();   // the within-bank box stores its shown value on the first pass
    EXPECT_EQ (OMDnDWithinBankDefualt.load(), 2);

    EXPECT_TRUE (ticked (page, "circular"));
    EXPECT_TRUE (enabled (page, "wrap"));
    for (auto* id : { "horizontal", "vertical", "reverse", "accel" })
        EXPECT_FALSE (enabled (page, id)) << id;
    EXPECT_TRUE (ticked (page, "vertical"));   // any orientation but 1

    struct Step { const char* click; int circular; bool linearTicked; };
    const Step steps[] = { { "circular", 0, true }, { "linear", 0, true }, { "circular", 1, false } };
    for (auto& s : steps)
    {
        SCOPED_TRACE (s.click);
        click (page, s.click);
        EXPECT_EQ (mouseCircularMode.load(), s.circular);
        EXPECT_EQ (ticked (page, "linear"), s.linearTicked);
        EXPECT_EQ (ticked (page, "circular"), ! s.linearTicked);
        EXPECT_EQ (enabled (page, "accel"), s.circular == 0);
    }

    click (page, "wheel");
    EXPECT_EQ (PSMMouseWheel.load(), 0);
    EXPECT_FALSE (enabled (page, "numberOnly"));
    EXPECT_TRUE (ticked (page, "numberOnly"));   // keeps its tick while disabled
    click (page, "wheel");
    EXPECT_EQ (PSMMouseWheel.load(), 2);

    click (page, "warnViews");
    EXPECT_EQ (OMWarnDnDFilesInViews.load(), ticked (page, "warnViews") ? 1 : 0);
    EXPECT_EQ (OMWarnDnDFilesInTrees.load(), ticked (page, "warnTrees") ? 1 : 0);

    control<juce::ComboBox> (page, "withinBank").setSelectedId (3);
    pump();
    EXPECT_EQ (OMDnDWithinBankDefualt.load(), 3);

    // The test knob: percent, parameter 1, bound to no setting.
    auto* knob = page.getTestKnob();
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getUnitText(), juce::String (" %"));   // a knob shows its unit after a blank
    EXPECT_EQ (knob->getParameterId(), 1);
    std::vector<int> before;
   #define ORVO_COPY_INT(key, def, start)   before.push_back (key.load());
    ORVO_SAVED_INT_SETTINGS (ORVO_COPY_INT)
    knob->setValue (80.0, true);
    std::vector<int> after;
    std::swap (before, after);
    ORVO_SAVED_INT_SETTINGS (ORVO_COPY_INT)
   #undef ORVO_COPY_INT
    EXPECT_EQ (before, after);

    OMDnDWithinBankDefualt = 9;   // no such item: nothing shown, nothing stored
    MouseTab other;
    pump();
    EXPECT_EQ (control<juce::ComboBox> (other, "withinBank").getSelectedId(), 0);
    EXPECT_EQ (OMDnDWithinBankDefualt.load(), 9);
}
