#pragma once

#include "support/TempFolder.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>
#include <jpeglib.h>

// Builds skins in a temporary program folder: skin files, view settings and their archives.
struct SkinTestFolder
{
    TempFolder temp;

    juce::File programFolder() const   { return temp.get(); }
    juce::File skins() const           { return temp.child ("Skins"); }

    static juce::MemoryBlock png (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /*  A PNG of one colour (black, one bit a pixel) of side x side pixels, built without holding
        the picture: a few kilobytes on disk, side x side x 4 bytes once decoded.               */
    static juce::MemoryBlock oneColourPng (int side)
    {
        juce::MemoryOutputStream png;
        auto chunk = [&png] (const char* type, const juce::MemoryBlock& data)
        {
            juce::MemoryOutputStream body;
            body.write (type, 4);
            body << data;
            png.writeIntBigEndian ((int) data.getSize());
            png << body.getMemoryBlock();
            png.writeIntBigEndian ((int) crc32 (body.getData(), body.getDataSize()));
        };

        png.write ("\x89PNG\r\n\x1a\n", 8);
        juce::MemoryOutputStream header;
        header.writeIntBigEndian (side);
        header.writeIntBigEndian (side);
        for (const int b : { 1, 0, 0, 0, 0 })   // one bit of grey; deflate, no filter, no interlace
            header.writeByte ((char) b);
        chunk ("IHDR", header.getMemoryBlock());

        juce::MemoryOutputStream pixels;
        {
            juce::GZIPCompressorOutputStream zlib (pixels, 9);   // the zlib form, as a PNG holds it
            const std::vector<char> row ((size_t) (1 + (side + 7) / 8), 0);   // filter "none", then black
            for (int y = 0; y < side; ++y)
                zlib.write (row.data(), row.size());
        }
        chunk ("IDAT", pixels.getMemoryBlock());
        chunk ("IEND", {});
        return png.getMemoryBlock();
    }

    static uint32_t crc32 (const void* data, size_t size)
    {
        uint32_t crc = 0xffffffffu;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= static_cast<const uint8_t*> (data)[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // A PNG whose compressed picture data is damaged: libpng fails on it with an error (the
    // framework's own reader crashes there).
    static juce::MemoryBlock damagedPng (int w, int h)
    {
        auto data = png (w, h, juce::Colours::red);
        auto* bytes = static_cast<char*> (data.getData());
        const char tag[] = "IDAT";
        auto* idat = std::search (bytes, bytes + data.getSize(), tag, tag + 4);
        for (auto* p = idat + 4; p < idat + 12 && p < bytes + data.getSize(); ++p)
            *p = (char) 0xff;
        return data;
    }

    /*  A progressive JPEG of noise, written by libjpeg with a scan script of its own: the DC
        coefficients of all components at `refinements` bits less in one scan, and a refinement
        scan for each of those bits; then for each component each of the 63 AC coefficients in
        scans of their own, the same way. That makes (refinements + 1) x (1 + 63 x components)
        scans, as many as a grey JPEG can hold at refinements = 10 (704). Of one grey when not
        noise: a few kilobytes however large.                                                */
    static juce::MemoryBlock progressiveJpeg (int w, int h, int components, int refinements, bool noise = true)
    {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&info, &buffer, &size);
        info.image_width = (JDIMENSION) w;
        info.image_height = (JDIMENSION) h;
        info.input_components = components;
        info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, 95, TRUE);

        std::vector<jpeg_scan_info> scans;
        for (int ah = 0, al = refinements; al >= 0; ah = al, --al)
        {
            jpeg_scan_info dc {};
            dc.comps_in_scan = components;
            for (int c = 0; c < components; ++c)
                dc.component_index[c] = c;
            dc.Ah = ah;
            dc.Al = al;
            scans.push_back (dc);
        }
        for (int c = 0; c < components; ++c)
            for (int k = 1; k < 64; ++k)
                for (int ah = 0, al = refinements; al >= 0; ah = al, --al)
                {
                    jpeg_scan_info scan {};
                    scan.comps_in_scan = 1;
                    scan.component_index[0] = c;
                    scan.Ss = scan.Se = k;
                    scan.Ah = ah;
                    scan.Al = al;
                    scans.push_back (scan);
                }
        info.scan_info = scans.data();
        info.num_scans = (int) scans.size();

        jpeg_start_compress (&info, TRUE);
        std::minstd_rand random (7);
        std::vector<JSAMPLE> row ((size_t) (w * components), 128);
        while (info.next_scanline < info.image_height)
        {
            for (auto& sample : row)
                sample = noise ? (JSAMPLE) (random() & 0xff) : sample;
            JSAMPROW rows[1] = { row.data() };
            jpeg_write_scanlines (&info, rows, 1);
        }
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        juce::MemoryBlock out (buffer, size);
        std::free (buffer);
        return out;
    }

    // The number of scans progressiveJpeg writes.
    static int progressiveScans (int components, int refinements)   { return (refinements + 1) * (1 + 63 * components); }

    static juce::MemoryBlock stf (const juce::String& family)
    {
        juce::CustomTypeface face;
        face.setCharacteristics (family, 0.8f, false, false, L' ');
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 0.5f, 0.7f);
        face.addGlyph (L'A', p, 0.6f);
        juce::MemoryOutputStream out;
        face.writeToStream (out);
        return out.getMemoryBlock();
    }

    /*  An SVG that makes the framework's reader search a style sheet of about styleBytes once
        for each of classed elements (and once more for each property it asks of them): every
        number and name within the drawable reader's bounds, no reference.                     */
    static juce::String classedSvg (int styleBytes, int classed)
    {
        juce::String rules;
        for (int i = 0; rules.length() < styleBytes; ++i)
            rules << ".r" << i << " { fill: red; stroke: none }\n";
        juce::String svg ("<svg width=\"16\" height=\"16\"><style>");
        svg << rules << "</style>";
        for (int i = 0; i < classed; ++i)
            svg << "<rect class=\"c" << (i % 10) << "\" width=\"1\" height=\"1\"/>";
        return svg << "</svg>";
    }

    static juce::MemoryBlock text (const juce::String& s)
    {
        return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8());
    }

    using Entries = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    static void writeZip (const juce::File& target, const Entries& entries)
    {
        target.getParentDirectory().createDirectory();
        juce::ZipFile::Builder builder;
        // Zip dates count from 1980: an entry dated earlier (juce::Time() is 1970) makes JUCE
        // shift a negative year into the date field. Dated as the skin generator dates its own.
        for (auto& [name, data] : entries)
            builder.addEntry (new juce::MemoryInputStream (data, true), 0, name, juce::Time (2026, 0, 1, 0, 0));
        target.deleteFile();
        juce::FileOutputStream out (target);
        builder.writeToStream (out, nullptr);
    }

    static void writeText (const juce::File& target, const juce::String& content)
    {
        target.getParentDirectory().createDirectory();
        target.replaceWithText (content);
    }

    // A complete skin in Skins/<folder>/<file>: skin XML, archive, OM.sorvy and its archive.
    juce::File addSkin (const juce::String& folder, const juce::String& file, const juce::String& name,
                        const juce::String& engineAttribute = "skinEngineVersion=\"2\"",
                        const Entries& extraSkinEntries = {}, const Entries& extraViewEntries = {}) const
    {
        const auto dir = skins().getChildFile (folder);
        auto skinFile = dir.getChildFile (file);
        writeText (skinFile, "<SKIN name=\"" + name + "\" skin=\"res.zip\" version=\"1.5\" " + engineAttribute + "/>");

        Entries skinEntries { { "splash.png", png (314, 150, juce::Colours::red) },
                              { "missing_image_release.png", png (4, 4, juce::Colours::magenta) },
                              { "_missing_font.stf", stf ("Fallback") } };
        skinEntries.insert (skinEntries.end(), extraSkinEntries.begin(), extraSkinEntries.end());
        writeZip (dir.getChildFile ("res.zip"), skinEntries);

        writeText (dir.getChildFile ("OM.sorvy"), "<OMSKIN skin=\"om.zip\"><VIEWS from=\"OM\"/></OMSKIN>");
        Entries viewEntries { { "cursors/norm.png", png (8, 8, juce::Colours::white) } };
        viewEntries.insert (viewEntries.end(), extraViewEntries.begin(), extraViewEntries.end());
        writeZip (dir.getChildFile ("om.zip"), viewEntries);
        return skinFile;
    }

    // A small skin for a reader's tests in Skins/<name>/<name>.sorvy: the given sections inside a
    // SKIN root, an archive of the fallback picture and fonts (a typeface "face.stf" among them)
    // and the given pictures, and plain view settings.
    juce::File addSectionsSkin (const juce::String& name, const juce::String& sectionsXml, const Entries& pictures) const
    {
        const auto dir = skins().getChildFile (name);
        auto skinFile = dir.getChildFile (name + ".sorvy");
        writeText (skinFile, "<SKIN name=\"" + name + "\" skin=\"res.zip\" version=\"1.0\" skinEngineVersion=\"2\">"
                                 + sectionsXml + "</SKIN>");

        Entries skinEntries { { "missing_image_release.png", png (4, 4, juce::Colours::magenta) },
                              { "_missing_font.stf", stf ("Fallback") },
                              { "face.stf", stf ("Face") } };
        skinEntries.insert (skinEntries.end(), pictures.begin(), pictures.end());
        writeZip (dir.getChildFile ("res.zip"), skinEntries);

        writeText (dir.getChildFile ("OM.sorvy"), "<OMSKIN skin=\"om.zip\"/>");
        writeZip (dir.getChildFile ("om.zip"), { { "cursors/norm.png", png (8, 8, juce::Colours::white) } });
        return skinFile;
    }
};
