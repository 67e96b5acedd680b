// The firmware model: a preset image applied to the engine and rebuilt from it, per second, and
// one audio block's modifier evaluation with every modifier in use, as a percentage of that
// block's real time (512 samples at 48 kHz). The aim for the modifiers is under 1 %.

#include "engine/core/engine_prepare.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/modifier.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    constexpr float blockRate = 48000.0f;
    constexpr int blockSamples = 512;
    constexpr double blockSeconds = blockSamples / (double) blockRate;

    // Per-iteration time as a percentage of one audio block's real time.
    void setShareOfBlock (benchmark::State& state)
    {
        state.counters["pctBlock"] = benchmark::Counter (blockSeconds / 100.0,
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
    }

    // A profile with every type at its full preset room, all parameters linear over 0..100: the
    // shipped profile is a generated build product, and the evaluation's cost does not depend
    // on which ranges it holds.
    struct FlatProfile : Engine2ProfileSource
    {
        int parameterCount (int type) const override                  { return engine2_type_stride (type); }
        int variantParameter (int) const override                      { return -1; }
        std::vector<int> variants (int) const override                 { return { 0 }; }
        double defaultValue (int, int index, int) const override       { return index % 100; }
        bool isParameterKept (int, int) const override                 { return false; }
        bool parameterInfo (int, int, Engine2ParamInfo& info) const override
        {
            info = { 0.0, 100.0, 0.1, ENGINE2_RANGE_LIN };
            return true;
        }
    };

    // First generation: amp, drive, delay and reverb in a row, every modifier row on the main
    // output following LFO 1A.
    void setUpGen1Preset()
    {
        engine_reset_for_tests();
        engine_set_rate_and_block (blockRate, blockSamples);
        std::strcpy (reinterpret_cast<char*> (&preset_words[PRESET_WORD_NAME]), "Bench Lead");
        const int chain[][2] = { { 106, 4 }, { 133, 8 }, { 108, 12 }, { 110, 16 } };
        for (const auto& c : chain)
            grid_place_block (c[0], c[1]);
        for (int cell = 4; cell <= 16; cell += 4)
            grid_cell_mask (cell) = 1;
        grid_rebuild_routing();
        for (int row = 0; row < MODIFIER_ROWS; ++row)
        {
            const int r = modifier_assign (BLOCK_ID_MAIN_OUTPUT, row % 2 == 0 ? 201 : 202);
            if (r >= 0)
                modifier_set_param (r, 0, MODE_SET, 1.0f);   // LFO 1A
        }
    }

    bool setUpGen2()
    {
        std::string error;
        static const FlatProfile profile;
        if (! engine2_profile_install (profile, error))
            return false;
        engine2_reset_for_tests();
        engine2_reinit();
        engine2_prepare_for (blockRate, blockSamples);
        return true;
    }

    // Second generation: the same chain, every modifier on an always-present block following
    // LFO 1A.
    void setUpGen2Preset()
    {
        const int chain[][2] = { { 106, 4 }, { 133, 8 }, { 108, 12 }, { 110, 16 } };
        for (const auto& c : chain)
        {
            engine2_state()[PRESET2_CELLS_WORD + c[1] * 2] = c[0];
            engine2_state()[PRESET2_CELLS_WORD + c[1] * 2 + 1] = 1;
            if (auto* b = findEngineBlockById (c[0]))
                grid2_place_cell_block (b, c[1]);
        }
        std::memcpy (engine2_state() + PRESET2_NAME_WORD, "Bench Lead", 10);
        const int targets[] = { BLOCK2_ID_MAIN_OUTPUT, BLOCK2_ID_CONTROL, BLOCK2_ID_NOISEGATE };
        for (int m = 0; m < MODIFIER2_COUNT; ++m)
        {
            const int id = modifier2_first_free();
            if (id == 0)
                break;
            modifier2_set_param (id, 8, MODE_SET, (float) targets[m % 3]);
            modifier2_set_param (id, 9, MODE_SET, (float) (m / 3));
            modifier2_set_param (id, 0, MODE_SET, 1.0f);   // LFO 1A
        }
    }
}

static void BM_Gen1PresetApplyAndRebuild (benchmark::State& state)
{
    setUpGen1Preset();
    std::vector<int32_t> image (PRESET_IMAGE_WORDS), rebuilt (PRESET_IMAGE_WORDS);
    if (preset_image_build_into (image.data(), -1) != PRESET_OK)
        state.SkipWithError ("the preset did not build");
    for (auto _ : state)
    {
        if (preset_image_decode_from (image.data(), -1) != PRESET_OK
             || preset_image_build_into (rebuilt.data(), -1) != PRESET_OK)
            state.SkipWithError ("the preset did not apply");
        benchmark::DoNotOptimize (rebuilt.data());
    }
    if (rebuilt != image)
        state.SkipWithError ("the rebuilt image differs from the applied one");
    state.SetItemsProcessed (state.iterations());
}

static void BM_Gen2PresetApplyAndRebuild (benchmark::State& state)
{
    if (! setUpGen2())
    {
        state.SkipWithError ("the profile was refused");
        return;
    }
    setUpGen2Preset();
    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS), rebuilt (ENGINE2_IMAGE_WORDS);
    if (preset2_image_encode (-1, image.data(), engine2_state()) != PRESET2_ENCODE_OK)
        state.SkipWithError ("the preset did not build");
    for (auto _ : state)
    {
        if (! preset2_parse_image (1, -1, image.data(), image.size())
             || preset2_image_encode (-1, rebuilt.data(), engine2_state()) != PRESET2_ENCODE_OK)
            state.SkipWithError ("the preset did not apply");
        benchmark::DoNotOptimize (rebuilt.data());
    }
    if (rebuilt != image)
        state.SkipWithError ("the rebuilt image differs from the applied one");
    state.SetItemsProcessed (state.iterations());
    engine2_profile_clear();
}

static void BM_Gen1ModifiersPerBlock (benchmark::State& state)
{
    setUpGen1Preset();
    for (auto _ : state)
        engine_apply_modifiers (-20.0f);
    setShareOfBlock (state);
}

static void BM_Gen2ModifiersPerBlock (benchmark::State& state)
{
    if (! setUpGen2())
    {
        state.SkipWithError ("the profile was refused");
        return;
    }
    setUpGen2Preset();
    for (auto _ : state)
        engine2_apply_modifiers (-20.0f);
    setShareOfBlock (state);
    engine2_profile_clear();
}

BENCHMARK (BM_Gen1PresetApplyAndRebuild);
BENCHMARK (BM_Gen2PresetApplyAndRebuild);
BENCHMARK (BM_Gen1ModifiersPerBlock);
BENCHMARK (BM_Gen2ModifiersPerBlock);
