#pragma once

#include <juce_gui_extra/juce_gui_extra.h>
#include <memory>

class KestrixReadout;

/*  The turning part of a knob: holds the knob's value, maps it to and from the processor's raw
    scale and to an angle (-2.4 at the minimum, 2.4 at the maximum, 0 straight up), turns with the
    mouse in the gesture chosen in the settings, draws its image rotated, writes the value text into
    the knob's readout and opens the modifier dialog on a right-click. Its value bubble is created
    the first time it is shown, so that a knob can be built without a display.                 */
class KestrixKnobRotaryOverlay : public juce::Component,
                                 public juce::ChangeBroadcaster,
                                 public juce::SettableTooltipClient
{
public:
    KestrixKnobRotaryOverlay (const juce::String& name, const juce::String& imageName,
                              KestrixReadout* readout, const juce::String& modifierImageName = {});
    ~KestrixKnobRotaryOverlay() override;

    void setRange (double minimum, double maximum, double interval,
                   double rawMinimum, double rawMaximum, double scale);
    void setScaleType (const juce::String& type);
    const juce::String& getScaleType() const noexcept   { return scaleType; }
    void setUnitText (const juce::String& unit);
    const juce::String& getUnitText() const noexcept    { return unitText; }
    void set16Bit (bool shouldBe16Bit) noexcept        { sixteenBit = shouldBe16Bit; }
    bool is16Bit() const noexcept                      { return sixteenBit; }
    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept                     { return locked; }
    void setModifierAttached (bool attached);
    bool isModifierCapable() const noexcept            { return modifierCapable; }
    void setZeroText (const juce::String& text)        { zeroText = text; }
    const juce::String& getZeroText() const noexcept   { return zeroText; }
    void setShowZeroText (bool show) noexcept          { alwaysShowZeroText = show; }
    void setContiguous (bool isContiguous) noexcept    { contiguous = isContiguous; }
    bool isContiguous() const noexcept                 { return contiguous; }
    void setTruncateIntegerValue (bool truncate) noexcept   { truncateIntegerValue = truncate; }
    void setDragDivisor (int divisor) noexcept         { dragDivisor = divisor; }
    int getDragDivisor() const noexcept                { return dragDivisor; }
    void setValueBubble (bool show) noexcept           { valueBubble = show; }

    // From a number in the knob's raw scale (0..254, or raw minimum..maximum for "INT").
    void setValueByScaleType (double x, bool notify);
    // From a number in raw units (raw minimum..raw maximum).
    void setRealValue (double x, bool notify);

    double getValue() const;          // raw units
    int getIntValue() const;          // the integer sent to the processor
    double getDisplayValue() const noexcept   { return value; }
    int getDecimals() const noexcept          { return decimals; }
    double getMinimum() const noexcept        { return minimum; }
    double getMaximum() const noexcept        { return maximum; }
    double getInterval() const noexcept       { return interval; }
    float getAngle() const noexcept           { return angle; }
    float getStartAngle() const noexcept      { return startAngle; }
    float getEndAngle() const noexcept        { return endAngle; }
    bool isDragging() const noexcept          { return dragging; }

    // The value text: the zero text at the minimum (when allowed), else the number; in
    // parentheses while locked.
    juce::String getValueText (bool allowZeroText) const;

    bool openModifierDialog();

    // The bubble exists only once it has been shown.
    juce::BubbleMessageComponent* getBubble() const noexcept   { return bubble.get(); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

private:
    void setAngleFromValue();
    void writeText();
    void showBubble (int milliseconds);
    float gestureCoordinate (const juce::MouseEvent&) const;
    float gestureFactor() const;
    double rawSpan() const noexcept;
    double logRawMinimum() const noexcept;
    double logMinimum() const noexcept;

    bool dragging = false;
    bool openingDialog = false;
    juce::Image image, modifierImage;
    float angle = 0.0f;
    float referenceAngle = 0.0f;
    float startAngle = -2.4f;
    float endAngle = 2.4f;
    bool alwaysShowZeroText = false;
    bool sixteenBit = false;
    bool locked = false;
    bool modifierAttached = false;
    bool modifierCapable = false;
    bool contiguous = true;
    bool truncateIntegerValue = false;
    bool valueBubble = true;
    int dragDivisor = 1;
    double minimum = 0.0, maximum = 100.0;
    double rawMinimum = 0.0, rawMaximum = 1.0;
    double scale = 1.0;
    double interval = 1.0;
    juce::String unitText;
    juce::String scaleType { "NONE" };
    juce::String knobName;
    int decimals = 0;
    double value = 50.0;
    juce::String zeroText;
    KestrixReadout* readout = nullptr;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixKnobRotaryOverlay)
};
