// A skin's load with archives of many entries, as the start-up does it (SkinManager reading the
// skin file, its view settings and both archives): sixty SVGs each just under the drawable
// reader's own bound (10,000 characters of style text searched by 1,100 classed elements), which
// share the archive's one budget of work, and forty large entries that no skin document names,
// which are never read. Twenty pictures of 4096 x 4096 pixels of one colour (a few kilobytes each
// in the archive, 64 MB each decoded): named by no document they are never read; named, they
// overdraw the archive's one budget of decoded bytes, and the load refuses the archive before it
// decodes any. Two progressive JPEGs of 1024 x 1024 pixels of noise with 704 scans each (as many
// as a grey JPEG can hold), named: refused with the archive before any is decoded, beside one such
// picture decoded without a bound (as each was before) and two at the bound of scans, decoded.
// Beside them, the same skin with none of those, for the difference, and the sixty SVGs each paid
// for on its own, as before the archive had one budget.

#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "config/SvgDrawable.h"
#include "JuceBenchMain.h"
#include "skin/SkinTestFolder.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Entries = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    juce::MemoryBlock png (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (juce::Colours::red);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock text (const std::string& s)   { return { s.data(), s.size() }; }

    std::string classedSvg (int styleBytes, int classed)
    {
        std::string svg ("<svg width=\"16\" height=\"16\"><style>");
        for (int i = 0; (int) svg.size() < styleBytes; ++i)
            svg += ".r" + std::to_string (i) + " { fill: red; stroke: none }\n";
        svg += "</style>";
        for (int i = 0; i < classed; ++i)
            svg += "<rect class=\"c" + std::to_string (i % 10) + "\" width=\"1\" height=\"1\"/>";
        return svg + "</svg>";
    }

    void writeZip (const juce::File& target, const Entries& entries)
    {
        juce::ZipFile::Builder builder;
        for (auto& [name, data] : entries)
            builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time (2026, 0, 1, 0, 0));
        target.deleteFile();
        juce::FileOutputStream out (target);
        builder.writeToStream (out, nullptr);
    }

    // A skin in a folder of its own: some pictures its skin file names and a font, and the extra
    // entries given (named by the skin file too when asked).
    struct BenchSkin
    {
        BenchSkin (const Entries& extra, bool extraNamed)
        {
            folder.createDirectory();
            skinFile = folder.getChildFile ("Bench.sorvy");
            Entries entries;
            juce::StringArray named;
            for (int i = 0; i < 100; ++i)
                entries.push_back ({ "pictures/" + juce::String (i) + ".png", png (32, 32) });
            for (auto& [name, data] : entries)
                named.add (name);
            entries.insert (entries.end(), extra.begin(), extra.end());
            if (extraNamed)
                for (auto& [name, data] : extra)
                    named.add (name);
            skinFile.replaceWithText (R"(<SKIN name="Bench" skin="res.zip" version="1" skinEngineVersion="2"><Pictures images=")"
                                      + named.joinIntoString (",") + "\"/></SKIN>");
            writeZip (folder.getChildFile ("res.zip"), entries);
            folder.getChildFile ("OM.sorvy").replaceWithText (R"(<OMSKIN skin="om.zip" cursor="cursor.png"/>)");
            writeZip (folder.getChildFile ("om.zip"), { { "cursor.png", png (16, 16) } });
        }
        ~BenchSkin()   { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvo-bench-skin", "");
        juce::File skinFile;
    };

    // Loads the skin once for each iteration; refused says the load is to fail on its archive.
    void load (benchmark::State& state, const Entries& extra, bool extraNamed = false, bool refused = false)
    {
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        OMViewsPersistent = 0;
        const BenchSkin skin (extra, extraNamed);
        // A manager of its own for each load, as a start has: a load adds to the lists it holds.
        for (auto _ : state)
        {
            SkinManager skins (skin.folder);
            if (skins.loadSkinDocument (skin.skinFile).isEmpty() == refused)
                state.SkipWithError (refused ? "the skin loaded" : "the skin did not load");
        }
        int drawn = 0;
        SkinManager skins (skin.folder);
        skins.loadSkinDocument (skin.skinFile);
        for (const auto& name : skins.getDrawableNames())
            drawn += skins.findDrawable (name) != nullptr ? 1 : 0;
        state.counters["drawables"] = drawn;
        state.counters["entryMB"] = (double) skins.getEntryBytesRead() / (1024.0 * 1024.0);
        state.counters["pictureMB"] = (double) skins.getPictureBytesCharged() / (1024.0 * 1024.0);
        state.counters["decodeWorkM"] = (double) skins.getDecodeWorkCharged() / 1.0e6;
        ModalRunner::setAnswerer ({});
    }

    void BM_PlainSkin (benchmark::State& state)
    {
        load (state, {});
    }
    BENCHMARK (BM_PlainSkin)->Unit (benchmark::kMillisecond);

    void BM_SixtySvgsJustUnderTheirBound (benchmark::State& state)
    {
        const auto svg = text (classedSvg (10000, 1100));
        Entries entries;
        for (int i = 0; i < 60; ++i)
            entries.push_back ({ "icons/" + juce::String (i) + ".svg", svg });
        load (state, entries);
    }
    BENCHMARK (BM_SixtySvgsJustUnderTheirBound)->Unit (benchmark::kMillisecond);

    // The same sixty, each paid for on its own (the drawable reader's own bound only), as a
    // skin's load took them before its archive had one budget.
    void BM_SixtySvgsEachOnItsOwn (benchmark::State& state)
    {
        const auto svg = classedSvg (10000, 1100);
        for (auto _ : state)
            for (int i = 0; i < 60; ++i)
                benchmark::DoNotOptimize (SvgDrawable::create (svg.data(), svg.size()));
    }
    BENCHMARK (BM_SixtySvgsEachOnItsOwn)->Unit (benchmark::kMillisecond);

    void BM_FortyUnnamedLargeEntries (benchmark::State& state)
    {
        const juce::MemoryBlock pad ((size_t) SkinManager::maxArchiveBytes / 50, true);
        Entries entries;
        for (int i = 0; i < 40; ++i)
            entries.push_back ({ "pad/" + juce::String (i).paddedLeft ('0', 3) + ".bin", pad });
        load (state, entries);
    }
    BENCHMARK (BM_FortyUnnamedLargeEntries)->Unit (benchmark::kMillisecond);

    Entries twentyHugePictures()
    {
        const auto picture = SkinTestFolder::oneColourPng (4096);
        Entries entries;
        for (int i = 0; i < 20; ++i)
            entries.push_back ({ "pad/" + juce::String (i).paddedLeft ('0', 3) + ".png", picture });
        return entries;
    }

    void BM_TwentyHugePicturesNamedByNoDocument (benchmark::State& state)
    {
        load (state, twentyHugePictures());
    }
    BENCHMARK (BM_TwentyHugePicturesNamedByNoDocument)->Unit (benchmark::kMillisecond);

    void BM_TwentyHugePicturesNamedRefused (benchmark::State& state)
    {
        load (state, twentyHugePictures(), true, true);
    }
    BENCHMARK (BM_TwentyHugePicturesNamedRefused)->Unit (benchmark::kMillisecond);
}

namespace
{
    Entries twoProgressivePictures (int refinements)
    {
        const auto picture = SkinTestFolder::progressiveJpeg (1024, 1024, 1, refinements);
        return { { "photos/a.jpg", picture }, { "photos/b.jpg", picture } };
    }

    void BM_TwoProgressivePicturesOf704ScansRefused (benchmark::State& state)
    {
        load (state, twoProgressivePictures (10), true, true);
    }
    BENCHMARK (BM_TwoProgressivePicturesOf704ScansRefused)->Unit (benchmark::kMillisecond);

    // What each such picture cost the start before: libjpeg's decode through all its scans.
    void BM_OneProgressivePictureOf704ScansDecodedWithoutABound (benchmark::State& state)
    {
        const auto picture = SkinTestFolder::progressiveJpeg (1024, 1024, 1, 10);
        for (auto _ : state)
            if (! juce::ImageFileFormat::loadFrom (picture.getData(), picture.getSize()).isValid())
                state.SkipWithError ("the picture did not decode");
    }
    BENCHMARK (BM_OneProgressivePictureOf704ScansDecodedWithoutABound)->Unit (benchmark::kMillisecond);

    void BM_TwoProgressivePicturesAtTheBoundOfScans (benchmark::State& state)
    {
        load (state, twoProgressivePictures (0), true);
    }
    BENCHMARK (BM_TwoProgressivePicturesAtTheBoundOfScans)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
