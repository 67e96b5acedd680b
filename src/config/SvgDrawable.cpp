#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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

    // What a step of the group's measuring and of the walk to a reference cost next to a step
    // of a style look-up, as measured on the framework's reader.
    constexpr double stepsPerChildPair = 2.0;
    constexpr double stepsPerLinkWalked = 4.0;

    using Chars = std::vector<juce::juce_wchar>;

    Chars charsOf (const juce::String& text)
    {
        Chars chars;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            chars.push_back (p.getAndAdvance());
        return chars;
    }

    // FNV-1a over the characters: an id's hash, and a prefix's hash one character at a time. Two
    // ids that shared a hash would only make more targets than there are, never fewer.
    constexpr juce::uint64 hashStart = 14695981039346656037ull;
    juce::uint64 hashStep (juce::uint64 h, juce::juce_wchar c) noexcept   { return (h ^ (juce::uint64) c) * 1099511628211ull; }

    juce::uint64 hashOf (const juce::String& text)
    {
        auto h = hashStart;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            h = hashStep (h, p.getAndAdvance());
        return h;
    }

    bool isIdentifierChar (juce::juce_wchar c)   { return juce::CharacterFunctions::isLetter (c) || c == '-'; }

    /*  The steps the framework's reader takes to find one property in a style list ("a: b; c: d"):
        after every place where a property's name stands inside a longer word it searches the
        list again from its start, so each such word costs the list's length. Every property
        name it asks for has at least four letters, so a word of n letters can hold n / 4 of
        them; a shorter word holds none that it would pass over.                              */
    double styleListSteps (const Chars& text, size_t begin, size_t end)
    {
        double words = 0;
        for (size_t i = begin; i < end;)
        {
            size_t run = 0;
            while (i + run < end && isIdentifierChar (text[i + run]))
                ++run;
            if (run > 4)
                words += (double) ((run + 3) / 4);
            i += run > 0 ? run : 1;
        }
        return (double) (end - begin) * (1.0 + words);
    }

    /*  The steps of one class look-up in the style text, taken as the reader takes them: at each
        dot it compares the class name; a match followed by '{' (or by ',' and then a '{') opens a
        rule, whose property list up to the next '}' it reads; then it goes on after the rule.
        Stops counting past limit.                                                            */
    double classLookupSteps (const Chars& css, const Chars& name, double limit)
    {
        double steps = 0;
        const auto lower = [] (juce::juce_wchar c) { return juce::CharacterFunctions::toLowerCase (c); };
        for (size_t i = 0; i < css.size() && steps <= limit;)
        {
            std::optional<size_t> open;
            while (i < css.size() && ! open && steps <= limit)
            {
                steps += 1.0;
                if (css[i++] != '.')
                    continue;
                size_t k = 0;
                while (k < name.size() && i + k < css.size() && lower (css[i + k]) == lower (name[k]))
                    ++k;
                steps += (double) k;
                if (k < name.size())
                    continue;
                auto end = i + k;
                while (end < css.size() && juce::CharacterFunctions::isWhitespace (css[end]))
                    ++end;
                if (end < css.size() && css[end] == '{')
                    open = end;
                else if (end < css.size() && css[end] == ',')
                {
                    while (end < css.size() && css[end] != '{')
                        ++end;
                    steps += (double) (end - i);
                    if (end >= css.size())
                        return steps;
                    open = end;
                }
            }
            if (! open)
                break;

            auto close = *open;
            while (close < css.size() && css[close] != '}')
                ++close;
            steps += (double) (close - *open);
            if (close >= css.size())
                break;
            steps += styleListSteps (css, *open + 1, close);
            i = close + 1;
        }
        return steps;
    }

    bool contains (const Chars& text, const char* word)
    {
        const auto length = std::strlen (word);
        for (size_t i = 0; i + length <= text.size(); ++i)
        {
            size_t k = 0;
            while (k < length && juce::CharacterFunctions::toLowerCase (text[i + k]) == (juce::juce_wchar) word[k])
                ++k;
            if (k == length)
                return true;
        }
        return false;
    }

    /*  What the framework's reader does per element, and what that costs. For each property it
        asks of an element (about a dozen per element drawn) it reads the element's style list,
        or else, for an element with a class, searches every style element's text for the class;
        finding nothing, it asks the parent the same, up to the document. A url() or a link to
        "#id" is found by walking the document from its start to the element of that id. The
        steps counted here are those look-ups' steps per element drawn, once: a document whose
        steps pass maxWork is refused, as what it asks would stall the start-up.              */
    struct Steps
    {
        double fixed = 0;     // steps that do not depend on how often the style text is read in
        double scanned = 0;   // steps of class look-ups in the document's style text
        double links = 0;     // elements walked past to find the targets of references

        void add (const Steps& o) noexcept   { fixed += o.fixed; scanned += o.scanned; links += o.links; }
    };

    struct References
    {
        // Per element of the document, in the order the reader walks it (text included).
        struct Expansion
        {
            juce::int64 elements = 0;
            int depth = 0;
            double styleTexts = 0, styleChars = 0;
            Steps steps;

            void add (const Expansion& o, int extraDepth) noexcept
            {
                elements += o.elements;
                depth = juce::jmax (depth, o.depth + extraDepth);
                styleTexts += o.styleTexts;
                styleChars += o.styleChars;
                steps.add (o.steps);
            }
        };

        struct Node
        {
            const juce::XmlElement* element = nullptr;
            int size = 1;                 // itself and everything inside it
            double styleChars = 0;        // a style element's text, as the reader joins it
            Steps visit;                  // what the reader's look-ups cost each time it is drawn
            bool open = false, expanded = false;
            Expansion expansion;
        };
        std::vector<Node> nodes;

        std::unordered_map<juce::uint64, std::vector<int>> elementsById;
        std::unordered_map<juce::uint64, double> positionById;   // where the reader's walk finds it
        std::array<bool, maxIdLength + 1> idLength {};
        bool mentionsInherit = false;

        Chars styleText;     // every style element's text: classes reach it
        std::vector<juce::uint64> styleTargets;
        double styleLink = 0;
        std::unordered_map<juce::String, double> classSteps;
        double classStepsSoFar = 0;
        bool overBound = false;   // refused for its work alone, counted only in part

        int references = 0;
        bool refused = false;

        void collect (const juce::XmlElement& e, bool insideStyle)
        {
            const auto index = nodes.size();
            nodes.push_back ({});
            nodes[index].element = &e;
            if (e.isTextElement())
                return;

            const auto id = e.getStringAttribute ("id");
            if (id.isNotEmpty())
            {
                if (id.length() > maxIdLength)
                    refused = true;
                else
                    idLength[(size_t) id.length()] = true;
                const auto h = hashOf (id);
                elementsById[h].push_back ((int) index);
                if (! e.hasTagName ("defs"))
                    positionById.emplace (h, (double) index + 1.0);
            }

            for (int i = 0; i < e.getNumAttributes() && ! mentionsInherit; ++i)
                mentionsInherit = e.getAttributeValue (i).contains ("inherit");

            const bool isStyle = e.getTagNameWithoutNamespace() == "style";
            if (isStyle && ! insideStyle)
            {
                const auto text = charsOf (e.getAllSubText());
                nodes[index].styleChars = (double) text.size() + 1.0;
                styleText.insert (styleText.end(), text.begin(), text.end());
                styleText.push_back ('\n');
            }

            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
                collect (*child, insideStyle || isStyle);
            nodes[index].size = (int) (nodes.size() - index);
        }

        // Every element that a '#' in the text could name. The framework takes the text after
        // the '#' (trimmed, up to the last ')' or to the end), so every id that the text after
        // any '#' begins with is counted: more than it follows, never fewer. One pass over the
        // text, and at most the longest id's length after each '#'.
        void targetsIn (const Chars& text, std::vector<juce::uint64>& targets)
        {
            for (size_t hash = 0; hash < text.size(); ++hash)
            {
                if (text[hash] != '#')
                    continue;
                if (++references > maxReferences)
                {
                    refused = true;
                    return;
                }

                auto start = hash + 1;
                while (start < text.size() && juce::CharacterFunctions::isWhitespace (text[start]))
                    ++start;

                auto h = hashStart;
                for (size_t length = 1; length <= (size_t) maxIdLength && start + length <= text.size(); ++length)
                {
                    h = hashStep (h, text[start + length - 1]);
                    if (idLength[length] && elementsById.count (h) != 0)
                        targets.push_back (h);
                }
            }
        }

        // How far the reader walks to find what a reference names: to its element, or through
        // the whole document when no element has that id.
        double walkTo (const juce::String& id) const
        {
            const auto found = positionById.find (hashOf (id));
            return found != positionById.end() ? found->second : (double) nodes.size();
        }

        // The longest walk of a url() in the text: the reader takes what follows its '#' up to
        // the last ')' (here: the next ')', ';' or '}', which names at least as far).
        double urlWalk (const Chars& text) const
        {
            double longest = 0;
            const auto lower = [] (juce::juce_wchar c) { return juce::CharacterFunctions::toLowerCase (c); };
            for (size_t i = 0; i + 3 <= text.size(); ++i)
            {
                if (lower (text[i]) != 'u' || lower (text[i + 1]) != 'r' || lower (text[i + 2]) != 'l')
                    continue;
                auto hash = i + 3;
                while (hash < text.size() && text[hash] != '#' && text[hash] != ';' && text[hash] != '}')
                    ++hash;
                if (hash >= text.size() || text[hash] != '#')
                {
                    i = hash - 1;   // a url() further on in this stretch finds no '#' either
                    continue;
                }
                auto end = hash + 1;
                while (end < text.size() && text[end] != ')' && text[end] != ';' && text[end] != '}')
                    ++end;
                juce::String id;
                for (auto k = hash + 1; k < end; ++k)
                    id += juce::String::charToString (text[k]);
                longest = juce::jmax (longest, walkTo (id.trim()));
                i = end - 1;
            }
            return longest;
        }

        // What one element's drawing costs, from its own attributes and its parents' (which the
        // look-ups reach whenever the element lacks a property): chain is the path up to the
        // document, sum adds each parent's chain, as a value "inherit" makes the reader walk.
        void measure (size_t index, const Steps& parentChain, const Steps& parentSum)
        {
            const auto& e = *nodes[index].element;
            if (refused || e.isTextElement())
                return;

            Steps own;
            own.fixed = 1.0;
            const auto style = e.getStringAttribute ("style");
            const bool classed = style.isEmpty() && e.hasAttribute ("class");
            if (style.isNotEmpty())
            {
                const auto chars = charsOf (style);
                own.fixed += styleListSteps (chars, 0, chars.size());
            }
            if (classed)
            {
                const auto name = e.getStringAttribute ("class");
                auto known = classSteps.find (name);
                if (known == classSteps.end())
                {
                    // Every element is drawn at least once, so the look-ups of the classes met so
                    // far are a part of the work already: past the bound, stop here.
                    const auto steps = classLookupSteps (styleText, charsOf (name), maxWork - classStepsSoFar);
                    classStepsSoFar += steps;
                    if (classStepsSoFar > maxWork)
                    {
                        refused = overBound = true;
                        return;
                    }
                    known = classSteps.emplace (name, steps).first;
                }
                own.scanned = known->second;
            }

            double url = classed ? styleLink : 0.0;
            for (int i = 0; i < e.getNumAttributes(); ++i)
                url = juce::jmax (url, urlWalk (charsOf (e.getAttributeValue (i))));

            Steps chain = parentChain;
            chain.fixed += own.fixed;
            chain.scanned += own.scanned;
            chain.links = juce::jmax (parentChain.links, url);

            Steps sum = parentSum;
            sum.add (chain);

            // A link is looked up by the path, text and image readers each; a url() by the fill,
            // the stroke and the clip.
            const auto link = e.getStringAttribute ("xlink:href");
            Steps visit = mentionsInherit ? sum : chain;
            visit.links = 3.0 * (link.startsWithChar ('#') ? walkTo (link.substring (1)) : 0.0) + 3.0 * visit.links;

            // Each child drawn makes the group measure every child it holds so far.
            double children = 0;
            for (auto child = index + 1; child < index + (size_t) nodes[index].size; child += (size_t) nodes[child].size)
            {
                if (! nodes[child].element->isTextElement())
                    children += 1.0;
                measure (child, chain, sum);
            }
            visit.fixed += children * (children - 1.0) / 2.0 * stepsPerChildPair;
            nodes[index].visit = visit;
        }

        static size_t countNodes (const juce::XmlElement& e)
        {
            size_t count = 1;
            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
                count += countNodes (*child);
            return count;
        }

        void prepare (const juce::XmlElement& svg)
        {
            nodes.reserve (countNodes (svg));
            collect (svg, false);
            if (refused)
                return;
            mentionsInherit = mentionsInherit || contains (styleText, "inherit");
            targetsIn (styleText, styleTargets);
            std::sort (styleTargets.begin(), styleTargets.end());
            styleTargets.erase (std::unique (styleTargets.begin(), styleTargets.end()), styleTargets.end());
            styleLink = urlWalk (styleText);
            measure (0, {}, {});
        }

        // Every class look-up reads the style text as it stands at the end, which is longer than
        // the document's when a style element is drawn more than once (inside a clip path used
        // twice); each style element drawn is put in front of the text read so far.
        double workOf (const Expansion& drawing) const noexcept
        {
            const auto documentChars = (double) styleText.size();
            const auto readIn = documentChars > 0 ? juce::jmax (1.0, drawing.styleChars / documentChars) : 1.0;
            return drawing.steps.fixed + drawing.steps.links * stepsPerLinkWalked + drawing.steps.scanned * readIn
                   + drawing.styleTexts * drawing.styleChars;
        }

        std::unordered_map<juce::uint64, Expansion> expandedIds;
        std::unordered_set<juce::uint64> openIds;

        // What drawing an element asks of the reader (the elements it visits, how many
        // references deep it goes, the style texts it joins, the steps of its look-ups); refuses
        // on a loop or a chain too deep.
        Expansion expand (size_t index, int depth)
        {
            auto& node = nodes[index];
            if (refused || node.element->isTextElement())
                return {};

            if (node.expanded)
            {
                if (depth + node.expansion.depth > maxReferenceDepth)
                    refused = true;
                return node.expansion;
            }

            if (depth > maxReferenceDepth || node.open)
            {
                refused = true;
                return {};
            }

            node.open = true;
            const auto& e = *node.element;

            std::vector<juce::uint64> targets;
            for (int i = 0; i < e.getNumAttributes() && ! refused; ++i)
                targetsIn (charsOf (e.getAttributeValue (i)), targets);
            if (e.hasAttribute ("class"))
                targets.insert (targets.end(), styleTargets.begin(), styleTargets.end());
            std::sort (targets.begin(), targets.end());
            targets.erase (std::unique (targets.begin(), targets.end()), targets.end());

            Expansion result;
            result.elements = 1;
            result.steps = node.visit;
            if (node.styleChars > 0)
            {
                result.styleTexts = 1;
                result.styleChars = node.styleChars;
            }

            for (auto target : targets)
                result.add (expandId (target, depth + 1), 1);
            const auto end = index + (size_t) nodes[index].size;
            for (auto child = index + 1; child < end; child += (size_t) nodes[child].size)
                result.add (expand (child, depth), 0);

            if (result.elements > maxExpandedElements)
                refused = true;

            auto& done = nodes[index];
            done.open = false;
            done.expanded = true;
            done.expansion = result;
            return result;
        }

        // Every element of one id, as a reference to it may draw any of them.
        Expansion expandId (juce::uint64 id, int depth)
        {
            if (refused)
                return {};

            const auto known = expandedIds.find (id);
            if (known != expandedIds.end())
            {
                if (depth + known->second.depth > maxReferenceDepth)
                    refused = true;
                return known->second;
            }

            if (openIds.count (id) != 0)
            {
                refused = true;
                return {};
            }

            openIds.insert (id);
            Expansion result;
            for (auto index : elementsById[id])
                result.add (expand ((size_t) index, depth), 0);
            openIds.erase (id);

            if (result.elements > maxExpandedElements)
                refused = true;

            expandedIds[id] = result;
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

double readerWork (const juce::XmlElement& svg)
{
    References references;
    references.prepare (svg);
    if (references.overBound)
        return references.classStepsSoFar;
    if (references.refused)
        return -1.0;
    const auto drawing = references.expand (0, 0);
    return references.refused ? -1.0 : references.workOf (drawing);
}

bool isSafe (const juce::XmlElement& svg)
{
    if (! geometryIsSafe (svg))
        return false;

    const auto work = readerWork (svg);
    return work >= 0.0 && work <= maxWork;
}

std::unique_ptr<juce::Drawable> create (const void* data, size_t size)
{
    double budget = maxWork + workPerTextByte * (double) maxBytes;
    return create (data, size, budget);
}

std::unique_ptr<juce::Drawable> create (const void* data, size_t size, double& budgetLeft)
{
    if (data == nullptr || size == 0 || size > maxBytes)
        return {};

    // The text is read and checked only while the budget still pays for that.
    const auto textWork = workPerTextByte * (double) size;
    if (textWork > budgetLeft)
        return {};
    budgetLeft -= textWork;

    auto svg = XmlReader::parse (data, size);
    if (svg == nullptr || ! svg->hasTagNameIgnoringNamespace ("svg") || ! geometryIsSafe (*svg))
        return {};

    const auto work = readerWork (*svg);
    if (work < 0.0 || work > maxWork || work > budgetLeft)
        return {};
    budgetLeft -= work;

    dropOutsideLinks (*svg);
    return juce::Drawable::createFromSVG (*svg);
}
}
