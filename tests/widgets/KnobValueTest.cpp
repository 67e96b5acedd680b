#include "KnobTestFixture.h"
#include <cmath>

TEST_F (KnobTest, SecondGenerationSplitsAndJoinsWholeSixteenBitNumbers)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 65534.0, 1.0, 0.0, 65534.0, 1.0);

    knob->setValue (40000.0, false);
    EXPECT_EQ (knob->getIntValue() >> 8, 156);
    EXPECT_EQ (knob->getValueLowByte(), 64);
    EXPECT_EQ (knob->getIntValue(), 40000);
    EXPECT_NEAR (knob->getValue(), 40000.0, 1.0e-6);

    for (auto raw : { 0, 1, 255, 256, 32767, 65533, 65534 })
    {
        knob->setValue (raw, false);
        EXPECT_EQ (knob->getIntValue(), raw) << raw;
    }
}

TEST_F (KnobTest, SecondGenerationRawValueIsKeptToAThousandth)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (-12.0, 12.0, 0.1, 0.0, 1.0, 1.0);

    knob->setValue (40000.0, false);
    EXPECT_NEAR (knob->getValue(), std::floor (40000.0 / 65534.0 * 1000.0 + 0.5) / 1000.0, 1.0e-6);

    knob->setValue (65534.0, false);
    EXPECT_EQ (knob->getIntValue(), 65534);
    EXPECT_DOUBLE_EQ (knob->getOverlay().getDisplayValue(), 12.0);
    knob->setValue (0.0, false);
    EXPECT_EQ (knob->getIntValue(), 0);
}

TEST_F (KnobTest, SecondGenerationIntegerKnobCarriesThePlainNumber)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto knob = makeKnob();
    knob->setScaleType ("int ");
    EXPECT_EQ (knob->getScaleType(), "INT");
    knob->setRange (-24.0, 24.0, 1.0, 0.0, 48.0, 1.0);

    knob->setValue (30.0, false);
    EXPECT_EQ (knob->getValueLowByte(), -1);
    EXPECT_EQ (knob->getIntValue(), 30);
    EXPECT_DOUBLE_EQ (knob->getOverlay().getDisplayValue(), 6.0);
}

TEST_F (KnobTest, FirstGenerationEightBitValueSpreadsOverTheRange)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (2.0, 12.0, 0.1, 0.0, 1.0, 1.0);
    WidgetTest::ChangeCounter changes;
    knob->addChangeListener (&changes);

    for (auto raw : { 0, 1, 100, 127, 253, 254 })
    {
        knob->setValue (raw, false);
        EXPECT_NEAR (knob->getOverlay().getDisplayValue(), 2.0 + 10.0 * raw / 254.0, 1.0e-9);
        EXPECT_EQ (knob->getIntValue(), raw);
    }

    // The builders always ask for truncation: a float angle a hair below a step still gives it.
    knob->setTruncateIntegerValue (true);
    for (int raw = 0; raw <= 254; ++raw)
    {
        knob->setValue (raw, false);
        ASSERT_EQ (knob->getIntValue(), raw);
    }

    knob->getOverlay().dispatchPendingMessages();
    knob->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 0);
    knob->removeChangeListener (&changes);
}

TEST_F (KnobTest, FirstGenerationSixteenBitKnobSplitsIntoHighAndLowByte)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 65534.0, 1.0, 0.0, 65534.0, 1.0);
    knob->setSecondaryParameterId (12);
    EXPECT_TRUE (knob->is16Bit());
    EXPECT_EQ (knob->getSecondaryParameterId(), 12);

    // Values come back as the high byte, then the low byte.
    knob->setValue (156.0, false);
    knob->setValueLowByte (64.0);
    EXPECT_EQ (knob->getIntValue(), 156);
    EXPECT_EQ (knob->getValueLowByte(), 64);
    EXPECT_NEAR (knob->getValue(), 40000.0, 1.0e-6);
}

TEST_F (KnobTest, NonContiguousIntegerRangeSkipsMinusOneAndZero)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("INT");
    knob->setContiguous (false);
    knob->setRange (-24.0, 24.0, 1.0, 0.0, 46.0, 1.0);

    juce::Array<int> seen;
    for (int raw = 0; raw <= 46; ++raw)
    {
        knob->setValue (raw, false);
        const auto shown = knob->getOverlay().getDisplayValue();
        EXPECT_NE (shown, -1.0) << raw;
        EXPECT_NE (shown, 0.0) << raw;
        seen.addIfNotAlreadyThere (juce::roundToInt (shown));
    }
    EXPECT_TRUE (seen.contains (-24));
    EXPECT_TRUE (seen.contains (-2));
    EXPECT_TRUE (seen.contains (1));
    EXPECT_TRUE (seen.contains (24));
    EXPECT_EQ (seen.size(), 47);
}

TEST_F (KnobTest, LogarithmicKnobMapsTheRawScaleOntoAPowerCurve)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LOG");
    knob->setRange (20.0, 20000.0, 1.0, 20.0, 20000.0, 1.0);

    knob->setValue (127.0, false);
    EXPECT_NEAR (knob->getOverlay().getDisplayValue(), 20.0 * std::sqrt (1000.0), 1.0e-6);
    // The angle follows the raw scale, not the value.
    EXPECT_NEAR (knob->getOverlay().getAngle(), 0.0f, 1.0e-6f);
    knob->setValue (254.0, false);
    EXPECT_NEAR (knob->getOverlay().getDisplayValue(), 20000.0, 1.0e-6);
}

TEST_F (KnobTest, LogarithmicRangeFromZeroGivesNumbersNotInfinities)
{
    for (bool second : { false, true })
    {
        WidgetTest::SettingsScope::secondGeneration (second);
        auto knob = makeKnob();
        knob->setScaleType ("LOG");
        knob->setRange (0.0, 100.0, 1.0, 0.0, 100.0, 1.0);
        auto& overlay = knob->getOverlay();

        for (auto raw : { 0.0, 1.0, 127.0, 254.0, 40000.0, 65534.0 })
        {
            knob->setValue (raw, false);
            EXPECT_TRUE (std::isfinite (overlay.getDisplayValue())) << raw;
            EXPECT_TRUE (std::isfinite (overlay.getAngle())) << raw;
            EXPECT_GE (knob->getIntValue(), 0) << raw;
        }
        overlay.setRealValue (0.0, false);
        EXPECT_TRUE (std::isfinite (overlay.getAngle()));
        EXPECT_FLOAT_EQ (overlay.getAngle(), overlay.getStartAngle());

        pressAndDrag (overlay, around (-2.0), around (1.0));
        EXPECT_TRUE (std::isfinite (overlay.getDisplayValue()));
        EXPECT_GE (knob->getIntValue(), 0);

        // A typed value on a range from 0 neither divides by zero nor takes the log of 0.
        knob->getReadout()->setText ("0");
        knob->changeListenerCallback (knob->getReadout());
        EXPECT_TRUE (std::isfinite (overlay.getDisplayValue()));
    }
}

TEST_F (KnobTest, ValueTextFollowsDecimalsZeroTextAndLock)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    auto& overlay = knob->getOverlay();
    auto* readout = knob->getReadout();

    knob->setRange (0.0, 100.0, 0.01, 0.0, 100.0, 1.0);
    overlay.setRealValue (12.5, false);
    EXPECT_EQ (readout->getText(), "12.50");

    knob->setRange (0.0, 100.0, 1.0, 0.0, 100.0, 1.0);
    overlay.setRealValue (12.5, false);
    EXPECT_EQ (readout->getText(), "12");
    overlay.setRealValue (13.5, false);
    EXPECT_EQ (readout->getText(), "14");

    knob->setZeroText ("OFF");
    EXPECT_EQ (knob->getZeroText(), "OFF");
    overlay.setRealValue (0.0, false);
    EXPECT_EQ (readout->getText(), "OFF");

    // Locking rewrites the number without the zero text; the next change brings it back.
    knob->setLocked (true);
    EXPECT_EQ (readout->getText(), "(0)");
    overlay.setRealValue (0.0, false);
    EXPECT_EQ (readout->getText(), "(OFF)");
    knob->setLocked (false);

    knob->setShowZeroText (true);
    overlay.setRealValue (40.0, false);
    EXPECT_EQ (readout->getText(), "OFF");
}

TEST_F (KnobTest, SetUpOperationsReachTheOverlay)
{
    auto knob = makeKnob();
    knob->setRange (0.0, 10.0, 0.001, 0.0, 1.0, 2.0);
    EXPECT_EQ (knob->getOverlay().getDecimals(), 3);
    knob->setRange (0.0, 10.0, 2.0, 0.0, 1.0, 2.0);
    EXPECT_EQ (knob->getOverlay().getDecimals(), 0);

    // The short range form keeps the knob's own raw range and gives the overlay the display range.
    knob->setRange (-5.0, 5.0, 0.5, 0.0, 254.0, 1.0);
    knob->setRangeAndInterval (-10.0, 10.0, 0.1);
    EXPECT_EQ (knob->getRawMinimum(), 0.0);
    EXPECT_EQ (knob->getRawMaximum(), 254.0);
    EXPECT_EQ (knob->getMinimum(), -10.0);
    EXPECT_DOUBLE_EQ (knob->getInterval(), 0.1);
    knob->getOverlay().setRealValue (2.5, false);
    EXPECT_DOUBLE_EQ (knob->getOverlay().getDisplayValue(), 2.5);

    knob->setUnitText ("dB");
    EXPECT_EQ (knob->getUnitText(), " dB");
    EXPECT_EQ (knob->getUnitLabel()->getText(), " dB");
    EXPECT_EQ (knob->getOverlay().getUnitText(), " dB");

    knob->setLockParameter ("12");
    EXPECT_EQ (knob->getLockParameter(), "12");
}
