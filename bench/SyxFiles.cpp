// The library's .syx readers: classifying a file (form, kind, number, name) and converting a preset
// file to its structured layout, both generations, in files per second.

#include "library/StructuredPreset.h"
#include "library/SysexCodec.h"
#include "config/PresetImageUtilities.h"
#include <benchmark/benchmark.h>

namespace
{
    constexpr int sysexId = 0x002d49;

    // One file of every form the library keeps, numbered and named as a user's would be.
    std::vector<SysexCodec::Bytes> filesOfEveryForm()
    {
        std::vector<SysexCodec::Bytes> files;
        int number = 0;
        for (int format : { SYX_PRESET_GEN1, SYX_EFFECT_GEN1, SYX_CAB_GEN1, SYX_BANK_GEN1,
                            SYX_PRESET_GEN2, SYX_CAB_GEN2, SYX_EFFECT_GEN2, SYX_BANK_GEN2 })
        {
            ++number;
            files.push_back (SysexCodec::createSysexImage (format, number, "Lead " + juce::String (number), sysexId));
        }
        return files;
    }

    // Block counts for the conversion, taken from the structured layout itself: a block with a
    // stride has two instances of that many words, any other one instance of 20.
    struct LayoutTables : iPresetBlockTables
    {
        bool findGen2Block (int id, Gen2Block& out) override
        {
            int base = 0, stride = 0;
            if (! StructuredPresetLayout::blockOffset (id, base, stride))
                return false;
            out = { id, stride > 0 ? 1 : 0, stride > 0 ? stride : 20, 0 };
            return true;
        }
        void setGen2BlockTag (int, int, int) override {}
        double gen2ParameterDefault (int, int k) override   { return k; }
        bool getParameterInfo (int, int, juce::String& type, double& def) override
        {
            type = "LIN";
            def = 0.0;
            return true;
        }
        bool findGen1Block (int id, int& count) override
        {
            int base = 0;
            count = 20;
            return StructuredPresetLayout::gen1BlockOffset (id, base);
        }
    };

    // A preset image with a full row of blocks and every modifier record in use.
    std::vector<int32_t> busyImage (int words, int version, LayoutTables& tables)
    {
        std::vector<int32_t> image ((size_t) words, 0);
        image[0] = version;
        for (int i = 0; i < 31; ++i)
            image[(size_t) (2 + i / 4)] |= ('A' + i % 26) << (8 * (i % 4));
        int pos = 130;
        for (int row = 0; row < (version > 255 ? 24 : 17); ++row, pos += 15)
        {
            image[(size_t) pos] = row + 1;
            image[(size_t) pos + 1] = 13;
            for (int k = 0; k < 13; ++k)
                image[(size_t) (pos + 2 + k)] = row * 13 + k;
        }
        for (int id = 100; id < 169; ++id)
        {
            iPresetBlockTables::Gen2Block block;
            if (! tables.findGen2Block (id, block))
                continue;
            const int count = block.parameterCount * (block.instancesLessOne + 1);
            if (pos + 2 + count >= words)
                break;
            image[(size_t) pos++] = id;
            image[(size_t) pos++] = count;
            for (int k = 0; k < count; ++k)
                image[(size_t) pos++] = (id * 31 + k) & 0xffff;
        }
        return image;
    }
}

static void BM_SyxClassify (benchmark::State& state)
{
    const auto files = filesOfEveryForm();
    for (auto _ : state)
    {
        for (const auto& f : files)
        {
            const int length = (int) f.size();
            const auto format = SysexCodec::getSysexFormat (f.data(), length);
            if (format == SYX_UNKNOWN)
                state.SkipWithError ("a file was not recognised");
            benchmark::DoNotOptimize (SysexCodec::getAssetType (f.data(), length));
            benchmark::DoNotOptimize (SysexCodec::getSysexNumber (f.data(), length));
            auto name = PresetImageUtilities::getPresetNameFromSysex (f.data(), (size_t) length);
            benchmark::DoNotOptimize (name);
        }
    }
    state.SetItemsProcessed ((int64_t) (state.iterations() * files.size()));
}

static void BM_StructuredPresetGen2 (benchmark::State& state)
{
    LayoutTables tables;
    const auto image = busyImage (SysexSize::presetWords, 256 + 3, tables);
    const auto file = SysexCodec::buildPresetSysex (image.data(), 5, false);
    StructuredPreset out;
    for (auto _ : state)
    {
        const auto words = SysexCodec::decodePresetSysex (file.data(), (int) file.size());
        if ((int) words.size() != SysexSize::presetWords)
            state.SkipWithError ("the file did not decode");
        StructuredPresetLayout::convertPresetImage (words.data(), (int) words.size(), out, &tables);
        benchmark::DoNotOptimize (out.words);
    }
    state.SetItemsProcessed (state.iterations());
}

static void BM_StructuredPresetGen1 (benchmark::State& state)
{
    LayoutTables tables;
    auto file = SysexCodec::createSysexImage (SYX_PRESET_GEN1, 5, "Lead", sysexId);
    const auto image = busyImage (SysexSize::gen1Values, 53, tables);
    const auto packed = SysexCodec::packValues (image.data(), (int) image.size(), 2);
    std::copy (packed.begin(), packed.end(), file.begin() + SysexSize::headerLength);
    SysexCodec::updateSysexChecksum (file.data(), (int) file.size());
    StructuredPresetGen1 out;
    for (auto _ : state)
    {
        const auto values = SysexCodec::unpackSysexValues (file.data(), (int) file.size());
        if ((int) values.size() != SysexSize::gen1Values)
            state.SkipWithError ("the file did not decode");
        StructuredPresetLayout::convertGen1PresetImage (values.data(), (int) values.size(), out, &tables);
        benchmark::DoNotOptimize (out.words);
    }
    state.SetItemsProcessed (state.iterations());
}

BENCHMARK (BM_SyxClassify);
BENCHMARK (BM_StructuredPresetGen2);
BENCHMARK (BM_StructuredPresetGen1);
