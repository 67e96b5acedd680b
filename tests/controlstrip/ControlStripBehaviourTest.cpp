#include "StripFixture.h"
#include "support/QueuedMessages.h"
#include "config/ModalRunner.h"
#include "controlstrip/ControlStripButton.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixReadout.h"

namespace
{
struct StripBehaviourTest : ::testing::Test
{
    StripFixture f { fullStripSection() };
    ControlLayoutManager& strip = f.strip();
};
}

TEST_F (StripBehaviourTest, TapTempoTakesTheDistanceOfTwoTapsWithinThirtyToTwoFiftyBpm)
{
    struct Case { double distance; int bpm, period; };
    for (auto c : { Case { 500.0, 120, 500 }, Case { 3000.0, 30, 2000 }, Case { 100.0, 250, 240 } })
    {
        f.protocol.controllers.clear();
        strip.tapTempo();
        EXPECT_TRUE (strip.isTapPending());
        EXPECT_FALSE (strip.isTimerRunning (ControlLayoutManager::tempoPulseTimer)) << "the pulse waits for the second tap";
        f.now += c.distance;
        strip.tapTempo();
        EXPECT_FALSE (strip.isTapPending());
        EXPECT_EQ (strip.getTempo(), c.bpm) << c.distance;
        EXPECT_EQ (strip.getBeatPeriodMs(), c.period) << c.distance;
        EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::tempoPulseTimer), c.period);
        EXPECT_EQ (ControlLayoutManager::readEngineTempo(), c.bpm);
        // Each tap taps the processor with the tempo controller.
        const std::vector<std::pair<int, int>> taps { { tempoCC.load(), 1 }, { tempoCC.load(), 1 } };
        EXPECT_EQ (f.protocol.controllers, taps);
    }

    // No usable interval counts as too slow.
    for (double bad : { 0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        strip.setTempoFromInterval (bad);
        EXPECT_EQ (strip.getTempo(), 30);
        EXPECT_EQ (strip.getBeatPeriodMs(), 2000);
    }
}

TEST_F (StripBehaviourTest, ThePulseLandsTenMillisecondsAfterTheProcessorsNextBeat)
{
    strip.setTempoFromInterval (500.0);
    // The processor's last tempo message came 300 ms ago, one beat of 500 ms after the one before.
    f.protocol.timing.lastTempoTime = f.now - 300.0;
    f.protocol.timing.tempoInterval = 500.0;
    strip.timerCallback (ControlLayoutManager::tempoPulseTimer);
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::tempoPulseTimer), 210);
    EXPECT_TRUE (strip.getLed ("tempoLed")->isLit());

    // Another interval from the processor is taken only with interval sync on.
    f.protocol.timing.tempoInterval = 600.0;
    const int savedSync = syncTempoInterval.load();
    syncTempoInterval = 1;
    strip.timerCallback (ControlLayoutManager::tempoPulseTimer);
    EXPECT_EQ (strip.getTempo(), 100);
    syncTempoInterval = savedSync;
}

TEST_F (StripBehaviourTest, WheelNotchesAddUpToWholePresetSteps)
{
    // X11 sends 0.195 a notch: each notch is one step, never none.
    EXPECT_EQ (strip.takeWheelSteps (0.195f), 1);
    EXPECT_EQ (strip.takeWheelSteps (-0.195f), -1);
    // Smaller deltas add up to a notch.
    EXPECT_EQ (strip.takeWheelSteps (0.1f), 0);
    EXPECT_EQ (strip.takeWheelSteps (0.1f), 1);
    // A turn the other way starts afresh.
    EXPECT_EQ (strip.takeWheelSteps (0.1f), 0);
    EXPECT_EQ (strip.takeWheelSteps (-0.1f), 0);
    EXPECT_EQ (strip.takeWheelSteps (-0.1f), -1);
    // Larger deltas keep their factor of 2.86.
    EXPECT_EQ (strip.takeWheelSteps (0.35f), 1);
    EXPECT_EQ (strip.takeWheelSteps (1.0f), 2);
    EXPECT_EQ (strip.takeWheelSteps (-1.0f), -2);
}

TEST_F (StripBehaviourTest, TheTunerButtonSendsOneHundredTwentySevenOnAndOneOff)
{
    auto* tuner = strip.getButton ("tunerButton");
    tuner->triggerClick();
    deliverQueuedMessages();
    tuner->triggerClick();
    deliverQueuedMessages();
    const std::vector<std::pair<int, int>> sent { { tunerCC.load(), 127 }, { tunerCC.load(), 1 } };
    EXPECT_EQ (f.protocol.controllers, sent);
    EXPECT_EQ (f.tunerHiddenCalls, juce::Array<bool> ({ false, true }));

    // The bank menu's switch-off notifies only when the tuner was on.
    tuner->setToggleState (true, juce::dontSendNotification);
    f.protocol.controllers.clear();
    strip.setTunerButtonState (true);
    EXPECT_FALSE (tuner->getToggleState());
    EXPECT_EQ (f.protocol.controllers.size(), 1u);
    strip.setTunerButtonState (true);
    EXPECT_EQ (f.protocol.controllers.size(), 1u);
}

// RECALL's "Last Saved Version" and "Refresh From Hardware" switch the tuner off before the
// recall, telling the processor once; kept back by Cancel over an edited preset, the recall
// leaves the tuner on.
TEST_F (StripBehaviourTest, ARecallSwitchesTheTunerOffAndOneCancelledLeavesItOn)
{
    auto* presets = PresetManager::getInstance();
    const int savedWarning = OMEditWarnOnSourceChange.load();
    OMEditWarnOnSourceChange = 1;
    int item = 0, answer = 0;
    ModalRunner::setMenuAnswerer ([&item] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return item; });
    ModalRunner::setAnswerer ([&answer] (const ModalRunner::Question&) { return answer; });
    auto* tuner = strip.getButton ("tunerButton");
    auto* recall = strip.getButton ("recallButton");
    ASSERT_NE (recall, nullptr);

    struct Case { const char* what; int item, answer; bool tunerOn; };
    const Case cases[] = {
        { "Last Saved Version, Cancel", 1, 0, true },
        { "Last Saved Version, OK", 1, 1, false },
        { "Refresh From Hardware, Cancel", 2, 0, true },
        { "Refresh From Hardware, OK", 2, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tuner->setToggleState (true, juce::dontSendNotification);
        f.protocol.controllers.clear();
        presets->setPresetEdited (true);
        item = c.item;
        answer = c.answer;
        strip.buttonClicked (recall);
        EXPECT_EQ (tuner->getToggleState(), c.tunerOn);
        using Sent = std::vector<std::pair<int, int>>;
        const Sent told = c.tunerOn ? Sent() : Sent { { tunerCC.load(), 1 } };
        EXPECT_EQ (f.protocol.controllers, told);
    }

    presets->setPresetEdited (false);
    ModalRunner::setMenuAnswerer ({});
    ModalRunner::setAnswerer ({});
    OMEditWarnOnSourceChange = savedWarning;
}

TEST_F (StripBehaviourTest, OnMeansAudibleInWhatThePowerButtonShowsAndStores)
{
    auto* power = strip.getButton ("powerButton");
    power->setEnabled (true);

    // Muted document: the button shows off; switching it on unmutes.
    f.document->setParameter (KestrixFilter::outputMuteIndex, 1.0f);
    strip.applySkin();
    power = strip.getButton ("powerButton");
    power->setEnabled (true);
    EXPECT_FALSE (power->getToggleState());
    power->triggerClick();
    deliverQueuedMessages();
    EXPECT_TRUE (power->getToggleState());
    EXPECT_EQ (f.document->getParameter (KestrixFilter::outputMuteIndex), 0.0f);

    // A fresh strip over the audible document shows on; switching it off mutes.
    strip.applySkin();
    power = strip.getButton ("powerButton");
    power->setEnabled (true);
    EXPECT_TRUE (power->getToggleState());
    power->triggerClick();
    deliverQueuedMessages();
    EXPECT_EQ (f.document->getParameter (KestrixFilter::outputMuteIndex), 1.0f);
}

TEST_F (StripBehaviourTest, CtrlSStoresCtrlShiftSTakesASnapshotAndOtherKeysPass)
{
    juce::StringArray titles;
    ModalRunner::setAnswerer ([&titles] (const ModalRunner::Question& q) { titles.add (q.title); return 0; });
    auto* presets = PresetManager::getInstance();
    const int savedType = presets->getSourceType();
    presets->setSourceType (PresetManager::singleFileSource);

    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('s'), nullptr));
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0), nullptr));
    EXPECT_TRUE (strip.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0), nullptr));
    // A single preset has nowhere to be saved: the store says so.
    EXPECT_EQ (titles, juce::StringArray ("Error whilst saving"));
    EXPECT_TRUE (strip.keyPressed (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0), nullptr));

    presets->setSourceType (savedType);
    ModalRunner::setAnswerer ({});
}

TEST_F (StripBehaviourTest, StepsWrapWithinTheSourceAndWaitLongerForTheProcessor)
{
    auto* presets = PresetManager::getInstance();
    const int savedType = presets->getSourceType();

    presets->setSourceType (PresetManager::singleFileSource);
    strip.setShownPresetNumber (1);
    strip.stepPreset (1);
    EXPECT_EQ (strip.getShownPresetNumber(), 1) << "a single file has one preset";
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::deferredRecallTimer), 1);
    strip.stopTimer (ControlLayoutManager::deferredRecallTimer);

    presets->setSourceType (PresetManager::processorSource);
    strip.setShownPresetNumber (1);
    strip.stepPreset (-1);
    EXPECT_EQ (strip.getShownPresetNumber(), juce::jlimit (1, 384, presets->getPresetCount()));
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::deferredRecallTimer), 333);

    // While the processor sends a preset the recall waits and asks again.
    f.protocol.receivingPatch = true;
    strip.setShownPresetNumber (presets->getCurrentPresetNumber() + 1);
    strip.timerCallback (ControlLayoutManager::deferredRecallTimer);
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::deferredRecallTimer), 555);
    strip.stopTimer (ControlLayoutManager::deferredRecallTimer);
    presets->setSourceType (savedType);
}

TEST_F (StripBehaviourTest, TheTempoFieldSetsTheTempoAndTapsTwiceOneBeatApart)
{
    auto* field = strip.getField ("tempoField");
    field->setText ("150");
    f.protocol.controllers.clear();
    strip.changeListenerCallback (field);
    EXPECT_EQ (strip.getTempo(), 150);
    EXPECT_EQ (strip.getBeatPeriodMs(), 400);
    EXPECT_EQ (f.protocol.controllers.size(), 1u);
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::secondTapTimer), 400);
    f.now += 400.0;
    strip.timerCallback (ControlLayoutManager::secondTapTimer);
    EXPECT_EQ (f.protocol.controllers.size(), 2u);
    EXPECT_EQ (strip.getTempo(), 150);
}

TEST (StripTexts, SourceFieldForAConnectedProcessor)
{
    EXPECT_EQ (PresetManager::formatDeviceSourceText (0x002d49, 3, 10, 3), "Kestrix : Quartz : 10.03 : ID = 00 2d 49");
    EXPECT_EQ (PresetManager::formatDeviceSourceText (0x7f0a00, 1, 9, 12), "Kestrix : Granite : 9.12 : ID = 7f 0a 00");
}

// A bank file's or folder's path longer than the source field gives way from its start, so the
// file's own name shows whole rather than the path cut in the middle of a folder.
TEST_F (StripBehaviourTest, TheSourceFieldShowsTheFilesNameOfALongPath)
{
    auto* presets = PresetManager::getInstance();
    auto* field = strip.getField ("sourceField");
    ASSERT_NE (field, nullptr);
    const auto sep = juce::File::getSeparatorString();
    struct Case { int type; juce::String path, name; };
    const Case cases[] = {
        { PresetManager::bankFileSource, sep + "home" + sep + "player" + sep + "Music" + sep + "Gig Banks" + sep + "Store Bank.syx", "Store Bank.syx" },
        { PresetManager::presetFolderSource, sep + "home" + sep + "player" + sep + "Presets" + sep + "Clean" + sep, "Clean" },
        { PresetManager::bankFileSource, sep + "b.syx", "b.syx" },
    };
    for (const auto& c : cases)
    {
        presets->setSourceType (c.type);
        presets->setSourcePath (c.path, c.type, false);
        strip.updateSourceDisplay();
        const auto shown = field->getText();
        EXPECT_TRUE (shown.endsWith (c.name) || shown.endsWith (c.name + sep)) << shown;
        // Whole when it fits; otherwise the path's last whole parts, or the name alone.
        if (shown != c.name)
            EXPECT_TRUE (field->showsWhole (shown)) << shown;
        EXPECT_TRUE (shown == c.path || shown == c.name || (shown.startsWith ("..." + sep) && c.path.trimCharactersAtEnd (sep).endsWith (shown.substring (3)))) << shown;
    }
    presets->setSourceType (PresetManager::singleFileSource);
}
