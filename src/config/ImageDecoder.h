#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Pictures from the bytes of a skin archive entry: PNG, JPEG or GIF by their content, whatever
    the entry's name. The framework's PNG and JPEG readers, built against the system's libpng and
    libjpeg, return from their error handlers where those libraries require them not to, so a
    damaged picture crashes them: PNG and JPEG are decoded here with the libraries' own error
    handling. The framework's GIF reader reads before the start of its buffer on every picture,
    so a GIF is recognised as a picture but not decoded: it is looked up as missing.          */
namespace ImageDecoder
{
    // Larger than any picture a skin holds, in each direction and in all.
    constexpr int maxSide = 16384;
    constexpr juce::int64 maxPixels = 4096 * 4096;

    enum class Kind { none, png, jpeg, gif };

    // What the bytes begin with.
    Kind kindOf (const void* data, size_t size) noexcept;

    // The size a picture's header gives, read without decoding it: what decode would make of the
    // bytes. Zero for what decode gives no picture for by its header alone (a GIF, bytes of no
    // known kind, a damaged header, a size beyond the bounds).
    struct Size
    {
        int width = 0, height = 0;
        // The bytes the decoded picture takes (four a pixel).
        juce::int64 decodedBytes() const noexcept   { return (juce::int64) width * height * 4; }
    };
    Size sizeOf (const void* data, size_t size);

    // The picture (ARGB, premultiplied, as the framework's readers give it); an invalid image for
    // a GIF, bytes of no known kind, a damaged picture or one beyond the bounds.
    juce::Image decode (const void* data, size_t size);
}
