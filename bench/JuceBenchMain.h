#pragma once

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// The main of a benchmark program whose code needs JUCE started (components, fonts, the
// message manager): JUCE lives for the whole run and goes down at the end of main. Held in a
// function's static, it went down at exit after statics made later in the run (JUCE's list of
// objects to delete at shutdown among them), and the program crashed on its way out.
inline int runBenchmarksWithJuce (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
