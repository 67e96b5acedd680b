#pragma once

#include "WidgetTestSupport.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixReadout.h"
#include <memory>

// A knob as the pages build one: a 52-pixel face whose centre sits at (30, 40) of a 60 x 80
// background, a readout below it and the name label above.
class KnobTest : public ::testing::Test
{
protected:
    static constexpr int faceSize = 52;

    void SetUp() override
    {
        face = WidgetTest::addKnobFace ("test_knob_face.png", faceSize);
        modifierFace = WidgetTest::addKnobFace ("test_knob_face_mod.png", faceSize);
        backgroundImage = WidgetTest::addImage ("test_knob_bg.png", 60, 80, juce::Colours::black);
        readoutImage = WidgetTest::addImage ("test_knob_readout.png", 40, 14, juce::Colours::navy);
        mouseCircularMode = 1;
        mouseCircularModeWrap = 0;
        mouseOrientation = 0;
        mouseReverse = 0;
        mouseAccel = 3;
        showWidgettooltips = 0;
    }

    std::unique_ptr<KestrixKnob> makeKnob (int readoutY = 66, int labelY = 0, const juce::String& modifierImage = {})
    {
        auto knob = std::make_unique<KestrixKnob> ("Gain", "Gain", "", juce::Colour (0xFF333333), 12.0f, 12,
                                                   juce::Rectangle<int> (0, labelY, 60, 14),
                                                   "test_knob_face.png", 30, 40, "test_knob_bg.png",
                                                   "test_knob_readout.png", 10, readoutY, "", juce::Colours::white,
                                                   12.0f, 0, "", "", juce::Colour (0xFF777777), 12.0f, -1, -1,
                                                   modifierImage, "");
        return knob;
    }

    // The overlay's centre, in the overlay's own coordinates, and a point at an angle around it.
    static juce::Point<float> around (double angle, float radius = 20.0f)
    {
        const auto c = (float) (faceSize / 2);
        return { c + radius * (float) std::sin (angle), c - radius * (float) std::cos (angle) };
    }

    void pressAndDrag (KestrixKnobRotaryOverlay& overlay, juce::Point<float> down, juce::Point<float> to)
    {
        overlay.mouseDown (WidgetTest::mouseEvent (overlay, down));
        overlay.mouseDrag (WidgetTest::mouseEvent (overlay, to));
        overlay.mouseUp (WidgetTest::mouseEvent (overlay, to));
    }

    WidgetTest::SettingsScope settings;
    juce::Image face, modifierFace, backgroundImage, readoutImage;
};
