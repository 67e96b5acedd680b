#pragma once

#include <juce_gui_extra/juce_gui_extra.h>
#include <memory>

class KestrixReadout;

/*  The moving part of a slider: holds the value and draws a thumb along a track. Position 0 is the
    maximum end (top, or left when horizontal), 1 the minimum end; the thumb follows the mouse and
    the value steps by the interval. The value bubble is made the first time it is shown.       */
class KestrixSliderKnobLinearOverlay : public juce::Component,
                                       public juce::ChangeBroadcaster
{
public:
    KestrixSliderKnobLinearOverlay (const juce::String& thumbImage, const juce::String& thumbHoverImage,
                                    const juce::String& thumbPressedImage, const juce::String& fourthImage,
                                    KestrixReadout* readout, bool horizontal);
    ~KestrixSliderKnobLinearOverlay() override;

    void setRange (double minimum, double maximum, double interval,
                   double rawMinimum, double rawMaximum, double scale);
    void setScaleType (const juce::String& type)      { scaleType = type; }
    const juce::String& getScaleType() const noexcept  { return scaleType; }
    void setUnitText (const juce::String& unit)       { unitText = " " + unit; }
    const juce::String& getUnitText() const noexcept   { return unitText; }
    void setZeroText (const juce::String& text)       { zeroText = text; }
    const juce::String& getZeroText() const noexcept   { return zeroText; }

    // From a number in the raw scale ("LIN", "REAL" and "LOG" read 0..254; others 0..1).
    void setValue (double x, bool notify);
    // From a number in raw units (raw minimum..raw maximum).
    void setRealValue (double x, bool notify);
    void setLowByte (double byte) noexcept             { lowByte = byte; }

    double getRawValue() const noexcept;
    double getDisplayValue() const noexcept            { return value; }
    float getPosition() const noexcept                 { return position; }
    int getDecimals() const noexcept                   { return decimals; }
    double getMinimum() const noexcept                 { return minimum; }
    double getMaximum() const noexcept                 { return maximum; }
    double getRawMinimum() const noexcept              { return rawMinimum; }
    double getRawMaximum() const noexcept              { return rawMaximum; }
    bool isPressed() const noexcept                    { return pressed; }
    bool isHover() const noexcept                      { return hover; }
    juce::Rectangle<int> getThumbBounds() const;
    // The thumb's three images (normal, mouse over, pressed), by skin image name.
    void setThumbImages (const juce::String& normal, const juce::String& over, const juce::String& down);

    juce::BubbleMessageComponent* getBubble() const noexcept   { return bubble.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

private:
    void updatePosition();
    void showBubble (int milliseconds);

    juce::Image thumb, thumbHover, thumbPressed;
    KestrixReadout* readout = nullptr;
    bool hover = false;
    bool pressed = false;
    bool horizontal = false;
    double minimum = 0.0, maximum = 100.0;
    double rawMinimum = 0.0, rawMaximum = 1.0;
    double lowByte = 0.0;
    double scale = 1.0;
    float position = 0.5f;
    double interval = 1.0;
    juce::String unitText;
    juce::String scaleType;
    int decimals = 0;
    double value = 50.0;
    juce::String zeroText;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixSliderKnobLinearOverlay)
};
