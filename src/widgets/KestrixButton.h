#pragma once

#include "widgets/iKestrixWidget.h"
#include <memory>

class KestrixLabel;

/*  A momentary image push button with a caption above it. A click sends a change message; a
    right-click goes to the popup handler when one is set. Nothing in the editor builds one: it
    belongs to the widget set for a page or panel that wants a push button.                   */
class KestrixButton : public iKestrixWidget,
                      public juce::ChangeBroadcaster,
                      public juce::Button::Listener
{
public:
    // Told of a right-click on the button.
    struct PopupHandler
    {
        virtual ~PopupHandler() = default;
        virtual void buttonPopupRequested (KestrixButton& button) = 0;
    };

    // The heading image may be empty; only its height is used (the button sits below it).
    KestrixButton (const juce::String& name, const juce::String& labelText, const juce::String& labelFontName,
                   juce::Colour labelFontColour, float labelFontSize, juce::Justification labelJustification,
                   const juce::String& normalImage, const juce::String& pressedImage, const juce::String& headingImage);
    ~KestrixButton() override;

    void setPopupHandler (std::unique_ptr<PopupHandler> handler)   { popupHandler = std::move (handler); }
    juce::DrawableButton& getButton() noexcept                    { return *button; }
    KestrixLabel& getLabel() noexcept                             { return *label; }

    // iKestrixWidget
    const juce::String& getParameterName() const override   { return parameterName; }
    int getParameterId() const override                     { return parameterId; }
    void setParameterId (int id) override                   { parameterId = id; }
    int getModifierParameterId() const override             { return modifierParameterId; }
    void setModifierParameterId (int id) override           { modifierParameterId = id; }
    void setValue (double value, bool notify) override;
    double getValue() override                              { return intValue; }
    int getIntValue() override                              { return intValue; }
    juce::String getWidgetType() const override             { return "Button"; }
    double getRawMinimum() const override                   { return 0.0; }
    double getRawMaximum() const override                   { return 1.0; }
    double getMinimum() const override                      { return 0.0; }
    double getMaximum() const override                      { return 1.0; }
    double getInterval() const override                     { return 1.0; }

    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override   {}
    void resized() override                 {}

    static constexpr int width = 68;

private:
    juce::String parameterName, labelText;
    int parameterId = -1, modifierParameterId = -1, intValue = 0;
    int buttonX = 17, buttonY = 9;
    std::unique_ptr<PopupHandler> popupHandler;
    std::unique_ptr<KestrixLabel> label;
    std::unique_ptr<juce::DrawableButton> button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixButton)
};
