#pragma once

#include "widgets/iKestrixWidget.h"
#include "widgets/ReduceOpacityEffect.h"
#include <juce_gui_extra/juce_gui_extra.h>

class KestrixLabel;

/*  The LCD-style list selector: a skinned field showing the selected item's text, up and down
    buttons that step through the list (wrapping at both ends), an invisible button over the field
    that opens the whole list as a popup, a caption and a modifier marker.

    Two lists behave specially: the cabinet choices of the two cabinet blocks (factory cabinets
    by name, the device's user cabinets in a "USER CABS" submenu) and note mode, where the shown
    note is the value shifted by a note offset.                                                   */
class KestrixDisplayMenu : public iKestrixWidget,
                           public juce::ChangeBroadcaster,
                           public juce::Button::Listener
{
public:
    /*  Offsets may be negative (parts above or left of the field): the layout is shifted so that
        nothing starts left of or above the widget's origin.                                      */
    KestrixDisplayMenu (const juce::String& name, const juce::String& labelText,
                        const juce::String& labelFontName, juce::Colour labelColour, float labelFontSize,
                        juce::Justification labelJustification, juce::Rectangle<int> labelRect,
                        const juce::String& fieldBackgroundName, int fieldOffsetX, int fieldOffsetY,
                        const juce::String& fieldFontName, juce::Colour fieldColour, float fieldFontSize,
                        juce::Rectangle<int> fieldTextRect, juce::Justification fieldJustification,
                        const juce::String& upImage, const juce::String& upOverImage, const juce::String& upDownImage,
                        int upOffsetX, int upOffsetY,
                        const juce::String& downImage, const juce::String& downOverImage, const juce::String& downDownImage,
                        int downOffsetX, int downOffsetY,
                        const juce::String& modifierOnImageName, const juce::String& modifierOffImageName,
                        int markerOffsetX, int markerOffsetY);
    ~KestrixDisplayMenu() override;

    // Appends an item; the cabinet choices take their names from the profile and the device.
    void addItem (const juce::String& text);
    void clearItems();
    int getNumItems() const noexcept                  { return items.size(); }
    const juce::StringArray& getItems() const noexcept   { return items; }
    bool isItemEnabled (int index) const noexcept     { return itemEnabled[index] != 0; }
    // Selects the first item with exactly this text; no match changes nothing.
    void selectItemByText (const juce::String& text);
    void setParameterName (const juce::String& name)  { parameterName = name; }

    // Only the minimum counts: it is the first item's value, and the list's length makes the
    // range. The other values are accepted for the callers' convenience and ignored.
    void setRange (double minimum, double maximum = 0.0, double interval = 1.0,
                   double rawMinimum = 0.0, double rawMaximum = 0.0, double scale = 1.0);

    // -1 selects the last item and the item count the first (the list wraps); any other index
    // outside the list is clamped to it.
    void setSelectedIndex (int index);
    // The shown item's index: the note in note mode.
    int getSelectedIndex() const noexcept   { return noteMode ? displayedNote : selectedIndex; }
    const juce::String& getShownText() const noexcept   { return shownText; }

    // Note mode: value, the note shown and the shift between them.
    void setNoteValue (int value, int note, int offset);
    bool isNoteMode() const noexcept   { return noteMode; }
    // In note mode the popup offers only the notes first..last (shifted by the note offset),
    // wrapping around the octave.
    void setEnabledNoteRange (int first, int last);

    // Selects the item that a position on the 16-bit raw scale (0..65534) falls on.
    void setRawPosition (double rawPosition, bool notify);

    void showModifierMarker (bool shouldShow);
    bool isModifierMarkerShown() const noexcept   { return modifierAttached; }
    bool isLocked() const noexcept                { return locked; }

    // Opens the list as a popup at the field (through the modal runner).
    void showDropDownList();

    // The cabinet choices: effect 108 or 109, parameter 0 or 2.
    bool isCabinetList() const noexcept;
    // Factory cabinets before the user ones: 39 on the first generation, the profile's count on
    // the second.
    static int getFactoryCabCount();

    juce::Point<int> getFieldOrigin() const noexcept   { return { fieldX, fieldY }; }
    juce::Point<int> getMarkerPosition() const noexcept { return { markerX, markerY }; }
    juce::Rectangle<int> getLabelBounds() const noexcept { return labelRect; }
    juce::ImageButton& getUpButton() noexcept          { return *upButton; }
    juce::ImageButton& getDownButton() noexcept        { return *downButton; }
    juce::DrawableButton& getListButton() noexcept     { return *dropDownButton; }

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
    void setValue (double newValue, bool notify) override;
    double getValue() override                              { return valueOffset + selectedIndex; }
    void increment (int steps) override;
    void decrement (int steps) override;
    bool consumeResetRequest() override;
    void setLocked (bool shouldBeLocked) override;
    juce::String getWidgetType() const override             { return "Menu"; }
    double getRawMinimum() const override                   { return rawMinimum; }
    double getRawMaximum() const override                   { return rawMaximum; }
    double getMinimum() const override                      { return minimum; }
    double getMaximum() const override                      { return maximum; }
    double getInterval() const override                     { return interval; }
    juce::String getScaleType() const override              { return "INT"; }

    void buttonClicked (juce::Button*) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

private:
    class CabinetItem;

    // The text of a user cabinet from the device's cabinet list; empty when it has none.
    juce::String userCabinetText (int index, bool& assetPresent, bool* assetModified = nullptr) const;
    void addCabinetItems (juce::PopupMenu& menu);

    juce::String labelText;
    juce::String shownText;
    juce::StringArray items;
    juce::Array<int> itemEnabled;
    int selectedIndex = -1, value = -1;
    float minimum = 0.0f, maximum = 0.0f;
    double interval = 0.0, rawMinimum = 0.0, rawMaximum = 0.0;
    int fieldX = 0, fieldY = 0;
    int markerX = 0, markerY = 0;
    int fieldOffsetX = 0, fieldOffsetY = 0;
    int valueOffset = 0;
    juce::String parameterName;
    int parameterId = -1, modifierParameterId = -1, modifierIndex = -1, effectId = -1;
    bool modifierAttached = false, resetRequested = false, locked = false, noteMode = false;
    int noteOffset = 0, displayedNote = -1;
    int noteRangeLow = 0, noteRangeHigh = 0;
    ReduceOpacityEffect lockEffect { 0.05f };
    // Made when first shown: a bubble puts a window on the desktop, which a widget built
    // without a display must not need.
    std::unique_ptr<juce::BubbleMessageComponent> bubble;
    juce::Image fieldBackground, modifierOnImage, modifierOffImage;
    std::unique_ptr<juce::Font> fieldFont;
    float fieldFontSize;
    juce::String fieldFontName;
    juce::Colour fieldColour;
    juce::Justification fieldJustification;
    juce::Rectangle<int> fieldTextRect, labelRect;
    std::unique_ptr<KestrixLabel> label;
    std::unique_ptr<juce::ImageButton> upButton, downButton;
    std::unique_ptr<juce::DrawableButton> dropDownButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixDisplayMenu)
};
