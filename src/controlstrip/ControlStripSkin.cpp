#include "controlstrip/ControlStripSkin.h"
#include "config/SkinManager.h"
#include "config/LayoutXml.h"

namespace ControlStripSkin
{
    const juce::StringArray& expandedWidgetNames()
    {
        static const juce::StringArray names { "presetDisplay", "powerButton", "midiInLed", "tempoLed", "midiOutLed",
                                               "editLed", "inputClipLed", "outputClipLed", "logoButton", "tempoButton",
                                               "tunerButton", "OMButton", "settingsButton", "helpButton",
                                               "presetUpButton", "presetDownButton", "sourceButton", "recallButton",
                                               "saveAsButton", "saveButton", "snapshotButton", "inputMeter",
                                               "outputMeter", "cpuMeter", "cpuField", "tempoField", "sourceField" };
        return names;
    }

    const juce::StringArray& collapsedWidgetNames()
    {
        static const juce::StringArray names { "midiLed", "clipLed", "inputMeter", "outputMeter", "cpuMeter",
                                               "inputLevel", "outputLevel", "tunerButton" };
        return names;
    }

    juce::XmlElement* findSection (const juce::XmlElement* root, const char* sectionName) noexcept
    {
        if (root != nullptr)
            for (auto* child = root->getFirstChildElement(); child != nullptr; child = child->getNextElement())
                if (child->getTagName() == sectionName)
                    return child;
        return nullptr;
    }

    juce::String readText (const juce::XmlElement& widget, const char* attribute)
    {
        return widget.getStringAttribute (attribute);
    }

    int readInteger (const juce::XmlElement& widget, const char* attribute)
    {
        return LayoutXml::parseInteger (readText (widget, attribute));
    }

    double readReal (const juce::XmlElement& widget, const char* attribute)
    {
        return LayoutXml::parseNumber (readText (widget, attribute));
    }

    juce::Colour readColour (const juce::XmlElement& widget, const char* attribute)
    {
        return LayoutXml::parseColour (readText (widget, attribute));
    }

    bool readFlag (const juce::XmlElement& widget, const char* attribute)
    {
        return readText (widget, attribute) == "true";
    }

    juce::Rectangle<int> readRectangle (const juce::XmlElement& widget, const char* attribute)
    {
        return parseRectangleAttribute (readText (widget, attribute));
    }

    juce::Point<int> readPosition (const juce::XmlElement& widget)
    {
        return { readInteger (widget, "positionX"), readInteger (widget, "positionY") };
    }

    juce::Image readImage (const juce::XmlElement& widget, const char* attribute)
    {
        return getSkinImageByHash (readText (widget, attribute).hashCode64());
    }

    int wholeFontHeight (double fontSize) noexcept
    {
        return (int) fontSize;
    }
}
