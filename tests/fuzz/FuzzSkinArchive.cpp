/*  A skin's resource archives as the skin document reads them at start-up: the first byte chooses
    what the rest is.
      0  the skin's own archive (images, ".svg" drawables, ".stf" typefaces)
      1  the view settings' archive (images and typefaces)
      2  the text of one ".svg" entry, handed straight to the drawable reader
    The skin and view settings files around the archive are fixed and well formed; files are
    written to a folder of the target's own, emptied on every run.                             */
#include "FuzzJuceSupport.h"
#include "skin/SkinTestFolder.h"
#include "config/SkinManager.h"
#include "config/SvgDrawable.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using FuzzSupport::Bytes;

juce::File work;

juce::MemoryBlock png (int w, int h)                 { return SkinTestFolder::png (w, h, juce::Colours::red); }
juce::MemoryBlock typeface()                         { return SkinTestFolder::stf ("Seed"); }
juce::MemoryBlock text (const juce::String& s)       { return SkinTestFolder::text (s); }

juce::MemoryBlock jpeg (int w, int h)
{
    juce::Image image (juce::Image::RGB, w, h, true);
    juce::Graphics (image).fillAll (juce::Colours::green);
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// A 1 x 1 GIF: the framework writes none, so its bytes are given.
juce::MemoryBlock gif()
{
    const uint8_t bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0,
                              0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
    return { bytes, sizeof (bytes) };
}

const char* const svgSeeds[] = {
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16" viewBox="0 0 16 16">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0%" stop-color="#ff0000"/><stop offset="100%" stop-color="blue" stop-opacity="0.5"/></linearGradient>
<linearGradient id="h" xlink:href="#g"/><clipPath id="c"><circle cx="8" cy="8" r="6"/></clipPath><rect id="r" width="4" height="4"/></defs>
<style>.k { fill: url(#h); stroke: #000 }</style>
<g transform="translate(1,1) scale(0.9)" clip-path="url(#c)"><path d="M0 0 L16 16 Q 4 8 0 16 Z" class="k"/><use xlink:href="#r" x="2" y="2"/></g>
<polygon points="1,1 4,2 3,5"/><ellipse cx="3" cy="3" rx="2" ry="1" style="fill:url(#g);opacity:0.5"/><line x1="0" y1="0" x2="4" y2="4" stroke="red"/>
<text x="2" y="12" font-size="4">Ab</text></svg>)svg",
    R"(<svg width="4" height="4"><rect width="4" height="4"/></svg>)",
    // Found by this target: the framework's path reader read past its buffer on the first and
    // cast a coordinate out of the integer range on the second.
    R"(<svg><path d="h"/></svg>)",
    R"(<svg><path d="M0 3333333331"/></svg>)",
};

Bytes archive (int which, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    // Stored, not compressed: the fuzzer then reaches the entries' contents.
    for (auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 0, name, juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    Bytes seed { (uint8_t) which };
    seed.insert (seed.end(), static_cast<const uint8_t*> (out.getData()), static_cast<const uint8_t*> (out.getData()) + out.getDataSize());
    return seed;
}

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    out.push_back (archive (0, { { "splash.png", png (8, 4) }, { "missing_image_release.png", png (2, 2) },
                                 { "_missing_font.stf", typeface() }, { "icons/block.svg", text (svgSeeds[0]) },
                                 { "plain.svg", text (svgSeeds[1]) }, { "fonts/skipped.ttf", text ("not read") },
                                 { "photo.jpg", jpeg (6, 5) }, { "anim.gif", gif() } }));
    out.push_back (archive (1, { { "cursors/norm.png", png (4, 4) }, { "face.STF", typeface() }, { "skipped.svg", text (svgSeeds[1]) } }));
    for (auto* svg : svgSeeds)
    {
        Bytes seed { 2 };
        seed.insert (seed.end(), svg, svg + std::strlen (svg));
        out.push_back (seed);
    }

    // A style sheet searched for every classed element: past the reader's bound of work, within
    // the target's longest input, alone and beside a drawable that is kept.
    const auto heavy = SkinTestFolder::classedSvg (28000, 750);
    Bytes seed { 2 };
    seed.insert (seed.end(), heavy.toRawUTF8(), heavy.toRawUTF8() + heavy.getNumBytesAsUTF8());
    out.push_back (seed);
    out.push_back (archive (0, { { "heavy.svg", text (heavy) }, { "plain.svg", text (svgSeeds[1]) } }));

    // Progressive JPEGs named by the skin file: one at the bound of scans, decoded, and one past
    // it, which refuses the archive.
    out.push_back (archive (0, { { "photo.jpg", SkinTestFolder::progressiveJpeg (16, 16, 1, 0) }, { "a.png", png (1, 1) } }));
    out.push_back (archive (0, { { "photo.jpg", SkinTestFolder::progressiveJpeg (16, 16, 1, 1) }, { "a.png", png (1, 1) } }));

    // Many small entries, most of which no skin document names, beside a few that are taken.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> many { { "a.png", png (1, 1) }, { "b.svg", text (svgSeeds[1]) } };
    for (int i = 0; i < 300; ++i)
        many.push_back ({ (i % 3 == 0 ? "pad/" : "e/") + juce::String (i) + (i % 3 == 0 ? ".bin" : ".png"), text ("x") });
    out.push_back (archive (0, many));
    return out;
}

void writeSkin (const uint8_t* skinArchive, size_t skinSize, const uint8_t* viewArchive, size_t viewSize)
{
    const auto folder = work.getChildFile ("Skins").getChildFile ("Fuzz");
    folder.createDirectory();
    // The skin file names the seeds' pictures: a picture no document names is never read.
    folder.getChildFile ("Fuzz.sorvy").replaceWithText (R"(<SKIN name="Fuzz" skin="res.zip" version="1.0" skinEngineVersion="2">)"
                                                        R"(<GridUnitSkin images="a.png,photo.jpg,anim.gif,cursors/norm.png,e/1.png"/></SKIN>)");
    folder.getChildFile ("OM.sorvy").replaceWithText (R"(<OMSKIN skin="om.zip"><VIEWS/></OMSKIN>)");
    folder.getChildFile ("res.zip").replaceWithData (skinArchive, skinSize);
    folder.getChildFile ("om.zip").replaceWithData (viewArchive, viewSize);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    work = FuzzJuceSupport::startTarget ("skin", [] (const juce::File&) { return seeds(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    const int what = data[0] % 3;
    const uint8_t* rest = data + 1;
    const size_t length = size - 1;

    if (what == 2)
    {
        SvgDrawable::create (rest, length);
        return 0;
    }

    work.deleteRecursively();
    work.createDirectory();

    // The other archive holds one small image, so the load goes on to the archive under test.
    static const auto other = archive (0, { { "a.png", png (1, 1) } });
    if (what == 0)
        writeSkin (rest, length, other.data() + 1, other.size() - 1);
    else
        writeSkin (other.data() + 1, other.size() - 1, rest, length);

    SkinManager skins (work);
    skins.loadSkinDocument (work.getChildFile ("Skins/Fuzz/Fuzz.sorvy"));
    juce::ImageCache::releaseUnusedImages();
    return 0;
}
