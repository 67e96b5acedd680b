#include "config/XmlReader.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include <cstring>
#include <limits>

namespace XmlReader
{
namespace
{
    // Length of the well-formed UTF-8 sequence at p (no overlong forms, no surrogates, nothing
    // above U+10FFFF), 0 when there is none.
    size_t utf8SequenceLength (const uint8_t* p, size_t available) noexcept
    {
        const auto b0 = p[0];
        if (b0 < 0x80)
            return 1;

        size_t length = 0;
        uint8_t low = 0x80, high = 0xbf;   // allowed range of the second byte

        if (b0 >= 0xc2 && b0 <= 0xdf)       length = 2;
        else if (b0 == 0xe0)                { length = 3; low = 0xa0; }
        else if (b0 >= 0xe1 && b0 <= 0xec)  length = 3;
        else if (b0 == 0xed)                { length = 3; high = 0x9f; }
        else if (b0 >= 0xee && b0 <= 0xef)  length = 3;
        else if (b0 == 0xf0)                { length = 4; low = 0x90; }
        else if (b0 >= 0xf1 && b0 <= 0xf3)  length = 4;
        else if (b0 == 0xf4)                { length = 4; high = 0x8f; }
        else                                return 0;

        if (available < length || p[1] < low || p[1] > high)
            return 0;

        for (size_t i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xbf)
                return 0;

        return length;
    }

    bool startsWith (const uint8_t* p, const uint8_t* end, const char* text) noexcept
    {
        for (; *text != 0; ++p, ++text)
            if (p >= end || *p != (uint8_t) *text)
                return false;
        return true;
    }

    // Position just past the first occurrence of text at or after p, or end.
    const uint8_t* skipPast (const uint8_t* p, const uint8_t* end, const char* text) noexcept
    {
        for (; p < end; ++p)
            if (startsWith (p, end, text))
                return p + std::strlen (text);
        return end;
    }

    // A character reference (after "&#") names a character XML allows and ends with ';' within a
    // few digits. The parser steps past the end of its text on a reference cut short.
    bool isCharacterReference (const uint8_t* p, const uint8_t* end) noexcept
    {
        const bool hex = p < end && (*p == 'x' || *p == 'X');
        if (hex)
            ++p;

        uint32_t value = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p)
        {
            const auto c = *p;
            int digit = -1;
            if (c >= '0' && c <= '9')                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')   digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')   digit = c - 'A' + 10;
            if (digit < 0 || ++digits > 7)
                return false;
            value = value * (hex ? 16u : 10u) + (uint32_t) digit;
        }

        if (p >= end || digits == 0)
            return false;

        return value == 0x9 || value == 0xa || value == 0xd || (value >= 0x20 && value < 0xd800)
                || (value >= 0xe000 && value <= 0x10ffff && value != 0xfffe && value != 0xffff);
    }

    bool isSpace (uint8_t c) noexcept   { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // The markup outside the declaration: elements nested no deeper
    // than maxDepth. Comments, CDATA sections are passed over whole.
    bool markupIsParsable (const uint8_t* p, const uint8_t* end) noexcept
    {
        int depth = 0;

        while (p < end)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, end, "<!--"))
            {
                p = skipPast (p + 4, end, "-->");
                continue;
            }

            if (startsWith (p, end, "<![CDATA["))
            {
                p = skipPast (p + 9, end, "]]>");
                continue;
            }

            if (startsWith (p, end, "</"))
            {
                --depth;
                p = skipPast (p + 2, end, ">");
                continue;
            }

            // A document type: none of our documents has one, and the parser's reading of its
            // entities is its least tried part.
            if (startsWith (p, end, "<!"))
                return false;

            // A start tag: its attributes may hold '>' inside quotes.
            uint8_t quote = 0;
            const uint8_t* last = p;
            for (++p; p < end; ++p)
            {
                if (quote != 0)
                {
                    if (*p == quote)
                        quote = 0;
                }
                else if (*p == '"' || *p == '\'')
                {
                    quote = *p;
                }
                else if (*p == '<')
                {
                    break;      // not a tag after all; the '<' is looked at again
                }
                else if (*p == '>')
                {
                    break;
                }
                last = p;
            }

            const bool closed = p < end && *p == '>';
            const bool empty = closed && *last == '/';
            if (closed)
                ++p;
            if (! empty && ++depth > maxDepth)
                return false;
        }

        return true;
    }
} // namespace

bool isParsable (const void* data, size_t size) noexcept
{
    auto* p = static_cast<const uint8_t*> (data);
    if (p == nullptr)
        return size == 0;

    if (size > (size_t) std::numeric_limits<int>::max())
        return false;

    auto* end = p + size;

    for (auto* q = p; q < end;)
    {
        const auto n = utf8SequenceLength (q, (size_t) (end - q));
        if (n == 0)
            return false;
        if (startsWith (q, end, "&#") && ! isCharacterReference (q + 2, end))
            return false;
        q += n;
    }

    if (startsWith (p, end, "\xef\xbb\xbf"))
        p += 3;

    // The declaration, where there is one, is the only processing instruction allowed.
    auto* q = p;
    while (q < end && isSpace (*q))
        ++q;
    if (startsWith (q, end, "<?xml"))
    {
        auto* close = skipPast (q + 5, end, "?>");
        if (close == end && ! (end - q >= 7 && startsWith (end - 2, end, "?>")))
            return false;   // a declaration never closed
        p = close;
    }

    // The parser loops for ever on a processing instruction followed by text inside an element,
    // and its idea of where a tag or a comment ends is not ours: refuse "<?" anywhere after the
    // declaration, whatever the markup around it seems to be.
    for (auto* r = p; r + 1 < end; ++r)
        if (r[0] == '<' && r[1] == '?')
            return false;

    return markupIsParsable (p, end);
}

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || ! isParsable (data, size))
        return {};

    auto* bytes = static_cast<const char*> (data);
    if (size >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
    {
        bytes += 3;
        size -= 3;
    }

    // Parsed from the bytes just checked, never by reading the file again.
    juce::XmlDocument document (juce::String::fromUTF8 (bytes, (int) size));
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    // Never a pipe or a device (which could wait or run on for ever), nor more than a document's bound.
    juce::MemoryBlock data;
    if (! platform::readRegularFile (file, platform::ReadBound::xmlDocument, data).wasRead())
        return {};
    return parse (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return parse (utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace XmlReader
