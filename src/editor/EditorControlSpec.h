#pragma once

#include <juce_core/juce_core.h>

// The widget a control type builds. Types are compared with their case: "Knob" builds nothing.
enum class EditorControlKind
{
    none,                       // any other text: nothing is built, the control keeps its place
    knob,                       // "knob"
    slider,                     // "slider"
    toggle,                     // "toggle"
    dropdown,                   // "dropdown"
    dropdownSmall,              // "dropdownsmall"
    dropdownLarge,              // "dropdownlarge"
    dropdownHuge,               // "dropdownhuge"
    waveform,                   // "waveform"
    meter,                      // "meter"
    midiControllerListener      // "midiControllerListener"
};

// Which sized attributes of the "menu" widget style a menu reads.
enum class MenuSize { normal, small, large, huge };

EditorControlKind getEditorControlKind (const juce::String& type) noexcept;
bool isMenuKind (EditorControlKind kind) noexcept;
MenuSize getMenuSize (EditorControlKind kind) noexcept;            // normal for every non-menu kind
// The Widget name of the widget style the kind reads ("knob", "menu", "midicc", ...); empty for none.
const char* getWidgetStyleName (EditorControlKind kind) noexcept;
// What the kind adds to the row's running x beyond one spacing, in spacing units.
double getExtraWidth (EditorControlKind kind) noexcept;

/*  One EditorControl of a page as the configuration writes it, read straight from its element
    when a page is built.                                                                       */
struct EditorControlSpec
{
    juce::String subType;                 // subtype values (a list) on which the control exists; empty: all
    juce::String type;                    // control type, e.g. "knob"
    juce::String name;                    // label text
    juce::String parameterName;           // the edited parameter's name (a symbol for meters and
                                          // first-generation toggles); the widget's component name
    juce::String lock;                    // parameter that locks this knob; empty: none
    juce::String controlType;             // "KNOB16BIT": a 16-bit knob; anything else is ignored
    juce::String secondaryParameterName;  // with "KNOB16BIT": the parameter holding the low byte
    int offsetX = 0;                      // added to the row's running x, for the rest of the row
    int offsetY = 0;                      // added to the row's y for this control only
    juce::String toggleGroup;             // toggles: symbol of the group parameter of which it sets a bit
    int toggleParameterBit = 0;           // toggles: that bit

    static EditorControlSpec read (const juce::XmlElement& control);

    EditorControlKind getKind() const noexcept   { return getEditorControlKind (type); }
    bool is16BitKnob() const noexcept            { return controlType == "KNOB16BIT"; }
    // An empty subType list means every subtype.
    bool existsOnSubtype (int subtypeValue) const;
};
