// The dialogs that no menu entry or command opens: the editor, GUI and workspace settings, the
// debug dialog (all four known to the utilities menu's handler), the exchange-service account,
// the source SysEx id and the save-as-banks dialogs. Each is built headless and driven through
// its callbacks.
#include "AppDialogTestSupport.h"
#include "DialogTestSupport.h"
#include "dialogs/DebugDialog.h"
#include "dialogs/EditorSettingsDialog.h"
#include "dialogs/GUISettingsDialog.h"
#include "dialogs/KestrixSourceDialog.h"
#include "dialogs/MIDITabComponent.h"
#include "dialogs/OrvoChangeDialog.h"
#include "tools/GUILogger.h"
#include "app/ProgramMenus.h"
#include "dialogs/SaveAsBanksDialog.h"
#include "dialogs/WorkspaceDialog.h"
#include "config/LibraryLocations.h"
#include "document/KestrixFilter.h"
#include "engine/core/engine_state.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"
#include "support/ProtocolTestSupport.h"
#include "platform/SpecialFolders.h"
#include "support/TempFolder.h"
#include <climits>
#include <mutex>

namespace
{
    // A dialog's content inside a modal dialog window of its own, so its closing routine has a
    // window to end; the result it ended with is kept.
    struct DormantDialogHost
    {
        juce::DialogWindow window { "Dialog", juce::Colours::lightgrey, true, false };
        std::shared_ptr<int> ended = std::make_shared<int> (-1);

        explicit DormantDialogHost (juce::Component& content)
        {
            window.setContentNonOwned (&content, true);
            window.enterModalState (false, juce::ModalCallbackFunction::create ([e = ended] (int r) { *e = r; }));
        }

        ~DormantDialogHost()
        {
            if (window.isCurrentlyModal (false))
                window.exitModalState (-1);
            window.clearContentComponent();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        int result() const   { return *ended; }
        bool stillOpen() const   { return window.isCurrentlyModal (false); }
    };

    // Clicks as the user does: the click arrives through the message loop.
    void clickButton (juce::Button& button)
    {
        button.triggerClick();
        deliverQueuedMessages();
    }

    // The log lines written while it exists.
    struct CapturedLog : juce::Logger
    {
        CapturedLog()    { juce::Logger::setCurrentLogger (this); }
        ~CapturedLog() override   { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override   { lines.add (message); }
        juce::StringArray lines;
    };
}

//==================================================================================================
using EditorSettingsDialogTest = AppDialogTest;

TEST_F (EditorSettingsDialogTest, StoresWhatItsControlsShowAndLeavesControllerValuesItCannotShow)
{
    tunerCC = 0;           // unset: sends nothing, shown as nothing
    tempoCC = 200;         // no controller: the box shows nothing and the value stays
    looper1rec = 24;
    looper2rev = 127;
    MIDIBufferSize = 0;    // stored by an older version: shown, then stored back clamped
    autoRecallPreset = 0;
    autoRefreshParams = 1;
    MIDILogEnabled = 0;
    MIDIBufferDelay = 900; // outside the slider: shown clamped, kept until a drag ends

    EditorSettingsDialog dialog;
    pump();   // the boxes' and the editor's notifications arrive once the loop runs

    EXPECT_EQ (dialog.getWidth(), 500);
    EXPECT_EQ (dialog.getHeight(), 400);
    EXPECT_EQ (tunerCC.load(), 0);
    EXPECT_EQ (dialog.findControllerBox ("tunercc")->getSelectedId(), 0);
    EXPECT_EQ (tempoCC.load(), 200);
    EXPECT_EQ (dialog.findControllerBox ("tempocc")->getSelectedId(), 0);
    EXPECT_EQ (looper1rec.load(), 24);
    EXPECT_EQ (dialog.findControllerBox ("looper1rec")->getText(), "24");
    EXPECT_EQ (looper2rev.load(), 127);
    EXPECT_EQ (MIDIBufferSize.load(), 1);
    EXPECT_EQ (dialog.getDelaySlider().getValue(), 500.0);
    EXPECT_EQ (MIDIBufferDelay.load(), 900);
    EXPECT_FALSE (dialog.getAutoRecallToggle().getToggleState());
    EXPECT_TRUE (dialog.getAutoRefreshToggle().getToggleState());

    // The buffer size: every keystroke stores the leading number, kept within what a transfer can cut.
    struct SizeRow { const char* text; int expected; };
    for (auto [text, expected] : { SizeRow { "12abc", 12 }, SizeRow { "abc", 1 }, SizeRow { "-5", 1 }, SizeRow { "0", 1 },
                                   SizeRow { "  300", 300 }, SizeRow { "99999999999", MIDITabComponent::clampBufferSize (INT_MAX) } })
    {
        dialog.getBufferSizeEditor().setText (text, false);
        dialog.textEditorTextChanged (dialog.getBufferSizeEditor());
        EXPECT_EQ (MIDIBufferSize.load(), expected) << text;
        EXPECT_GE (MIDIBufferSize.load(), 1) << text;
    }

    // Controllers: a chosen item is stored; taking the choice away stores nothing.
    dialog.findControllerBox ("looper2once")->setSelectedId (77, juce::sendNotificationSync);
    EXPECT_EQ (looper2once.load(), 77);
    dialog.findControllerBox ("tempocc")->setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (tempoCC.load(), 200);

    // Toggles store 1 or 0 at the click.
    clickButton (dialog.getAutoRecallToggle());
    clickButton (dialog.getAutoRefreshToggle());
    clickButton (dialog.getLogToggle());
    EXPECT_EQ (autoRecallPreset.load(), 1);
    EXPECT_EQ (autoRefreshParams.load(), 0);
    EXPECT_EQ (MIDILogEnabled.load(), 1);

    // Sliders store only when a drag ends, truncated.
    dialog.getRefreshSlider().setValue (123.0, juce::sendNotificationSync);
    EXPECT_NE (MIDIParamRefreshRate.load(), 123);
    dialog.sliderDragEnded (&dialog.getRefreshSlider());
    EXPECT_EQ (MIDIParamRefreshRate.load(), 123);
    dialog.getDelaySlider().setValue (45.0, juce::dontSendNotification);
    dialog.sliderDragEnded (&dialog.getDelaySlider());
    EXPECT_EQ (MIDIBufferDelay.load(), 45);
}

//==================================================================================================
using GUISettingsDialogTest = AppDialogTest;

TEST_F (GUISettingsDialogTest, ModeTogglesEnableTheirControlsAndEachControlStoresItsSetting)
{
    mouseCircularMode = 1;
    mouseCircularModeWrap = 0;
    mouseOrientation = 7;        // neither: shown as vertical, kept until a toggle is clicked
    presetDisplayOffset = 5;     // neither toggle on
    showTooltips = 0;
    gridUndoLevels = 80;         // outside the slider's range: kept until a drag ends

    GUISettingsDialog dialog;
    auto& linear = *dialog.findToggle ("Linear Tracking");
    auto& circular = *dialog.findToggle ("Circular Tracking");
    auto& wrap = *dialog.findToggle ("Wrap at Min/Max Values.");
    auto& horizontal = *dialog.findToggle ("Horizontal Tracking");
    auto& vertical = *dialog.findToggle ("Vertical Tracking");
    auto& acceleration = *dialog.findSlider ("Acceleration:");

    EXPECT_EQ (dialog.getWidth(), 260);
    EXPECT_EQ (dialog.getHeight(), 600);
    EXPECT_TRUE (circular.getToggleState());
    EXPECT_TRUE (wrap.isEnabled());
    EXPECT_FALSE (horizontal.isEnabled());
    EXPECT_FALSE (acceleration.isEnabled());
    EXPECT_TRUE (vertical.getToggleState());
    EXPECT_FALSE (dialog.findToggle ("Display Offset = 1 (eg. 1-128)")->getToggleState());
    EXPECT_FALSE (dialog.findToggle ("Display Offset = 0 (eg. 0-127)")->getToggleState());
    pump();
    EXPECT_EQ (mouseOrientation.load(), 7);
    EXPECT_EQ (gridUndoLevels.load(), 80);

    clickButton (linear);
    EXPECT_EQ (mouseCircularMode.load(), 0);
    EXPECT_FALSE (wrap.isEnabled());
    EXPECT_TRUE (horizontal.isEnabled());
    EXPECT_TRUE (acceleration.isEnabled());
    EXPECT_TRUE (dialog.getAccelerationLabel().isEnabled());

    clickButton (horizontal);
    EXPECT_EQ (mouseOrientation.load(), 1);
    clickButton (vertical);
    EXPECT_EQ (mouseOrientation.load(), 0);

    clickButton (circular);
    EXPECT_EQ (mouseCircularMode.load(), 1);
    EXPECT_TRUE (wrap.isEnabled());
    clickButton (wrap);
    EXPECT_EQ (mouseCircularModeWrap.load(), 1);

    clickButton (*dialog.findToggle ("Display Offset = 1 (eg. 1-128)"));
    EXPECT_EQ (presetDisplayOffset.load(), 1);
    clickButton (*dialog.findToggle ("Display Offset = 0 (eg. 0-127)"));
    EXPECT_EQ (presetDisplayOffset.load(), 0);
    clickButton (*dialog.findToggle ("Show ToolTips"));
    EXPECT_EQ (showTooltips.load(), 1);

    struct SliderRow { const char* name; std::atomic<int>* setting; double value; int expected; };
    for (auto [name, setting, value, expected] : { SliderRow { "Acceleration:", &mouseAccel, 7.0, 7 },
                                                   SliderRow { "GUI Refresh Rate:", &guiUpdateRate, 33.0, 33 },
                                                   SliderRow { "Meter Refresh Rate:", &meterUpdfateRate, 99.0, 99 },
                                                   SliderRow { "Grid Levels Of Undo/Redo:", &gridUndoLevels, 12.0, 12 } })
    {
        auto& slider = *dialog.findSlider (name);
        slider.setValue (value, juce::sendNotificationSync);
        EXPECT_NE (setting->load(), expected) << name << ": stored before the drag ended";
        dialog.sliderDragEnded (&slider);
        EXPECT_EQ (setting->load(), expected) << name;
    }
}

//==================================================================================================
class WorkspaceDialogTest : public AppDialogTest
{
protected:
    TempFolder temp;
    juce::String savedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    juce::String savedConfig = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    int presetResets = 0, libraryReopens = 0;

    void SetUp() override
    {
        AppDialogTest::SetUp();
        setenv ("HOME", temp.child ("home").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", temp.child ("home/.config").getFullPathName().toRawUTF8(), 1);
        LibraryLocations::setLookup ([] (int id)
        {
            return juce::File (WorkspaceFolder::getWorkspaceFolderPath()).getChildFile ("Location" + juce::String (id)).getFullPathName();
        });
    }

    void TearDown() override
    {
        LibraryLocations::setLookup ({});
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        if (savedConfig.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", savedConfig.toRawUTF8(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
        AppDialogTest::TearDown();
    }

    void countResets (WorkspaceDialog& dialog)
    {
        dialog.setResetServices ({ [this] { ++presetResets; }, [this] { ++libraryReopens; } });
    }
};

TEST_F (WorkspaceDialogTest, WithoutAStoredWorkspaceItAdoptsNoFolderAndSaveMakesTheProposedOne)
{
    // The application-data folder an older program fell back on holds the settings here.
    const auto settingsFolder = platform::userApplicationDataFolder().getChildFile ("Corvane Audio");
    ASSERT_TRUE (settingsFolder.getChildFile ("Orvo-Edit").createDirectory());
    ASSERT_TRUE (settingsFolder.getChildFile ("Orvo-Edit/Orvo-Edit.settings").replaceWithText ("<settings/>"));
    defaultWorkspaceFolder.clear();
    defaultPresetFolder.set ("/old/presets");

    WorkspaceDialog dialog;
    countResets (dialog);
    EXPECT_TRUE (dialog.getCurrentWorkspacePath().isEmpty());
    EXPECT_EQ (dialog.getCurrentPathField().getText(), "(NOT SET)");
    EXPECT_FALSE (dialog.getCancelButton().isEnabled());
    EXPECT_FALSE (dialog.getCopyToggle().isEnabled());
    EXPECT_TRUE (dialog.getCopyToggle().getToggleState());
    EXPECT_FALSE (dialog.hasHint());

    const juce::File proposed (dialog.getNewWorkspacePath());
    {
        DormantDialogHost host (dialog);
        dialog.textEditorReturnKeyPressed (dialog.getNewPathField());   // Return in the field saves
        pump();
        EXPECT_EQ (host.result(), 1);
        EXPECT_TRUE (questions.isEmpty());
    }
    EXPECT_EQ (defaultWorkspaceFolder.get(), proposed.getFullPathName());
    EXPECT_TRUE (proposed.getChildFile ("Location5").isDirectory());
    EXPECT_FALSE (proposed.getChildFile ("Orvo-Edit").exists()) << "the settings folder was copied into the workspace";
    EXPECT_TRUE (defaultPresetFolder.isEmpty());
    EXPECT_EQ (presetResets, 1);
    EXPECT_EQ (libraryReopens, 1) << "the libraries stayed on the old workspace";
}

TEST_F (WorkspaceDialogTest, SaveCopiesIntoTheBrowsedFolderAndCancelKeepsTheCurrentOne)
{
    const auto current = temp.child ("current");
    ASSERT_TRUE (current.getChildFile ("Presets").createDirectory());
    ASSERT_TRUE (current.getChildFile ("Presets/mine.syx").replaceWithText ("mine"));
    defaultWorkspaceFolder.set (current.getFullPathName());
    const auto chosen = temp.child ("chosen");
    ASSERT_TRUE (chosen.createDirectory());

    {
        WorkspaceDialog dialog;
        EXPECT_EQ (dialog.getCurrentPathField().getText(), current.getFullPathName());
        EXPECT_TRUE (dialog.hasHint());
        EXPECT_TRUE (dialog.getCancelButton().isEnabled());
        EXPECT_FALSE (dialog.getCopyToggle().isEnabled()) << "same folder: nothing to copy";

        // CANCEL stores the current workspace again and creates nothing.
        DormantDialogHost host (dialog);
        clickButton (dialog.getCancelButton());
        EXPECT_EQ (host.result(), 0);
        EXPECT_EQ (defaultWorkspaceFolder.get(), current.getFullPathName());
    }

    WorkspaceDialog dialog;
    countResets (dialog);
    ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest& request)
    {
        EXPECT_EQ (request.title, WorkspaceDialog::chooserTitle);
        return ModalRunner::FileAnswer { true, chosen };
    });
    clickButton (dialog.getBrowseButton());
    EXPECT_EQ (dialog.getNewPathField().getText(), chosen.getFullPathName());
    EXPECT_TRUE (dialog.getCopyToggle().isEnabled());

    clickButton (dialog.getResetToggle());   // reset off: the source paths stay
    defaultPresetFolder.set ("/kept");
    DormantDialogHost host (dialog);
    clickButton (dialog.getSaveButton());
    EXPECT_EQ (host.result(), 1);
    EXPECT_EQ (defaultWorkspaceFolder.get(), chosen.getFullPathName());
    EXPECT_EQ (chosen.getChildFile ("Presets/mine.syx").loadFileAsString(), "mine");
    EXPECT_EQ (defaultPresetFolder.get(), "/kept");
    EXPECT_EQ (libraryReopens, 0);
}

//==================================================================================================
class DebugDialogTest : public AppDialogTest
{
protected:
    KestrixFilter document;
    float savedCutoff = interp_cutoff;

    void TearDown() override
    {
        interp_cutoff = savedCutoff;
        DebugDialog::testDriveEnabled = false;
        DebugDialog::impulseResponseRequested = false;
        DebugDialog::snapshotRequested = false;
        AppDialogTest::TearDown();
    }

    // Turns a knob as a drag does: the overlay's change reaches the dialog through the knob.
    static void turn (KestrixKnob& knob, double rawPosition)
    {
        knob.getOverlay().setValueByScaleType (rawPosition, true);
        pump();
    }
};

TEST_F (DebugDialogTest, KnobsShowTheDocumentAndWriteItBack)
{
    document.setGainMultipliers (2.5, 4.0);
    interp_cutoff = 0.5f;

    DebugDialog dialog (document);
    EXPECT_NEAR (dialog.getInputKnob().getValue(), 2.5, 1e-6) << "shows the constructor's 3.0, not the document";
    EXPECT_NEAR (dialog.getOutputKnob().getValue(), 4.0, 1e-6);
    EXPECT_NEAR (dialog.getCutoffKnob().getValue(), 0.5, 1e-3);
    EXPECT_DOUBLE_EQ (DebugDialog::cutoffToKnob (0.001), 0.0);
    EXPECT_DOUBLE_EQ (DebugDialog::cutoffToKnob (1.0), 254.0);

    // The gain knobs' raw scale is the multiplier itself.
    turn (dialog.getInputKnob(), 6.0);
    EXPECT_NEAR (document.getInputGainMultiplier(), 6.0, 1e-6);
    EXPECT_NEAR (document.getOutputGainMultiplier(), 4.0, 1e-6);
    turn (dialog.getOutputKnob(), 1.5);
    EXPECT_NEAR (document.getOutputGainMultiplier(), 1.5, 1e-6);
    EXPECT_NEAR (document.getInputGainMultiplier(), 6.0, 1e-6);

    // The cutoff is written with the audio held off, which is released again afterwards; a
    // document already held off stays so.
    turn (dialog.getCutoffKnob(), DebugDialog::cutoffToKnob (0.25));
    EXPECT_NEAR (interp_cutoff, 0.25f, 1e-3f);
    EXPECT_FALSE (document.isSuspended());
    document.suspendProcessing (true);
    turn (dialog.getCutoffKnob(), 254.0);
    EXPECT_FLOAT_EQ (interp_cutoff, 1.0f);
    EXPECT_TRUE (document.isSuspended());
    document.suspendProcessing (false);
}

TEST_F (DebugDialogTest, ButtonsOnlyRaiseTheirFlagsAndOkClosesWithOne)
{
    DebugDialog dialog (document);
    clickButton (dialog.getSnapshotButton());
    EXPECT_TRUE (DebugDialog::snapshotRequested.load());
    EXPECT_FALSE (DebugDialog::impulseResponseRequested.load());
    clickButton (dialog.getImpulseButton());
    EXPECT_TRUE (DebugDialog::impulseResponseRequested.load());
    clickButton (dialog.getTestDriveToggle());
    EXPECT_TRUE (DebugDialog::testDriveEnabled.load());

    DormantDialogHost host (dialog);
    clickButton (dialog.getOkButton());
    EXPECT_EQ (host.result(), 1);
}

//==================================================================================================
class OrvoChangeDialogTest : public AppDialogTest
{
protected:
    std::mutex requestLock;
    juce::StringArray requests;
    juce::String serviceAnswer;

    void SetUp() override
    {
        AppDialogTest::SetUp();
        OrvoChangeDialog::setTransport ([this] (const juce::URL& request)
        {
            const std::lock_guard<std::mutex> hold (requestLock);
            requests.add (request.toString (true));
            return serviceAnswer;
        });
    }

    void TearDown() override
    {
        OrvoChangeDialog::setTransport ({});
        AppDialogTest::TearDown();
    }

    static void fill (OrvoChangeDialog& dialog, const juce::String& url, const juce::String& user, const juce::String& password)
    {
        dialog.getUrlField().setText (url, false);
        dialog.getUserField().setText (user, false);
        dialog.getPasswordField().setText (password, false);
        dialog.textEditorTextChanged (dialog.getPasswordField());
    }

    // The answer comes back on the message thread: waits for its box, generously bounded.
    void waitForAnswer()
    {
        for (int i = 0; i < 1000 && questions.isEmpty(); ++i)
            pump (10);
    }
};

TEST_F (OrvoChangeDialogTest, TheButtonNeedsShortPlainEntries)
{
    OrvoChangeDialog dialog;
    EXPECT_FALSE (dialog.getLoginButton().isEnabled());

    struct Row { juce::String user, password; bool enabled; };
    const Row rows[] = { { juce::String::repeatedString ("u", 31), "secret", true },
                         { juce::String::repeatedString ("u", 32), "secret", false },
                         { "bob", juce::String::repeatedString ("p", 31), true },
                         { "bob", juce::String::repeatedString ("p", 32), false },
                         { "bob", "se,cret", false },
                         { "bob", "se'cret", false },
                         { "bob", "se\"cret", false },
                         { "", "secret", false },
                         { "bob", "", false },
                         { "b o~b", "!@#$%^&*()_+-=`{}|[]\\;:<>?./", true } };
    for (auto& row : rows)
    {
        fill (dialog, "https://svc.example/", row.user, row.password);
        EXPECT_EQ (dialog.getLoginButton().isEnabled(), row.enabled) << row.user << " / " << row.password;
    }

    // Return does nothing while the button is disabled.
    fill (dialog, "https://svc.example/", "bob", "bad,password");
    dialog.textEditorReturnKeyPressed (dialog.getPasswordField());
    pump();
    EXPECT_TRUE (questions.isEmpty());
    EXPECT_TRUE (requests.isEmpty());
}

TEST_F (OrvoChangeDialogTest, AnswersAreJudgedByTheirMarkers)
{
    struct Row { const char* answer; bool success; const char* message; };
    const Row rows[] = { { "Error: no such user\n", false, "Server Says : Error: no such user" },
                         { "Success: made\nError: but not stored\n", false, "Server Says : Error: but not stored" },
                         { "<p>Success: welcome back\r\n", true, "Server Says : Success: welcome back" },
                         { "Success: no line break", true, "Server Says : Success: no line break" },
                         { "", false, OrvoChangeDialog::noResponse },
                         { "500 Internal Server Error", false, OrvoChangeDialog::noResponse } };
    for (auto& row : rows)
    {
        const auto verdict = OrvoChangeDialog::judgeAnswer (row.answer);
        EXPECT_EQ (verdict.success, row.success) << row.answer;
        EXPECT_EQ (verdict.message, juce::String (row.message)) << row.answer;
        EXPECT_EQ (verdict.title, juce::String (row.success ? "Login ok..." : "Login error...")) << row.answer;
    }
    EXPECT_EQ (OrvoChangeDialog::judgeAnswer ("Success: " + juce::String::repeatedString ("x", 900)).message.length(),
               juce::String ("Server Says : ").length() + 512);
}

TEST_F (OrvoChangeDialogTest, TheRequestCarriesTheDigestNeverThePassword)
{
    EXPECT_EQ (OrvoChangeDialog::passwordDigest ("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ (OrvoChangeDialog::passwordDigest (juce::String::fromUTF8 ("p\xc3\xa4ssw\xc3\xb6rd")), "12841e4ba5e37d2fbfc78458c6714ade");

    CapturedLog log;
    OrvoChangeDialog dialog;
    serviceAnswer = "Success: hello bob\n";
    fill (dialog, "https://svc.example/api/", "bob", "Secret#42");
    DormantDialogHost host (dialog);
    dialog.textEditorReturnKeyPressed (dialog.getPasswordField());
    waitForAnswer();

    ASSERT_EQ (requests.size(), 1);
    const juce::URL sent (requests[0]);
    EXPECT_TRUE (requests[0].startsWith ("https://svc.example/api/add_user.cgi?")) << requests[0];
    EXPECT_EQ (sent.getParameterNames(), juce::StringArray ({ "user", "pass" }));
    EXPECT_EQ (sent.getParameterValues()[0], "bob");
    EXPECT_EQ (sent.getParameterValues()[1], OrvoChangeDialog::passwordDigest ("Secret#42"));
    EXPECT_FALSE (requests[0].contains ("Secret")) << requests[0];
    EXPECT_FALSE (log.lines.joinIntoString ("\n").contains ("Secret"));

    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0].title, "Login ok...");
    EXPECT_EQ (questions[0].message, "Server Says : Success: hello bob");
    EXPECT_EQ (host.result(), 1);
}

TEST_F (OrvoChangeDialogTest, NothingIsSentWithoutHttps)
{
    CapturedLog log;
    auto* guiLog = GUILogger::getInstance();
    guiLog->setDisabled (false);
    guiLog->takePendingText();
    OrvoChangeDialog dialog;
    fill (dialog, "http://svc.example/api/", "bob", "Secret42");
    DormantDialogHost host (dialog);
    clickButton (dialog.getLoginButton());

    EXPECT_TRUE (requests.isEmpty());
    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0].message, OrvoChangeDialog::noResponse);
    EXPECT_EQ (questions[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (host.stillOpen());
    const auto guiText = guiLog->takePendingText();
    guiLog->setDisabled (true);
    EXPECT_TRUE (guiText.contains ("Orvo-Change: nothing was sent, the service's address is not an HTTPS address.")) << guiText;
    EXPECT_FALSE (guiText.contains ("Secret"));
    EXPECT_FALSE (log.lines.joinIntoString ("\n").contains ("Secret"));
}

TEST_F (OrvoChangeDialogTest, WhyNothingWasSentWaitsForTheGuiLogWhileItIsClosed)
{
    // The log window closed (its logger off): the reason is kept for when it opens.
    auto* guiLog = GUILogger::getInstance();
    guiLog->setDisabled (true);
    guiLog->takePendingText();
    OrvoChangeDialog dialog;
    fill (dialog, "http://svc.example/api/", "bob", "Secret42");
    DormantDialogHost host (dialog);
    clickButton (dialog.getLoginButton());

    ASSERT_EQ (questions.size(), 1);
    EXPECT_TRUE (guiLog->isDisabled());
    const auto guiText = guiLog->takePendingText();
    EXPECT_TRUE (guiText.contains ("Orvo-Change: nothing was sent, the service's address is not an HTTPS address.")) << guiText;
    EXPECT_FALSE (guiText.contains ("Secret"));
}

//==================================================================================================
namespace
{
    // The Quartz protocol, with every version query it is asked for noted.
    struct QueryNotingProtocol : KestrixMIDIProtocol2
    {
        using KestrixMIDIProtocol2::KestrixMIDIProtocol2;
        void queryVersion (int sysexId, int model) override
        {
            askedIds.push_back (sysexId);
            KestrixMIDIProtocol2::queryVersion (sysexId, model);
        }
        std::vector<int> askedIds;
    };
}

class KestrixSourceDialogTest : public AppDialogTest
{
protected:
    ProtocolSettingsScope protocolSettings;
    ProtocolLink<QueryNotingProtocol, QuartzDevicePeer> link;
};

TEST_F (KestrixSourceDialogTest, AsksEachChosenIdAndRefusesIdsBeyond127)
{
    link.peer.silent = true;
    KestrixSourceDialog dialog (5, link.protocol.get());
    EXPECT_EQ (dialog.getAnswerText(), KestrixSourceDialog::noSource);
    pump();
    EXPECT_EQ (link.protocol->askedIds, std::vector<int> ({ 5 }));

    typeInto (dialog.getIdBox(), "200");
    EXPECT_EQ (dialog.getSelectedId(), 5);
    EXPECT_EQ (dialog.getIdBox().getText(), "5");
    typeInto (dialog.getIdBox(), "12x");
    typeInto (dialog.getIdBox(), "127");
    EXPECT_EQ (dialog.getSelectedId(), 127);
    chooseItem (dialog.getIdBox(), "0");
    EXPECT_EQ (link.protocol->askedIds, std::vector<int> ({ 5, 127, 0 })) << "only ids 0 to 127 go out";

    // Replies: a processor for the selected id is named; another id's reply changes nothing; a
    // reply without a model means no source, whatever the id.
    struct Row { KestrixVersionInfo reply; const char* expected; };
    const Row rows[] = { { { 0, 3, 10, 2 }, "Kestrix : Quartz : 10.02 : ID = 0" },
                         { { 9, 1, 7, 14 }, "Kestrix : Quartz : 10.02 : ID = 0" },
                         { { 9, -1, -1, -1 }, KestrixSourceDialog::noSource },
                         { { 0, 0, 7, 10 }, "Kestrix : Basalt : 7.10 : ID = 0" } };
    for (auto& row : rows)
    {
        dialog.showReply (row.reply);
        EXPECT_EQ (dialog.getAnswerText(), juce::String (row.expected)) << row.reply.sysexId << " " << row.reply.model;
    }

    DormantDialogHost host (dialog);
    clickButton (dialog.getOkButton());
    EXPECT_EQ (host.result(), 1);
}

//==================================================================================================
using SaveAsBanksDialogTest = AppDialogTest;

TEST_F (SaveAsBanksDialogTest, ReturnsTheBankFlagsAndHandsThePathsBack)
{
    TempFolder temp;
    defaultWorkspaceFolder.set (temp.get().getFullPathName());
    const auto banks = temp.child ("Banks");
    juce::String a, b, c;

    {
        SaveAsBanksDialog dialog ("banks", true, &a, &b, &c);
        EXPECT_TRUE (dialog.hasWarning());
        EXPECT_EQ (dialog.getBankFlags(), 0);
        DormantDialogHost host (dialog);
        clickButton (dialog.getSaveButton());
        EXPECT_EQ (host.result(), 7);
        EXPECT_EQ (a, banks.getChildFile ("Custom_A.syx").getFullPathName());
        EXPECT_EQ (c, banks.getChildFile ("Custom_C.syx").getFullPathName());
    }
    {
        SaveAsBanksDialog dialog ("banks", false, &a, &b, &c);
        EXPECT_FALSE (dialog.hasWarning());
        clickButton (dialog.getBankToggle (1));
        EXPECT_FALSE (dialog.getFileField (1).isEnabled());
        EXPECT_FALSE (dialog.getBrowseButton (1).isEnabled());
        EXPECT_TRUE (dialog.getBrowseButton (2).isEnabled());

        // A chooser closed without a choice leaves the field; a chosen file replaces it.
        const auto mine = temp.child ("mine.syx");
        juce::StringArray titles;
        bool choose = false;
        ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest& r)
        {
            titles.add (r.title);
            return ModalRunner::FileAnswer { choose, mine };
        });
        clickButton (dialog.getBrowseButton (2));
        EXPECT_EQ (dialog.getFileField (2).getText(), banks.getChildFile ("Custom_C.syx").getFullPathName());
        choose = true;
        clickButton (dialog.getBrowseButton (2));
        EXPECT_EQ (titles, juce::StringArray ({ "Select Bank File To Save As For Bank C...", "Select Bank File To Save As For Bank C..." }));

        DormantDialogHost host (dialog);
        clickButton (dialog.getSaveButton());
        EXPECT_EQ (host.result(), 5);
        EXPECT_EQ (c, mine.getFullPathName());
    }
    {
        SaveAsBanksDialog dialog ("banks", false, &a, &b, &c);
        dialog.getFileField (0).setText ("/edited/A.syx", false);
        DormantDialogHost host (dialog);
        clickButton (dialog.getCancelButton());
        EXPECT_EQ (host.result(), 0);
        EXPECT_EQ (a, "/edited/A.syx") << "CANCEL still hands the paths back";
    }
}

//==================================================================================================
using UnreachableUtilitiesTest = AppDialogTest;

TEST_F (UnreachableUtilitiesTest, TheHandlerShowsEachDialogForTheResultsNoEntryOffers)
{
    juce::Component strip;
    juce::TextButton button;
    strip.addAndMakeVisible (button);
    juce::StringArray shown;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        juce::String kind = dynamic_cast<EditorSettingsDialog*> (r.content) != nullptr ? "editor"
                          : dynamic_cast<GUISettingsDialog*> (r.content) != nullptr    ? "gui"
                          : dynamic_cast<WorkspaceDialog*> (r.content) != nullptr      ? "workspace"
                                                                                       : "other";
        shown.add (r.title + " " + kind + (r.background == juce::Colour (0xffd3d3d3) && r.escapeCloses && ! r.resizable ? "" : " (frame)"));
        return 0;
    });

    for (int result : { ProgramMenus::editorSettings, ProgramMenus::guiSettings, ProgramMenus::workspaceSettings })
        ProgramMenus::performUtilitiesItem (result, button, {});
    // Without an editor around the button there is no document to debug: nothing is shown.
    ProgramMenus::performUtilitiesItem (ProgramMenus::debugDialog, button, {});

    EXPECT_EQ (shown, juce::StringArray ({ "Editor Settings... editor", "GUI Settings... gui", "Workspace Settings... workspace" }));
}
