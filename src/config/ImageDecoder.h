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

    /*  The most scans a JPEG may have. A baseline JPEG has one (or one a colour component); a
        progressive one is decoded again over its whole picture in each of its scans, and the
        encoders write up to about ten. A JPEG may hold hundreds, each a few bytes: at the pixel
        bound such a picture takes the decoder a minute and more, so one beyond this is refused
        (decode gives no picture and ends at the first scan past the bound).                  */
    constexpr int maxScans = 64;

    // However small the picture, a scan costs the decoder what one over this many pixels does.
    constexpr juce::int64 minScanPixels = 64 * 64;

    enum class Kind { none, png, jpeg, gif };

    // What the bytes begin with.
    Kind kindOf (const void* data, size_t size) noexcept;

    /*  The size a picture's header gives and its count of scans, read without decoding it: what
        decode would make of the bytes. The size is zero for what decode gives no picture for by
        its headers alone (a GIF, bytes of no known kind, a damaged header, a size beyond the
        bounds, more scans than maxScans). The scans are one for a PNG, the JPEG's scans counted
        by their markers (up to one past maxScans), zero for the rest.                           */
    struct Size
    {
        int width = 0, height = 0;
        int scans = 0;
        // The bytes the decoded picture takes (four a pixel).
        juce::int64 decodedBytes() const noexcept   { return (juce::int64) width * height * 4; }
        // The decoder's work, in pixels passed over: the picture once a scan.
        juce::int64 decodeWork() const noexcept
        {
            return (juce::int64) scans * juce::jmax ((juce::int64) width * height, minScanPixels);
        }
    };
    Size sizeOf (const void* data, size_t size);

    // The picture (ARGB, premultiplied, as the framework's readers give it); an invalid image for
    // a GIF, bytes of no known kind, a damaged picture or one beyond the bounds (maxScans too).
    juce::Image decode (const void* data, size_t size);
}
