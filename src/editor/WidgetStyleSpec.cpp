#include "editor/WidgetStyleSpec.h"
#include "config/LayoutXml.h"

namespace
{
    const char* sizeSuffix (MenuSize size) noexcept
    {
        switch (size)
        {
            case MenuSize::small:  return "Small";
            case MenuSize::large:  return "Large";
            case MenuSize::huge:   return "Huge";
            default:               return "";
        }
    }
}

WidgetStyleSpec WidgetStyleSpec::read (const juce::XmlElement& widget, bool modifierForm, MenuSize menuSize)
{
    using namespace LayoutXml;

    WidgetStyleSpec s;
    s.name = readText (widget, "name");

    const bool isMenu = (s.name == "menu");
    const juce::String sized = isMenu ? sizeSuffix (menuSize) : "";
    // One look read from the plain form's attribute or from the modifier form's.
    auto formText = [&] (const char* plain, const char* modifier) { return readText (widget, modifierForm ? modifier : plain); };
    auto formInteger = [&] (const char* plain, const char* modifier) { return readInteger (widget, modifierForm ? modifier : plain); };
    auto modifierOnlyText = [&] (const char* attribute) { return modifierForm ? readText (widget, attribute) : juce::String(); };
    auto modifierOnlyInteger = [&] (const char* attribute) { return modifierForm ? readInteger (widget, attribute) : 0; };

    s.labelFont         = readText (widget, "labelFont");
    s.labelFontColor    = readColour (widget, "labelFontColor");
    s.labelFontSize     = (float) readNumber (widget, "labelFontSize");
    s.labelTextJustify  = readInteger (widget, "labelTextJustify");
    s.labelTextRect     = readRectangle (widget, "labelTextRect" + sized);

    s.image                = readText (widget, "image");
    s.imageOver            = readText (widget, "imageOver");
    s.imageDown            = readText (widget, "imageDown");
    s.imageActive          = readText (widget, "imageActive");
    s.labelFontColorOver   = readColour (widget, "labelFontColorOver");
    s.labelFontColorDown   = readColour (widget, "labelFontColorDown");
    s.labelFontColorActive = readColour (widget, "labelFontColorActive");
    s.labelOffsetX         = readInteger (widget, "labelOffsetX");
    s.labelOffsetY         = readInteger (widget, "labelOffsetY");

    s.fieldBackground        = readText (widget, "fieldBackground" + sized);
    s.fieldBackgroundOffsetX = readInteger (widget, "fieldBackgroundOffsetX");
    s.fieldBackgroundOffsetY = readInteger (widget, "fieldBackgroundOffsetY");
    s.fieldFont              = readText (widget, "fieldFont");
    s.fieldFontColor         = readColour (widget, "fieldFontColor");
    s.fieldFontSize          = (float) readNumber (widget, "fieldFontSize");
    s.fieldTextJustify       = readInteger (widget, "fieldTextJustify");
    s.fieldTextRect          = readRectangle (widget, "fieldTextRect" + sized);

    s.unitFont        = readText (widget, "unitFont");
    s.unitFontColor   = readColour (widget, "unitFontColor");
    s.unitFontSize    = (float) readNumber (widget, "unitFontSize");
    s.unitTextOffsetX = readInteger (widget, "unitTextOffsetX");
    s.unitTextOffsetY = readInteger (widget, "unitTextOffsetY");

    s.imageOff     = readText (widget, "imageOff");
    s.imageDownOff = readText (widget, "imageDownOff");
    s.imageOn      = readText (widget, "imageOn");
    s.imageDownOn  = readText (widget, "imageDownOn");

    s.positionX = readInteger (widget, "positionX");
    s.backgroundModifierOn = modifierOnlyText ("backgroundModifierOn");

    if (isMenu)
    {
        s.upButton          = readText (widget, "upButton");
        s.upButtonOver      = readText (widget, "upButtonOver");
        s.upButtonDown      = readText (widget, "upButtonDown");
        s.upButtonOffsetX   = formInteger ("upButtonOffsetX", "upButtonModifiedOffsetX");
        s.upButtonOffsetY   = formInteger ("upButtonOffsetY", "upButtonModifiedOffsetY");
        s.downButton        = readText (widget, "downButton");
        s.downButtonOver    = readText (widget, "downButtonOver");
        s.downButtonDown    = readText (widget, "downButtonDown");
        s.downButtonOffsetX = formInteger ("downButtonOffsetX", "downButtonModifiedOffsetX");
        s.downButtonOffsetY = formInteger ("downButtonOffsetY", "downButtonModifiedOffsetY");
        s.backgroundModifier    = modifierOnlyText ("backgroundModifier");
        s.modifierButtonOffsetX = modifierOnlyInteger ("modifierButtonOffsetX");
        s.modifierButtonOffsetY = modifierOnlyInteger ("modifierButtonOffsetY");
        s.positionY = formInteger ("positionY", "positionModifiedY");
        return s;
    }

    s.knob              = formText ("knob", "knobModifier");
    s.knobCenterOffsetX = readInteger (widget, "knobCenterOffsetX");
    s.knobCenterOffsetY = readInteger (widget, "knobCenterOffsetY");
    s.knobRect          = readRectangle (widget, modifierForm ? "knobRectModifier" : "knobRect");
    s.background        = formText ("background", "backgroundModifier");
    s.knobModifierOn    = modifierOnlyText ("knobModifierOn");
    s.positionY         = readInteger (widget, "positionY");
    return s;
}

const juce::XmlElement* findWidgetStyle (const juce::XmlElement* skinRoot, const juce::String& styleName)
{
    return LayoutXml::firstChildNamed (LayoutXml::firstChild (skinRoot, "WidgetStyles"), "WidgetStyle", styleName);
}

const juce::XmlElement* findWidget (const juce::XmlElement* widgetStyle, const juce::String& widgetName)
{
    return LayoutXml::firstChildNamed (widgetStyle, "Widget", widgetName);
}
