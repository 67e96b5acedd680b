#pragma once

#include <juce_graphics/juce_graphics.h>

/*  How the editor's layout documents (the configuration's EffectLayouts, the skin's EffectLayouts,
    PageLayouts and WidgetStyles) are read: element and attribute names without regard to letter
    case, values by their own small syntax. Every reader of those documents goes through here, so
    a value means the same wherever it is written.                                                */
namespace LayoutXml
{
    //==============================================================================================
    // Names.

    // The element's tag equals the name, ignoring letter case (without the framework's debug
    // assertion on a case difference: the documents may be written either way).
    bool tagIs (const juce::XmlElement& element, juce::StringRef tagName) noexcept;

    // The attribute of that name written in exactly that case, else the first one whose name
    // differs only in case; null when there is none.
    const juce::String* findAttribute (const juce::XmlElement& element, juce::StringRef attributeName) noexcept;

    // The first direct child with that tag (ignoring case); null for a null parent or none.
    const juce::XmlElement* firstChild (const juce::XmlElement* parent, juce::StringRef tagName) noexcept;

    // Every direct child with that tag (ignoring case), in document order.
    juce::Array<const juce::XmlElement*> children (const juce::XmlElement* parent, juce::StringRef tagName);

    // The first direct child with that tag whose name attribute equals the text exactly (case
    // included); null when there is none.
    const juce::XmlElement* firstChildNamed (const juce::XmlElement* parent, juce::StringRef tagName,
                                             const juce::String& name) noexcept;

    //==============================================================================================
    // Values as written. None of them fails: text that does not fit reads as far as it goes.

    // The leading whole number (leading blanks and one sign allowed, anything after the digits
    // ignored), limited to the int range; 0 when the text starts with no number.
    int parseInteger (const juce::String& text) noexcept;

    // A decimal number; 0 when there is none.
    double parseNumber (const juce::String& text) noexcept;

    // Every hexadecimal digit of the text in order, others skipped (so a leading 0x or # changes
    // nothing); only the last eight count, as ARGB. No digit at all: transparent black.
    juce::Colour parseColour (const juce::String& text) noexcept;

    // True when the first character after leading blanks is 1, t, T, y or Y.
    bool parseBoolean (const juce::String& text) noexcept;

    // Whether the comma-separated list holds the decimal text of the value exactly: "1, 2" holds
    // 1 but not 2 (the second item is " 2"). An empty list holds nothing.
    bool listHoldsValue (const juce::String& list, int value);

    //==============================================================================================
    // Attributes: the value of the attribute (found as findAttribute finds it) by the rules above;
    // the fallback, or the type's own empty value, when it is absent.
    juce::String readText (const juce::XmlElement& element, juce::StringRef attributeName,
                           const juce::String& whenAbsent = {});
    int readInteger (const juce::XmlElement& element, juce::StringRef attributeName, int whenAbsent = 0);
    double readNumber (const juce::XmlElement& element, juce::StringRef attributeName, double whenAbsent = 0.0);
    juce::Colour readColour (const juce::XmlElement& element, juce::StringRef attributeName);
    bool readBoolean (const juce::XmlElement& element, juce::StringRef attributeName, bool whenAbsent);
    juce::Rectangle<int> readRectangle (const juce::XmlElement& element, juce::StringRef attributeName);
}

/*  A rectangle written as x, y, width and height. The text is trimmed and cut into fields at every
    comma, semicolon, blank, tab, carriage return and line feed, each of which ends a field, so
    "12,4,60,14" and "12 4 60 14" give (12, 4, 60, 14) while "12, 4, 60, 14" gives (12, 0, 4, 0).
    Fields one to four are read as integers (empty or missing: 0); further fields are ignored.   */
juce::Rectangle<int> parseRectangleAttribute (const juce::String& text);
