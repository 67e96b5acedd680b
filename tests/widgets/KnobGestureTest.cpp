#include "KnobTestFixture.h"
#include <cmath>

namespace
{
    constexpr double halfPi = juce::MathConstants<double>::halfPi;
}

TEST_F (KnobTest, CircularPressJumpsToTheClickedAngle)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);
    EXPECT_FLOAT_EQ (overlay.getAngle(), 0.0f);

    overlay.mouseDown (WidgetTest::mouseEvent (overlay, around (halfPi)));
    EXPECT_NEAR (overlay.getAngle(), halfPi, 1.0e-5);
    const auto f = (90.0 + 2.4 * 180.0 / juce::MathConstants<double>::pi) / (4.8 * 180.0 / juce::MathConstants<double>::pi);
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), std::nearbyint (100.0 * f));
    EXPECT_TRUE (knob->isBeingDragged());
    overlay.mouseUp (WidgetTest::mouseEvent (overlay, around (halfPi)));
    EXPECT_FALSE (knob->isBeingDragged());
}

TEST_F (KnobTest, CircularDeadZoneLeavesTheKnobAlone)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);
    WidgetTest::ChangeCounter changes;
    overlay.addChangeListener (&changes);

    const juce::Point<float> nearCentre (28.0f, 27.0f);
    overlay.mouseDown (WidgetTest::mouseEvent (overlay, nearCentre));
    overlay.mouseDrag (WidgetTest::mouseEvent (overlay, { 30.0f, 29.0f }));
    EXPECT_FLOAT_EQ (overlay.getAngle(), 0.0f);
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), 50.0);

    // Once out of the zone it turns.
    overlay.mouseDrag (WidgetTest::mouseEvent (overlay, around (1.0)));
    EXPECT_NEAR (overlay.getAngle(), 1.0, 1.0e-5);
    overlay.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    overlay.removeChangeListener (&changes);
}

TEST_F (KnobTest, CircularWithoutWrapHoldsAtTheEnd)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();

    pressAndDrag (overlay, around (2.3), around (2.9));
    EXPECT_FLOAT_EQ (overlay.getAngle(), 2.4f);
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), 100.0);

    // Past the bottom, still within half a turn of where it was: it stays at the end.
    overlay.mouseDrag (WidgetTest::mouseEvent (overlay, around (3.4)));
    EXPECT_FLOAT_EQ (overlay.getAngle(), 2.4f);

    // From the middle, past the start the other way round.
    overlay.setRealValue (0.5, false);
    pressAndDrag (overlay, around (-2.3), around (-2.9));
    EXPECT_FLOAT_EQ (overlay.getAngle(), -2.4f);
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), 0.0);
}

TEST_F (KnobTest, CircularWithWrapSnapsToTheNearerEnd)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    mouseCircularModeWrap = 1;
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();

    const struct { double pointer; float expected; } cases[] = {
        { 3.0, 2.4f },     // right of the bottom: nearer the end
        { 3.3, -2.4f },    // left of the bottom: nearer the start
        { -2.6, -2.4f },
        { 2.5, 2.4f },
    };
    for (auto c : cases)
    {
        overlay.setRealValue (0.5, false);
        pressAndDrag (overlay, around (0.0), around (c.pointer));
        EXPECT_FLOAT_EQ (overlay.getAngle(), c.expected) << c.pointer;
    }
}

TEST_F (KnobTest, FirstGenerationTravelHas254Steps)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 100.0, 0.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();

    for (auto pointer : { -1.234, 0.1, 0.777, 2.0 })
    {
        pressAndDrag (overlay, around (0.0), around (pointer));
        const auto steps = overlay.getDisplayValue() / 100.0 * 254.0;
        EXPECT_NEAR (steps, std::nearbyint (steps), 1.0e-9) << pointer;
    }

    // The second generation is continuous: with an interval of 0 the value follows the angle.
    WidgetTest::SettingsScope::secondGeneration (true);
    pressAndDrag (overlay, around (0.0), around (0.777));
    EXPECT_NEAR (overlay.getDisplayValue(), (0.777 + 2.4) / 4.8 * 100.0, 1.0e-3);
}

TEST_F (KnobTest, LinearGestureTurnsClockwiseAsTheMouseMovesUp)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    mouseCircularMode = 0;
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);

    pressAndDrag (overlay, { 26.0f, 30.0f }, { 26.0f, -60.0f });
    EXPECT_NEAR (overlay.getAngle(), 0.5, 1.0e-5);

    // The first generation multiplies by the acceleration setting; the drag divisor divides it.
    WidgetTest::SettingsScope::secondGeneration (false);
    overlay.setRealValue (0.5, false);
    pressAndDrag (overlay, { 26.0f, 30.0f }, { 26.0f, 0.0f });
    EXPECT_NEAR (overlay.getAngle(), 3.0 * 30.0 / 180.0, 1.0e-5);
    knob->setDragDivisor (3);
    overlay.setRealValue (0.5, false);
    pressAndDrag (overlay, { 26.0f, 30.0f }, { 26.0f, 0.0f });
    EXPECT_NEAR (overlay.getAngle(), 30.0 / 180.0, 1.0e-5);
}

TEST_F (KnobTest, IntervalZeroDragsContinuously)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 1.0, 0.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    pressAndDrag (overlay, around (0.0), around (1.2));
    EXPECT_TRUE (std::isfinite (overlay.getDisplayValue()));
    EXPECT_NEAR (overlay.getDisplayValue(), 0.75, 1.0e-5);
    EXPECT_GE (knob->getIntValue(), 0);
}

TEST_F (KnobTest, NonContiguousDragLandsTwoLower)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("INT");
    knob->setContiguous (false);
    knob->setRange (-24.0, 24.0, 1.0, 0.0, 46.0, 1.0);
    auto& overlay = knob->getOverlay();

    pressAndDrag (overlay, around (0.0), around (0.0));
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), -2.0);
    pressAndDrag (overlay, around (0.0), around (-2.4));
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), -24.0);
}

TEST_F (KnobTest, WheelNotchMovesAHundredthOfTheTravelWhateverTheDelta)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 10.0, 0.1, 0.0, 10.0, 1.0);
    knob->getOverlay().setRealValue (5.0, false);
    const auto e = WidgetTest::mouseEvent (*knob, { 30.0f, 40.0f });

    knob->mouseWheelMove (e, WidgetTest::wheel (50.0f / 256.0f));
    EXPECT_NEAR (knob->getValue(), 5.1, 1.0e-9);
    knob->mouseWheelMove (e, WidgetTest::wheel (3.0f));
    EXPECT_NEAR (knob->getValue(), 5.2, 1.0e-9);
    knob->mouseWheelMove (e, WidgetTest::wheel (-0.01f));
    EXPECT_NEAR (knob->getValue(), 5.1, 1.0e-9);
    knob->mouseWheelMove (e, WidgetTest::wheel (0.0f));
    EXPECT_NEAR (knob->getValue(), 5.1, 1.0e-9);

    knob->setLocked (true);
    knob->mouseWheelMove (e, WidgetTest::wheel (1.0f));
    EXPECT_NEAR (knob->getValue(), 5.1, 1.0e-9);
}

// A notch is felt: a hundredth of the knob's travel (of its turn on a logarithmic scale), rounded
// to what the readout shows and never less than one shown step; the ends hold.
TEST_F (KnobTest, WheelNotchIsAVisibleStepOfTheShownPrecision)
{
    struct Case { const char* scale; double low, high, interval, start; int notches; double expected; };
    const Case cases[] = {
        { "LIN", -80.0, 20.0, 0.01, 0.0, 1, 1.0 },      // a dB level: a whole dB, not 0.01
        { "LIN", -80.0, 20.0, 0.01, 0.0, 5, 5.0 },
        { "LIN", -12.0, 12.0, 0.1, 0.0, 1, 0.2 },       // 0.24 shown to a tenth
        { "LIN", 0.0, 1.0, 0.01, 0.5, -1, 0.49 },
        { "LIN", 0.0, 1.0, 0.001, 0.5, 1, 0.51 },
        { "LIN", 0.0, 10.0, 1.0, 5.0, 1, 6.0 },         // a hundredth is less than the shown step
        { "LIN", -80.0, 20.0, 0.01, 19.5, 1, 20.0 },    // held at the top
        { "LOG", 20.0, 20000.0, 1.0, 1000.0, 1, 1072.0 },
        { "LOG", 20.0, 20000.0, 1.0, 20.0, 1, 21.0 },
        { "LOG", 0.1, 10.0, 0.01, 1.0, -1, 0.95 },
    };
    WidgetTest::SettingsScope::secondGeneration (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " " + juce::String (c.low) + ".." + juce::String (c.high) + " from "
                      + juce::String (c.start) + " by " + juce::String (c.notches));
        auto knob = makeKnob();
        knob->setScaleType (c.scale);
        knob->setRange (c.low, c.high, c.interval, c.low, c.high, 1.0);
        knob->getOverlay().setRealValue (c.start, false);
        const auto e = WidgetTest::mouseEvent (*knob, { 30.0f, 40.0f });
        for (int n = 0; n < std::abs (c.notches); ++n)
            knob->mouseWheelMove (e, WidgetTest::wheel (c.notches > 0 ? 0.2f : -0.2f));
        EXPECT_NEAR (knob->getValue(), c.expected, c.interval * 1.0e-3);
    }
}

TEST_F (KnobTest, FirstGenerationWheelStepsTheEightBitNumberByAHundredth)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    knob->setValue (100.0, false);
    const auto e = WidgetTest::mouseEvent (*knob, { 30.0f, 40.0f });
    knob->mouseWheelMove (e, WidgetTest::wheel (0.2f));
    EXPECT_EQ (knob->getIntValue(), 103);
    knob->mouseWheelMove (e, WidgetTest::wheel (-0.2f));
    knob->mouseWheelMove (e, WidgetTest::wheel (-0.2f));
    EXPECT_EQ (knob->getIntValue(), 97);
}

TEST_F (KnobTest, LockedKnobIgnoresTheMouseButRewritesItsText)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);
    knob->setLocked (true);
    EXPECT_NE (knob->getComponentEffect(), nullptr);

    pressAndDrag (overlay, around (1.0), around (2.0));
    EXPECT_FLOAT_EQ (overlay.getAngle(), 0.0f);
    EXPECT_EQ (knob->getReadout()->getText(), "(50)");
    EXPECT_FALSE (knob->getReadout()->isEditingAllowed());

    knob->setLocked (false);
    EXPECT_EQ (knob->getComponentEffect(), nullptr);
}

TEST_F (KnobTest, RightClickWithoutModifierImageTurnsLikeALeftClick)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);
    overlay.mouseDown (WidgetTest::mouseEvent (overlay, around (1.0), juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR (overlay.getAngle(), 1.0, 1.0e-5);
}

TEST_F (KnobTest, DoubleClickOnTheFaceRaisesOneResetRequest)
{
    auto knob = makeKnob();
    auto& overlay = knob->getOverlay();
    WidgetTest::ChangeCounter changes;
    knob->addChangeListener (&changes);

    knob->mouseDoubleClick (WidgetTest::mouseEvent (*knob, { 2.0f, 2.0f }, {}, 2));
    EXPECT_FALSE (knob->consumeResetRequest());

    overlay.mouseDoubleClick (WidgetTest::mouseEvent (overlay, around (0.0), {}, 2));
    knob->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (knob->consumeResetRequest());
    EXPECT_FALSE (knob->consumeResetRequest());

    knob->setLocked (true);
    overlay.mouseDoubleClick (WidgetTest::mouseEvent (overlay, around (0.0), {}, 2));
    knob->dispatchPendingMessages();
    EXPECT_FALSE (knob->consumeResetRequest());
    EXPECT_EQ (changes.count, 1);
    knob->removeChangeListener (&changes);
}

TEST_F (KnobTest, EveryTurnReachesTheKnobsListenerButNotWhileLocked)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();
    WidgetTest::ChangeCounter changes;
    knob->addChangeListener (&changes);

    pressAndDrag (overlay, around (0.0), around (1.0));
    overlay.dispatchPendingMessages();
    knob->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);

    knob->setLocked (true);
    overlay.setRealValue (0.2, true);
    overlay.dispatchPendingMessages();
    knob->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    knob->removeChangeListener (&changes);
}

TEST_F (KnobTest, ValueBubbleIsMadeOnlyWhenShown)
{
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    auto knob = makeKnob();
    pressAndDrag (knob->getOverlay(), around (0.0), around (1.0));
    EXPECT_EQ (knob->getOverlay().getBubble(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
}
