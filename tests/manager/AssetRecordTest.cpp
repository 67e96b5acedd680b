#include "library/AssetTestSupport.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "manager/Wyn_ListViewComponent.h"
#include <gtest/gtest.h>
#include <map>

using namespace assettest;

namespace
{
    Bytes gen2Preset (const std::vector<int32_t>& words, int number = 0)
    {
        return SysexCodec::buildPresetSysex (words.data(), number, false);
    }
}

TEST (AssetRecord, ModifiedOnlyWhenContentChanges)
{
    const auto image = gen2Preset (presetWords ("First"), 12);

    AssetRecord r;
    r.setData (image.data(), (int) image.size(), true, false);
    EXPECT_FALSE (r.modified) << "a first assignment never marks the record";
    EXPECT_EQ (r.name, "First");
    EXPECT_EQ (r.number, 12);
    EXPECT_EQ (r.type, ASSET_PRESET);
    EXPECT_EQ (r.format, SYX_PRESET_GEN2);
    EXPECT_EQ (r.fileSize, 6487);

    // The same bytes from another buffer: not modified, and nothing is read again.
    r.name = "kept";
    const Bytes sameBytes = image;
    r.setData (sameBytes.data(), (int) sameBytes.size(), true, false);
    EXPECT_FALSE (r.modified);
    EXPECT_EQ (r.name, "kept");
    EXPECT_NE (r.getRawData(), sameBytes.data());

    auto changed = image;
    SysexCodec::setSysexName ("Second", changed.data(), (int) changed.size());
    r.setData (changed.data(), (int) changed.size(), true, false);
    EXPECT_TRUE (r.modified);
    EXPECT_EQ (r.name, "Second");
}

TEST (AssetRecord, SaveWritesAndClearsModifiedOnlyOnSuccess)
{
    TempFolder temp;
    const auto file = temp.child ("p.syx");
    const auto image = gen2Preset (presetWords ("A"));
    writeFile (file, image);

    AssetRecord r;
    r.path = file.getFullPathName();
    r.setData (image.data(), (int) image.size(), true, false);

    auto changed = image;
    SysexCodec::setSysexName ("B", changed.data(), (int) changed.size());
    EXPECT_TRUE (r.setData (changed.data(), (int) changed.size(), true, true));
    EXPECT_FALSE (r.modified);

    juce::MemoryBlock onDisk;
    file.loadFileAsData (onDisk);
    EXPECT_EQ (onDisk, juce::MemoryBlock (changed.data(), changed.size()));

    // A file that cannot be written leaves the record modified, so nothing is lost silently.
    r.path = temp.child ("missing-folder/p.syx").getFullPathName();
    auto third = changed;
    SysexCodec::setSysexName ("C", third.data(), (int) third.size());
    EXPECT_FALSE (r.setData (third.data(), (int) third.size(), true, true));
    EXPECT_TRUE (r.modified);
}

TEST (AssetRecord, SecondGenerationUsageLists)
{
    AmpCabBlockTables installed;

    auto words = presetWords ("Usage");
    words[34] = 108;  words[36] = 106;  words[38] = 250;  words[40] = 108;   // shunt 250 is not an effect
    int pos = 130;
    auto block = [&] (int id, int count, std::map<int, int> values)
    {
        words[(size_t) pos] = id;
        words[(size_t) pos + 1] = count;
        for (auto [k, v] : values) words[(size_t) (pos + 2 + k)] = v;
        pos += 2 + count;
    };
    block (108, 42, { { 0, 11 }, { 2, 22 }, { 12, 0 }, { 21 + 0, 33 }, { 21 + 2, 44 }, { 21 + 12, 1 } });
    block (106, 134, { { 0, 5 }, { 31, 1 }, { 67 + 0, 6 }, { 67 + 31, 0 } });

    AssetRecord r;
    const auto image = gen2Preset (words);
    r.setData (image.data(), (int) image.size(), true, false);

    EXPECT_EQ (r.effectsUsed, (std::vector<int> { 108, 106, 108 }));
    EXPECT_EQ (r.ampsUsed, (std::vector<int> { 5, 6 }));
    EXPECT_EQ (r.globalAmps, (std::vector<int> { 1, 0 }));
    EXPECT_EQ (r.cabsUsed, (std::vector<int> { 11, -1, 33, 44 }));
    EXPECT_EQ (AssetUtilities::getEffectBlock (const_cast<StructuredPreset&> (r.getStructured()), 108, 1)[2], 44);

    AssetRecord empty;
    const auto plain = gen2Preset (presetWords ("Empty"));
    empty.setData (plain.data(), (int) plain.size(), true, false);
    EXPECT_TRUE (empty.ampsUsed.empty());
    EXPECT_TRUE (empty.globalAmps.empty());
    EXPECT_TRUE (empty.cabsUsed.empty());
}

TEST (AssetRecord, AnAmpsYSetIsListedOnlyWhenThePresetIsOnIt)
{
    AmpCabBlockTables installed;
    Wyn_ListViewComponent::setNameSources ({ {}, [] (int amp) { return "amp" + juce::String (amp); }, {} });

    // A modifier row ahead of the blocks, then AMP 1 (X type 8, Y type 0) and AMP 2 (X 3, Y 4);
    // the tags carry each amp's stored set (1 << 15: on Y). The grid holds the amps named.
    auto amps = [] (std::vector<int> inGrid, int amp1Flag, int amp2Flag)
    {
        auto words = presetWords ("Amps");
        for (size_t k = 0; k < inGrid.size(); ++k)
            words[34 + 2 * k] = inGrid[k];
        int pos = 130;
        auto record = [&] (int tag, int count, std::map<int, int> values)
        {
            words[(size_t) pos] = tag;
            words[(size_t) pos + 1] = count;
            for (auto [k, v] : values) words[(size_t) (pos + 2 + k)] = v;
            pos += 2 + count;
        };
        record (2, 13, { { 0, 106 } });
        record (106 | (amp1Flag << 15), 134, { { 0, 8 }, { 67, 0 } });
        record (107 | (amp2Flag << 15), 134, { { 0, 3 }, { 67, 4 } });
        return gen2Preset (words);
    };

    const struct { const char* what; Bytes image; std::vector<bool> inUse; const char* text; } cases[] = {
        { "AMP 1 alone, on X", amps ({ 106 }, 0, 1), { true, false }, "amp8" },
        { "AMP 1 alone, on Y", amps ({ 106 }, 1, 0), { true, true }, "amp8 (amp0) " },
        { "AMP 2 alone, on X", amps ({ 107 }, 1, 0), { true, false }, "amp3" },
        { "both on X", amps ({ 106, 107 }, 0, 0), { true, false, true, false }, "amp8 / amp3" },
        { "AMP 2 on Y", amps ({ 107, 106 }, 0, 1), { true, false, true, true }, "amp8 / amp3 ( / amp4)" },
        { "no amp", amps ({ 108 }, 1, 1), {}, "" },
    };
    for (const auto& c : cases)
    {
        AssetRecord r;
        r.setData (c.image.data(), (int) c.image.size(), true, false);
        EXPECT_EQ (r.ampsInUse, c.inUse) << c.what;
        EXPECT_EQ (Wyn_ListViewComponent::buildRowTexts (r, 0, false)[ASSET_AMPS_USED], c.text) << c.what;
    }
    Wyn_ListViewComponent::setNameSources ({});
}

TEST (AssetRecord, FirstGenerationUsageLists)
{
    AmpCabBlockTables installed;

    std::vector<int32_t> values (1024, 0);
    values[0] = 52;
    values[34] = 108;
    values[130] = 108; values[131] = 21; values[132] = 7; values[134] = 9;   // parameter 12 stays 0
    values[153] = 106; values[154] = 40; values[155] = 3; values[155 + 31] = 1;
    values[36] = 106;

    AssetRecord r;
    const auto image = gen1PresetImage (values);
    r.setData (image.data(), (int) image.size(), true, false);

    EXPECT_EQ (r.model, 1);
    EXPECT_EQ (r.number, 3);
    EXPECT_EQ (r.effectsUsed, (std::vector<int> { 108, 106 }));
    EXPECT_EQ (r.cabsUsed, (std::vector<int> { 7 }));
    EXPECT_EQ (r.ampsUsed, (std::vector<int> { 3 }));
    EXPECT_EQ (r.ampsInUse, (std::vector<bool> { true }));
    EXPECT_EQ (r.globalAmps, (std::vector<int> { 1 }));
}

TEST (AssetRecord, NamesOfUnknownFilesAndEffects)
{
    AssetRecord file;
    const Bytes junk { 0xF0, 1, 2, 0xF7 };
    file.setData (junk.data(), (int) junk.size(), true, false);
    EXPECT_EQ (file.type, ASSET_FILE);
    EXPECT_EQ (file.getDecodedImage(), nullptr);
    EXPECT_EQ (file.number, -1);

    auto effect = SysexCodec::createSysexImage (SYX_EFFECT_GEN2, 4, "Wah Wah", 0x002D49);
    effect[108] = 0x1C; effect[109] = 0x01;   // effect id 156
    SysexCodec::updateSysexChecksum (effect.data(), (int) effect.size());
    AssetRecord e;
    e.setData (effect.data(), (int) effect.size(), true, false);
    EXPECT_EQ (e.type, ASSET_EFFECT);
    EXPECT_EQ (e.effectId, 156);
    EXPECT_EQ (e.name, "Wah Wah");
    EXPECT_EQ (e.getDecodedSize(), 558);
}

TEST (AssetRecord, CopyHoldsItsOwnBuffers)
{
    const auto image = gen2Preset (presetWords ("Copy me"), 77);
    AssetRecord a;
    a.setData (image.data(), (int) image.size(), true, false);
    a.path = "/x/y.syx";
    a.uid = 9;
    a.userCabs = { 1, 2 };
    a.clipUrl() = "clip";
    a.isSelected = true;

    AssetRecord b (a);
    EXPECT_EQ (b.name, a.name);
    EXPECT_EQ (b.number, 77);
    EXPECT_EQ (b.path, a.path);
    EXPECT_EQ (b.uid, 9);
    EXPECT_EQ (b.userCabs, a.userCabs);
    EXPECT_EQ (b.clipUrl(), "clip");
    EXPECT_TRUE (b.isSelected);
    ASSERT_EQ (b.getDataSize(), a.getDataSize());
    EXPECT_NE (b.getRawData(), a.getRawData());
    EXPECT_EQ (std::memcmp (b.getRawData(), a.getRawData(), (size_t) a.getDataSize()), 0);
    EXPECT_NE (b.getDecodedImage(), a.getDecodedImage());
}
