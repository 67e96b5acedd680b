#pragma once

#include "widgets/iKestrixWidget.h"
#include "widgets/ReduceOpacityEffect.h"
#include <memory>

class KestrixLabel;
class KestrixReadout;
class KestrixKnobRotaryOverlay;

/*  The rotary control: a name label, a readout the user can type into, a unit label and the
    turning part, which holds the value. The knob paints its background behind them, passes the
    overlay's and the readout's changes on as its own change messages, and maps the processor's raw
    numbers (8-bit, 16-bit split into two bytes, whole 16-bit, or integer) onto the overlay.   */
class KestrixKnob : public iKestrixWidget,
                    public juce::ChangeBroadcaster,
                    public juce::ChangeListener
{
public:
    KestrixKnob (const juce::String& parameterName, const juce::String& labelText,
                 const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                 int labelJustification, juce::Rectangle<int> labelBounds,
                 const juce::String& overlayImage, int overlayCentreX, int overlayCentreY,
                 const juce::String& backgroundImage, const juce::String& readoutImage,
                 int readoutX, int readoutY, const juce::String& readoutFont, juce::Colour readoutColour,
                 float readoutFontHeight, int unusedNumber, const juce::String& unusedText,
                 const juce::String& unitFont, juce::Colour unitColour, float unitFontHeight,
                 int unitX, int unitY, const juce::String& overlayModifierImage,
                 const juce::String& modifierBackgroundImage);

    // The short form: no readout, a 68 x 68 label area, dimmed to 70 % while locked.
    KestrixKnob (const juce::String& parameterName, const juce::String& labelText,
                 const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                 int labelJustification, const juce::String& overlayImage, const juce::String& backgroundImage);

    ~KestrixKnob() override;

    //==============================================================================
    const juce::String& getParameterName() const override   { return parameterName; }
    int getParameterId() const override                      { return parameterId; }
    int getSecondaryParameterId() const override             { return secondaryParameterId; }
    void setParameterId (int id) override                    { parameterId = id; }
    int getModifierParameterId() const override              { return modifierParameterId; }
    void setModifierParameterId (int id) override            { modifierParameterId = id; }
    int getModifierIndex() const override                    { return modifierIndex; }
    void setModifierIndex (int index) override;
    int getEffectId() const override                         { return effectId; }
    void setEffectId (int id) override                       { effectId = id; }
    void setValue (double x, bool notify) override;
    void setValueLowByte (double x) override;
    double getValue() override;
    int getIntValue() override;
    int getValueLowByte() override;
    void increment (int steps) override;
    void decrement (int steps) override;
    bool isBeingDragged() const override;
    bool is16Bit() const override;
    bool consumeResetRequest() override;
    void setLocked (bool shouldBeLocked) override;
    const juce::String& getLockParameter() const override    { return lockParameter; }
    juce::String getWidgetType() const override              { return "Knob"; }
    double getRawMinimum() const override                    { return rawMinimum; }
    double getRawMaximum() const override                    { return rawMaximum; }
    double getMinimum() const override                       { return minimum; }
    double getMaximum() const override                       { return maximum; }
    double getInterval() const override                      { return interval; }
    juce::String getUnitText() const override                { return unitText; }
    void setScaleType (const juce::String& type) override;
    juce::String getScaleType() const override               { return scaleType; }

    //==============================================================================
    // Set-up by the builders.
    void setRange (double newMinimum, double newMaximum, double newInterval,
                   double newRawMinimum, double newRawMaximum, double newScale);
    // The overlay's raw range becomes minimum..maximum (scale 1); the knob's own raw range stays.
    void setRange (double newMinimum, double newMaximum, double newInterval);
    void setRangeAndInterval (double newMinimum, double newMaximum, double newInterval);
    void setUnitText (const juce::String& unit);
    void setZeroText (const juce::String& text);
    const juce::String& getZeroText() const;
    void setShowZeroText (bool show);
    void setContiguous (bool isContiguous);
    void setSecondaryParameterId (int id);
    void setTruncateIntegerValue (bool truncate);
    void setLockParameter (const juce::String& parameter)   { lockParameter = parameter; }
    void setDragDivisor (int divisor);
    void setValueBubble (bool show);

    bool isLocked() const noexcept                   { return locked; }
    bool isModifierAttached() const noexcept         { return modifierAttached; }
    KestrixKnobRotaryOverlay& getOverlay() noexcept  { return *overlay; }
    KestrixReadout* getReadout() noexcept            { return readout.get(); }
    KestrixLabel* getUnitLabel() noexcept            { return unitLabel.get(); }
    KestrixLabel* getNameLabel() noexcept            { return nameLabel.get(); }
    juce::Point<int> getOffset() const noexcept      { return { offsetX, offsetY }; }

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

private:
    void step (int steps, bool up);
    void wheelStep (bool up);
    double wheelTarget (double current, bool up) const;
    double rawSpan() const noexcept   { return rawMaximum - rawMinimum; }

    juce::String labelText;
    juce::String parameterName;
    juce::String scaleType;
    int parameterId = -1;
    int modifierParameterId = -1;
    bool modifierAttached = false;
    int secondaryParameterId = -1;
    int modifierIndex = -1;
    int effectId = -1;
    bool locked = false;
    int highValue = 0;
    int lowByte = -1;
    float minimum = 0.0f, maximum = 100.0f;
    double interval = 1.0;
    double rawMinimum = 0.0, rawMaximum = 1.0;
    int offsetX = 0, offsetY = 0;
    std::unique_ptr<KestrixReadout> readout;
    std::unique_ptr<KestrixLabel> unitLabel;
    std::unique_ptr<KestrixLabel> nameLabel;
    juce::String unitText;
    juce::String lockParameter;
    bool resetRequest = false;
    bool contiguous = true;
    juce::Image background, modifierBackground;
    std::unique_ptr<KestrixKnobRotaryOverlay> overlay;
    std::unique_ptr<ReduceOpacityEffect> dimming;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixKnob)
};
