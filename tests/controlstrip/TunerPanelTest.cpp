// The tuner panel: built from the skin at its first paint, the calibration knob on the engine's
// reference, the two toggles on the engine and the document, the offsets dialog on a right-click,
// and no listener left behind when a skin change or the end takes the panel's parts away.
#include "controlstrip/TunerFixture.h"
#include "dialogs/OffsetsDialog.h"
#include "support/ProtocolTestSupport.h"
#include "widgets/ControlsTestSupport.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixLabel.h"
#include <gtest/gtest.h>

namespace
{
    juce::String shownTitle;

    void answerDialogs (int result)
    {
        shownTitle.clear();
        ModalRunner::setDialogAnswerer ([result] (const ModalRunner::DialogRequest& r)
        {
            shownTitle = r.title;
            return result;
        });
    }
}

TEST (TunerPanel, TheFirstPaintBuildsThePartsFromTheSkinOnce)
{
    TunerFixture f;
    ASSERT_TRUE (f.loadError.isEmpty()) << f.loadError;
    TunerComponent panel (f.document.get(), nullptr, nullptr, f.skins);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1024, 64));
    EXPECT_EQ (panel.getNumChildComponents(), 0);

    juce::Image canvas (juce::Image::ARGB, 1024, 64, true);
    {
        juce::Graphics g (canvas);
        panel.paint (g);
    }
    ASSERT_NE (panel.getCalibrationKnob(), nullptr);
    ASSERT_NE (panel.getTunerDisplay(), nullptr);
    EXPECT_EQ (panel.getTunerDisplay()->getBounds(), juce::Rectangle<int> (150, 0, 600, 64));
    EXPECT_EQ (panel.getTunerDisplay()->getName(), "TUNER_DISPLAY");
    EXPECT_EQ (panel.getMuteButton()->getName(), "muteButton");
    EXPECT_EQ (panel.getOffsetsButton()->getBounds(), juce::Rectangle<int> (900, 16, 80, 30));
    EXPECT_EQ (panel.getCalibrationKnob()->getPosition(), juce::Point<int> (4, 4));

    juce::Component::SafePointer<juce::Component> knob (panel.getCalibrationKnob());
    {
        juce::Graphics g (canvas);
        panel.paint (g);
    }
    EXPECT_EQ (knob.getComponent(), panel.getCalibrationKnob());
    EXPECT_EQ (panel.getNumChildComponents(), 4);
}

TEST (TunerPanel, CalibrationKnobFollowsAndSetsTheReference)
{
    struct Case { float reference; int raw; };
    for (auto c : { Case { 440.0f, 127 }, Case { 430.0f, 0 }, Case { 450.0f, 254 } })
    {
        TunerFixture f;
        global_set_param (9, 23, c.reference);
        auto panel = f.makePanel();
        EXPECT_EQ (panel->getCalibrationKnob()->getIntValue(), c.raw) << c.reference;
        EXPECT_NEAR (panel->getCalibrationKnob()->getValue(), c.reference, 1.0e-3) << c.reference;
    }

    // A turn to 445.04 Hz reaches the engine on its grid of 254 steps: step 191.
    TunerFixture f;
    auto panel = f.makePanel();
    panel->getCalibrationKnob()->setValue (191.0, true);
    ASSERT_TRUE (runMessageLoopUntil ([] { return tuner_reference_hz != 440.0f; }));
    EXPECT_NEAR (tuner_reference_hz, 430.0 + 20.0 * 191 / 254, 1.0e-4);
    EXPECT_NEAR (panel->getReferenceHz(), 445.04f, 0.01f);

    // Back to 440: exactly 440 Hz, and the note table starts at 13.75 Hz.
    panel->getCalibrationKnob()->setValue (127.0, true);
    ASSERT_TRUE (runMessageLoopUntil ([] { return tuner_reference_hz == 440.0f; }));
    EXPECT_FLOAT_EQ (tuner_note_frequencies[0], 13.75f);
}

TEST (TunerPanel, CalibrationKnobShowsTheReferenceOnTheSecondGenerationToo)
{
    // There every knob takes 16-bit positions: 440 Hz must not come out near 430.
    TunerFixture f;
    DefaultProfile = 3;
    global_set_param (9, 23, 445.0f);
    auto panel = f.makePanel();
    EXPECT_NEAR (panel->getCalibrationKnob()->getValue(), tuner_reference_hz, 0.01);
}

TEST (TunerPanel, TogglesSwitchTheOffsetsAndTheMute)
{
    TunerFixture f;
    auto panel = f.makePanel();

    auto click = [] (juce::Button& b)
    {
        const bool before = b.getToggleState();
        b.triggerClick();
        return runMessageLoopUntil ([&] { return b.getToggleState() != before; });
    };

    ASSERT_TRUE (click (*panel->getOffsetsButton()));
    EXPECT_EQ (tuner_offsets_enabled, 1);
    ASSERT_TRUE (click (*panel->getOffsetsButton()));
    EXPECT_EQ (tuner_offsets_enabled, 0);

    ASSERT_TRUE (click (*panel->getMuteButton()));
    EXPECT_EQ (f.document->getParameter (KestrixFilter::outputMuteIndex), 1.0f);
    EXPECT_EQ (tuner_offsets_enabled, 0);
    ASSERT_TRUE (click (*panel->getMuteButton()));
    EXPECT_EQ (f.document->getParameter (KestrixFilter::outputMuteIndex), 0.0f);

    // A new skin starts both toggles off, whatever the engine and the document hold.
    ASSERT_TRUE (click (*panel->getMuteButton()));
    panel->applySkin();
    EXPECT_FALSE (panel->getMuteButton()->getToggleState());
    EXPECT_FALSE (panel->getOffsetsButton()->getToggleState());
}

TEST (TunerPanel, RightClickOnTheOffsetsToggleOpensTheOffsetsDialogOnly)
{
    TunerFixture f;
    auto panel = f.makePanel();
    answerDialogs (1);

    panel->mouseDown (controls_test::rightClick (*panel, panel->getMuteButton()));
    panel->mouseDown (controls_test::rightClick (*panel, panel.get()));
    panel->mouseDown (controls_test::leftClick (*panel, panel->getOffsetsButton()));
    EXPECT_TRUE (shownTitle.isEmpty());

    panel->mouseDown (controls_test::rightClick (*panel, panel->getOffsetsButton()));
    EXPECT_EQ (shownTitle, "Tuner Offsets...");

    // The right-click is the dialog's: the toggle keeps its state.
    juce::Component& offsets = *panel->getOffsetsButton();
    offsets.mouseDown (controls_test::rightClick (offsets));
    offsets.mouseUp (controls_test::rightClick (offsets));
    controls_test::runMessageLoop (20);
    EXPECT_FALSE (panel->getOffsetsButton()->getToggleState());
    EXPECT_EQ (tuner_offsets_enabled, 0);
}

TEST (TunerPanel, SkinWithoutTheCalibrationWidgetGivesNoKnobAndCaseCounts)
{
    const auto section = tunerSection().replace ("name=\"calibration\"", "name=\"Calibration\"");
    TunerFixture f (section);
    auto panel = f.makePanel();
    EXPECT_EQ (panel->getCalibrationKnob(), nullptr);
    EXPECT_NE (panel->getMuteButton(), nullptr);
    panel->changeListenerCallback (f.document.get());
    EXPECT_EQ (tuner_reference_hz, 440.0f);
}

TEST (TunerPanel, PartsTakenAwayLeaveNoListenerBehind)
{
    // The display listened to the protocol and the panel to the document: after a skin change
    // and after the panel's end, their broadcasts reach nobody that is gone.
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    auto panel = f.makePanel();
    juce::Component::SafePointer<juce::Component> oldDisplay (panel->getTunerDisplay());

    panel->applySkin();
    EXPECT_EQ (oldDisplay.getComponent(), nullptr);
    protocol.deliver (3, 2, 63);
    EXPECT_EQ (panel->getTunerDisplay()->getNote(), 3);

    panel.reset();
    protocol.deliver (4, 1, 63);
    f.document->sendSynchronousChangeMessage();
}

TEST (OffsetsDialog, KnobsShowTheEngineOffsetsAndWriteTheirOwn)
{
    TunerFixture f;
    struct Case { int string; float cents; int raw; };
    const Case cases[] = { { 0, -12.7f, 0 }, { 1, 12.7f, 254 }, { 2, 1.5f, 142 }, { 3, 0.0f, 127 } };
    for (auto c : cases)
        global_set_param (15 + c.string, 23, c.cents);

    OffsetsDialog dialog (nullptr);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 320, 230));
    const char* const labels[] = { "E 1", "B 2", "G 3", "D 4", "A 5", "E 6" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (dialog.getKnob (i).getName(), "GLOBAL_OFFSET" + juce::String (i + 1));
        EXPECT_EQ (dialog.getKnob (i).getNameLabel()->getText(), labels[i]);
        EXPECT_EQ (dialog.getKnob (i).getParameterId(), 15 + i);
    }
    for (auto c : cases)
    {
        EXPECT_EQ (dialog.getKnob (c.string).getIntValue(), c.raw) << c.string;
        EXPECT_NEAR (dialog.getKnob (c.string).getValue(), c.cents, 1.0e-3) << c.string;
    }

    // Turning "D 4" writes parameter 18 only, to the nearest tenth of a cent.
    dialog.getKnob (3).setValue (150.0, true);
    ASSERT_TRUE (runMessageLoopUntil ([] { return tuner_string_offsets[3] != 0.0f; }));
    EXPECT_NEAR (tuner_string_offsets[3], 2.3f, 1.0e-4);
    EXPECT_FLOAT_EQ (tuner_string_offsets[0], -12.7f);
    EXPECT_FLOAT_EQ (tuner_string_offsets[4], 0.0f);

    EXPECT_TRUE (dialog.getOkButton().isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (OffsetsDialog, ShowsTheOffsetsOnTheSecondGenerationModelToo)
{
    // There the knobs take 16-bit positions; a first-generation step would show -12.7 everywhere.
    TunerFixture f;
    DefaultProfile = 3;
    global_set_param (16, 23, 1.5f);
    OffsetsDialog dialog (nullptr);
    EXPECT_NEAR (dialog.getKnob (0).getValue(), 0.0, 0.01);
    EXPECT_NEAR (dialog.getKnob (1).getValue(), 1.5, 0.01);
}
