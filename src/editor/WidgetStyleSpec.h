#pragma once

#include "editor/EditorControlSpec.h"
#include <juce_graphics/juce_graphics.h>

/*  The looks of one kind of widget: one Widget of a WidgetStyle in the skin, read for the form
    the widget is built in. Images and fonts stay names (the widgets look them up in the skin);
    colours, numbers and rectangles are read by the layout value syntax. An absent attribute
    reads as its type's empty value.

    Where the plain and the modifier form read different attributes into one look, the field is
    named after the plain form's attribute:
      knob, slider, toggle:  knob <- knobModifier, background <- backgroundModifier,
                             knobRect <- knobRectModifier (slider)
      menu:                  upButtonOffsetX/Y <- upButtonModifiedOffsetX/Y,
                             downButtonOffsetX/Y <- downButtonModifiedOffsetX/Y,
                             positionY <- positionModifiedY
    Fields marked "modifier form only" stay empty (zero) for the plain form. A menu's sized looks
    (labelTextRect, fieldBackground, fieldTextRect) come from the attribute with the suffix of its
    size (Small, Large, Huge) and land in the unsuffixed field.                                   */
struct WidgetStyleSpec
{
    juce::String name;                  // "tab", "knob", "slider", "toggle", "menu", "meter", "midicc", ...

    // The label (every kind but the tab's text, which uses labelFont / labelFontColor too).
    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;           // juce::Justification flags
    juce::Rectangle<int> labelTextRect;

    // "tab"
    juce::String image, imageOver, imageDown, imageActive;
    juce::Colour labelFontColorOver, labelFontColorDown, labelFontColorActive;
    int labelOffsetX = 0, labelOffsetY = 0;

    // "knob", "slider", "toggle"
    juce::String knob;                  // the turning (moving) part
    int knobCenterOffsetX = 0, knobCenterOffsetY = 0;
    juce::Rectangle<int> knobRect;      // slider: the moving part's track
    juce::String background;
    juce::String knobModifierOn;        // modifier form only
    juce::String backgroundModifierOn;  // modifier form only (the menu's too)

    // Value readout ("knob", "slider", "menu", "midicc")
    juce::String fieldBackground;
    int fieldBackgroundOffsetX = 0, fieldBackgroundOffsetY = 0;
    juce::String fieldFont;
    juce::Colour fieldFontColor;
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;
    juce::Rectangle<int> fieldTextRect;

    // Unit text ("knob", "slider")
    juce::String unitFont;
    juce::Colour unitFontColor;
    float unitFontSize = 0.0f;
    int unitTextOffsetX = 0, unitTextOffsetY = 0;

    // "toggle" (imageOff / imageOn also the meter's unlit and lit images)
    juce::String imageOff, imageDownOff, imageOn, imageDownOn;

    // "menu"
    juce::String upButton, upButtonOver, upButtonDown;
    int upButtonOffsetX = 0, upButtonOffsetY = 0;
    juce::String downButton, downButtonOver, downButtonDown;
    int downButtonOffsetX = 0, downButtonOffsetY = 0;
    juce::String backgroundModifier;    // menu, modifier form only: the marker without a modifier
    int modifierButtonOffsetX = 0, modifierButtonOffsetY = 0;   // menu, modifier form only

    // Offset of the widget from the control's place.
    int positionX = 0, positionY = 0;

    // Reads a Widget element for the plain or the modifier form; menuSize picks a menu's sized
    // attributes and is ignored for the other kinds.
    static WidgetStyleSpec read (const juce::XmlElement& widget, bool modifierForm,
                                 MenuSize menuSize = MenuSize::normal);
};

// The WidgetStyle of that name (exactly) under the skin's WidgetStyles; null when there is none.
const juce::XmlElement* findWidgetStyle (const juce::XmlElement* skinRoot, const juce::String& styleName);

// The Widget of that name (exactly) in a WidgetStyle; null for a null style or none.
const juce::XmlElement* findWidget (const juce::XmlElement* widgetStyle, const juce::String& widgetName);
