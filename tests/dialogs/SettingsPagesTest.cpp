#include "dialogs/DialogTestSupport.h"
#include "dialogs/AudioTabComponent.h"
#include "dialogs/CTRLTabComponent.h"
#include "dialogs/PedalTabComponent.h"
#include "dialogs/PollingTabComponent.h"
#include "device/ports/InternalClockDeviceType.h"
#include "device/ports/TimerThread.h"

//==============================================================================
using MergeTab = DialogMidiLink;

TEST_F (MergeTab, ControllerPortsOpenUnderItsIdAndTheSwitchesFollowThem)
{
    deviceManager->setMidiInputEnabled ("Quartz MIDI In", true, kestrixDeviceID);
    deviceManager->setMidiOutputEnabled ("Quartz MIDI Out", true, kestrixDeviceID);
    listenForPCs = 1;
    PedalTabComponent page (*deviceManager);

    // The processor's ports are shown in the merge boxes and greyed in the controller's.
    EXPECT_EQ (page.getMergeInputBox().getText(), "Quartz MIDI In");
    EXPECT_EQ (page.getMergeOutputBox().getText(), "Quartz MIDI Out");
    EXPECT_FALSE (isItemEnabled (page.getInputBox(), "Quartz MIDI In"));
    EXPECT_FALSE (page.getEchoToOutput().isEnabled());
    EXPECT_FALSE (page.getProgramChanges().isEnabled());
    EXPECT_TRUE (page.getProgramChanges().getToggleState()) << "greyed, but still on";
    EXPECT_FALSE (page.getEchoToInput().isEnabled());

    chooseItem (page.getInputBox(), "Pedal In");
    chooseItem (page.getOutputBox(), "Pedal Out");
    EXPECT_TRUE (deviceManager->isMidiInputEnabledForDevice ("Pedal In", pedalDeviceID));
    EXPECT_TRUE (deviceManager->isMidiOutputEnabledForDevice ("Pedal Out", pedalDeviceID));
    pumpMessages (30);
    EXPECT_TRUE (page.getEchoToOutput().isEnabled());
    EXPECT_TRUE (page.getControlChanges().isEnabled());
    EXPECT_TRUE (page.getEchoToInput().isEnabled());
    EXPECT_FALSE (isItemEnabled (page.getMergeInputBox(), "Pedal In")) << "the controller's";

    // Choosing in a merge box changes no port.
    chooseItem (page.getMergeOutputBox(), "Loop Out");
    EXPECT_FALSE (deviceManager->isMidiOutputEnabled ("Loop Out"));
    EXPECT_TRUE (deviceManager->isMidiOutputEnabledForDevice ("Quartz MIDI Out", kestrixDeviceID));

    struct Row { juce::ToggleButton& toggle; std::atomic<int>& setting; };
    for (auto row : { Row { page.getEchoToOutput(), mergeOutputDevice }, Row { page.getEchoToInput(), mergeInputDevice },
                      Row { page.getProgramChanges(), listenForPCs }, Row { page.getControlChanges(), listenForCCs } })
    {
        const int before = row.setting.load();
        row.toggle.setToggleState (before == 0, juce::sendNotificationSync);
        EXPECT_EQ (row.setting.load(), before == 0 ? 1 : 0) << row.toggle.getButtonText();
    }
}

TEST_F (MergeTab, ChannelIsTakenFromTheChoiceOrTheTypedNumberWithin1To16)
{
    defaultPedalMIDIChan = 4;
    PedalTabComponent page (*deviceManager);
    pumpMessages (30);
    EXPECT_EQ (defaultPedalMIDIChan.load(), 4);
    auto& box = page.getChannelBox();

    struct Row { const char* what; std::function<void()> act; int stored; const char* shown; };
    const Row rows[] {
        { "chosen 9", [&] { chooseItem (box, "9"); }, 9, "9" },
        { "typed 12", [&] { typeInto (box, "12"); }, 12, "12" },
        { "typed 40", [&] { typeInto (box, "40"); }, 16, "16" },
        { "typed 0", [&] { typeInto (box, "0"); }, 1, "1" },
        { "typed 7x", [&] { typeInto (box, " 7x"); }, 7, "7" },
        { "typed text", [&] { typeInto (box, "abc"); }, 7, "7" },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.act();
        EXPECT_EQ (defaultPedalMIDIChan.load(), row.stored);
        EXPECT_EQ (box.getText(), row.shown);
    }
}

//==============================================================================
namespace
{
struct PagesWithSettings : ::testing::Test
{
    SavedIntSettings saved;
};

using PollTab = PagesWithSettings;
using CtrlTab = PagesWithSettings;
}

TEST_F (PollTab, TogglesWriteTheirSettingsAndTheModelAndMasterSwitchGreyTheRest)
{
    DefaultProfile = 0;
    ParamPolling = 1;
    {
        PollingTabComponent page;
        using T = PollingTabComponent;
        for (auto t : { T::enable, T::usbOnly, T::syncCpu, T::userCabNames, T::onPlace, T::onSelect, T::onModelChange,
                        T::onParameterChange })
            EXPECT_FALSE (page.getToggle (t).isEnabled()) << page.getToggle (t).getButtonText();
        EXPECT_TRUE (page.getToggle (T::syncTempoPulse).isEnabled());
        EXPECT_TRUE (page.getToggle (T::syncTempoInterval).isEnabled());
        EXPECT_FALSE (page.getRateSlider().isEnabled());
        EXPECT_TRUE (page.getToggle (T::enable).getToggleState()) << "greyed, showing the stored value";
    }

    DefaultProfile = 3;
    ParamPolling = 1;
    ParamPollingPlaceEffect = 1;
    ParamPollingSelectEffect = 1;
    ParamPollingModelSelect = 1;
    ParamPollingParamChange = 1;
    {
        PollingTabComponent page;
        using T = PollingTabComponent;
        struct Row { T::Toggle toggle; std::atomic<int>& setting; };
        for (auto row : { Row { T::enable, ParamPolling }, Row { T::usbOnly, ParamPollingUSB }, Row { T::syncCpu, syncCPU },
                          Row { T::syncTempoPulse, syncTempoTime }, Row { T::syncTempoInterval, syncTempoInterval },
                          Row { T::userCabNames, pollUserCabNames }, Row { T::onPlace, ParamPollingPlaceEffect },
                          Row { T::onSelect, ParamPollingSelectEffect }, Row { T::onModelChange, ParamPollingModelSelect },
                          Row { T::onParameterChange, ParamPollingParamChange } })
        {
            auto& toggle = page.getToggle (row.toggle);
            SCOPED_TRACE (toggle.getButtonText());
            EXPECT_TRUE (toggle.isEnabled());
            const int before = row.setting.load();
            toggle.setToggleState (before == 0, juce::sendNotificationSync);
            EXPECT_EQ (row.setting.load(), before == 0 ? 1 : 0);
            toggle.setToggleState (before != 0, juce::sendNotificationSync);
            EXPECT_EQ (row.setting.load(), before);
        }

        // A parent switched off greys its dependant, which keeps its tick until the dialog closes.
        page.getToggle (T::onPlace).setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (page.getToggle (T::onSelect).isEnabled());
        EXPECT_EQ (ParamPollingSelectEffect.load(), 1);

        page.getRateSlider().setValue (250.0, juce::sendNotificationSync);
        EXPECT_EQ (ParamPollingRate.load(), 250);
        EXPECT_EQ (ParamPollingRateParams.load(), 250);

        page.getToggle (T::enable).setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (page.getToggle (T::usbOnly).isEnabled());
        EXPECT_FALSE (page.getRateSlider().isEnabled());
        EXPECT_FALSE (page.getRateLabel().isEnabled());
        EXPECT_TRUE (page.getToggle (T::syncCpu).isEnabled());
    }
    EXPECT_EQ (ParamPollingSelectEffect.load(), 0) << "dropped as the dialog closed";
    EXPECT_EQ (ParamPollingParamChange.load(), 1);
}

TEST_F (PollTab, StoredRatesAreShownWithinTheSliderAndStoredBackOnlyWhenClamped)
{
    struct Row { int stored; int storedParams; double shown; int rateAfter; int paramsAfter; };
    for (auto row : { Row { 1, 77, 1.0, 1, 77 }, Row { 900, 77, 500.0, 500, 500 }, Row { 0, 77, 1.0, 0, 77 },
                      Row { 120, 77, 120.0, 120, 120 } })
    {
        SCOPED_TRACE (row.stored);
        ParamPollingRate = row.stored;
        ParamPollingRateParams = row.storedParams;
        PollingTabComponent page;
        pumpMessages (30);
        EXPECT_EQ (page.getRateSlider().getValue(), row.shown);
        EXPECT_EQ (ParamPollingRate.load(), row.rateAfter);
        EXPECT_EQ (ParamPollingRateParams.load(), row.paramsAfter);
    }
}

TEST_F (CtrlTab, RowsWriteTheSettingsOfTheModelsGeneration)
{
    struct Row { int model; const char* box; std::atomic<int>& setting; std::atomic<int>& untouched; };
    for (auto row : { Row { 3, "looper1Stack", looperdub, looper1dub }, Row { 0, "looper1Stack", looper1dub, looperdub },
                      Row { 1, "looper2Stack", looper2dub, looper1dub }, Row { 3, "tempoCC", tempoCC, tunerCC },
                      Row { 0, "tunerCC", tunerCC, tempoCC } })
    {
        SCOPED_TRACE (juce::String (row.model) + " " + row.box);
        DefaultProfile = row.model;
        looperdub = 31;
        looper1dub = 27;
        looper2dub = 32;
        tempoCC = 14;
        tunerCC = 15;
        const int untouched = row.untouched.load();
        CTRLTabComponent page;
        pumpMessages (30);
        EXPECT_EQ (page.getNumBoxes(), row.model == 3 ? 7 : 12);
        auto* box = page.findBox (row.box);
        ASSERT_NE (box, nullptr);
        chooseItem (*box, "40");
        EXPECT_EQ (row.setting.load(), 40);
        EXPECT_EQ (row.untouched.load(), untouched);
    }
}

TEST_F (CtrlTab, ValuesTheBoxesCannotShowAreKeptAndTypedTextMustNameAController)
{
    DefaultProfile = 3;
    tempoCC = 0;
    tunerCC = 200;
    looperrec = -4;
    looperplay = 12;
    CTRLTabComponent page;
    pumpMessages (30);
    EXPECT_EQ (tempoCC.load(), 0) << "0 stays: nothing is sent";
    EXPECT_EQ (tunerCC.load(), 200);
    EXPECT_EQ (looperrec.load(), -4);
    EXPECT_EQ (page.findBox ("tunerCC")->getText(), "");
    EXPECT_EQ (page.findBox ("looper1Play")->getText(), "12");

    auto& play = *page.findBox ("looper1Play");
    struct Row { const char* typed; int stored; const char* shown; };
    for (auto row : { Row { "64", 64, "64" }, Row { "0", 64, "64" }, Row { "128", 64, "64" }, Row { "x", 64, "64" },
                      Row { "127", 127, "127" } })
    {
        SCOPED_TRACE (row.typed);
        typeInto (play, row.typed);
        EXPECT_EQ (looperplay.load(), row.stored);
        EXPECT_EQ (play.getText(), row.shown);
    }

    EXPECT_FALSE (CTRLTabComponent::isSendableController (0));
    EXPECT_FALSE (CTRLTabComponent::isSendableController (128));
    EXPECT_TRUE (CTRLTabComponent::isSendableController (1));
}

//==============================================================================
namespace
{
struct MonitorsTab : ::testing::Test
{
    SavedIntSettings saved;
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    TimerThread* clock = TimerThread::getInstance();

    void SetUp() override
    {
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        deviceManager->addAudioDeviceType (std::make_unique<InternalClockDeviceType> (*clock));
    }

    void TearDown() override
    {
        clock->stop();
        deviceManager->closeAudioDevice();
        deviceManager.reset();
    }
};
}

TEST_F (MonitorsTab, StoredChoicesAreAppliedOnOpeningAndTheClockWinsOverTheMonitor)
{
    struct Row { int timer; int real; bool simulatedOn; bool monitorOn; bool selectorEnabled; bool clockRuns; int timerAfter; int realAfter; };
    for (auto row : { Row { 1, 0, true, false, false, true, 1, 0 }, Row { 0, 1, false, true, true, false, 0, 1 },
                      Row { 1, 1, true, false, false, true, 1, 0 }, Row { 0, 0, false, false, true, false, 0, 0 } })
    {
        SCOPED_TRACE (juce::String (row.timer) + " " + juce::String (row.real));
        clock->stop();
        useTimerDevice = row.timer;
        useRealAudioDevice = row.real;
        AudioTabComponent page (*deviceManager, 1, 2, 2, 2);
        EXPECT_EQ (page.getSimulatedToggle().getToggleState(), row.simulatedOn);
        EXPECT_EQ (page.getMonitorToggle().getToggleState(), row.monitorOn);
        EXPECT_EQ (page.getDeviceSelector().isEnabled(), row.selectorEnabled);
        EXPECT_EQ (clock->isPlaying(), row.clockRuns);
        EXPECT_EQ (useTimerDevice.load(), row.timerAfter);
        EXPECT_EQ (useRealAudioDevice.load(), row.realAfter);
    }
}

TEST_F (MonitorsTab, TheTwoChoicesExcludeEachOtherAndTheSelectorChoosesNoMidi)
{
    useTimerDevice = 1;
    useRealAudioDevice = 0;
    AudioTabComponent page (*deviceManager, 1, 2, 2, 2);
    ASSERT_TRUE (clock->isPlaying());
    EXPECT_TRUE (InternalClockDeviceType::isClockDevice (deviceManager->getCurrentAudioDevice()));

    page.getMonitorToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (useRealAudioDevice.load(), 1);
    EXPECT_EQ (useTimerDevice.load(), 0);
    EXPECT_FALSE (page.getSimulatedToggle().getToggleState());
    EXPECT_FALSE (clock->isPlaying());
    EXPECT_TRUE (page.getDeviceSelector().isEnabled());

    page.getSimulatedToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (clock->isPlaying());
    EXPECT_FALSE (page.getMonitorToggle().getToggleState());
    EXPECT_FALSE (page.getDeviceSelector().isEnabled());

    page.getSimulatedToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (clock->isPlaying());
    EXPECT_EQ (useTimerDevice.load(), 0);
    EXPECT_FALSE (page.getMonitorToggle().getToggleState()) << "the monitor is not switched on by it";

    // No MIDI part: the MIDI page is the only place ports are chosen.
    std::function<bool (juce::Component&)> offersMidi = [&] (juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            if (label->getText().contains ("MIDI"))
                return true;
        for (auto* child : c.getChildren())
            if (offersMidi (*child))
                return true;
        return false;
    };
    EXPECT_FALSE (offersMidi (page.getDeviceSelector()));
}
