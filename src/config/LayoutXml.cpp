#include "config/LayoutXml.h"
#include <limits>

namespace LayoutXml
{
    bool tagIs (const juce::XmlElement& element, juce::StringRef tagName) noexcept
    {
        return element.getTagName().equalsIgnoreCase (tagName);
    }

    const juce::String* findAttribute (const juce::XmlElement& element, juce::StringRef attributeName) noexcept
    {
        const int count = element.getNumAttributes();

        for (int i = 0; i < count; ++i)
            if (element.getAttributeName (i) == attributeName)
                return &element.getAttributeValue (i);

        for (int i = 0; i < count; ++i)
            if (element.getAttributeName (i).equalsIgnoreCase (attributeName))
                return &element.getAttributeValue (i);

        return nullptr;
    }

    const juce::XmlElement* firstChild (const juce::XmlElement* parent, juce::StringRef tagName) noexcept
    {
        if (parent != nullptr)
            for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
                if (tagIs (*child, tagName))
                    return child;
        return nullptr;
    }

    juce::Array<const juce::XmlElement*> children (const juce::XmlElement* parent, juce::StringRef tagName)
    {
        juce::Array<const juce::XmlElement*> found;
        if (parent != nullptr)
            for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
                if (tagIs (*child, tagName))
                    found.add (child);
        return found;
    }

    const juce::XmlElement* firstChildNamed (const juce::XmlElement* parent, juce::StringRef tagName,
                                             const juce::String& name) noexcept
    {
        if (parent != nullptr)
            for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
                if (tagIs (*child, tagName))
                    if (auto* value = findAttribute (*child, "name"); value != nullptr && *value == name)
                        return child;
        return nullptr;
    }

    //==============================================================================================
    int parseInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        bool negative = false;
        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        // Kept in 64 bits and stopped well past the int range, so no digit string overflows.
        constexpr juce::int64 beyondInt = (juce::int64) std::numeric_limits<int>::max() + 2;
        juce::int64 value = 0;
        for (; ! p.isEmpty() && *p >= '0' && *p <= '9'; ++p)
            value = juce::jmin (beyondInt, value * 10 + (*p - '0'));

        if (negative)
            value = -value;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), value);
    }

    double parseNumber (const juce::String& text) noexcept
    {
        const double value = text.getDoubleValue();
        return std::isfinite (value) ? value : 0.0;
    }

    juce::Colour parseColour (const juce::String& text) noexcept
    {
        // Shifting each digit in drops all but the last eight.
        juce::uint32 argb = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
            if (digit >= 0)
                argb = (argb << 4) | (juce::uint32) digit;
        }
        return juce::Colour (argb);
    }

    bool parseBoolean (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        const auto c = *p;
        return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
    }

    bool listHoldsValue (const juce::String& list, int value)
    {
        if (list.isEmpty())
            return false;

        const juce::String wanted (value);
        int start = 0;
        for (;;)
        {
            const int comma = list.indexOfChar (start, ',');
            const auto item = comma < 0 ? list.substring (start) : list.substring (start, comma);
            if (item == wanted)
                return true;
            if (comma < 0)
                return false;
            start = comma + 1;
        }
    }

    //==============================================================================================
    juce::String readText (const juce::XmlElement& element, juce::StringRef attributeName, const juce::String& whenAbsent)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? *value : whenAbsent;
    }

    int readInteger (const juce::XmlElement& element, juce::StringRef attributeName, int whenAbsent)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? parseInteger (*value) : whenAbsent;
    }

    double readNumber (const juce::XmlElement& element, juce::StringRef attributeName, double whenAbsent)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? parseNumber (*value) : whenAbsent;
    }

    juce::Colour readColour (const juce::XmlElement& element, juce::StringRef attributeName)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? parseColour (*value) : juce::Colour();
    }

    bool readBoolean (const juce::XmlElement& element, juce::StringRef attributeName, bool whenAbsent)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? parseBoolean (*value) : whenAbsent;
    }

    juce::Rectangle<int> readRectangle (const juce::XmlElement& element, juce::StringRef attributeName)
    {
        const auto* value = findAttribute (element, attributeName);
        return value != nullptr ? parseRectangleAttribute (*value) : juce::Rectangle<int>();
    }
}

juce::Rectangle<int> parseRectangleAttribute (const juce::String& text)
{
    static const juce::String separators (",; \t\r\n");
    const auto trimmed = text.trim();
    int fields[4] = {};
    int field = 0, start = 0;
    const int length = trimmed.length();

    // Every separator ends a field, so ", " makes an empty field between the two numbers.
    for (int i = 0; i <= length && field < 4; ++i)
    {
        if (i == length || separators.containsChar (trimmed[i]))
        {
            fields[field++] = LayoutXml::parseInteger (trimmed.substring (start, i).trim());
            start = i + 1;
        }
    }

    return { fields[0], fields[1], fields[2], fields[3] };
}
