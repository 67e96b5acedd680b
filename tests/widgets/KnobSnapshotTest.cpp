#include "KnobTestFixture.h"
#include <cmath>

namespace
{
    bool isPointer (juce::Colour c)   { return c.getBrightness() > 0.9f && c.getAlpha() > 200; }
}

// The face's white pointer turns with the value: its tip lies on the pointer's angle.
TEST_F (KnobTest, PointerPixelMovesWithTheValue)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto knob = makeKnob();
    knob->setScaleType ("LIN");
    knob->setRange (0.0, 10.0, 0.1, 0.0, 1.0, 1.0);
    auto& overlay = knob->getOverlay();

    // Where the pointer would be, in the knob's coordinates, at an angle.
    const auto pointerAt = [&] (double angle)
    {
        const auto centre = overlay.getBounds().toFloat().getCentre() - juce::Point<float> (0.5f, 0.5f);
        return (centre + juce::Point<float> (16.0f * (float) std::sin (angle), -16.0f * (float) std::cos (angle))).toInt();
    };
    const auto snapshotPixel = [&] (juce::Point<int> p)
    {
        return knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f).getPixelAt (p.x, p.y);
    };

    for (auto raw : { 0.0, 127.0, 254.0 })
    {
        knob->setValue (raw, false);
        const auto angle = -2.4 + 4.8 * raw / 254.0;
        EXPECT_TRUE (isPointer (snapshotPixel (pointerAt (angle)))) << raw;
        for (auto other : { -2.4, 0.0, 2.4 })
        {
            if (std::abs (other - angle) > 0.5)
            {
                EXPECT_FALSE (isPointer (snapshotPixel (pointerAt (other)))) << raw << " at " << other;
            }
        }
    }
}

// A locked knob is drawn at half opacity.
TEST_F (KnobTest, LockedKnobIsDimmed)
{
    auto knob = makeKnob();
    const juce::Point<int> inBackground (2, 20);
    const auto before = knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f).getPixelAt (inBackground.x, inBackground.y);
    knob->setLocked (true);
    const auto after = knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f).getPixelAt (inBackground.x, inBackground.y);
    EXPECT_EQ (before.getAlpha(), 255);
    EXPECT_NEAR (after.getAlpha(), 128, 2);
}
