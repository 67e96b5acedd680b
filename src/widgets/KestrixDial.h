#pragma once

#include "widgets/iKestrixWidget.h"

/*  A rotary dial: a dial image with a pointer image that circles over it, turned by a drag
    (gesture and speed from the mouse settings) or the wheel. Nothing in the editor builds one:
    it belongs to the widget set for a page or panel that wants a dial.                      */
class KestrixDial : public iKestrixWidget,
                    public juce::ChangeBroadcaster
{
public:
    // Layout types 1 and 2: the small dial; 3: the large one; any other draws nothing.
    KestrixDial (const juce::String& name, const juce::String& text, const juce::String& dialImage,
                 const juce::String& pointerImage, int layoutType);

    void setRange (double minimum, double maximum, double interval);
    double getAngle() const noexcept               { return angle; }
    int getDecimals() const noexcept               { return decimals; }
    const juce::String& getText() const noexcept   { return text; }
    // Where the pointer image's top-left corner is drawn.
    juce::Point<int> getPointerPosition() const;

    // iKestrixWidget
    const juce::String& getParameterName() const override   { return parameterName; }
    int getParameterId() const override                     { return parameterId; }
    void setParameterId (int id) override                   { parameterId = id; }
    int getModifierParameterId() const override             { return modifierParameterId; }
    void setModifierParameterId (int id) override           { modifierParameterId = id; }
    void setValue (double value, bool notify) override;
    double getValue() override                              { return value; }
    int getIntValue() override                              { return intValue; }
    void increment (int steps) override;
    void decrement (int steps) override;
    juce::String getWidgetType() const override             { return "Dial"; }
    double getRawMinimum() const override                   { return minimum; }
    double getRawMaximum() const override                   { return maximum; }
    double getMinimum() const override                      { return minimum; }
    double getMaximum() const override                      { return maximum; }
    double getInterval() const override                     { return interval; }
    juce::String getUnitText() const override               { return unitText; }
    juce::String getScaleType() const override              { return {}; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    juce::String parameterName, text, unitText;
    juce::Image dial, pointer;
    double angle = 0.0, dragStartAngle = 0.0;
    double minimum = 0.0, maximum = 100.0, interval = 1.0, value = 0.0;
    int intValue = 0, decimals = 0;
    int parameterId = -1, modifierParameterId = -1;
    int layoutType = 0, pointerSpan = 0, pointerInset = 0;
    int dialX = 17, dialY = 10;
    juce::Point<int> pressPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixDial)
};
