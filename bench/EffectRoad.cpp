// A knob turned on an effect page, to the last byte handed to the in-process backend's MIDI output,
// for each generation: the editor panel's dispatcher, the document write and the protocol's send
// (the first generation's low byte included, its 100 ms wait left out). The shipped configuration
// and skin build the page; the device peer of each generation sits at the far end.
// Reported per change over 10,000 changes: the median ("median_us") and the 99th percentile
// ("p99_us") of the program's own time, the aim being under 1 ms.

#include "editor/EffectRoadTestSupport.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>

namespace
{
    constexpr int roadChanges = 10000;

    void prepareRoadBench()
    {
        static juce::ScopedJuceInitialiser_GUI framework;
       #ifdef ORVO_BENCH_PROGRAM_DIR
        setenv ("ORVO_PROGRAM_DIR", ORVO_BENCH_PROGRAM_DIR, 0);
       #endif
    }

    void reportPercentiles (benchmark::State& state, std::vector<double>& micros)
    {
        if (micros.empty())
            return;
        std::sort (micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[juce::jmin (micros.size() - 1, micros.size() * 99 / 100)];
    }

    template <class Road>
    void turnKnobs (benchmark::State& state, std::function<bool (int)> effectTest, std::function<bool (iKestrixWidget&)> widgetTest,
                    bool lowByte)
    {
        prepareRoadBench();
        Road road (106, false);
        // The program's default: no MIDI log (the tests' settings keep one, which grows here, as
        // the manual clock never comes to flush it).
        MIDILogEnabled = 0;
        if (! road.configLoaded || ! road.skinLoaded)
            return state.SkipWithError ("no shipped configuration or skin (set ORVO_PROGRAM_DIR)");

        auto* widget = road.findEffectWith (effectTest, widgetTest);
        if (widget == nullptr)
            return state.SkipWithError ("no page has such a knob");
        auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (widget);
        auto& panel = road.panel();
        road.step (50);
        road.link.peer.clearReceived();

        const double values[2] { roadTurnTarget (*widget, 0.3), roadTurnTarget (*widget, 0.7) };
        std::vector<double> micros;
        micros.reserve (roadChanges);
        int turn = 0;

        for (auto _ : state)
        {
            widget->setValue (values[turn++ & 1], false);
            const auto start = juce::Time::getHighResolutionTicks();
            panel.changeListenerCallback (broadcaster);
            if (lowByte)
                panel.timerCallback (EffectsLayoutManager::lowByteTimer);
            const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
            state.SetIterationTime (seconds);
            micros.push_back (seconds * 1.0e6);
        }

        // Every change reached the peer: one message, or two with the low byte.
        const size_t expected = (size_t) turn * (lowByte ? 2u : 1u);
        if (! road.link.peer.waitForReceivedCount (expected, 20000))
            state.SkipWithError ("not every change reached the peer");
        reportPercentiles (state, micros);
    }

    void secondGeneration (benchmark::State& state)
    {
        // The amp's own sends are held back by the protocol; any other effect's go at once.
        turnKnobs<QuartzRoad> (state, [] (int id) { return id > 109; }, isPlainKnob, false);
    }

    void firstGeneration (benchmark::State& state)
    {
        turnKnobs<GraniteRoad> (state, [] (int) { return true; }, isSixteenBitKnob, true);
    }
}

BENCHMARK (secondGeneration)->Name ("EffectRoad/Gen2KnobToMidiOut")->UseManualTime()->Iterations (roadChanges)->Unit (benchmark::kMicrosecond);
BENCHMARK (firstGeneration)->Name ("EffectRoad/Gen1KnobWithLowByteToMidiOut")->UseManualTime()->Iterations (roadChanges)->Unit (benchmark::kMicrosecond);
