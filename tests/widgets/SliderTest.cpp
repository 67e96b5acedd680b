#include "WidgetTestSupport.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixSliderKnobLinearOverlay.h"
#include <cmath>
#include <memory>

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images = { WidgetTest::addImage ("test_thumb.png", 20, 10, juce::Colours::white),
                   WidgetTest::addImage ("test_thumb_over.png", 20, 10, juce::Colours::yellow),
                   WidgetTest::addImage ("test_thumb_down.png", 20, 10, juce::Colours::orange),
                   WidgetTest::addImage ("test_pin.png", 10, 20, juce::Colours::white),
                   WidgetTest::addImage ("test_slider_bg.png", 40, 130, juce::Colours::black),
                   WidgetTest::addImage ("test_slider_readout.png", 40, 14, juce::Colours::navy) };
        showWidgettooltips = 0;
    }

    // A vertical slider: a 100-pixel track at x 5, a readout below, the label on top.
    static std::unique_ptr<KestrixSlider> makeVertical (bool withReadout = true)
    {
        return std::make_unique<KestrixSlider> ("Level", "Level", "", juce::Colour (0xFF333333), 12.0f, 12,
                                                juce::Rectangle<int> (0, 0, 40, 14), juce::Rectangle<int> (5, 14, 0, 100),
                                                "test_thumb.png", "test_thumb_over.png", "test_thumb_down.png",
                                                "test_slider_bg.png", withReadout ? "test_slider_readout.png" : "",
                                                0, 116, "", juce::Colours::white, 12.0f, 0, juce::Rectangle<int>(),
                                                false, "", juce::Colour (0xFF777777), 12.0f, -1, -1, "", "");
    }

    // The stereo meter's pin: horizontal, no label, readout or track.
    static std::unique_ptr<KestrixSlider> makePin()
    {
        return std::make_unique<KestrixSlider> ("Out_slider", "", "", juce::Colour(), 0.0f, 0, juce::Rectangle<int>(),
                                                juce::Rectangle<int>(), "test_pin.png", "test_pin.png", "test_pin.png",
                                                "empty_image.png", "", 0, 0, "", juce::Colour(), 0.0f, 0,
                                                juce::Rectangle<int>(), true, "", juce::Colour (0xFF777777), 12.0f,
                                                -1, -1, "", "");
    }

    static void drag (KestrixSliderKnobLinearOverlay& overlay, juce::Point<float> to)
    {
        overlay.mouseDown (WidgetTest::mouseEvent (overlay, to));
        overlay.mouseDrag (WidgetTest::mouseEvent (overlay, to));
        overlay.mouseUp (WidgetTest::mouseEvent (overlay, to));
    }

    WidgetTest::SettingsScope settings;
    std::vector<juce::Image> images;
};

TEST_F (SliderTest, VerticalLayoutHoldsTrackReadoutAndLabel)
{
    auto slider = makeVertical();
    EXPECT_EQ (slider->getWidgetType(), "Slider");
    EXPECT_EQ (slider->getOverlay().getBounds(), juce::Rectangle<int> (5, 14, 20, 110));
    EXPECT_EQ (slider->getReadout()->getBounds(), juce::Rectangle<int> (0, 116, 40, 14));
    EXPECT_EQ (slider->getUnitLabel()->getBounds(), juce::Rectangle<int> (40, 116, 30, 14));
    EXPECT_EQ (slider->getWidth(), 70);
    EXPECT_EQ (slider->getHeight(), 130);
}

TEST_F (SliderTest, DragFollowsTheMouseAndStepsByTheInterval)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto slider = makeVertical();
    slider->setScaleType ("LIN");
    slider->setRange (0.0, 100.0, 1.0, 0.0, 1.0, 1.0);
    auto& overlay = slider->getOverlay();

    // position = (y - thumb height / 2) / (height - thumb height)
    const struct { float y; float position; double value; } cases[] = {
        { 5.0f, 0.0f, 100.0 }, { -50.0f, 0.0f, 100.0 }, { 55.0f, 0.5f, 50.0 },
        { 35.3f, 0.303f, 70.0 }, { 105.0f, 1.0f, 0.0 }, { 400.0f, 1.0f, 0.0 },
    };
    for (auto c : cases)
    {
        drag (overlay, { 10.0f, c.y });
        EXPECT_NEAR (overlay.getPosition(), c.position, 1.0e-5f) << c.y;
        EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), c.value) << c.y;
    }
    EXPECT_EQ (slider->getReadout()->getText(), "0");
}

TEST_F (SliderTest, HorizontalSliderWithoutTrackRunsTheDefaultWidthMaximumAtTheLeft)
{
    auto pin = makePin();
    pin->setRange (0.0, 1.0, 0.0, 0.0, 1.0, 1.0);
    EXPECT_EQ (pin->getOverlay().getBounds(), juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_EQ (pin->getBounds().getWidth(), 100);
    EXPECT_EQ (pin->getReadout(), nullptr);
    EXPECT_EQ (pin->getUnitLabel(), nullptr);

    auto& overlay = pin->getOverlay();
    drag (overlay, { 4.0f, 5.0f });
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), 1.0);
    drag (overlay, { 49.0f, 5.0f });
    EXPECT_NEAR (overlay.getDisplayValue(), 0.5, 1.0e-6);
    drag (overlay, { 94.0f, 5.0f });
    EXPECT_DOUBLE_EQ (overlay.getDisplayValue(), 0.0);
}

TEST_F (SliderTest, KnobAreaSizeResizesThePin)
{
    auto pin = makePin();
    pin->setKnobAreaSize (10 + 100 - 2, -1);
    EXPECT_EQ (pin->getOverlay().getBounds(), juce::Rectangle<int> (0, 0, 108, 20));
    EXPECT_EQ (pin->getWidth(), 108);
    EXPECT_EQ (pin->getHeight(), 28);
    pin->setKnobAreaSize (-1, 30);
    EXPECT_EQ (pin->getOverlay().getBounds(), juce::Rectangle<int> (0, 0, 108, 30));
    EXPECT_EQ (pin->getHeight(), 38);
}

TEST_F (SliderTest, UnitTextWithoutReadoutGoesToTheOverlayOnly)
{
    auto pin = makePin();
    pin->setUnitText ("dB");
    EXPECT_EQ (pin->getUnitText(), " dB");

    auto slider = makeVertical();
    slider->setUnitText ("Hz");
    EXPECT_EQ (slider->getUnitText(), " Hz");
    EXPECT_EQ (slider->getUnitLabel()->getText(), " Hz");
}

TEST_F (SliderTest, ZeroTextShowsOffAfterSetValueAndItselfAfterRealValue)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto slider = makeVertical();
    slider->setScaleType ("LIN");
    slider->setRange (0.0, 10.0, 0.1, 0.0, 1.0, 1.0);
    slider->setZeroText ("Mute");

    slider->setValue (0.0, false);
    EXPECT_EQ (slider->getReadout()->getText(), "(OFF)");
    slider->getOverlay().setRealValue (0.0, false);
    EXPECT_EQ (slider->getReadout()->getText(), "Mute");
    slider->setValue (127.0, false);
    EXPECT_EQ (slider->getReadout()->getText(), "5.0");
    EXPECT_EQ (slider->getIntValue(), 127);
}

TEST_F (SliderTest, SecondGenerationCarriesTheWholeSixteenBitNumber)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto slider = makeVertical();
    slider->setScaleType ("LIN");
    slider->setRange (-60.0, 12.0, 0.1, 0.0, 1.0, 1.0);

    slider->setValue (65534.0, false);
    EXPECT_EQ (slider->getIntValue(), 65534);
    EXPECT_DOUBLE_EQ (slider->getOverlay().getDisplayValue(), 12.0);
    slider->setValue (0.0, false);
    EXPECT_EQ (slider->getIntValue(), 0);
    EXPECT_DOUBLE_EQ (slider->getOverlay().getDisplayValue(), -60.0);

    slider->setRange (0.0, 65534.0, 1.0, 0.0, 65534.0, 1.0);
    slider->setValue (40000.0, false);
    EXPECT_EQ (slider->getIntValue(), 40000);
    EXPECT_EQ (slider->getValueLowByte(), 64);
}

TEST_F (SliderTest, DecimalsFollowTheInterval)
{
    auto slider = makeVertical();
    slider->setRange (0.0, 10.0, 0.1, 0.0, 1.0, 1.0);
    EXPECT_EQ (slider->getOverlay().getDecimals(), 1);
    slider->setRange (0.0, 10.0, 2.0, 0.0, 1.0, 1.0);
    EXPECT_EQ (slider->getOverlay().getDecimals(), 0);
    slider->setRange (0.0, 10.0, 1.0e-9, 0.0, 1.0, 1.0);
    EXPECT_EQ (slider->getOverlay().getDecimals(), 7);
}

TEST_F (SliderTest, WheelStepsOneIntervalPerNotch)
{
    WidgetTest::SettingsScope::secondGeneration (true);
    auto slider = makeVertical();
    slider->setScaleType ("LIN");
    slider->setRange (0.0, 10.0, 0.1, 0.0, 10.0, 1.0);
    slider->getOverlay().setRealValue (5.0, false);
    const auto e = WidgetTest::mouseEvent (*slider, { 10.0f, 50.0f });

    slider->mouseWheelMove (e, WidgetTest::wheel (50.0f / 256.0f));
    EXPECT_NEAR (slider->getValue(), 5.1, 1.0e-9);
    slider->mouseWheelMove (e, WidgetTest::wheel (-4.0f));
    slider->mouseWheelMove (e, WidgetTest::wheel (-0.1f));
    EXPECT_NEAR (slider->getValue(), 4.9, 1.0e-9);
}

TEST_F (SliderTest, TypedEntryIsClampedAndReported)
{
    WidgetTest::SettingsScope::secondGeneration (false);
    auto slider = makeVertical();
    slider->setScaleType ("LIN");
    slider->setRange (0.0, 10.0, 0.1, 0.0, 1.0, 1.0);
    WidgetTest::ChangeCounter changes;
    slider->addChangeListener (&changes);

    auto* readout = slider->getReadout();
    readout->mouseDown (WidgetTest::mouseEvent (*readout, { 2.0f, 2.0f }));
    readout->getEditor().setText ("25", false);
    readout->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &readout->getEditor());
    readout->dispatchPendingMessages();
    slider->dispatchPendingMessages();

    EXPECT_EQ (changes.count, 1);
    EXPECT_DOUBLE_EQ (slider->getOverlay().getDisplayValue(), 10.0);
    slider->removeChangeListener (&changes);
}

TEST_F (SliderTest, DoubleClickOnTheThumbRaisesAResetRequest)
{
    auto slider = makeVertical();
    auto& overlay = slider->getOverlay();
    overlay.mouseDoubleClick (WidgetTest::mouseEvent (overlay, { 5.0f, 50.0f }, {}, 2));
    EXPECT_TRUE (slider->consumeResetRequest());
    EXPECT_FALSE (slider->consumeResetRequest());
}
