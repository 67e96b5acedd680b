// SysEx framing of both protocol generations: building and reading a preset dump and a bank, in
// bytes per second and as a multiple of what a USB-MIDI link (about 1 MB/s) and a DIN link
// (3,125 B/s) carry. The aim is at least 1,000 times the USB-MIDI rate.

#include "BenchRates.h"
#include "library/SysexCodec.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexImages2.h"
#include <benchmark/benchmark.h>

namespace
{
    constexpr int sysexId = 0x002d49;
    constexpr int model = 1;
    constexpr int presetsPerBank = 128;

    // Words that use every bit a value carries, so no shortcut for zeros flatters the figure.
    template <typename Word>
    std::vector<Word> patternWords (size_t count, int bits)
    {
        std::vector<Word> words (count);
        const juce::uint32 mask = (bits >= 32 ? 0xffffffffu : ((1u << bits) - 1u));
        for (size_t i = 0; i < count; ++i)
            words[i] = (Word) ((i * 2654435761u) & mask);
        return words;
    }

    // First generation: kind 1 is one preset (1,024 values), kind 2 a bank (131,072).
    void encodeGen1 (benchmark::State& state, int kind, size_t words)
    {
        const auto data = patternWords<juce::uint32> (words, 8);
        size_t size = 0;
        for (auto _ : state)
        {
            auto message = KestrixSysexFrame1::dump (sysexId, model, kind, 0, data.data(), data.size());
            size = message.size();
            benchmark::DoNotOptimize (message.data());
        }
        if (size == 0)
            state.SkipWithError ("no dump was built");
        setLinkRates (state, (double) size);
    }

    void decodeGen1 (benchmark::State& state, int kind, size_t words)
    {
        const auto data = patternWords<juce::uint32> (words, 8);
        const auto message = KestrixSysexFrame1::dump (sysexId, model, kind, 0, data.data(), data.size());
        for (auto _ : state)
        {
            if (KestrixSysexFrame1::checkDump (message.data(), message.size()).isNotEmpty())
                state.SkipWithError ("the dump did not check");
            auto values = SysexCodec::unpackSysexValues (message.data(), (int) message.size());
            if (values.size() != words)
                state.SkipWithError ("the dump did not decode");
            benchmark::DoNotOptimize (values.data());
        }
        setLinkRates (state, (double) message.size());
    }

    // Second generation: a preset is one 6,487-byte dump of 2,048 words; a bank is 128 of them.
    void encodeGen2 (benchmark::State& state, int presets)
    {
        const auto image = patternWords<juce::uint32> (KestrixSysexImages2::imageWords, 24);
        std::vector<juce::uint8> out ((size_t) presets * KestrixSysexImages2::presetDumpSize2);
        for (auto _ : state)
        {
            for (int p = 0; p < presets; ++p)
                KestrixSysexImages2::buildPresetSysex (image.data(), p, presets == 1,
                                                       out.data() + (size_t) p * KestrixSysexImages2::presetDumpSize2);
            benchmark::DoNotOptimize (out.data());
        }
        setLinkRates (state, (double) out.size());
    }

    void decodeGen2 (benchmark::State& state, int presets)
    {
        const auto image = patternWords<juce::uint32> (KestrixSysexImages2::imageWords, 24);
        std::vector<juce::uint8> dumps ((size_t) presets * KestrixSysexImages2::presetDumpSize2);
        for (int p = 0; p < presets; ++p)
            KestrixSysexImages2::buildPresetSysex (image.data(), p, presets == 1,
                                                   dumps.data() + (size_t) p * KestrixSysexImages2::presetDumpSize2);
        juce::uint32 words[KestrixSysexImages2::imageWords];
        for (auto _ : state)
        {
            for (int p = 0; p < presets; ++p)
                if (! KestrixSysexImages2::decodePresetSysex (dumps.data() + (size_t) p * KestrixSysexImages2::presetDumpSize2,
                                                              KestrixSysexImages2::presetDumpSize2, words))
                    state.SkipWithError ("the dump did not decode");
            benchmark::DoNotOptimize (words);
        }
        setLinkRates (state, (double) dumps.size());
    }
}

static void BM_Gen1PresetEncode (benchmark::State& s) { encodeGen1 (s, 1, KestrixSysexFrame1::presetDataBytes); }
static void BM_Gen1PresetDecode (benchmark::State& s) { decodeGen1 (s, 1, KestrixSysexFrame1::presetDataBytes); }
static void BM_Gen1BankEncode (benchmark::State& s)   { encodeGen1 (s, 2, KestrixSysexFrame1::bankDataBytes); }
static void BM_Gen1BankDecode (benchmark::State& s)   { decodeGen1 (s, 2, KestrixSysexFrame1::bankDataBytes); }
static void BM_Gen2PresetEncode (benchmark::State& s) { encodeGen2 (s, 1); }
static void BM_Gen2PresetDecode (benchmark::State& s) { decodeGen2 (s, 1); }
static void BM_Gen2BankEncode (benchmark::State& s)   { encodeGen2 (s, presetsPerBank); }
static void BM_Gen2BankDecode (benchmark::State& s)   { decodeGen2 (s, presetsPerBank); }

BENCHMARK (BM_Gen1PresetEncode);
BENCHMARK (BM_Gen1PresetDecode);
BENCHMARK (BM_Gen1BankEncode)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Gen1BankDecode)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Gen2PresetEncode);
BENCHMARK (BM_Gen2PresetDecode);
BENCHMARK (BM_Gen2BankEncode)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Gen2BankDecode)->Unit (benchmark::kMillisecond);
