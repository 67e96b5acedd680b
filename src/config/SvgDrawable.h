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

    /*  The steps the framework's reader would take on the document's style and reference
        look-ups, which search the style text, the parents' styles and the document again for
        every element drawn, and on measuring a group each time a child is added; -1 when its
        references are refused (a loop, a chain too deep, too many). A document over maxWork
        is refused: reading it would stall every start-up (the reader takes about 12 ns a step
        on a busy machine, so one at the bound costs under 0.2 s). An icon with a style sheet
        of 40 rules and 900 paths takes about 5.5 million.                                   */
    constexpr double maxWork = 1.5e7;
    double readerWork (const juce::XmlElement& svg);

    /*  One budget for all the drawables of an archive: each document is charged the reader's
        work it is accepted with, and every document looked at is charged for its text (reading
        and checking it costs in proportion to its length), so that however many documents an
        archive holds, together they cost the start-up under a second on a busy machine (four
        documents at maxWork, or sixty near it of which four are drawn, about 0.35 s at rest).
        Reading and checking a document's text costs about 16 steps a byte.                   */
    constexpr double maxArchiveWork = 4 * maxWork;
    constexpr double workPerTextByte = 16.0;

    // As create, within what is left of an archive's budget, which is lowered by what this
    // document cost; null when it would not fit in what is left.
    std::unique_ptr<juce::Drawable> create (const void* data, size_t size, double& budgetLeft);
}
