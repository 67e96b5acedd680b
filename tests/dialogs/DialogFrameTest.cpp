#include "dialogs/DialogTestSupport.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "dialogs/AudioMIDISettingsDialog.h"
#include "dialogs/AudioTabComponent.h"
#include "dialogs/CTRLTabComponent.h"
#include "dialogs/MIDITabComponent.h"
#include "dialogs/PedalTabComponent.h"
#include "dialogs/PollingTabComponent.h"

TEST (DialogFrame, TheClosingRoutineEndsTheEnclosingDialogWithItsResultAndNothingElse)
{
    juce::Component content;
    content.setSize (100, 50);
    EXPECT_FALSE (DialogFrame::closeEnclosingDialog (content, 3)) << "not inside a dialog window";

    juce::DialogWindow window ("d", DialogFrame::background(), true, false);
    juce::Component inner;
    content.addAndMakeVisible (inner);
    window.setContentNonOwned (&content, true);

    int result = -1;
    window.enterModalState (false, juce::ModalCallbackFunction::create ([&] (int r) { result = r; }), false);
    ASSERT_TRUE (window.isCurrentlyModal());

    // Any component inside the content finds the same window.
    EXPECT_TRUE (DialogFrame::closeEnclosingDialog (inner, 3));
    pumpMessages (20);
    EXPECT_EQ (result, 3);
    EXPECT_FALSE (window.isCurrentlyModal());
}

TEST (DialogFrame, ShowsContentInTheSettingsDialogsFrame)
{
    ModalRunner::DialogRequest seen;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r) { seen = r; return 7; });

    juce::Component content, owner;
    EXPECT_EQ (DialogFrame::showModal ("Title", content, &owner), 7);
    ModalRunner::setDialogAnswerer ({});

    EXPECT_EQ (seen.title, "Title");
    EXPECT_EQ (seen.content, &content);
    EXPECT_EQ (seen.centreAround, &owner);
    EXPECT_EQ (seen.background, juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (seen.escapeCloses);
    EXPECT_FALSE (seen.resizable);
}

//==============================================================================
using AudioMidiDialog = DialogMidiLink;

TEST_F (AudioMidiDialog, HoldsTheFivePagesInOrderAndOpensOnMidi)
{
    for (int opening = 0; opening < 2; ++opening)
    {
        AudioMIDISettingsDialog dialog (*deviceManager, 1, 2, 2, 2);
        EXPECT_EQ (dialog.getName(), "AudioMIDISettingsDialog");
        EXPECT_EQ (dialog.getWidth(), 728);
        EXPECT_EQ (dialog.getHeight(), 400);
        auto& tabs = dialog.getTabs();
        EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({ "MIDI", "MERGE", "POLL", "CTRL", "MONITORS" }));
        EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
        EXPECT_EQ (tabs.getTabBarDepth(), 30);
        EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (0, 0, 728, 400));
        EXPECT_EQ (tabs.getTabBackgroundColour (2), juce::Colour (211, 211, 211));
        EXPECT_NE (dialog.getPage<MIDITabComponent> ("MIDI"), nullptr);
        EXPECT_NE (dialog.getPage<PedalTabComponent> ("MERGE"), nullptr);
        EXPECT_NE (dialog.getPage<PollingTabComponent> ("POLL"), nullptr);
        EXPECT_NE (dialog.getPage<CTRLTabComponent> ("CTRL"), nullptr);
        EXPECT_NE (dialog.getPage<AudioTabComponent> ("MONITORS"), nullptr);
        tabs.setCurrentTabIndex (3);
        pumpMessages (20);
    }
}

TEST_F (AudioMidiDialog, OpeningAndClosingLeavesTheSettingsAsTheyWere)
{
    useTimerDevice = 0;
    useRealAudioDevice = 0;
    USBConnect = 0;
    MIDIBufferDelayTemp = MIDIBufferDelay.load();   // as the delay slider leaves them
    auto readAll = []
    {
        std::vector<int> values;
       #define ORVO_READ_INT_SETTING(key, def, start) values.push_back (key.load());
        ORVO_SAVED_INT_SETTINGS (ORVO_READ_INT_SETTING)
       #undef ORVO_READ_INT_SETTING
        return values;
    };
    const auto before = readAll();
    {
        AudioMIDISettingsDialog dialog (*deviceManager, 1, 2, 2, 2);
        pumpMessages (50);
    }
    EXPECT_EQ (readAll(), before);
}
