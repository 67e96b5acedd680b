#include "ControlsTestSupport.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixSliderKnobLinearOverlay.h"

using namespace controls_test;

namespace
{
class MeterStereoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addSkinImage ("ms_pin.png", 10, 20, juce::Colours::yellow);
        addSkinImage ("ms_pin_over.png", 10, 20, juce::Colours::yellow);
        addSkinImage ("ms_pin_down.png", 10, 20, juce::Colours::yellow);
        addSkinImage ("ms_off.png", 100, 8, juce::Colours::black);
        addSkinImage ("ms_on.png", 100, 8, juce::Colours::white);
        juce::Image scale (juce::Image::ARGB, 100, 12, true);   // transparent: the bar shows through
        juce::ImageCache::addImageToCache (scale, juce::String ("ms_scale.png").hashCode64());
        keptScale = scale;
    }

    static std::unique_ptr<KestrixMeterStereo> make()
    {
        return std::make_unique<KestrixMeterStereo> ("INPUT", "IN", "_widget_light.stf", juce::Colours::white, 10.0f,
                                                     juce::Justification::centredLeft, "ms_on.png", "ms_off.png",
                                                     "ms_scale.png", "ms_pin.png", "ms_pin_over.png", "ms_pin_down.png", 0, 0);
    }

    juce::Image keptScale;
};
}

TEST_F (MeterStereoTest, LayoutPutsTheBarAtThePinsFoot)
{
    auto meter = make();
    EXPECT_EQ (meter->getBounds(), juce::Rectangle<int> (0, 0, 132, 34));
    EXPECT_EQ (meter->getMeterY(), 14);
    EXPECT_EQ (meter->getCaption().getBounds(), juce::Rectangle<int> (0, 14, 32, 8));
    EXPECT_EQ (meter->getPinSlider().getBounds(), juce::Rectangle<int> (27, 0, 110, 34));
    EXPECT_EQ (meter->getPinSlider().getOverlay().getWidth(), 108);
    EXPECT_EQ (meter->getPinSlider().getName(), "IN_slider");
    EXPECT_EQ (meter->getWidgetType(), "MeterStereo");
}

TEST_F (MeterStereoTest, ValueIsThePinPositionInvertedOnBothGenerations)
{
    for (int model : { 1, 3 })
    {
        ModelScope scope (model);
        auto meter = make();
        ChangeCounter changes (*meter);

        meter->setValue (0.25, false);
        EXPECT_NEAR (meter->getPinSlider().getValue(), 0.75, 1e-9) << "model " << model;
        EXPECT_NEAR (meter->getValue(), 0.25, 1e-9) << "model " << model;
        EXPECT_EQ (changes.take(), 0);
    }
}

TEST_F (MeterStereoTest, TimerDrawsBothChannelsFromItsSource)
{
    struct Owner
    {
        double levels[2] { 0.5, 0.25 };
        const double* getLevels()   { return levels; }
    } owner;

    auto meter = make();
    meter->setValueSource (std::make_unique<TStereoMeterFunctor<Owner>> (owner, &Owner::getLevels));
    meter->startRefreshTimer();
    EXPECT_TRUE (meter->isTimerRunning());

    // A steady source is held and decays by turns, one step a tick: 0.5, 0.45, 0.5, ...
    const double held[] { 0.5, 0.45, 0.5 };
    for (double expected : held)
    {
        meter->timerCallback();
        EXPECT_DOUBLE_EQ (meter->getHeldLevel (0), expected);
        EXPECT_DOUBLE_EQ (meter->getShownFraction (1), expected / 2.0);
    }
    EXPECT_TRUE (meter->isTimerRunning()) << "a tick starts the next";

    // Upper half lit to about half of its 100 pixels, lower half to about a quarter (the pin
    // is hidden so that only the bar shows).
    meter->getPinSlider().setVisible (false);
    const auto snapshot = meter->createComponentSnapshot (meter->getLocalBounds(), false, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (32 + 44, 15), juce::Colour (juce::Colours::white));
    EXPECT_EQ (snapshot.getPixelAt (32 + 50, 15), juce::Colour (juce::Colours::black));
    EXPECT_EQ (snapshot.getPixelAt (32 + 21, 20), juce::Colour (juce::Colours::white));
    EXPECT_EQ (snapshot.getPixelAt (32 + 25, 20), juce::Colour (juce::Colours::black));
}
