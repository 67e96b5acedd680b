// A skin's SVG drawables: the check of what a document would cost the framework's reader
// (SvgDrawable::readerWork, which must stay linear in the document), and the whole road of an
// accepted document (the check and the framework's reader). The documents are style sheets
// searched once per classed element: refused is about 600 KB of rules and 12,000 elements (the
// size that stalled a start-up by seconds), accepted is near the bound of work.

#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include "JuceBenchMain.h"
#include <benchmark/benchmark.h>
#include <string>

namespace
{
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

    void BM_RefusedDocumentCheck (benchmark::State& state)
    {
        const auto text = classedSvg (600000, 12000);
        const auto xml = XmlReader::parse (text.data(), text.size());
        for (auto _ : state)
            benchmark::DoNotOptimize (SvgDrawable::readerWork (*xml));
        state.counters["work"] = SvgDrawable::readerWork (*xml);
    }
    BENCHMARK (BM_RefusedDocumentCheck)->Unit (benchmark::kMillisecond);

    void BM_AcceptedDocumentNearTheBound (benchmark::State& state)
    {
        const auto text = classedSvg (30000, 450);
        for (auto _ : state)
            benchmark::DoNotOptimize (SvgDrawable::create (text.data(), text.size()));
        const auto xml = XmlReader::parse (text.data(), text.size());
        state.counters["work"] = SvgDrawable::readerWork (*xml);
    }
    BENCHMARK (BM_AcceptedDocumentNearTheBound)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    return runBenchmarksWithJuce (argc, argv);
}
