#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  How the control strip reads its two skin sections, ControlUnitSkin and ControlUnitSkinCollapsed:
    Widget elements matched by their exact name, attributes by their exact name, each by its type.
    An absent attribute reads 0, 0.0, transparent black, false or the empty text.              */
namespace ControlStripSkin
{
    constexpr const char* expandedSectionName = "ControlUnitSkin";
    constexpr const char* collapsedSectionName = "ControlUnitSkinCollapsed";

    // The 27 names of the expanded section, in the order the reader tests them, and the 8 of the
    // collapsed one.
    const juce::StringArray& expandedWidgetNames();
    const juce::StringArray& collapsedWidgetNames();

    // The section among the root's children, found by its exact tag; null for a null root or none.
    juce::XmlElement* findSection (const juce::XmlElement* root, const char* sectionName) noexcept;

    int readInteger (const juce::XmlElement& widget, const char* attribute);
    double readReal (const juce::XmlElement& widget, const char* attribute);
    juce::Colour readColour (const juce::XmlElement& widget, const char* attribute);
    // True only for the exact text "true".
    bool readFlag (const juce::XmlElement& widget, const char* attribute);
    juce::String readText (const juce::XmlElement& widget, const char* attribute);
    juce::Rectangle<int> readRectangle (const juce::XmlElement& widget, const char* attribute);
    juce::Point<int> readPosition (const juce::XmlElement& widget);
    // The skin image the attribute names (the skin's missing-image picture for an unknown or
    // empty name).
    juce::Image readImage (const juce::XmlElement& widget, const char* attribute);
    // A font size cut to whole pixels toward zero: 11.7 gives 11.
    int wholeFontHeight (double fontSize) noexcept;
}
