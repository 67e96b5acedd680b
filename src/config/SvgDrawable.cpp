#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace SvgDrawable
{
namespace
{
    // Bounds on what a document may ask of the framework's reader: how many references it makes,
    // how long an id may be, how many references deep one element's drawing goes, and how many
    // elements the reader would visit with every reference followed.
    constexpr int maxReferences = 4096;
    constexpr int maxIdLength = 256;
    constexpr int maxReferenceDepth = 16;
    constexpr juce::int64 maxExpandedElements = 200000;

    struct References
    {
        std::map<juce::String, std::vector<const juce::XmlElement*>> elementsById;
        std::set<int> idLengths;
        juce::String styleText;     // every style element's text: classes reach it
        int references = 0;
        bool refused = false;

        // Per element already looked at: the elements drawing it visits, and how many
        // references deep its drawing goes.
        struct Expansion { juce::int64 elements = 0; int depth = 0; };
        std::map<const juce::XmlElement*, Expansion> expanded;
        std::set<const juce::XmlElement*> open;

        void collect (const juce::XmlElement& e)
        {
            if (e.isTextElement())
                return;

            const auto id = e.getStringAttribute ("id");
            if (id.isNotEmpty())
            {
                if (id.length() > maxIdLength)
                    refused = true;
                elementsById[id].push_back (&e);
                idLengths.insert (id.length());
            }

            if (e.getTagNameWithoutNamespace() == "style")
                styleText << e.getAllSubText();

            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
                collect (*child);
        }

        // Every element that a '#' in the text could name. The framework takes the text after
        // the '#' (trimmed, up to the last ')' or to the end), so every id that the text after
        // any '#' begins with is counted: more than it follows, never fewer.
        void targetsIn (const juce::String& text, std::vector<const juce::XmlElement*>& targets)
        {
            for (int hash = text.indexOfChar ('#'); hash >= 0; hash = text.indexOfChar (hash + 1, '#'))
            {
                if (++references > maxReferences)
                {
                    refused = true;
                    return;
                }

                auto start = hash + 1;
                while (start < text.length() && juce::CharacterFunctions::isWhitespace (text[start]))
                    ++start;

                for (const auto length : idLengths)
                {
                    if (start + length > text.length())
                        break;
                    const auto found = elementsById.find (text.substring (start, start + length));
                    if (found != elementsById.end())
                        targets.insert (targets.end(), found->second.begin(), found->second.end());
                }
            }
        }

        // What drawing e asks of the reader; refuses on a loop or a chain too deep.
        Expansion expand (const juce::XmlElement& e, int depth)
        {
            if (refused || e.isTextElement())
                return {};

            const auto known = expanded.find (&e);
            if (known != expanded.end())
            {
                if (depth + known->second.depth > maxReferenceDepth)
                    refused = true;
                return known->second;
            }

            if (depth > maxReferenceDepth || open.count (&e) != 0)
            {
                refused = true;
                return {};
            }

            open.insert (&e);

            std::vector<const juce::XmlElement*> targets;
            for (int i = 0; i < e.getNumAttributes(); ++i)
                targetsIn (e.getAttributeValue (i), targets);
            if (e.hasAttribute ("class"))
                targetsIn (styleText, targets);

            Expansion result { 1, 0 };
            for (auto* target : targets)
            {
                const auto t = expand (*target, depth + 1);
                result.elements += t.elements;
                result.depth = juce::jmax (result.depth, t.depth + 1);
            }
            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            {
                const auto c = expand (*child, depth);
                result.elements += c.elements;
                result.depth = juce::jmax (result.depth, c.depth);
            }

            open.erase (&e);

            if (result.elements > maxExpandedElements)
                refused = true;

            expanded[&e] = result;
            return result;
        }
    };

    // Coordinates, sizes and transform values far beyond any icon: the framework keeps a
    // drawable's bounds in whole numbers and converts without a check, so a value near the
    // integer range is undefined behaviour there. Every number in the document is held to this.
    constexpr double maxCoordinate = 100000.0;

    bool isPathCommand (juce::juce_wchar c)
    {
        return juce::CharPointer_ASCII ("MmLlHhVvCcSsQqTtAaZz").indexOf (c) >= 0;
    }

    /*  Walks path data exactly as the framework's reader does, without reading it. The reader
        steps one character past a failed number of an H or V command even at the end of the
        text, which reads beyond its buffer ("h", "v ,"): such a path is refused, and so is one
        whose points (relative steps added up) leave the coordinate bound.                  */
    class PathDataCheck
    {
    public:
        explicit PathDataCheck (const juce::String& text)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
                chars.push_back (p.getAndAdvance());
        }

        bool isSafe()
        {
            size_t d = skipWhitespace (0);
            juce::juce_wchar command = 0;
            bool relative = true;
            double lastX = 0, lastY = 0, startX = 0, startY = 0;

            while (d < chars.size())
            {
                if (isPathCommand (chars[d]))
                {
                    command = chars[d++];
                    relative = command >= 'a';
                }

                double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, value = 0;
                auto offset = [&] (double& x, double& y) { if (relative) { x += lastX; y += lastY; } };

                switch (command)
                {
                    case 'M': case 'm': case 'L': case 'l':
                        if (coordsOrSkip (d, x1, y1))
                        {
                            offset (x1, y1);
                            if (! within (x1, y1))
                                return false;
                            if (command == 'M' || command == 'm')
                            {
                                startX = x1; startY = y1;
                                command = 'l';
                            }
                            lastX = x1; lastY = y1;
                        }
                        break;

                    case 'H': case 'h': case 'V': case 'v':
                    {
                        const bool horizontal = command == 'H' || command == 'h';
                        if (number (d, value))
                        {
                            auto& moved = horizontal ? lastX : lastY;
                            moved = relative ? moved + value : value;
                            if (! within (lastX, lastY))
                                return false;
                        }
                        else if (d >= chars.size())
                        {
                            return false;
                        }
                        else
                        {
                            ++d;
                        }
                        break;
                    }

                    case 'C': case 'c':
                        if (coordsOrSkip (d, x1, y1) && coordsOrSkip (d, x2, y2) && coordsOrSkip (d, x3, y3))
                        {
                            offset (x1, y1); offset (x2, y2); offset (x3, y3);
                            if (! (within (x1, y1) && within (x2, y2) && within (x3, y3)))
                                return false;
                            lastX = x3; lastY = y3;
                        }
                        break;

                    case 'S': case 's': case 'Q': case 'q':
                        if (coordsOrSkip (d, x1, y1) && coordsOrSkip (d, x2, y2))
                        {
                            offset (x1, y1); offset (x2, y2);
                            if (! (within (x1, y1) && within (x2, y2)))
                                return false;
                            lastX = x2; lastY = y2;
                        }
                        break;

                    case 'T': case 't':
                        if (coordsOrSkip (d, x1, y1))
                        {
                            offset (x1, y1);
                            if (! within (x1, y1))
                                return false;
                            lastX = x1; lastY = y1;
                        }
                        break;

                    case 'A': case 'a':
                        // Radii, then the angle, two flags and the end point; the arc stays within
                        // its radii of its ends.
                        if (coordsOrSkip (d, x1, y1))
                        {
                            if (! within (x1, y1))
                                return false;
                            bool flag = false;
                            if (number (d, value) && nextFlag (d, flag) && nextFlag (d, flag) && coordsOrSkip (d, x2, y2))
                            {
                                offset (x2, y2);
                                if (! within (x2, y2))
                                    return false;
                                lastX = x2; lastY = y2;
                            }
                        }
                        break;

                    case 'Z': case 'z':
                        lastX = startX; lastY = startY;
                        d = skipWhitespace (d);
                        command = 'M';
                        break;

                    default:
                        return true;   // the reader stops here
                }
            }
            return true;
        }

    private:
        std::vector<juce::juce_wchar> chars;

        juce::juce_wchar at (size_t i) const   { return i < chars.size() ? chars[i] : 0; }

        size_t skipWhitespace (size_t i) const
        {
            while (i < chars.size() && juce::CharacterFunctions::isWhitespace (chars[i]))
                ++i;
            return i;
        }

        size_t skipSeparators (size_t i) const
        {
            while (i < chars.size() && (juce::CharacterFunctions::isWhitespace (chars[i]) || chars[i] == ','))
                ++i;
            return i;
        }

        static bool isStartOfNumber (juce::juce_wchar c)
        {
            return juce::CharacterFunctions::isDigit (c) || c == '-' || c == '+';
        }

        // The reader's number: where it stops, and the value it takes (not a number: 0).
        bool number (size_t& text, double& value) const
        {
            auto s = skipSeparators (text);
            const auto start = s;
            if (isStartOfNumber (at (s)))
                ++s;
            while (juce::CharacterFunctions::isDigit (at (s)))
                ++s;
            if (at (s) == '.')
            {
                ++s;
                while (juce::CharacterFunctions::isDigit (at (s)))
                    ++s;
            }
            if ((at (s) == 'e' || at (s) == 'E') && isStartOfNumber (at (s + 1)))
            {
                s += 2;
                while (juce::CharacterFunctions::isDigit (at (s)))
                    ++s;
            }
            if (s == start)
            {
                text = s;
                return false;
            }

            juce::String digits;
            for (auto i = start; i < s; ++i)
                digits << juce::String::charToString (chars[i]);
            const auto v = digits.getFloatValue();
            value = std::isfinite (v) ? v : 0.0;
            text = skipSeparators (s);
            return true;
        }

        bool coordsOrSkip (size_t& text, double& x, double& y) const
        {
            if (number (text, x) && number (text, y))
                return true;
            if (text < chars.size())
                ++text;
            return false;
        }

        bool nextFlag (size_t& text, bool& value) const
        {
            text = skipSeparators (text);
            if (at (text) != '0' && at (text) != '1')
                return false;
            value = chars[text++] != '0';
            text = skipSeparators (text);
            return true;
        }

        static bool within (double x, double y)
        {
            return std::abs (x) <= maxCoordinate && std::abs (y) <= maxCoordinate;
        }
    };

    // Every number written in the text, as a number stands in SVG: after anything but a letter,
    // digit, '#' or '_' (so colours, ids and names are passed by).
    bool numbersWithinBound (const juce::String& text)
    {
        auto p = text.getCharPointer();
        juce::juce_wchar previous = 0;
        while (! p.isEmpty())
        {
            const auto c = *p;
            const bool startsNumber = juce::CharacterFunctions::isDigit (c)
                                      || ((c == '.' || c == '-' || c == '+') && juce::CharacterFunctions::isDigit (p[1]));
            if (startsNumber && ! (juce::CharacterFunctions::isLetterOrDigit (previous) || previous == '#' || previous == '_'))
            {
                juce::String digits;
                auto q = p;
                bool exponent = false;
                digits << juce::String::charToString (q.getAndAdvance());
                while (! q.isEmpty())
                {
                    const auto d = *q;
                    if (juce::CharacterFunctions::isDigit (d) || d == '.')
                        digits << juce::String::charToString (q.getAndAdvance());
                    else if (! exponent && (d == 'e' || d == 'E') && (juce::CharacterFunctions::isDigit (q[1])
                                                                      || ((q[1] == '-' || q[1] == '+') && juce::CharacterFunctions::isDigit (q[2]))))
                    {
                        exponent = true;
                        digits << juce::String::charToString (q.getAndAdvance()) << juce::String::charToString (q.getAndAdvance());
                    }
                    else
                        break;
                }
                const auto v = std::strtod (digits.toRawUTF8(), nullptr);
                if (! std::isfinite (v) || std::abs (v) > maxCoordinate)
                    return false;
                previous = digits.getLastCharacter();
                p = q;
                continue;
            }
            previous = p.getAndAdvance();
        }
        return true;
    }

    // Path data the reader can read safely and numbers within the bound, in every element.
    bool geometryIsSafe (const juce::XmlElement& e)
    {
        if (e.isTextElement())
            return numbersWithinBound (e.getText());

        for (int i = 0; i < e.getNumAttributes(); ++i)
        {
            const auto name = e.getAttributeName (i);
            if (name == "id" || name.endsWithIgnoreCase ("href"))
                continue;
            const auto& value = e.getAttributeValue (i);
            if (! numbersWithinBound (value))
                return false;
            if (name == "d" && ! PathDataCheck (value).isSafe())
                return false;
        }

        for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! geometryIsSafe (*child))
                return false;
        return true;
    }

    // A linked image is read by the framework as a file path (a device or a pipe would block the
    // start-up), and an image carried in the document goes to its PNG and JPEG readers, which a
    // damaged picture crashes: only links to the document's own elements stay.
    void dropOutsideLinks (juce::XmlElement& e)
    {
        for (int i = e.getNumAttributes(); --i >= 0;)
        {
            const auto name = e.getAttributeName (i);
            if (name.endsWithIgnoreCase ("href") && ! e.getAttributeValue (i).startsWithChar ('#'))
                e.removeAttribute (name);
        }

        for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            dropOutsideLinks (*child);
    }
}

bool isSafe (const juce::XmlElement& svg)
{
    if (! geometryIsSafe (svg))
        return false;

    References references;
    references.collect (svg);
    if (! references.refused)
        references.expand (svg, 0);
    return ! references.refused;
}

std::unique_ptr<juce::Drawable> create (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > maxBytes)
        return {};

    auto svg = XmlReader::parse (data, size);
    if (svg == nullptr || ! svg->hasTagNameIgnoringNamespace ("svg") || ! isSafe (*svg))
        return {};

    dropOutsideLinks (*svg);
    return juce::Drawable::createFromSVG (*svg);
}
}
