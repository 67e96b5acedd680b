#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  Drawables from the SVG text of a skin archive entry. The text is read by XmlReader and the
    drawable built from the element, never by the framework's own file readers. The framework's
    SVG reader follows references ("xlink:href", "url(#...)") by recursion without noticing a
    loop, and resolves a linked image as a file path, so a document whose references loop,
    chain too deep or would be expanded past a fixed size is refused, and an image element keeps
    no picture: a file path could block, and a picture carried inline would reach the
    framework's PNG and JPEG readers, which a damaged picture crashes (see ImageDecoder).    */
namespace SvgDrawable
{
    // Larger than any icon a skin holds.
    constexpr size_t maxBytes = 1024 * 1024;

    // The drawable, or null when the text is refused or is no SVG document.
    std::unique_ptr<juce::Drawable> create (const void* data, size_t size);

    // The same check on an element already read: true when it can be handed to the framework.
    bool isSafe (const juce::XmlElement& svg);
}
