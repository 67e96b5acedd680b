#include "ControlsTestSupport.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixReadout.h"
#include "widgets/OrvoMidiControllerListener.h"

using namespace controls_test;

namespace
{
struct Source
{
    double level = 0.0;
    int controller = 0;
    double getLevel() const   { return level; }
    int getController()       { return controller; }
};

class MeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addSkinImage ("mt_base.png", 100, 10, juce::Colours::black);
        addSkinImage ("mt_level.png", 100, 10, juce::Colours::white);
        addSkinImage ("mt_led_on.png", 12, 12, juce::Colours::red);
        addSkinImage ("mt_led_off.png", 12, 12, juce::Colours::darkred);
        addSkinImage ("mt_field.png", 40, 18, juce::Colours::black);
    }

    static std::unique_ptr<KestrixMeter> makeMeter()
    {
        return std::make_unique<KestrixMeter> ("COMP_GAIN", "GR", "_widget_light.stf", juce::Colours::white, 10.0f,
                                               juce::Justification::centredLeft, "mt_level.png", "mt_base.png");
    }

    static std::unique_ptr<KestrixLed> makeLed (const juce::String& caption, int autoOff)
    {
        return std::make_unique<KestrixLed> ("CLIP", caption, "_widget_light.stf", juce::Colours::white, 10.0f,
                                             juce::Justification::centredLeft, "mt_led_on.png", "mt_led_off.png", autoOff);
    }
};
}

TEST_F (MeterTest, PeaksAreHeldAndDecay)
{
    auto meter = makeMeter();
    meter->setScale (1);

    const double expected[] = { 0.5, 0.45, 0.405 };
    const double values[] = { 0.5, 0.2, 0.2 };
    for (int i = 0; i < 3; ++i)
    {
        meter->setValue (values[i], false);
        EXPECT_NEAR (meter->getValue(), expected[i], 1e-12) << "step " << i;
    }

    // Once the held level is down to 0.001, silence sets it to 0 at once.
    EXPECT_DOUBLE_EQ (KestrixMeter::holdAndDecay (0.001, 0.0, 0.9), 0.0);
    EXPECT_DOUBLE_EQ (KestrixMeter::holdAndDecay (0.0011, 0.0, 0.9), 0.0011 * 0.9);

    // Without decay the meter follows its input exactly.
    meter->setDecayFactor (0.0);
    for (double v : { 0.7, 0.1, 0.3 })
    {
        meter->setValue (v, false);
        EXPECT_DOUBLE_EQ (meter->getValue(), v);
    }

    // Something that is no number counts as silence, not as a level.
    meter->setDecayFactor (0.9);
    meter->setValue (std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_NEAR (meter->getValue(), 0.27, 1e-12);
    EXPECT_TRUE (std::isfinite (meter->getShownFraction()));
}

TEST_F (MeterTest, ScaleMultipliesTheShownFractionWithinTheBar)
{
    auto meter = makeMeter();
    EXPECT_EQ (meter->getScale(), 10);
    meter->setValue (0.15, false);
    EXPECT_DOUBLE_EQ (meter->getShownFraction(), 1.0);

    meter->setScale (3);
    EXPECT_NEAR (meter->getShownFraction(), 0.45, 1e-12);

    EXPECT_DOUBLE_EQ (KestrixMeter::fractionFor (-0.2, 1), 0.0);
    EXPECT_DOUBLE_EQ (KestrixMeter::fractionFor (2.0, 1), 1.0);
}

TEST_F (MeterTest, LitWidthFollowsTheShownFraction)
{
    auto meter = makeMeter();
    EXPECT_EQ (meter->getBounds(), juce::Rectangle<int> (0, 0, 132, 10));
    meter->setScale (1);
    meter->setValue (0.25, false);

    const auto snapshot = meter->createComponentSnapshot (meter->getLocalBounds(), false, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (32 + 24, 5), juce::Colour (juce::Colours::white));
    EXPECT_EQ (snapshot.getPixelAt (32 + 25, 5), juce::Colour (juce::Colours::black));
    EXPECT_EQ (snapshot.getPixelAt (131, 5), juce::Colour (juce::Colours::black));
}

TEST_F (MeterTest, RangeIsDefinedThoughNothingSetsIt)
{
    auto meter = makeMeter();
    auto led = makeLed ({}, 0);
    for (iKestrixWidget* w : { static_cast<iKestrixWidget*> (meter.get()), static_cast<iKestrixWidget*> (led.get()) })
    {
        EXPECT_EQ (w->getMinimum(), 0.0);
        EXPECT_EQ (w->getMaximum(), 1.0);
        EXPECT_EQ (w->getRawMinimum(), 0.0);
        EXPECT_EQ (w->getRawMaximum(), 1.0);
        EXPECT_GT (w->getInterval(), 0.0);
        EXPECT_EQ (w->getValue(), 0.0);
        EXPECT_EQ (w->getModifierIndex(), -1);
        EXPECT_EQ (w->getEffectId(), -1);
    }
    EXPECT_EQ (meter->getWidgetType(), "Meter");
    EXPECT_EQ (led->getWidgetType(), "Led");
}

TEST_F (MeterTest, TimerPullsFromItsSourceOrAsksTheOwner)
{
    Source source;
    auto meter = makeMeter();
    meter->setScale (1);
    meter->setDecayFactor (0.0);
    meter->setRefreshInterval (5);
    EXPECT_TRUE (meter->hasFixedRefreshInterval());
    meter->setValueSource (std::make_unique<TMeterFunctor<Source>> (source, &Source::getLevel));

    source.level = 0.6;
    meter->startRefreshTimer();
    EXPECT_TRUE (meter->isTimerRunning());
    meter->timerCallback();
    EXPECT_DOUBLE_EQ (meter->getValue(), 0.6);

    // Without a source each tick asks the owner for a value with a change message.
    auto asking = makeMeter();
    ChangeCounter changes (*asking);
    asking->setRefreshInterval (5);
    asking->startRefreshTimer();
    EXPECT_TRUE (asking->isTimerRunning());
    asking->timerCallback();
    EXPECT_EQ (changes.take(), 1);
}

TEST_F (MeterTest, LedSizeFollowsItsOffImageAndCaption)
{
    auto bare = std::make_unique<KestrixLed> ("ACT", "mt_led_on.png", "mt_led_off.png", 0);
    EXPECT_EQ (bare->getBounds(), juce::Rectangle<int> (0, 0, 12, 12));
    EXPECT_EQ (bare->getNumChildComponents(), 0);

    auto captioned = makeLed ("CLIP", 0);
    EXPECT_EQ (captioned->getBounds(), juce::Rectangle<int> (0, 0, 44, 12));
    EXPECT_EQ (captioned->getNumChildComponents(), 1);
}

TEST_F (MeterTest, LedShowsItsStateAndAutoOffGoesDarkAfterOneRefresh)
{
    auto led = makeLed ("CLIP", 1);
    ChangeCounter changes (*led);

    led->setValue (5.0, true);
    EXPECT_TRUE (led->isLit());
    EXPECT_EQ (led->getValue(), 1.0);
    EXPECT_EQ (changes.take(), 1);
    EXPECT_EQ (pixelAt (*led, 32 + 6, 6), juce::Colour (juce::Colours::red));   // painting starts the count

    ASSERT_TRUE (led->isTimerRunning());
    led->timerCallback();
    EXPECT_FALSE (led->isTimerRunning());
    EXPECT_FALSE (led->isLit());
    EXPECT_EQ (led->getValue(), 0.0);
    EXPECT_EQ (pixelAt (*led, 32 + 6, 6), juce::Colour (juce::Colours::darkred));

    auto steady = makeLed ("CLIP", 0);
    steady->setState (true);
    pixelAt (*steady, 38, 6);
    EXPECT_FALSE (steady->isTimerRunning()) << "a lamp without auto-off counts no period";
    EXPECT_TRUE (steady->isLit());
}

TEST_F (MeterTest, ControllerListenerRoundsAndPollsItsSharedSource)
{
    Source source;
    TMidiFunctor<Source> functor (source, &Source::getController);

    auto listener = std::make_unique<OrvoMidiControllerListener> ("CC", "Last CC", "_widget_light.stf", juce::Colours::white,
                                                                  10.0f, juce::Justification::centred, "mt_field.png",
                                                                  "_lcd_display.stf", juce::Colours::orange, 12.0f,
                                                                  juce::Justification::centred);
    EXPECT_EQ (listener->getWidth(), 250);
    EXPECT_EQ (listener->getHeight(), 18);
    EXPECT_EQ (listener->getReadout().getBounds(), juce::Rectangle<int> (10, 0, 50, 18));
    EXPECT_EQ (listener->getWidgetType(), "MidiControllerListener");
    EXPECT_EQ (dynamic_cast<juce::ChangeBroadcaster*> (listener.get()), nullptr);

    for (auto [in, out] : { std::pair { 7.6, 8 }, { 6.5, 6 }, { 7.5, 8 } })
    {
        listener->setValue (in, true);
        EXPECT_EQ (listener->getValue(), out) << in;
    }
    EXPECT_EQ (listener->getReadout().getText(), "");

    // Polling without a source keeps the readout as it is.
    listener->startPolling();
    EXPECT_TRUE (listener->isTimerRunning());
    listener->timerCallback();
    EXPECT_EQ (listener->getReadout().getText(), "");

    source.controller = 74;
    listener->setValueSource (&functor);
    listener->timerCallback();
    EXPECT_TRUE (listener->isTimerRunning()) << "a tick starts the next";
    EXPECT_EQ (listener->getValue(), 74.0);
    EXPECT_EQ (listener->getReadout().getText(), "74");
}

TEST_F (MeterTest, FunctorsCallTheirOwnersGetter)
{
    struct Owner
    {
        double levels[2] { 0.25, 0.75 };
        const double* getLevels() const   { return levels; }
    } owner;

    TStereoMeterFunctor<Owner> stereo (owner, &Owner::getLevels);
    TDoublePointerFunctor& base = stereo;
    EXPECT_EQ (base()[1], 0.75);
    owner.levels[0] = 0.5;
    EXPECT_EQ (base.Call()[0], 0.5);
}
