#pragma once

#include "widgets/iKestrixWidget.h"
#include <memory>

class KestrixLabel;
class KestrixReadout;
class KestrixSliderKnobLinearOverlay;

/*  The linear control: a name label, an optional readout with its unit label, and the moving part
    that holds the value. Built like the knob, without lock, 16-bit flag or gesture settings: the
    thumb follows the mouse. Laid horizontally it is the pin of the stereo meter.             */
class KestrixSlider : public iKestrixWidget,
                      public juce::ChangeBroadcaster,
                      public juce::ChangeListener
{
public:
    KestrixSlider (const juce::String& parameterName, const juce::String& labelText,
                   const juce::String& labelFont, juce::Colour labelColour, float labelFontHeight,
                   int labelJustification, juce::Rectangle<int> labelBounds, juce::Rectangle<int> track,
                   const juce::String& thumbImage, const juce::String& thumbHoverImage,
                   const juce::String& thumbPressedImage, const juce::String& backgroundImage,
                   const juce::String& readoutImage, int readoutX, int readoutY,
                   const juce::String& readoutFont, juce::Colour readoutColour, float readoutFontHeight,
                   int unusedNumber, juce::Rectangle<int> unusedArea, bool horizontal,
                   const juce::String& unitFont, juce::Colour unitColour, float unitFontHeight,
                   int unitX, int unitY, const juce::String& overlayFourthImage,
                   const juce::String& modifierBackgroundImage);
    ~KestrixSlider() override;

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
    bool consumeResetRequest() override;
    juce::String getWidgetType() const override              { return "Slider"; }
    double getRawMinimum() const override                    { return rawMinimum; }
    double getRawMaximum() const override                    { return rawMaximum; }
    double getMinimum() const override                       { return minimum; }
    double getMaximum() const override                       { return maximum; }
    double getInterval() const override                      { return interval; }
    juce::String getUnitText() const override;
    void setScaleType (const juce::String& type) override;
    juce::String getScaleType() const override;

    //==============================================================================
    void setRange (double newMinimum, double newMaximum, double newInterval,
                   double newRawMinimum, double newRawMaximum, double newScale);
    void setRange (double newMinimum, double newMaximum, double newInterval);
    // Without a readout there is no unit label: the unit then goes to the overlay only.
    void setUnitText (const juce::String& unit);
    void setZeroText (const juce::String& text);
    void setSecondaryParameterId (int id)   { secondaryParameterId = id; }

    // Negative keeps the current size; the slider becomes width x (area top + height + 8).
    void setKnobAreaSize (int width, int height);

    bool isHorizontal() const noexcept                       { return horizontal; }
    bool isModifierAttached() const noexcept                 { return modifierAttached; }
    KestrixSliderKnobLinearOverlay& getOverlay() noexcept    { return *overlay; }
    KestrixReadout* getReadout() noexcept                    { return readout.get(); }
    KestrixLabel* getUnitLabel() noexcept                    { return unitLabel.get(); }

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

private:
    void step (int steps, bool up);
    double rawSpan() const noexcept   { return rawMaximum - rawMinimum; }
    int sixteenBitNumber() const;

    std::unique_ptr<KestrixReadout> readout;
    juce::String parameterName;
    int parameterId = -1;
    std::unique_ptr<KestrixLabel> unitLabel;
    juce::String labelText;
    int offsetX = 0, offsetY = 0;
    int highValue = 0;
    int effectId = -1;
    int modifierIndex = -1;
    int modifierParameterId = -1;
    bool modifierAttached = false;
    bool horizontal = false;
    bool resetRequest = false;
    int secondaryParameterId = -1;
    juce::Image background, modifierBackground;
    float minimum = 0.0f, maximum = 100.0f;
    double interval = 1.0;
    double rawMinimum = 0.0, rawMaximum = 1.0;
    std::unique_ptr<KestrixLabel> nameLabel;
    std::unique_ptr<KestrixSliderKnobLinearOverlay> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixSlider)
};
