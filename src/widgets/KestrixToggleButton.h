#pragma once

#include "widgets/iKestrixWidget.h"
#include "widgets/ReduceOpacityEffect.h"
#include <atomic>
#include <functional>

class KestrixLabel;

/*  The editor's on/off switch: a skinned image button with a caption, a background that changes
    while a parameter modifier is attached, the lock and the right-click to the modifier dialog.
    It edits a whole parameter (0 or 1), one bit of a group parameter that several switches share,
    or a MIDI controller sent as 127 or 0. Every user change is reported by a change message.     */
class KestrixToggleButton : public iKestrixWidget,
                            public juce::ChangeBroadcaster,
                            public juce::Button::Listener,
                            private juce::Timer
{
public:
    // A label rectangle reaching left of or above the origin moves the button and background by
    // as much instead, so nothing lies outside the widget.
    KestrixToggleButton (const juce::String& name, const juce::String& labelText,
                         const juce::String& labelFontName, juce::Colour labelFontColour, float labelFontSize,
                         juce::Justification labelJustification, juce::Rectangle<int> labelRect,
                         const juce::String& imageOff, const juce::String& imageDownOff,
                         const juce::String& imageOn, const juce::String& imageDownOn,
                         int buttonOffsetX, int buttonOffsetY,
                         const juce::String& backgroundImage, const juce::String& backgroundModifierOnImage);
    ~KestrixToggleButton() override;

    // Bit mode: the switch shows and edits bit 2^bit of the group parameter of that name.
    void setToggleParameterBit (const juce::String& groupName, int bit);
    // MIDI-controller mode with a fixed controller number...
    void setMidiController (int number);
    // ...or with the number kept in a setting, read whenever a controller is sent.
    void setMidiControllerSetting (const std::atomic<int>& setting);

    // With the popup-click mode on, a popup-menu click leaves the state as it was but still sends
    // the change message; wasPopupClick tells the owner which kind of press it was.
    void setPopupClickMode (bool shouldKeepState) noexcept   { popupClickKeepsState = shouldKeepState; }
    bool wasPopupClick() const noexcept                      { return lastClickWasPopup; }

    void showModifierMarker (bool shouldShow);
    bool isModifierMarkerShown() const noexcept   { return markerShown; }

    // Switches on without notification for one GUI refresh period.
    void flash();
    void switchOff();

    bool isOn() const noexcept;
    bool isLocked() const noexcept                     { return locked; }
    const juce::String& getToggleGroupName() const     { return toggleGroupName; }
    int getBitMask() const noexcept                    { return bitMask; }
    juce::DrawableButton& getButton() noexcept         { return *button; }
    KestrixLabel& getLabel() noexcept                  { return *label; }

    /*  Reads the group parameter's current value for a switch in bit mode. The effect pages
        install it (the parameter symbols and the document are theirs). Without a reader, or when
        it cannot answer (returns false), the switch keeps what it shows.                        */
    using GroupValueReader = std::function<bool (KestrixToggleButton& toggle, const juce::String& groupName, int& value)>;
    static void setGroupValueReader (GroupValueReader reader);

    // iKestrixWidget
    const juce::String& getParameterName() const override   { return parameterName; }
    int getParameterId() const override                     { return parameterId; }
    void setParameterId (int id) override                   { parameterId = id; }
    int getModifierParameterId() const override             { return modifierParameterId; }
    void setModifierParameterId (int id) override           { modifierParameterId = id; }
    int getModifierIndex() const override                   { return modifierIndex; }
    void setModifierIndex (int index) override;
    int getEffectId() const override                        { return effectId; }
    void setEffectId (int id) override                      { effectId = id; }
    void setValue (double value, bool notify) override;
    double getValue() override;
    void increment (int steps) override;
    void decrement (int steps) override;
    bool isMidiController() const override                  { return midiController; }
    int getMidiControllerNumber() const override;
    void setLocked (bool shouldBeLocked) override;
    juce::String getWidgetType() const override             { return "ToggleButton"; }
    double getRawMinimum() const override                   { return 0.0; }
    double getRawMaximum() const override                   { return 1.0; }
    double getMinimum() const override                      { return 0.0; }
    double getMaximum() const override                      { return 1.0; }
    double getInterval() const override                     { return 1.0; }

    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

    // The end of a flash (public so that a test steps it by hand instead of waiting a refresh
    // period); isTimerRunning tells that the flash's period was started.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    void flip();

    juce::String parameterName;
    int parameterId = -1;
    juce::String labelText;
    juce::String toggleGroupName;
    int bitMask = -1;
    bool markerShown = false;
    bool popupClickKeepsState = false;
    bool lastClickWasPopup = false;
    double value = -1.0;
    int modifierParameterId = -1;
    int modifierIndex = -1;
    int effectId = -1;
    int offsetX = 0, offsetY = 0;
    juce::Image backgroundModifierOn, background;
    std::unique_ptr<KestrixLabel> label;
    std::unique_ptr<juce::DrawableButton> button;
    bool midiController = false;
    int midiControllerNumber = 0;
    const std::atomic<int>* midiControllerSetting = nullptr;
    bool locked = false;
    ReduceOpacityEffect lockEffect { 0.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixToggleButton)
};
