#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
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
