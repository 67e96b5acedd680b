// "Tempo...": the knob and the two selectors from the controllers block of either generation,
// the selectors writing it, the knob handing its tempo to the strip, and the strip's right-click
// on the tempo button applying its tempo field again after OK only.
#include "StripFixture.h"
#include "config/ModalRunner.h"
#include "dialogs/TempoDialog.h"
#include "engine/core/controllers_block.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "support/ProtocolTestSupport.h"
#include "widgets/ControlsTestSupport.h"
#include "widgets/KestrixKnob.h"

namespace
{
struct TempoDialogTest : ::testing::Test
{
    StripFixture f { fullStripSection() };
    ControlLayoutManager& strip = f.strip();

    ~TempoDialogTest() override
    {
        ModalRunner::setDialogAnswerer ({});
        ControlLayoutManager::setTempoDialogHandler ({});
    }

    static void setPresetTempo (int bpm, int tempoToUse, int autoDelay)
    {
        if (DefaultProfile.load() == 3)
        {
            controllers2_set_param (nullptr, CONTROL2_TEMPO, 23, (float) bpm);
            controllers2_set_param (nullptr, CONTROL2_TEMPO_SOURCE, 23, (float) tempoToUse);
            controllers2_set_param (nullptr, CONTROL2_SWITCH, 23, (float) autoDelay);
        }
        else
        {
            control_set_param (nullptr, CONTROL1_TEMPO, 23, (float) bpm);
            control_set_param (nullptr, CONTROL1_TEMPO_TO_USE, 23, (float) tempoToUse);
            control_set_param (nullptr, CONTROL1_AUTO_DELAY, 23, (float) autoDelay);
        }
    }
};
}

TEST_F (TempoDialogTest, OpensOnTheProcessorsTempoOverEitherGenerationsFullScale)
{
    struct Case { int model; double position; };
    for (auto c : { Case { 1, 103.909 }, Case { 3, 26809.36 } })
    {
        DefaultProfile = c.model;
        setPresetTempo (120, 0, 0);
        TempoDialog dialog (strip);
        EXPECT_NEAR (dialog.getShownPosition(), c.position, 0.01) << c.model;
        EXPECT_NEAR (dialog.getTempoKnob().getValue(), 120.0, 0.01) << c.model;
        EXPECT_EQ (dialog.getTempoKnob().getParameterId(), 30);
        EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 320, 150));

        // The engine's 0 is the first item: "Preset" and "Off" show.
        EXPECT_EQ (dialog.getTempoToUseMenu().getText(), "Preset") << c.model;
        EXPECT_EQ (dialog.getAutoDelayMenu().getText(), "Off") << c.model;
    }

    // The ends of the range: 30 BPM at 0, 250 at the full scale.
    DefaultProfile = 1;
    EXPECT_DOUBLE_EQ (TempoDialog::knobPositionForTempo (30.0), 0.0);
    EXPECT_DOUBLE_EQ (TempoDialog::knobPositionForTempo (250.0), 254.0);
}

TEST_F (TempoDialogTest, SelectorsWriteTheControllersAndGlobalShowsTheGlobalTempo)
{
    for (int model : { 1, 3 })
    {
        DefaultProfile = model;
        setPresetTempo (100, 0, 0);
        // The global tempo differs from the preset's.
        if (model == 3)
            engine2_globals()[ENGINE2_GLOBAL_TEMPO] = 140;
        else
            control_set_global_tempo (140);

        TempoDialog dialog (strip);
        EXPECT_NEAR (dialog.getTempoKnob().getValue(), 100.0, 0.01) << model;

        dialog.getTempoToUseMenu().setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_NEAR (dialog.getTempoKnob().getValue(), 140.0, 0.01) << model;
        EXPECT_EQ (dialog.getTempoToUseMenu().getText(), "Global");
        EXPECT_EQ (model == 3 ? (int) controllers2_values()[CONTROL2_TEMPO_SOURCE] : control1()->tempo_to_use, 1) << model;

        dialog.getAutoDelayMenu().setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_EQ (model == 3 ? controllers2_controller_switch() : control1()->auto_delay, 1) << model;
        EXPECT_EQ (dialog.getAutoDelayMenu().getText(), "On");

        // The knob's notice reaches the strip: the global tempo becomes the strip's.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return strip.getTempo() == 140; })) << model;
    }
}

TEST_F (TempoDialogTest, KnobHandsTheBeatIntervalToTheStrip)
{
    DefaultProfile = 1;
    setPresetTempo (120, 0, 0);
    TempoDialog dialog (strip);
    dialog.getTempoKnob().setValue (TempoDialog::knobPositionForTempo (100.0), true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return strip.getTempo() == 100; }));
    EXPECT_EQ (strip.getBeatPeriodMs(), 600);
    EXPECT_EQ (ControlLayoutManager::readEngineTempo(), 100);
    EXPECT_TRUE (dialog.getOkButton().isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST_F (TempoDialogTest, RightClickOnTheTempoButtonAppliesTheFieldAgainAfterOkOnly)
{
    DefaultProfile = 1;
    setPresetTempo (120, 0, 0);
    ControlLayoutManager::setTempoDialogHandler ([] (ControlLayoutManager& s) { return TempoDialog::run (s); });
    auto* tempoButton = strip.findWidget ("tempoButton");
    ASSERT_NE (tempoButton, nullptr);

    for (int result : { 0, 1 })
    {
        juce::String title;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            title = r.title;
            // The knob turns to 100 BPM while the dialog is open.
            auto* dialog = dynamic_cast<TempoDialog*> (r.content);
            if (dialog != nullptr)
            {
                dialog->getTempoKnob().setValue (TempoDialog::knobPositionForTempo (100.0), false);
                dialog->changeListenerCallback (&dialog->getTempoKnob());
            }
            return result;
        });

        strip.stopTimer (ControlLayoutManager::applyTempoFieldTimer);
        strip.mouseDown (controls_test::rightClick (strip, tempoButton));
        EXPECT_EQ (title, "Tempo...");
        // Escape keeps what the knob set; OK alone applies the tempo field again.
        EXPECT_EQ (strip.getTempo(), 100) << result;
        EXPECT_EQ (strip.isTimerRunning (ControlLayoutManager::applyTempoFieldTimer), result == 1) << result;
    }
}
