#include "config/ImageDecoder.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <jpeglib.h>

namespace ImageDecoder
{
namespace
{
    bool withinBounds (juce::int64 width, juce::int64 height) noexcept
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }

    // The framework's ARGB pixels are premultiplied; the decoders give them straight.
    void premultiply (juce::Image& image)
    {
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < bits.height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (bits.getLinePointer (y));
            for (int x = 0; x < bits.width; ++x)
                pixel[x].premultiply();
        }
    }

    // The header alone: libpng reads the chunks before the picture data, none of the pixels.
    Size pngSize (const void* data, size_t size)
    {
        png_image png;
        std::memset (&png, 0, sizeof (png));
        png.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};
        const Size found { (int) juce::jmin<png_uint_32> (png.width, (png_uint_32) maxSide + 1),
                           (int) juce::jmin<png_uint_32> (png.height, (png_uint_32) maxSide + 1) };
        png_image_free (&png);
        return found;
    }

    juce::Image decodePng (const void* data, size_t size)
    {
        // libpng's simplified reader keeps its error handling to itself and reports by result.
        png_image png;
        std::memset (&png, 0, sizeof (png));
        png.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        if (! withinBounds (png.width, png.height))
        {
            png_image_free (&png);
            return {};
        }

        // The framework's ARGB pixel lies in memory as B, G, R, A on a little-endian machine.
        png.format = juce::ByteOrder::isBigEndian() ? PNG_FORMAT_ARGB : PNG_FORMAT_BGRA;
        juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false);
        bool read = false;
        {
            const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
            read = png_image_finish_read (&png, nullptr, bits.data, (png_int_32) bits.lineStride, nullptr) != 0;
        }
        png_image_free (&png);
        if (! read)
            return {};

        premultiply (image);
        return image;
    }

    // libjpeg ends a failed step through error_exit, which must not return: it jumps back here.
    // The functions that set the jump point hold plain data only, so nothing is skipped that
    // would need its destructor.
    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void jpegFailed (j_common_ptr info)                  { std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1); }
    void jpegMessage (j_common_ptr, int)                 {}
    void jpegOutput (j_common_ptr)                       {}

    void setUp (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jpegFailed;
        errors.manager.emit_message = jpegMessage;
        errors.manager.output_message = jpegOutput;
    }

    /*  libjpeg reports its progress within every scan: a decode that reaches a scan beyond the
        bound ends there as a failed one, whatever the markers seemed to say before.          */
    void jpegProgress (j_common_ptr info)
    {
        if (info->is_decompressor && reinterpret_cast<j_decompress_ptr> (info)->input_scan_number > maxScans)
            info->err->error_exit (info);
    }

    /*  The scans of a JPEG by their markers (each begins with SOS), the picture's data skipped
        without being decoded: a segment by its length, entropy-coded data up to the next byte
        0xFF that is neither stuffing (0xFF 0x00) nor a restart marker. A count past maxScans
        stops there.                                                                          */
    int jpegScans (const unsigned char* b, size_t size) noexcept
    {
        int scans = 0;
        size_t i = 2;   // after SOI
        while (i + 1 < size && scans <= maxScans)
        {
            if (b[i] != 0xff)
            {
                ++i;   // entropy-coded data, or bytes between segments that libjpeg skips too
                continue;
            }
            const unsigned char marker = b[i + 1];
            if (marker == 0xff)   { ++i; continue; }   // fill byte before a marker
            if (marker == 0xd9)   break;               // EOI
            if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            {
                i += 2;   // stuffing, TEM, a restart marker, SOI: no length follows
                continue;
            }
            if (i + 3 >= size)
                break;
            if (marker == 0xda)
                ++scans;
            i += 2 + (((size_t) b[i + 2] << 8) | b[i + 3]);
        }
        return scans;
    }

    /*  One pass over a JPEG: without pixels it reads the header and gives the size (cut at
        maxSide + 1); with them it decodes into rows of 32-bit pixels laid out as the framework's
        ARGB (opaque), row being a scratch line of width * 3 bytes.                           */
    bool jpegPass (const void* data, size_t size, int& width, int& height,
                   unsigned char* pixels = nullptr, int lineStride = 0, unsigned char* row = nullptr)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        setUp (info, errors);
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);

        if (pixels == nullptr)
        {
            width = (int) juce::jmin<JDIMENSION> (info.image_width, (JDIMENSION) maxSide + 1);
            height = (int) juce::jmin<JDIMENSION> (info.image_height, (JDIMENSION) maxSide + 1);
            jpeg_destroy_decompress (&info);
            return true;
        }

        jpeg_progress_mgr progress {};
        progress.progress_monitor = jpegProgress;
        info.progress = &progress;

        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        if ((int) info.output_width != width || info.output_components != 3)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        for (int y = 0; y < height && info.output_scanline < info.output_height; ++y)
        {
            JSAMPROW rows[1] = { row };
            if (jpeg_read_scanlines (&info, rows, 1) != 1)
                break;
            auto* out = reinterpret_cast<juce::PixelARGB*> (pixels + (ptrdiff_t) y * lineStride);
            for (int x = 0; x < width; ++x)
                out[x].setARGB (0xff, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        }

        jpeg_abort_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }

    juce::Image decodeJpeg (const void* data, size_t size)
    {
        int width = 0, height = 0;
        if (! jpegPass (data, size, width, height) || ! withinBounds (width, height)
            || jpegScans (static_cast<const unsigned char*> (data), size) > maxScans)
            return {};

        juce::Image image (juce::Image::ARGB, width, height, true);
        std::vector<unsigned char> row ((size_t) width * 3);
        bool read = false;
        {
            const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
            read = jpegPass (data, size, width, height, bits.data, bits.lineStride, row.data());
        }
        return read ? image : juce::Image();
    }
}

Kind kindOf (const void* data, size_t size) noexcept
{
    const auto* b = static_cast<const unsigned char*> (data);
    if (b == nullptr)
        return Kind::none;
    if (size >= 8 && std::memcmp (b, "\x89PNG\r\n\x1a\n", 8) == 0)
        return Kind::png;
    if (size >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
        return Kind::jpeg;
    if (size >= 6 && (std::memcmp (b, "GIF87a", 6) == 0 || std::memcmp (b, "GIF89a", 6) == 0))
        return Kind::gif;
    return Kind::none;
}

Size sizeOf (const void* data, size_t size)
{
    Size found;
    switch (kindOf (data, size))
    {
        case Kind::png:
            found = pngSize (data, size);
            found.scans = 1;
            break;
        case Kind::jpeg:
            jpegPass (data, size, found.width, found.height);
            found.scans = jpegScans (static_cast<const unsigned char*> (data), size);
            break;
        case Kind::gif:   // never decoded
        case Kind::none:  break;
    }
    if (found.scans > maxScans)
        return { 0, 0, found.scans };
    return withinBounds (found.width, found.height) ? found : Size();
}

juce::Image decode (const void* data, size_t size)
{
    switch (kindOf (data, size))
    {
        case Kind::png:   return decodePng (data, size);
        case Kind::jpeg:  return decodeJpeg (data, size);
        case Kind::gif:   // the framework's GIF reader reads before its buffer on every picture
        case Kind::none:  break;
    }
    return {};
}
}
