#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/*  The one way this program reads XML. JUCE's own parser loops for ever on a processing
    instruction followed by text inside an element, reads past its buffer on text that is not
    UTF-8 and recurses once per level of nesting, so every text is looked over first and only
    handed to it when it has none of that: valid UTF-8 (an optional byte-order mark first), no
    processing instruction but the XML declaration at the start, no document type, character
    references only to characters XML allows, at most maxDepth levels of elements. A text refused here reads as no document at all, as a broken
    file does.                                                               */
namespace XmlReader
{
    constexpr int maxDepth = 256;

    // True when the bytes may be given to the parser.
    bool isParsable (const void* data, size_t size) noexcept;

    // The document element of a file, of bytes or of a text; null when the text is refused or
    // does not parse. A file is read only when it is a regular file of at most
    // platform::ReadBound::xmlDocument bytes: a pipe, a device, a folder or a longer file is no document.
    std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
    std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size);
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
}
