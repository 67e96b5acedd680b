#include "AssetTestSupport.h"
#include "library/AssetUtilities.h"
#include "library/StructuredPreset.h"
#include <gtest/gtest.h>
#include <map>

using namespace assettest;
namespace spl = StructuredPresetLayout;

namespace
{
    // Blocks with the counts the tests choose; parameter k of every block defaults to 1000 + k,
    // and profile type 7 has "LIN" parameters at even indexes.
    struct FakeTables : iPresetBlockTables
    {
        std::map<int, Gen2Block> gen2;
        std::map<int, int> gen1;
        std::map<int, std::pair<int, int>> tags;

        void addGen2 (int id, int instances, int parameters, int profileType = 7)
        {
            gen2[id] = Gen2Block { id, instances - 1, parameters, profileType };
        }

        bool findGen2Block (int id, Gen2Block& out) override
        {
            auto it = gen2.find (id);
            if (it == gen2.end()) return false;
            out = it->second;
            return true;
        }

        void setGen2BlockTag (int id, int tagId, int flag) override   { tags[id] = { tagId, flag }; }
        double gen2ParameterDefault (int, int k) override               { return 1000.0 + k + 0.75; }

        bool getParameterInfo (int type, int k, juce::String& t, double& def) override
        {
            t = (type == 7 && k % 2 == 0) ? "LIN" : "INT";
            def = 2000.0 + k;
            return true;
        }

        bool findGen1Block (int id, int& count) override
        {
            auto it = gen1.find (id);
            if (it == gen1.end()) return false;
            count = it->second;
            return true;
        }
    };

    // An image whose blocks start at word 130 (no modifier records unless added).
    struct ImageBuilder
    {
        std::vector<int32_t> w;
        int pos = 130;

        explicit ImageBuilder (int version, int size = 2048) : w ((size_t) size, 0) { w[0] = version; w[1] = 77; }

        ImageBuilder& record (int tag, std::vector<int32_t> values)
        {
            w[(size_t) pos++] = tag;
            w[(size_t) pos++] = (int32_t) values.size();
            for (auto v : values) w[(size_t) pos++] = v;
            return *this;
        }

        ImageBuilder& recordWithCount (int tag, int count)
        {
            w[(size_t) pos++] = tag;
            w[(size_t) pos++] = count;
            for (int i = 0; i < count; ++i) w[(size_t) pos++] = 9;
            return *this;
        }
    };

    std::vector<int32_t> seq (int n, int start)
    {
        std::vector<int32_t> v ((size_t) n);
        for (int i = 0; i < n; ++i) v[(size_t) i] = start + i;
        return v;
    }
}

TEST (StructuredPreset, BlockOffsets)
{
    StructuredPreset p {};
    EXPECT_EQ (spl::getEffectBlock (p, 108, 1) - p.words, 535);
    EXPECT_EQ (spl::getEffectBlock (p, 108, 0) - p.words, 514);
    EXPECT_EQ (spl::getEffectBlock (p, 100, 1) - p.words, 598) << "instance ignored for one-instance blocks";
    EXPECT_EQ (spl::getEffectBlock (p, 169, 0) - p.words, 3040);
    EXPECT_EQ (spl::getEffectBlock (p, 170, 0), nullptr);
    EXPECT_EQ (spl::getEffectBlock (p, 99, 0), nullptr);
    EXPECT_EQ (AssetUtilities::getEffectBlock (p, 153, 1) - p.words, 2095 + 84);

    StructuredPresetGen1 g {};
    EXPECT_EQ (spl::getEffectBlock (g, 141) - g.words, 327);
    EXPECT_EQ (spl::getEffectBlock (g, 168) - g.words, 2059);
    EXPECT_EQ (spl::getEffectBlock (g, 142), nullptr);
}

TEST (StructuredPreset, HeaderNameGridAndModifiers)
{
    FakeTables t;
    ImageBuilder img (300);
    for (int i = 0; i < 4; ++i) img.w[(size_t) (2 + i)] = "Lead"[i];
    img.w[34] = 106; img.w[35] = 5;                      // cell 0
    img.record (3, seq (13, 50)).record (24, {});         // modifier 3, then a tag outside 1..23 ends them
    StructuredPreset p;
    spl::convertPresetImage (img.w.data(), 2048, p, &t);

    EXPECT_EQ (p.words[0], 300);
    EXPECT_EQ (p.words[1], 77);
    EXPECT_EQ (p.getName(), "Lead");
    EXPECT_EQ (p.words[10], 106);
    EXPECT_EQ (p.words[11], 5);
    EXPECT_EQ (p.words[106 + 2 * 13], 50);
    EXPECT_EQ (p.words[106 + 2 * 13 + 12], 62);
}

TEST (StructuredPreset, VersionRules)
{
    FakeTables t;
    t.addGen2 (100, 1, 4);

    ImageBuilder old (12);
    old.record (100, { 255, 255, 0, 7 });
    StructuredPreset p;
    spl::convertPresetImage (old.w.data(), 2048, p, &t);
    EXPECT_EQ (p.words[0], 256);
    EXPECT_EQ (p.words[1], 0);
    EXPECT_EQ (p.words[598 + 0], 65535) << "LIN rescaled";
    EXPECT_EQ (p.words[598 + 1], 255) << "INT kept";
    EXPECT_EQ (p.words[598 + 2], 0);
    EXPECT_EQ (p.words[598 + 3], 7);

    ImageBuilder shortOld (12);
    shortOld.record (100, { 128 });
    spl::convertPresetImage (shortOld.w.data(), 2048, p, &t);
    EXPECT_EQ (p.words[598 + 0], (int) (128 / 255.0 * 65535.0));
    EXPECT_EQ (p.words[598 + 1], 2001) << "missing parameters take their profile defaults";
    EXPECT_EQ (p.words[598 + 3], 2003);

    ImageBuilder zero (0);
    zero.record (100, { 255, 1, 2, 3 });
    spl::convertPresetImage (zero.w.data(), 2048, p, &t);
    EXPECT_EQ (p.words[0], 256);
    EXPECT_EQ (p.words[598], 255) << "version 0 is not rescaled";
}

TEST (StructuredPreset, TwoInstanceBlocksAndShortRecords)
{
    FakeTables t;
    t.addGen2 (108, 2, 21);

    ImageBuilder xOnly (300);
    xOnly.record (108, seq (21, 1));
    StructuredPreset p;
    spl::convertPresetImage (xOnly.w.data(), 2048, p, &t);
    EXPECT_EQ (p.words[514], 1);
    EXPECT_EQ (p.words[514 + 20], 21);
    EXPECT_EQ (p.words[535], 0) << "Y stays zero";

    ImageBuilder halves (300);
    halves.record (108, seq (20, 1));   // 10 for X, 10 for Y
    spl::convertPresetImage (halves.w.data(), 2048, p, &t);
    EXPECT_EQ (p.words[514 + 9], 10);
    EXPECT_EQ (p.words[514 + 10], 1010) << "default, truncated";
    EXPECT_EQ (p.words[535], 11);
    EXPECT_EQ (p.words[535 + 9], 20);
    EXPECT_EQ (p.words[535 + 20], 1020);
}

TEST (StructuredPreset, TagsCountsAndUnknownIds)
{
    FakeTables t;
    t.addGen2 (106, 2, 67);
    t.addGen2 (101, 1, 3);

    ImageBuilder img (300);
    img.recordWithCount (101, 250)               // too large: nothing stored, walk continues
       .record (362 | (1 << 15), seq (67, 5))    // low 12 bits 362 > 169: id 106
       .record (150, { 1, 2 })                   // unknown id ends the conversion
       .record (101, { 7, 7, 7 });
    StructuredPreset p;
    spl::convertPresetImage (img.w.data(), 2048, p, &t);

    EXPECT_EQ (p.words[615], 0);
    EXPECT_EQ (p.words[996], 5);
    EXPECT_EQ (p.words[996 + 66], 71);
    EXPECT_EQ (t.tags[106].first, 362);
    EXPECT_EQ (t.tags[106].second, 1);

    EXPECT_EQ (spl::getPresetEffectInfo (img.w.data(), 2048, 106, 0, &t), 33);
    EXPECT_EQ (spl::getPresetEffectInfo (img.w.data(), 2048, 106, 1, &t), 1);
    EXPECT_EQ (spl::getPresetEffectInfo (img.w.data(), 2048, 120, 0, &t), 0);

    // The plain copy rewrites the tag in the image to its 8-bit id, keeping the flag.
    spl::copyPresetImage (img.w.data(), 2048, p, &t);
    EXPECT_EQ (img.w[130 + 252], 106 | (1 << 15));
    EXPECT_EQ (p.words[615], 9) << "the plain copy takes what fits";
}

TEST (StructuredPreset, WalkNeverLeavesTheImage)
{
    FakeTables t;
    t.addGen2 (100, 1, 4);
    ImageBuilder img (300, 140);
    img.w[130] = 100;
    img.w[131] = 100;   // claims more values than the image holds
    StructuredPreset p;
    spl::convertPresetImage (img.w.data(), 140, p, &t);   // checked under ASan
    EXPECT_EQ (p.words[598], 0);
}

TEST (StructuredPreset, FirstGeneration)
{
    FakeTables t;
    t.gen1[106] = 4;
    t.gen1[142] = 3;
    t.gen1[108] = 3;

    ImageBuilder img (52, 1024);
    img.w[34] = 106;
    img.record (16, seq (13, 1)).record (106, { 1, 2, 3, 4, 5 }).record (142, { 8, 8, 8 }).record (108, { 6 });
    StructuredPresetGen1 g;
    spl::convertGen1PresetImage (img.w.data(), 1024, g, &t);

    EXPECT_EQ (g.words[0], 52);
    EXPECT_EQ (g.words[10], 106);
    EXPECT_EQ (g.words[106 + 15 * 13], 1);
    EXPECT_EQ (g.words[619], 1);
    EXPECT_EQ (g.words[619 + 3], 4);
    EXPECT_EQ (g.words[619 + 4], 0) << "only the block's own parameters";
    EXPECT_EQ (g.words[399], 6) << "142 has no place and is skipped";
    EXPECT_EQ (g.words[399 + 1], 0);
}
